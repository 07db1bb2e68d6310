// The real programs killed with SIGKILL in the middle of a save or a deletion: the user's file is
// found as it was before the save, the working copy whole. A preload (tests/preload) runs the
// command and kills the program at the first write into the file's folder, at the first write of
// a table's header there, or at the rename that would put the new file in place.
#include "core/settings.h"
#include "forms/frame_support.h"
#include "forms/report_frame_fixture.h"
#include "storage/documents.h"
#include "storage/undo.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace talver;
using namespace talver::test;

namespace {

struct Ending {
    bool ended = false;
    bool killed = false; // by SIGKILL
    int exitCode = -1;
};

// Starts the program with the preload and waits for its end (a minute at most).
Ending runKilled(const QString& program, const QStringList& args, const TempHome& home,
                 const QString& folder, const char* point, bool triggerSave,
                 const char* command = "save") {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVER_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    // A single-instance key of its own: this copy never meets the user's program or another test's.
    env.insert(QStringLiteral("TALVER_INSTANCE"), QStringLiteral("savekill-%1-%2")
                                                      .arg(QCoreApplication::applicationPid())
                                                      .arg(QLatin1String(point)));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TALVER_SAVEKILL_PATH));
    env.insert(QStringLiteral("TALVER_KILL_FOLDER"), folder);
    env.insert(QStringLiteral("TALVER_KILL_AT"), QLatin1String(point));
    env.insert(QStringLiteral("TALVER_KILL_COMMAND"), QLatin1String(command));
    if (triggerSave)
        env.insert(QStringLiteral("TALVER_KILL_SAVE"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("TALVER_KILL_SAVE"));
    // A sanitized build loads its runtime after the preload.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                   QStringLiteral(":verify_asan_link_order=0"));

    std::vector<std::string> strings;
    strings.push_back(program.toStdString());
    for (const QString& a : args) strings.push_back(a.toStdString());
    const std::size_t argc = strings.size();
    for (const QString& e : env.toStringList()) strings.push_back(e.toStdString());
    std::vector<char*> argv, envp;
    for (std::size_t i = 0; i < strings.size(); ++i)
        (i < argc ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    Ending run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
    QDeadlineTimer deadline(60000);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return run;
        }
        QThread::msleep(20);
    }
    run.ended = true;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// A report whose header carries an old date: any save that completed would change its bytes.
void writeOldReport(const QString& path) {
    writeReport(path, {{1, "2020202020", 1000, 150, 2}, {2, "1010101010", 20, 3, 2}});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(1));
    f.write(QByteArray("\x65\x01\x01", 3)); // 2001-01-01
}

const char* const kPoints[] = {"write", "rename"};

// A program folder that lets the program start without a question, with the folder the save
// writes into; its canonical path (the preload compares those).
QString prepareHome(const TempHome& home, const QString& saveFolder) {
    EXPECT_TRUE(QDir().mkpath(home.filePath(saveFolder)));
    EXPECT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("tmp"))));
    writeStaff(home.filePath(QStringLiteral("spr.dbf")));
    writeCompanyCode(home.filePath(QStringLiteral("talver.ini")), QStringLiteral("12345678"));
    return QFileInfo(home.filePath(saveFolder)).canonicalFilePath();
}

} // namespace

TEST(KilledInASave, TheProgramLeavesTheReportAsItWas) {
    for (const char* point : kPoints) {
        SCOPED_TRACE(point);
        TempHome home;
        const QString folder = prepareHome(home, QStringLiteral("DATA"));
        const QString report = folder + QStringLiteral("/R.2");
        writeOldReport(report);
        const QByteArray before = bytesOf(report);

        const Ending run =
            runKilled(QStringLiteral(TALVER_EXE_PATH), {report}, home, folder, point, true);
        ASSERT_TRUE(run.ended) << "the program did not end";
        EXPECT_TRUE(run.killed) << "exit code " << run.exitCode;
        EXPECT_EQ(bytesOf(report), before);
    }
}

TEST(KilledInASave, FixLeavesThePreviousOutputAsItWas) {
    for (const char* point : kPoints) {
        SCOPED_TRACE(point);
        TempHome home;
        const QString folder = prepareHome(home, QStringLiteral("OUT"));
        const QString input = home.filePath(QStringLiteral("R.2"));
        writeOldReport(input);
        const QString out = folder + QStringLiteral("/FIXED.2");
        writeOldReport(out);
        const QByteArray before = bytesOf(out);

        const Ending run = runKilled(
            QStringLiteral(TALVER_CLI_PATH),
            {QStringLiteral("fix"), input, QStringLiteral("-o"), out, QStringLiteral("--force")},
            home, folder, point, false);
        ASSERT_TRUE(run.ended) << "talver-cli did not end";
        EXPECT_TRUE(run.killed) << "exit code " << run.exitCode;
        EXPECT_EQ(bytesOf(out), before);
    }
}

// Deleting marked records rewrites the working copy without them: killed at the new table's
// header, the working copy on disk still holds every record (the marked ones flagged deleted),
// marked as cut short in a bulk command beside the undo snapshot of the table before it.
TEST(KilledInADeletion, TheWorkingCopyKeepsEveryRecord) {
    TempHome home;
    const QString temp = prepareHome(home, QStringLiteral("TEMP"));
    const QString report = home.filePath(QStringLiteral("R.2"));
    // Records 2 and 4 fail the deletion-flag test (Ctrl+4) and are the ones deleted.
    writeReport(report, {{1, "1010101010", 100, 15, 2},
                         {2, "2020202020", 200, 30, 2, 2},
                         {3, "1010101010", 300, 45, 2},
                         {4, "2020202020", 400, 60, 2, 3},
                         {5, "1010101010", 500, 75, 2}});

    const Ending run =
        runKilled(QStringLiteral(TALVER_EXE_PATH), {report}, home, temp, "header", true, "delete");
    ASSERT_TRUE(run.ended) << "the program did not end";
    ASSERT_TRUE(run.killed) << "exit code " << run.exitCode;

    const QStringList copies = QDir(temp).entryList({QStringLiteral("tbl*.tmp")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(QLatin1Char(' ')).toStdString();
    // Marked as cut short in a bulk command, with the snapshot of the table before it.
    const QString copy = QDir(temp).filePath(copies.first());
    EXPECT_TRUE(HasBulkMark(copy));
    EXPECT_TRUE(QFileInfo::exists(UndoTableFile(copy)));
    dbf::Table working;
    working.open(QDir(temp).filePath(copies.first()).toStdString(), dbf::OpenMode::Shared);
    ASSERT_EQ(working.recordCount(), 5u);
    for (std::uint32_t r = 1; r <= 5; ++r) {
        working.go(r);
        EXPECT_EQ(working.getInt("NP"), r);
        EXPECT_EQ(working.getDouble("S_DOX"), 100.0 * r);
        EXPECT_EQ(working.isDeleted(), r == 2 || r == 4);
    }
}

// SIGTERM (the desktop's logout, a shutdown) ends the program as Exit without questions: it
// ends normally, the working copy stays for the restore, the buffer goes, the settings are
// written.
TEST(EndedBySigterm, TheProgramEndsAsExitKeepingTheWorkingCopy) {
    TempHome home;
    const QString temp = prepareHome(home, QStringLiteral("TEMP"));
    const QString report = home.filePath(QStringLiteral("R.2"));
    writeReport(report, {{1, "1010101010", 100, 15, 2}, {2, "2020202020", 200, 30, 2}});
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVER_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("TALVER_INSTANCE"),
               QStringLiteral("sigterm-%1").arg(QCoreApplication::applicationPid()));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TALVER_EXE_PATH), {report});
    ASSERT_TRUE(program.waitForStarted());
    // Up once the report is in its working copy (its index file is made last).
    const bool loaded = waitUntil(
        [&] { return !QDir(temp).entryList({QStringLiteral("tbl*.nsx")}, QDir::Files).isEmpty(); },
        20000);
    ASSERT_TRUE(loaded);
    QThread::msleep(300);
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QDir(temp).entryList({QStringLiteral("tbl*.tmp")}, QDir::Files).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("buf.dbf"))));
    EXPECT_TRUE(bytesOf(home.filePath(QStringLiteral("talver.ini"))).contains("[MainWindow]"));
}

/*
 * Checks that one copy of the program runs per instance key and that a start which gives way
 * leaves the running copy's files alone. Some tests work inside the test process on SingleInstance
 * and singleInstanceKey; the others start the built program as a child process on a throwaway home
 * folder. The child gets privateName() through TALVER_INSTANCE, and the test passes the same name
 * to singleInstanceKey to learn which key to probe. An empty spr.nsx, put down once the first copy
 * has made buf.dbf, shows by staying there that the later start went no further.
 */
#include "app/mainwindow.h"
#include "app/singleinstance.h"
#include "core/settings.h"
#include "forms/frame_support.h"
#include "storage/layouts.h"
#include "support/scripted_interaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace talver;
using namespace talver::test;

namespace {

// A key of this test run alone: a copy the user has open is never asked.
QString privateName() {
    return QStringLiteral("test-%1").arg(QCoreApplication::applicationPid());
}

// Two starts given the same home share both the program folder and the instance name, so the
// second one meets the first. The inserts come after the copy of the system environment and
// therefore override values the tester has set.
QProcessEnvironment programEnvironment(const TempHome& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVER_HOME"), home.path());
    env.insert(QStringLiteral("TALVER_INSTANCE"), privateName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// True when something listens on the key within 200 ms. The abstract namespace option has to be
// set before connecting, since it decides where the name is looked up; without it the probe would
// look for a socket file.
bool answers(const QString& key) {
    QLocalSocket probe;
    probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    probe.connectToServer(key);
    return probe.waitForConnected(200);
}

} // namespace

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward) {
    const QString key = QStringLiteral("talver-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_TRUE(first.IsFirstInstance());
    QWidget frame;
    // Starting minimized gives the check below its meaning: isMinimized() can turn false only if
    // the request restored the window.
    frame.showMinimized();
    first.setWindow(&frame);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });

    SingleInstance second(key);
    EXPECT_FALSE(second.IsFirstInstance());
    EXPECT_TRUE(waitUntil([&] { return raised == 1; }));
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_TRUE(frame.isVisible());
}

TEST(SingleInstance, KeyNamesTheWindowClassAndTheUser) {
    // With an empty name the key ends in the user id. A name is added after that, so the second
    // key starts with the whole of the first and still differs from it.
    const QString key = singleInstanceKey(QString());
    EXPECT_TRUE(key.startsWith(QStringLiteral("KORVEL_8DR_v4.0b5-")));
    EXPECT_TRUE(key.endsWith(QStringLiteral("-%1").arg(getuid())));
    EXPECT_FALSE(key.contains(QLatin1Char('/')));
    const QString apart = singleInstanceKey(QStringLiteral("t1"));
    EXPECT_TRUE(apart.startsWith(key)) << apart.toStdString();
    EXPECT_NE(apart, key);
}

TEST(SingleInstance, OneListenerPerKeyAndNothingLeftBehind) {
    const QString key =
        QStringLiteral("talver-test-left-%1").arg(QCoreApplication::applicationPid());
    {
        // The inner scope destroys the first holder before the key is probed again. An abstract
        // socket name disappears with its socket, so no file is left that could block the next
        // holder.
        SingleInstance first(key);
        ASSERT_TRUE(first.IsFirstInstance());
        EXPECT_TRUE(answers(key));
    }
    // The first copy gone (as after a crash), the next start is the first again.
    EXPECT_FALSE(answers(key));
    SingleInstance next(key);
    EXPECT_TRUE(next.IsFirstInstance());
}

TEST(Program, SecondStartEndsAndLeavesTheFirstRunning) {
    ASSERT_FALSE(talverExe().isEmpty()) << "neither TALVER_EXE nor the built program";
    const QString key = singleInstanceKey(privateName());
    TempHome home;
    // With a staff list in place the start asks nothing.
    ASSERT_TRUE(CreateTableFromLayout(home.filePath(QStringLiteral("spr.dbf")), StaffLayout()));
    QProcess first;
    first.setProcessEnvironment(programEnvironment(home));
    first.start(talverExe(), {});
    ASSERT_TRUE(first.waitForStarted());
    // The wait also ends when the program dies, so a failed start is reported at once with its
    // error output instead of after 30 seconds. The state is therefore tested again in the
    // assertion.
    const bool listening =
        waitUntil([&] { return first.state() != QProcess::Running || answers(key); }, 30000);
    ASSERT_TRUE(listening && first.state() == QProcess::Running)
        << first.readAllStandardError().toStdString();

    // A start that goes on removes the staff index at once: this one must stay. The first
    // removes it too, before it makes the record buffer.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(home.filePath("buf.dbf")); }, 30000));
    const QString index = home.filePath(QStringLiteral("spr.nsx"));
    QFile sentinel(index);
    // Opening for writing is enough to create the file; only its existence is checked later, so it
    // stays empty.
    ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
    sentinel.close();

    // The second start has a temporary folder of its own and still finds the first.
    QTemporaryDir otherTemp;
    QProcessEnvironment env = programEnvironment(home);
    env.insert(QStringLiteral("TMPDIR"), otherTemp.path());
    QProcess second;
    second.setProcessEnvironment(env);
    // The report named here is never created by the test: the second start has to end with 0 all
    // the same.
    second.start(talverExe(), {home.filePath(QStringLiteral("DA0101.1"))});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(QFileInfo::exists(index)) << "the second start touched the first one's files";

    first.kill();
    EXPECT_TRUE(first.waitForFinished());
}

// Codes of 8 and 10 digits are accepted and stored. A letter among the digits, 7 or 11 digits, an
// empty argument, no argument and a second argument each end with exit code 2, a message on
// standard error and no code in the settings.
TEST(Program, SetCompanyCode) {
    ASSERT_FALSE(talverExe().isEmpty()) << "neither TALVER_EXE nor the built program";
    const struct {
        QStringList code; // the arguments after --set-company-code
        int exitCode;
    } cases[] = {{{"12345678"}, 0}, {{"1234567890"}, 0},   {{"12A45678"}, 2},
                 {{"1234567"}, 2},  {{"12345678901"}, 2},  {{""}, 2},
                 {{}, 2},           {{"12345678", "9"}, 2}};
    for (const auto& c : cases) {
        const std::string name = '[' + c.code.join(' ').toStdString() + ']';
        // A fresh home per case keeps a code stored by an earlier case from showing up in a later
        // one that must store nothing.
        TempHome home;
        QProcess run;
        run.setProcessEnvironment(programEnvironment(home));
        run.start(talverExe(), QStringList{QStringLiteral("--set-company-code")} + c.code);
        ASSERT_TRUE(run.waitForFinished(30000)) << name;
        EXPECT_EQ(run.exitCode(), c.exitCode) << name;
        const QString ini = home.filePath(QStringLiteral("talver.ini"));
        if (c.exitCode == 0) {
            EXPECT_EQ(readCompanyCode(ini), c.code.value(0));
            EXPECT_FALSE(run.readAllStandardOutput().isEmpty());
        } else {
            EXPECT_TRUE(readCompanyCode(ini).isEmpty()) << name;
            EXPECT_FALSE(run.readAllStandardError().trimmed().isEmpty()) << name;
        }
    }
}

// A copy that does not reach the running one (another instance key) on the same program folder
// is refused by the tables that copy holds, and leaves its index and settings as they were.
TEST(Program, AStartRefusedOnTheSameProgramFolderChangesNothing) {
    ASSERT_FALSE(talverExe().isEmpty()) << "neither TALVER_EXE nor the built program";
    TempHome home;
    ASSERT_TRUE(CreateTableFromLayout(home.filePath(QStringLiteral("spr.dbf")), StaffLayout()));
    const QString ini = home.filePath(QStringLiteral("talver.ini"));
    // Gives the settings file known contents before the first copy starts, so there is something a
    // refused start could alter.
    writeFramePlacement(ini, QRect(17, 23, 401, 307), false);
    QProcess first;
    first.setProcessEnvironment(programEnvironment(home));
    first.start(talverExe(), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitUntil(
        [&] {
            return first.state() != QProcess::Running ||
                   QFileInfo::exists(home.filePath(QStringLiteral("buf.dbf")));
        },
        30000));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    const QString index = home.filePath(QStringLiteral("spr.nsx"));
    QFile sentinel(index);
    ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
    sentinel.close();
    QFile settings(ini);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // Read only after the first copy has made its buffer, so that what it wrote while starting up
    // to then counts as the state to keep.
    const QByteArray before = settings.readAll();
    settings.close();

    {
        // The refused copy is a MainWindow in the test process, while the running one is a child
        // process. The scope destroys the window before the files are compared, so changes made on
        // its way out are caught as well.
        ScriptedInteraction user;
        MainWindow second(&user);
        EXPECT_TRUE(second.startFailed());
        EXPECT_FALSE(user.messages.isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(index)) << "the refused start removed the running copy's index";
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), before);

    first.kill();
    EXPECT_TRUE(first.waitForFinished());
}

// The installed programs, unpacked from the .deb into a scratch root: they run, and an installed
// program keeps its files in the XDG folders of the user (a scratch HOME).
#include "dbf/table.h"
#include "storage/layouts.h"
#include "support/table_rows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace talver;

namespace {

struct Result {
    // Stays -1 when the program did not end, which no check for an exit code of 0 or 1 accepts.
    int status = -1;
    QString out, err;
};

// Runs the unpacked programs as a user with an empty home would. GoogleTest makes a new fixture
// for each test, so each one gets its own scratch home and sees no files left by another.
class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        root = qEnvironmentVariable("TALVER_PACKAGE_ROOT");
        // Fatal, because with an empty root the paths below would lead to /usr/bin of the system
        // itself and not to the unpacked package.
        ASSERT_FALSE(root.isEmpty()) << "TALVER_PACKAGE_ROOT names the unpacked package";
        ASSERT_TRUE(QFile::exists(root + "/usr/bin/talver-cli")) << root.toStdString();
        ASSERT_TRUE(home.isValid());
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The defaults under HOME apply only while these are unset; a value inherited from the
        // session would send the programs to folders outside the scratch home.
        for (const char* name : {"TALVER_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                 "XDG_STATE_HOME", "XDG_CONFIG_DIRS"})
            env.remove(name);
        env.insert("HOME", home.path());
        // Qt's offscreen platform lets the program with windows run where there is no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The process id keeps the name different between test programs running at the same time.
        env.insert("TALVER_INSTANCE",
                   QStringLiteral("package-%1").arg(QCoreApplication::applicationPid()));
        return env;
    }

    // Runs a program to its end and gathers its output. It returns a value, so it cannot use the
    // ASSERT macros, and reports a failure with ADD_FAILURE instead.
    Result run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(root + "/usr/bin/" + program, args);
        Result r;
        // False after a minute without an end, and also when the program could not be started. A
        // process still running is killed as p is destroyed.
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << program.toStdString() << " did not end";
            return r;
        }
        r.status = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // These paths are the XDG defaults below HOME and hold only together with environment(), which
    // removes the variables that would move them.
    QString userFolder() const { return home.path() + "/.local/share/talver/"; }
    QString settingsFile() const { return home.path() + "/.config/talver/talver.ini"; }
    QString stateFolder() const { return home.path() + "/.local/state/talver/"; }
    // The scratch home has no user-dirs.dirs, so the documents folder has its default name,
    // Documents.
    QString reportFolder() const { return home.path() + "/Documents/Тальвер/"; }

    // Makes the missing parent folders first. The file is closed on return, so a program started
    // next sees the bytes. A failed ASSERT ends only this helper, not the test that called it.
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        // The marker tells a missing file from an empty one and shows in the message of a failed
        // comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QString root;
    QTemporaryDir home;
};

} // namespace

TEST_F(InstalledPackage, LaysDownProgramsDesktopEntryIconsAndMimeType) {
    for (const char* file :
         {"/usr/bin/talver", "/usr/bin/talver-cli", "/usr/libexec/talver-print",
          "/usr/share/applications/talver.desktop", "/usr/share/mime/packages/talver.xml",
          "/usr/share/icons/hicolor/scalable/apps/talver.svg",
          "/usr/share/icons/hicolor/48x48/apps/talver.png", "/usr/share/talver/Portrait.frf",
          "/usr/share/talver/Landscap.frf", "/usr/share/metainfo/org.example.talver.metainfo.xml",
          "/usr/share/man/man1/talver.1.gz", "/usr/share/man/man1/talver-cli.1.gz",
          "/usr/share/doc/talver/copyright", "/usr/share/doc/talver/changelog.gz"})
        EXPECT_TRUE(QFile::exists(root + file)) << file;
    EXPECT_TRUE(QFileInfo(root + "/usr/share/talver").isDir());
}

TEST_F(InstalledPackage, HelpRunsAndNothingIsWrittenBesideThePrograms) {
    const Result r = run("talver-cli", {"--help"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("check")) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(root + "/usr/bin/talver.ini"));
}

TEST_F(InstalledPackage, CompanyCodeAndCheckUseTheUsersConfigFolder) {
    Result r = run("talver", {"--set-company-code", "12345678"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The command prints the path of the settings file it wrote, which has to be the one in the
    // config folder.
    EXPECT_TRUE(r.out.contains(settingsFile())) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(userFolder() + "talver.ini"));
    QFile ini(settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("12345678"));
    EXPECT_FALSE(QFile::exists(root + "/usr/bin/talver.ini"));

    // A report with one person whose identification number has the wrong check digit.
    const QString report = home.path() + "/DA01020301.1";
    ASSERT_TRUE(test::writeTable(report, ReportLayout(),
                                 {{{"NP", 1},
                                   {"PERIOD", 1},
                                   {"RIK", 2004},
                                   {"KOD", "12345678"},
                                   {"TYP", 0},
                                   {"TIN", "1234567890"},
                                   {"S_NAR", 100.0},
                                   {"S_DOX", 100.0},
                                   {"OZN_DOX", 1}}}));
    r = run("talver-cli", {"check", report});
    // Both 0 and 1 count as a finished check, since the test is about where files go and not about
    // what is found; the -1 of a program that did not end fails.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(report)) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(root + "/usr/bin/TEMP"));

    // The user's folder has no templates of its own: the installed ones print.
    const QString pdf = home.path() + "/report.pdf";
    r = run("talver-cli", {"print", report, "-o", pdf});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The size of a missing file is 0, so this also checks that the PDF was made.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Printing with the installed templates must not leave a copy of them in the user's folder.
    EXPECT_FALSE(QFile::exists(userFolder() + "Portrait.frf"));
}

// The program itself: its record buffer and working copies in the state folder, the tables in
// the data folder, the reports' folder made in the documents folder.
TEST_F(InstalledPackage, TheProgramKeepsEachKindOfFileInItsXdgFolder) {
    ASSERT_TRUE(QDir().mkpath(userFolder()));
    // A staff list in place: the first start asks nothing before it makes the buffer.
    ASSERT_TRUE(CreateTableFromLayout(userFolder() + "spr.dbf", StaffLayout()));
    // Started without run(), which waits for the end: this program stays open, and the test looks
    // at its files while it is running.
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(root + "/usr/bin/talver", {});
    ASSERT_TRUE(program.waitForStarted());
    QDeadlineTimer deadline(30000);
    // Looks every 50 ms until buf.dbf appears. It gives up after 30 seconds, or as soon as the
    // program has ended, so a failed start does not use up the whole time.
    while (!QFile::exists(stateFolder() + "buf.dbf") && !deadline.hasExpired() &&
           program.state() == QProcess::Running)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(stateFolder() + "buf.dbf"))
        << program.readAllStandardError().toStdString();
    // The loop waits for buf.dbf alone, so the folders and ozn.dbf are expected to be there by the
    // time it is.
    EXPECT_TRUE(QFileInfo(stateFolder() + "TEMP").isDir());
    EXPECT_TRUE(QFileInfo(reportFolder()).isDir());
    EXPECT_TRUE(QFile::exists(userFolder() + "ozn.dbf"));
    EXPECT_FALSE(QFile::exists(userFolder() + "buf.dbf"));
    EXPECT_FALSE(QFile::exists(userFolder() + "DATA"));
    // Killed because it does not end by itself, then waited for, so that it is gone before the
    // scratch home is removed.
    program.kill();
    program.waitForFinished();
}

// An earlier version kept everything in the data folder: the first start takes it over once.
TEST_F(InstalledPackage, AnEarlierVersionsFolderIsTakenOverOnceWithNothingLost) {
    const QString old = userFolder();
    // The old settings name the old DATA folder as the working folder, and they carry a company
    // name by which the takeover can be recognised later.
    write(old + "talver.ini", "[WorkDir]\nName=" + (old + "DATA/").toUtf8() +
                                  "\n[Properties]\nName=ТОВ Ромашка-Тест\n");
    write(old + "spr.dbf", "staff");
    write(old + "DATA/DA26140101.1", "report one");
    write(old + "DATA/DA26140102.2", "report two, older");
    write(old + "TEMP/tblA1.tmp", "working copy");
    write(old + "TEMP/tblA1.unt", "its undo");
    // A report of that name is already in the documents folder: both stay.
    write(reportFolder() + "DA26140102.2", "report two, newer");

    // This command ends by itself, and its start is enough to set off the takeover.
    Result r = run("talver", {"--set-company-code", "12345678"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray ini = bytesOf(settingsFile());
    // Both the old company name and the new code must be there: the code is added to the settings
    // taken over and does not replace them.
    EXPECT_TRUE(ini.contains("Ромашка-Тест")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("12345678"));
    EXPECT_FALSE(QFile::exists(old + "talver.ini"));
    // The data folder is still the place for the tables, so the staff list stays where it was.
    EXPECT_EQ(bytesOf(old + "spr.dbf"), "staff");
    EXPECT_EQ(bytesOf(reportFolder() + "DA26140101.1"), "report one");
    // The two reports share a name: the one in the documents folder is not overwritten, and the
    // older one stays in DATA and is not dropped.
    EXPECT_EQ(bytesOf(reportFolder() + "DA26140102.2"), "report two, newer");
    EXPECT_EQ(bytesOf(old + "DATA/DA26140102.2"), "report two, older");
    EXPECT_EQ(bytesOf(stateFolder() + "TEMP/tblA1.tmp"), "working copy");
    // The undo copy is found by the base name of its working copy, so both have to move to the
    // same folder.
    EXPECT_EQ(bytesOf(stateFolder() + "TEMP/tblA1.unt"), "its undo");
    EXPECT_FALSE(QFile::exists(old + "TEMP"));
    // A report stayed behind in DATA: the working folder stays there, where it is.
    EXPECT_TRUE(ini.contains("Name=" + (old + "DATA/").toUtf8())) << ini.toStdString();

    // Once: a folder of the old kind made again later is left alone.
    write(old + "talver.ini", "[Properties]\nName=Інша\n");
    r = run("talver", {"--set-company-code", "87654321"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The second start must neither read the new old-style settings, which would bring in this
    // name, nor remove them.
    EXPECT_FALSE(bytesOf(settingsFile()).contains("Інша"));
    EXPECT_TRUE(QFile::exists(old + "talver.ini"));
}

TEST_F(InstalledPackage, TheWorkingFolderFollowsReportsThatAllMoved) {
    const QString old = userFolder();
    write(old + "talver.ini", "[WorkDir]\nName=" + (old + "DATA/").toUtf8() + "\n");
    // The only report, with no file of its name in the documents folder. Nothing stays behind, so
    // unlike in the test above DATA goes away and the working folder setting changes to the new
    // place.
    write(old + "DATA/DA26140101.1", "report one");
    Result r = run("talver", {"--set-company-code", "12345678"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(bytesOf(reportFolder() + "DA26140101.1"), "report one");
    EXPECT_FALSE(QFile::exists(old + "DATA"));
    EXPECT_TRUE(bytesOf(settingsFile()).contains("Name=" + reportFolder().toUtf8()))
        << bytesOf(settingsFile()).toStdString();
}

// The installed file type, in a scratch XDG_DATA_HOME beside the system's types: a report file
// is a report for every backend of xdg-mime, above the manual pages' "*.[1-9]", and its magic
// claims reports only.
TEST_F(InstalledPackage, ReportFilesAreReportsForXdgMime) {
    const QString data = home.path() + "/data";
    // QFile::copy does not make folders, so the target has to exist first.
    ASSERT_TRUE(QDir().mkpath(data + "/mime/packages"));
    ASSERT_TRUE(QFile::copy(root + "/usr/share/mime/packages/talver.xml",
                            data + "/mime/packages/talver.xml"));
    QProcess update;
    // Builds the lookup files from the packages folder; without this step the queries would not
    // know the new type.
    update.start("update-mime-database", {data + "/mime"});
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();

    const QString files = home.path() + "/files/";
    ASSERT_TRUE(QDir().mkpath(files));
    const test::RecordValues row = {{"NP", 1}, {"PERIOD", 1}, {"RIK", 2004}, {"TIN", "1234567890"}};
    ASSERT_TRUE(test::writeTable(files + "DA26140101.1", ReportLayout(), {row}));
    // The older layout has to be recognised as well, under a name ending in another digit.
    ASSERT_TRUE(test::writeTable(files + "DA26140101.3", OldReportLayout(), {row}));
    // Only the content tells: the report's layout is claimed, a staff list of the same kind of
    // file is not.
    ASSERT_TRUE(test::writeTable(files + "report-copy", ReportLayout(), {row}));
    ASSERT_TRUE(test::writeTable(files + "staff-copy", StaffLayout(), {{{"TIN", "1234567890"}}}));
    // The opposite case: the name ends in .1 like a report's, but it is a manual page and must
    // stay one.
    write(files + "talver.1", ".TH TALVER 1\n.SH NAME\ntalver\n");

    const struct {
        const char* file;
        bool report;
    } cases[] = {{"DA26140101.1", true},
                 {"DA26140101.3", true},
                 {"report-copy", true},
                 {"staff-copy", false},
                 {"talver.1", false}};
    // "" is xdg-mime's generic backend (mimetype); GNOME's is gio.
    for (const char* desktop : {"", "GNOME"}) {
        for (const auto& c : cases) {
            QProcessEnvironment env = environment();
            // Set after environment(), which removes the variable, so that the queries see the
            // type installed above.
            env.insert("XDG_DATA_HOME", data);
            // Without this variable the default system folders are searched, which is where the
            // competing types come from.
            env.remove("XDG_DATA_DIRS");
            // xdg-mime chooses its backend by the desktop, so what the session running the tests
            // says about it is replaced or removed.
            env.insert("XDG_CURRENT_DESKTOP", desktop);
            env.remove("KDE_SESSION_VERSION");
            QProcess query;
            query.setProcessEnvironment(env);
            query.start("xdg-mime", {"query", "filetype", files + c.file});
            // Also fails when xdg-mime could not be started, so a missing tool is not taken for a
            // file that is no report.
            ASSERT_TRUE(query.waitForFinished(60000));
            const QString type = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
            // For the files that are not reports, whatever other type is named will do.
            EXPECT_EQ(type == "application/x-talver-report", c.report)
                << (desktop[0] ? desktop : "generic") << ' ' << c.file << ": " << type.toStdString()
                << query.readAllStandardError().toStdString();
        }
    }
}

// The installed programs, unpacked from the .deb into a scratch root: they run, and an installed
// program keeps its settings and tables in the user's data folder.
#include "dbf/table.h"
#include "storage/layouts.h"
#include "support/table_rows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

struct Result {
    int status = -1;
    QString out, err;
};

class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        root = qEnvironmentVariable("TALVER_PACKAGE_ROOT");
        ASSERT_FALSE(root.isEmpty()) << "TALVER_PACKAGE_ROOT names the unpacked package";
        ASSERT_TRUE(QFile::exists(root + "/usr/bin/talver-cli")) << root.toStdString();
        ASSERT_TRUE(home.isValid());
    }

    Result run(const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TALVER_HOME");
        env.remove("XDG_DATA_HOME");
        env.insert("HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(root + "/usr/bin/" + program, args);
        Result r;
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << program.toStdString() << " did not end";
            return r;
        }
        r.status = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString userFolder() const { return home.path() + "/.local/share/talver/"; }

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
          "/usr/share/talver/Landscap.frf"})
        EXPECT_TRUE(QFile::exists(root + file)) << file;
    EXPECT_TRUE(QFileInfo(root + "/usr/share/talver").isDir());
}

TEST_F(InstalledPackage, HelpRunsAndNothingIsWrittenBesideThePrograms) {
    const Result r = run("talver-cli", {"--help"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("check")) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(root + "/usr/bin/talver.ini"));
}

TEST_F(InstalledPackage, CompanyCodeAndCheckUseTheUsersDataFolder) {
    Result r = run("talver", {"--set-company-code", "12345678"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(userFolder() + "talver.ini")) << r.out.toStdString();
    QFile ini(userFolder() + "talver.ini");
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
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(report)) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(root + "/usr/bin/TEMP"));

    // The user's folder has no templates of its own: the installed ones print.
    const QString pdf = home.path() + "/report.pdf";
    r = run("talver-cli", {"print", report, "-o", pdf});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_FALSE(QFile::exists(userFolder() + "Portrait.frf"));
}

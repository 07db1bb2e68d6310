/*
 * Runs the export, layout, import and help commands of talver-cli and checks exit status, output
 * and messages. Most tests call the program in their own process through runCli, which hands back
 * the status and both texts. The last three start the built program at TALVER_CLI_PATH, because a
 * real exit code, a full output device and the clean-up at start belong to a process. writeSample
 * makes the two-record report that the export, layout and output tests share, in a temporary
 * folder of the test's own.
 */
#include "storage/codec.h"
#include "storage/layouts.h"
#include "support/cli_run.h"
#include "support/table_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/file.h>

using namespace talver;
using talver::test::CliOutput;
using talver::test::runCli;

namespace {

// The first record sets seven fields, the second only NP and a TIN with a comma and quotes, which
// the CSV has to escape. EXPECT stands here because ASSERT works only in a function that returns
// void.
QString writeSample(const QTemporaryDir& dir) {
    const QString path = dir.filePath("DA261401.2");
    EXPECT_TRUE(test::writeTable(path, ReportLayout(),
                                 {{{"NP", 1},
                                   {"PERIOD", 2},
                                   {"RIK", 2026},
                                   {"KOD", "12345678"},
                                   {"TIN", "1234567890"},
                                   {"S_NAR", 1234.5},
                                   {"D_PRIYN", dbf::Date{2026, 4, 1}}},
                                  {{"NP", 2}, {"TIN", toDbf(QStringLiteral("Ів,\"к\""))}}}));
    return path;
}

} // namespace

TEST(Cli, ExportPrintsUtf8Csv) {
    QTemporaryDir dir;
    const CliOutput o = runCli({"export", writeSample(dir)});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QStringList lines = o.out.split('\n');
    EXPECT_EQ(lines[0], "NP,PERIOD,RIK,KOD,TYP,TIN,S_NAR,S_DOX,S_TAXN,S_TAXP,OZN_DOX,D_PRIYN,"
                        "D_ZVILN,OZN_PILG,OZNAKA");
    // TYP was not set, hence the empty cell after the code; 1234.5 gains its second decimal, and
    // the date is written day first. In the line after it TIN is the sixth cell, quoted, with its
    // inner quotes doubled.
    EXPECT_EQ(lines[1], "1,2,2026,12345678,,1234567890,1234.50,,,,,01.04.2026,,,");
    EXPECT_EQ(lines[2], QStringLiteral("2,,,,,\"Ів,\"\"к\"\"\",,,,,,,,,"));
}

TEST(Cli, LayoutNamesTheMatchOrListsDifferences) {
    QTemporaryDir dir;
    CliOutput o = runCli({"layout", writeSample(dir)});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "ReportLayout\n");

    const QString staff = dir.filePath("spr.dbf");
    CreateTableFromLayout(staff, StaffLayout());
    EXPECT_EQ(runCli({"layout", staff}).out, "StaffLayout\n");

    auto defs = fieldDefs(ReportLayout());
    // Entry 7 is S_DOX, 12 characters wide in the layout. One changed width is enough to lose the
    // match, yet the status stays 0: a list of differences is an answer too.
    defs[7].width = 14;
    const QString wide = dir.filePath("wide.dbf");
    dbf::Table::create(wide.toStdString(), defs);
    o = runCli({"layout", wide});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.endsWith("  - размер полей\n")) << o.out.toStdString();
}

TEST(Cli, BadInputExitsWithTwoAndAMessage) {
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.dbf");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Longer than the 32 bytes that open a DBF header, so the refusal has to come from the content
    // and not from a short read.
    f.write("not a table at all, just text that is long enough to have a header");
    f.close();
    for (const QStringList& args : {QStringList{"export", junk}, QStringList{"layout", junk},
                                    QStringList{"export", dir.filePath("missing.dbf")},
                                    QStringList{"frobnicate", junk}, QStringList{}}) {
        const CliOutput o = runCli(args);
        EXPECT_EQ(o.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(o.err.isEmpty());
    }
    EXPECT_EQ(runCli({"--help"}).status, 0);
}

TEST(Cli, HelpNamesTheCheckInCyrillic) {
    const CliOutput o = runCli({"--help"});
    EXPECT_TRUE(o.out.contains(QStringLiteral("\"Проверка\""))) << o.out.toStdString();
}

// The help, the usage after a mistake and the commands' own findings speak the program's
// language, as its other messages do.
TEST(Cli, ItsTextsAreInTheProgramsLanguage) {
    QTemporaryDir dir;
    auto defs = fieldDefs(ReportLayout());
    defs[7].width = 14;
    const QString wide = dir.filePath("wide.dbf");
    dbf::Table::create(wide.toStdString(), defs);
    // Texts are compared by their beginnings only. No a.csv is made for the last entry, so the
    // complaint about -o has to come before the file is read.
    const struct {
        QStringList args;
        // Chooses the stream: help and the findings of layout are output, complaints are errors.
        bool onError;
        QString begins;
    } cases[] = {
        {{"--help"}, false, "Использование: talver-cli КОМАНДА АРГУМЕНТЫ\n\nКоманды:\n"},
        {{"frobnicate"},
         true,
         "talver-cli: неизвестная команда или неверные аргументы\n\nИспользование: talver-cli"},
        {{"layout", wide}, false, "ни одна структура не подходит; отличия от ReportLayout:\n"},
        {{"export", "--delimiter", "x", wide},
         true,
         "talver-cli: export: --delimiter: \";\", \",\", \"|\" или tab\n"},
        {{"import", "a.csv"}, true, "talver-cli: import: нужны FILE.csv и -o REPORT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliOutput o = runCli(c.args);
        const QString text = c.onError ? o.err : o.out;
        EXPECT_TRUE(text.startsWith(c.begins)) << text.toStdString();
        for (const char* english : {"Usage", "Commands", "Exit status", "no layout"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << english;
    }
}

TEST(Cli, RealProcess) {
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral(TALVER_CLI_PATH), {"export", writeSample(dir)});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("NP,PERIOD"));
}

// An output that cannot be written is no success: a full disk (here /dev/full) ends with 2 and
// the reason, for every command that writes to standard output.
TEST(Cli, AnOutputThatCannotBeWrittenExitsWithTwoAndTheReason) {
    QTemporaryDir dir;
    const QString sample = writeSample(dir);
    for (const QStringList& args :
         {QStringList{"export", sample}, QStringList{"layout", sample}, QStringList{"--help"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        // Writes that reach this device fail for want of space, but a short text can wait in the
        // stdio buffer until it is flushed. The command has to notice a failure there as well
        // before it settles its exit code.
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(TALVER_CLI_PATH), args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("talver-cli: не удается записать вывод: ")))
            << err.toStdString();
    }
}

// What a killed command left is removed at the next start; a folder a living command holds, one
// without its lock file, another program's and a link are left alone.
TEST(Cli, FoldersOfKilledCommandsGoAtTheNextStart) {
    QTemporaryDir temp;
    const QDir tmp(temp.path());
    auto folder = [&](const char* name, bool withLock) {
        EXPECT_TRUE(tmp.mkpath(QLatin1String(name)));
        QFile data(tmp.filePath(QLatin1String(name) + "/stdout"));
        EXPECT_TRUE(data.open(QIODevice::WriteOnly));
        if (withLock) {
            QFile lock(tmp.filePath(QLatin1String(name) + "/.lock"));
            EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        }
    };
    // Of the real folders named talver-cli-, only this one has a lock file that nobody holds, so
    // it alone may go.
    folder("talver-cli-stale1", true);
    folder("talver-cli-held01", true);
    folder("talver-cli-begun1", false);
    folder("talver-print-x1", true);
    folder("elsewhere", true);
    ASSERT_TRUE(QFile::link(tmp.filePath("elsewhere"), tmp.filePath("talver-cli-link01")));
    // The lock lasts as long as this file is open, so held must outlive the process started below.
    // LOCK_NB makes a failure show at once instead of waiting.
    QFile held(tmp.filePath("talver-cli-held01/.lock"));
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child only, so that it cleans up here and not in the real temporary folder.
    env.insert("TMPDIR", temp.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TALVER_CLI_PATH), {"--version"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    // The exact list also shows that the command leaves no folder of its own behind. With System
    // the link would be listed even if its target were gone.
    EXPECT_EQ(tmp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{"elsewhere", "talver-cli-begun1", "talver-cli-held01",
                           "talver-cli-link01", "talver-print-x1"}));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("elsewhere/stdout")));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("talver-cli-held01/stdout")));
}

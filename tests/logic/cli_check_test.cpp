/*
 * Runs the command-line program on small report tables and checks its exit status, its two output
 * streams and the files it leaves behind. The fixture fills a temporary program folder with
 * settings and reference tables; a test then writes a report there, sometimes spoils its bytes,
 * permissions or header, and passes its path to runCli. For check, status 0 means no findings, 1
 * means findings, and 2 means that some file could not be checked, even if others could. Many
 * tests also compare the input before and after a command, so bytes or FileState must be captured
 * before the run.
 */
#include "checking/checkrules.h"
#include "core/settings.h"
#include "storage/layouts.h"
#include "support/check_report.h"
#include "support/cli_run.h"
#include "support/scripted_interaction.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace talver;
using talver::test::CliOutput;
using talver::test::runCli;
using talver::test::TempHome;

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does, so two failed
// reads compare equal.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a command may not change: the bytes, the permissions, the time of the last change.
struct FileState {
    QByteArray bytes;
    // Holds the whole st_mode, file type bits included, so it is nonzero for a file that exists.
    mode_t mode = 0;
    timespec mtime{};
    // The time of last access is left out, since merely reading a file may move it.
    bool operator==(const FileState& o) const {
        return bytes == o.bytes && mode == o.mode && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

// Takes mode and times before touching the file, then opens it up, reads it and puts both back, so
// that taking the state twice gives equal results. The caller must own the file or be root, or the
// chmod has no effect.
FileState stateOf(const QString& path) {
    struct stat st {};
    FileState s;
    // A path that is not there yields the default state with mode 0, which differs from the state
    // of an existing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.mode = st.st_mode;
    s.mtime = st.st_mtim;
    // Read with the permissions lifted for a moment (as root they are not needed).
    ::chmod(QFile::encodeName(path).constData(), 0600);
    s.bytes = bytesOf(path);
    ::chmod(QFile::encodeName(path).constData(), st.st_mode & 07777);
    // Reading may have moved the access time, so both times are written back at full nanosecond
    // precision. The mask 07777 in the chmod above drops the file type bits, which are no
    // permissions.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    return s;
}

using Row = talver::test::CheckRow;
using talver::test::putRawField;
using talver::test::writeCheckReport;

// A program folder whose requisites and reference tables make a clean report possible.
class CliCheck : public ::testing::Test {
protected:
    // Runs before each test body. The tables opened here are locals, so they are closed again
    // before a test runs a command or opens the same tables itself.
    void SetUp() override {
        const QString ini = home.filePath("talver.ini");
        writeCompanyCode(ini, "12345678");
        ASSERT_TRUE(CreateTableFromLayout(home.filePath("ozn.dbf"), IncomeKindLayout()));
        dbf::Table ozn;
        ozn.open(home.filePath("ozn.dbf").toStdString());
        ozn.append();
        // Income kind 1, in force from 1 January 2004, is the only one in the table. A report row
        // with another kind, such as 7, therefore gets a finding.
        ozn.setInt("OZN_DOX", 1);
        ozn.setDate("D_BEGIN", {2004, 1, 1});
        ozn.post();
        ASSERT_TRUE(CreateTableFromLayout(home.filePath("lgt.dbf"), BenefitLayout()));
        dbf::Table lgt;
        lgt.open(home.filePath("lgt.dbf").toStdString());
        lgt.append();
        lgt.setInt("KOD_P", 0);
        lgt.post();
        // The staff list stays empty here, so it offers no hire date to compare with. A test that
        // needs one appends the row itself.
        ASSERT_TRUE(CreateTableFromLayout(home.filePath("spr.dbf"), StaffLayout()));
    }

    // Writes the rows as a report into the program folder and returns its full path, the same text
    // the command prints before its results. Using a name again, as the loops below do, puts a new
    // report in the old one's place.
    QString report(const char* name, const std::vector<Row>& rows, int year = 2026) {
        return writeCheckReport(home.filePath(QLatin1String(name)), rows, year);
    }

    // Googletest builds a new fixture object for each test, so no file carries over from one test
    // to the next.
    TempHome home;
};

} // namespace

TEST_F(CliCheck, CleanReportHasNoFindings) {
    // The last row must equal the sum of the people's rows: 100 + 50 = 150. Rows 99991 and 99992
    // stand for the director and the accountant and carry no amount.
    const QString clean = report("clean.1", {{1, "1111111111", 100},
                                             {2, "2222222222", 50},
                                             {99991, "", 0},
                                             {99992, "", 0},
                                             {99999, "", 150}});
    const CliOutput o = runCli({"check", clean});
    EXPECT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();
    // Compares the whole text, so an extra line or a missing final newline fails as well.
    EXPECT_EQ(o.out, clean + "\nПроверка таблицы закончена. Ошибок нет.\n");
}

TEST_F(CliCheck, FindingsAreListedAsTheDialogListsThemAndOtherFilesGoOn) {
    // Two pairs occur twice each, in rows 1 and 2 and in rows 3 and 4, so the message counts 2 and
    // not 4. Row 5 has a space inside its code and the unknown income kind 7, and the totals row
    // 99999 is absent.
    const QString dup = report("dup.1", {{1, "1111111111", 100},
                                         {2, "1111111111", 20},
                                         {3, "3333333333", 5},
                                         {4, "3333333333", 5},
                                         {5, "12345 7890", 1, 7}});
    const QString junk = home.filePath("junk.1");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nothing like a table");
    f.close();
    const QByteArray before = bytesOf(dup);
    // The unreadable file comes first, so findings for the second one show that the batch went on
    // after the failure.
    const CliOutput o = runCli({"check", junk, dup});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.startsWith(junk + ": Ошибка открытия таблицы")) << o.err.toStdString();
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The path of the report is the first line of standard output: the file that failed appears
    // only on the error stream.
    EXPECT_EQ(lines[0], dup);
    EXPECT_TRUE(lines.contains("Пара \"ИДЕН.КОД + ПРИЗНАК ДОХОДА\" не уникальна (2)"))
        << o.out.toStdString();
    EXPECT_TRUE(lines.contains("Значение \"ИДЕН.КОД\" не допустимо"));
    EXPECT_TRUE(lines.contains("Значение \"ВИД ДОХОДА\" не допустимо"));
    EXPECT_TRUE(lines.contains("Нарушена логика итоговой записи"));
    EXPECT_EQ(bytesOf(dup), before);
    // Alone, the same report gives 1, so the 2 above came from the unreadable file, which
    // outweighs findings.
    EXPECT_EQ(runCli({"check", dup}).status, 1);
}

// Goes through fix in order: a first run to a new output, a run that meets the existing output, a
// forced run, and a forced run onto the input. Each later step needs the output left by the first.
TEST_F(CliCheck, FixWritesTheCorrectedReportAndKeepsTheInput) {
    // Both rows have the same code and income kind, so fix merges them: 100 + 20 = 120. Their
    // numbers 7 and 9 give way to 1, and the closing rows are missing from the input and have to
    // be added.
    const QString dup = report("dup.1", {{7, "1111111111", 100}, {9, "1111111111", 20}});
    const QByteArray before = bytesOf(dup);
    const QString out = home.filePath("fixed.1");
    CliOutput o = runCli({"fix", dup, "-o", out});
    EXPECT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();
    EXPECT_EQ(bytesOf(dup), before);

    dbf::Table t;
    t.open(out.toStdString(), dbf::OpenMode::Shared);
    EXPECT_EQ(t.fieldCount(), 15);
    ASSERT_EQ(t.recordCount(), 4u); // one merged record, the director, the accountant, totals
    t.go(1);
    EXPECT_EQ(t.getInt("NP"), 1);
    EXPECT_DOUBLE_EQ(t.getDouble("S_NAR"), 120);
    t.go(4);
    EXPECT_EQ(t.getInt("NP"), 99999);
    EXPECT_DOUBLE_EQ(t.getDouble("S_DOX"), 120);
    t.close();
    // The corrected report must itself pass the check with nothing left to find.
    EXPECT_EQ(runCli({"check", out}).status, 0);

    // The output exists by now, so a plain fix is refused and its message points to the option
    // that allows overwriting.
    o = runCli({"fix", dup, "-o", out});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.contains("--force"));
    EXPECT_EQ(runCli({"fix", dup, "-o", out, "--force"}).status, 0);
    // Force covers an existing output but not the input itself, which must keep its bytes even
    // then.
    EXPECT_EQ(runCli({"fix", dup, "-o", dup, "--force"}).status, 2);
    EXPECT_EQ(bytesOf(dup), before);
}

// A folder from another program holds its own index files beside the reports: no command reads
// them, and each stays as it was.
TEST_F(CliCheck, IndexFilesOfAnotherProgramBesideTheReportAreLeftAlone) {
    const QString file = report("DA261401.1", {{1, "1111111111", 100},
                                               {2, "2222222222", 50},
                                               {99991, "", 0},
                                               {99992, "", 0},
                                               {99999, "", 150}});
    const QString out = home.filePath("DA261402.1");
    const QByteArray foreign("\x01\x02 not an index of this program");
    // One index file shares its base name with the input and one with the output. The second is
    // there before fix creates the output, so it also shows that writing a new report leaves such
    // a file as it is.
    for (const QString& nsx : {home.filePath("DA261401.nsx"), home.filePath("DA261402.nsx")}) {
        QFile f(nsx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(foreign);
    }
    // The order matters: the last check reads the report that the fix before it has written.
    const QList<QStringList> commands = {
        {"check", file}, {"layout", file}, {"fix", file, "-o", out}, {"check", out}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliOutput o = runCli(command);
        EXPECT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();
    }
    // Export goes through cli::run directly, with one temporary file taking both streams, as only
    // the status matters here.
    FILE* sink = std::tmpfile();
    EXPECT_EQ(cli::run({"export", file}, sink, sink), 0);
    std::fclose(sink);
    EXPECT_EQ(bytesOf(home.filePath("DA261401.nsx")), foreign);
    EXPECT_EQ(bytesOf(home.filePath("DA261402.nsx")), foreign);
}

// Text in a number field, or a date that does not exist, is no value the check may pass: it ends
// naming the record and the field, and fix writes nothing.
TEST_F(CliCheck, AValueThatIsNoNumberOrDateEndsTheCheckNamingRecordAndField) {
    // The bytes go into the field as they stand, and the message shows them without the outer
    // spaces. For a bad NP the record is named by that text too, hence "NP 2x". In 20261399 both
    // month 13 and day 99 are impossible.
    const struct {
        const char* field;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"S_DOX", "\xff!@#        ", "Запись № 2 (NP 2): поле S_DOX содержит не число «я!@#»"},
        {"OZN_DOX", "x1", "Запись № 2 (NP 2): поле OZN_DOX содержит не число «x1»"},
        {"NP", "  2x ", "Запись № 2 (NP 2x): поле NP содержит не число «2x»"},
        {"D_PRIYN", "20261399",
         "Запись № 2 (NP 2): поле D_PRIYN содержит невозможную дату «20261399»"},
        {"D_ZVILN", "31.12.26", "Запись № 2 (NP 2): поле D_ZVILN содержит невозможную дату"},
        {"RIK", "20x6", "Запись № 1 (NP 1): поле RIK содержит не число «20x6»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString file = report("bad.1", {{1, "1111111111", 100},
                                              {2, "2222222222", 50},
                                              {99991, "", 0},
                                              {99992, "", 0},
                                              {99999, "", 150}});
        // RIK is spoiled in record 1, because the period of the report is taken from there; the
        // other fields are spoiled in record 2. Turning one side into std::string makes this
        // compare the text and not two pointers.
        putRawField(file, c.field == std::string("RIK") ? 1 : 2, c.field, c.bytes);
        const CliOutput o = runCli({"check", file});
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
        // Only the start is compared, so an expected text may stop early, as the one for D_ZVILN
        // does before the quoted value.
        EXPECT_TRUE(o.err.startsWith(file + ": " + QString::fromUtf8(c.expected)))
            << o.err.toStdString();

        const QString out = home.filePath("out.1");
        // Fix must stop for the same reason, word for word, and leave no output, not even an empty
        // or partly written one.
        const CliOutput f = runCli({"fix", file, "-o", out});
        EXPECT_EQ(f.status, 2);
        EXPECT_EQ(f.err, o.err);
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST_F(CliCheck, NoDateFromTheYearAndQuarterNamesTheRecordTheyComeFrom) {
    // The year 0 goes into the report itself. The calendar has no such year, so no date can be
    // built from it, whatever the quarter.
    const QString file = report("y0.1", {{1, "1111111111", 100}, {99999, "", 100}}, 0);
    const CliOutput o = runCli({"check", file});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, file + ": Запись № 1 (NP 1), поля RIK и PERIOD: Из года 0 и квартала 1 "
                            "нельзя составить дату\n");
}

// A quarter of 0 or 5 in the record the period comes from names that record too.
TEST_F(CliCheck, NoDateFromAQuarterOutsideOneToFourNamesTheRecord) {
    for (const int quarter : {0, 5}) {
        SCOPED_TRACE(quarter);
        // The first record carries number 3, so the message "№ 1 (NP 3)" shows that the position
        // in the file and the number in the field are told apart.
        const QString file = report("q.1", {{3, "1111111111", 100}, {99999, "", 100}}, 2004);
        {
            dbf::Table t;
            // Opened in the default mode, the table is held against others, so the block must end
            // and close it before the command runs.
            t.open(file.toStdString());
            t.go(1);
            t.edit();
            t.setInt("PERIOD", quarter);
            t.post();
        }
        const CliOutput o = runCli({"check", file});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, file + QStringLiteral(": Запись № 1 (NP 3), поля RIK и PERIOD: Из года "
                                               "2004 и квартала %1 нельзя составить дату\n")
                                    .arg(quarter));
    }
}

// A sparse file whose header claims 10^9 records: its reason, and the batch goes on.
TEST_F(CliCheck, AFileClaimingAThousandMillionRecordsIsRefusedAndTheBatchGoesOn) {
    // These two rows have a totals record that agrees with them, so neither small report may show
    // the totals finding.
    const std::vector<Row> rows = {{1, "1111111111", 100}, {99999, "", 100}};
    const QString a = report("a.1", rows), c = report("c.1", rows);
    const QString huge = report("huge.1", {});
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const std::uint32_t count = 1000000000u;
        // A DBF header keeps its record count in the four bytes from offset 4.
        ASSERT_TRUE(f.seek(4));
        f.write(reinterpret_cast<const char*>(&count), 4); // little-endian, as DBF stores it
        // The file is grown to the length the header implies: header, records and one closing
        // byte. The size therefore does not contradict the count, and the gap takes up almost no
        // disk space. The count is widened to 64 bits first, as the product would overflow 32.
        ASSERT_TRUE(f.resize(headerLength(ReportLayout()) +
                             qint64(count) * recordLength(ReportLayout()) + 1));
    }
    // The huge file stands between two good ones, so both the report before it and the one after
    // it must still appear in the output.
    const CliOutput o = runCli({"check", a, huge, c});
    EXPECT_EQ(o.status, 2);
    // A totals finding here would mean that the huge file had been checked as a report instead of
    // being refused.
    EXPECT_EQ(o.out.count("Нарушена логика итоговой записи"), 0) << o.out.toStdString();
    EXPECT_TRUE(o.out.startsWith(a + "\n")) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("\n" + c + "\n")) << o.out.toStdString();
    EXPECT_TRUE(o.err.startsWith(huge + ": Ошибка открытия таблицы:\nТаблица DBF слишком велика"))
        << o.err.toStdString();
    // The other reading commands refuse it as well, before they print anything.
    for (const char* command : {"export", "layout"}) {
        SCOPED_TRACE(command);
        const CliOutput e = runCli({command, huge});
        EXPECT_EQ(e.status, 2);
        EXPECT_TRUE(e.out.isEmpty());
        EXPECT_TRUE(e.err.contains("Таблица DBF слишком велика")) << e.err.toStdString();
    }
}

// A table far beyond any report (more than ten times its limit) is refused before its records
// are read, with the reason.
TEST_F(CliCheck, ATableFarBeyondAnyReportIsRefusedBeforeItIsRead) {
    // One record more than ten times the limit: 10 * 99990 + 1 = 999901.
    const std::uint32_t count = 10 * 99990u + 1;
    const QString file = report("sparse.1", {});
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4));
        f.write(reinterpret_cast<const char*>(&count), 4);
        ASSERT_TRUE(f.resize(headerLength(ReportLayout()) +
                             qint64(count) * recordLength(ReportLayout()) + 1));
    }
    const CliOutput o = runCli({"check", file});
    EXPECT_EQ(o.status, 2);
    // The message must give the path, the count from the header and the limit, so the user can see
    // why the file was refused.
    EXPECT_TRUE(o.err.startsWith(
        file + QString::fromUtf8(": Ошибка открытия таблицы:\nТаблица DBF слишком велика для "
                                 "отчёта: %1 (%2 записей; в отчёте их не больше 99990)")
                   .arg(file)
                   .arg(count)))
        << o.err.toStdString();
}

// The inputs of layout, check and fix stay as they were, permissions and all.
TEST_F(CliCheck, InputsAreNeverChangedNotEvenTheirPermissions) {
    const std::vector<Row> rows = {{1, "1111111111", 100}, {99999, "", 100}};
    const QString old = home.filePath("old.dbf");
    ASSERT_TRUE(CreateTableFromLayout(old, OldReportLayout()));
    const QString out = home.filePath("out.1");
    // Covers a report in the present layout and an empty table in the old one.
    for (const QString& file : {report("r.1", rows), old}) {
        for (const mode_t mode : {mode_t(0444), mode_t(0000)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(file).arg(mode, 4, 8).toStdString());
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
            // Taken after the chmod, because the mode is part of the state that is compared.
            const FileState before = stateOf(file);
            // Force is needed because the output of an earlier round may already exist, and fix
            // would then stop before doing its work.
            for (const QStringList& args : {QStringList{"layout", file}, QStringList{"check", file},
                                            QStringList{"fix", file, "-o", out, "--force"}}) {
                const CliOutput o = runCli(args);
                if (mode != 0 || ::geteuid() == 0) { // else it cannot be read: see below
                    // Statuses 0 and 1 are both fine, as findings do not matter here; 2 would mean
                    // that the command failed on a file it can read.
                    EXPECT_NE(o.status, 2) << args.join(' ').toStdString() << o.err.toStdString();
                }
                // Checked after refused commands too: a file with mode 0000 must not have been
                // opened up in order to read it.
                EXPECT_TRUE(stateOf(file) == before) << args.join(' ').toStdString();
            }
        }
    }
}

// The same file under another name (a hard or symbolic link, another path) is never the output.
TEST_F(CliCheck, FixRefusesAnOutputThatIsTheInputUnderAnotherName) {
    const QString file = report("r.1", {{7, "1111111111", 100}, {9, "1111111111", 20}});
    const QByteArray before = bytesOf(file);
    // The hard link shares the file's inode and the symbolic link leads to it, so comparing path
    // texts would not reveal either as the input.
    const QString hard = home.filePath("hard.1"), soft = home.filePath("soft.1");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(file, soft));
    for (const QString& output : {hard, soft, home.filePath("./r.1"), file}) {
        SCOPED_TRACE(output.toStdString());
        // With force given, an existing output is no reason to refuse, so the refusal can only
        // come from the output being the input.
        const CliOutput o = runCli({"fix", file, "-o", output, "--force"});
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.err.contains("никогда не перезаписывается")) << o.err.toStdString();
        EXPECT_EQ(bytesOf(file), before);
    }
}

// Readers do not conflict with readers: a check beside another reader of the file goes through;
// a file the program holds gives that reason. Every "Ошибка открытия таблицы:" has its reason.
TEST_F(CliCheck, EveryFileThatCannotBeReadGivesItsReason) {
    const std::vector<Row> rows = {{1, "1111111111", 100}, {99999, "", 100}};
    const QString file = report("r.1", rows);
    {
        dbf::Table reader; // another check reading the same file
        reader.open(file.toStdString(), dbf::OpenMode::Shared);
        // Status 1 shows that the file was read and checked; a conflict with the other reader
        // would give 2.
        EXPECT_EQ(runCli({"check", file}).status, 1);
        EXPECT_EQ(runCli({"layout", file}).out, "ReportLayout\n");
    }
    // Declared outside the loop, so the file stays held while all four commands try it.
    dbf::Table program;
    const QString held = report("held.1", rows);
    program.open(held.toStdString());
    const QString folder = home.filePath("folder.1");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString file;
        const char* reason;
    } cases[] = {
        {held, "Файл занят другой программой"},
        {folder, "это папка, а не файл"},
        {home.filePath("missing.1"), "файл или папка не найдены"},
    };
    const QString out = home.filePath("out.1");
    for (const auto& c : cases) {
        for (const QStringList& args :
             {QStringList{"export", c.file}, QStringList{"layout", c.file},
              QStringList{"check", c.file}, QStringList{"fix", c.file, "-o", out}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const CliOutput o = runCli(args);
            EXPECT_EQ(o.status, 2);
            EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.reason))) << o.err.toStdString();
            // The system's own English wording must not reach the user in place of the translated
            // reason.
            EXPECT_FALSE(o.err.contains("no such file"));
        }
    }
    // None of the fix runs had a readable input, so none may have created the output.
    EXPECT_FALSE(QFileInfo::exists(out));
}

// The README promises that check changes nothing in the program folder and works while the
// program holds its tables: a check that opened them there would be refused, or leave an index.
TEST_F(CliCheck, CheckReadsTheProgramFolderWithoutTouchingIt) {
    dbf::Table staff;
    staff.open(home.filePath("spr.dbf").toStdString());
    // The staff list gives this person a hire date of 3 February 2026, which the report's record
    // lacks. That difference causes the single finding expected below.
    staff.append();
    staff.setString("TIN", "1111111111");
    staff.setDate("D_PRIYN", {2026, 2, 3});
    staff.post();
    staff.close();
    const QString file =
        report("r.1", {{1, "1111111111", 100}, {99991, "", 0}, {99992, "", 0}, {99999, "", 100}});
    ASSERT_EQ(::chmod(QFile::encodeName(home.filePath("spr.dbf")).constData(), 0444), 0);
    const QDir folder(home.path());
    // Names and states are taken once everything is set up, the report and the read-only mode
    // included, and before the command runs.
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    std::vector<FileState> before;
    for (const QString& name : names) before.push_back(stateOf(folder.filePath(name)));

    dbf::Table spr, ozn, lgt; // the running program holds its tables
    spr.open(home.filePath("spr.dbf").toStdString());
    ozn.open(home.filePath("ozn.dbf").toStdString());
    lgt.open(home.filePath("lgt.dbf").toStdString());
    const CliOutput o = runCli({"check", file});
    EXPECT_EQ(o.status, 1) << o.err.toStdString();
    // The hire date comes from the staff list, the income kind from ozn.dbf: both were read.
    EXPECT_EQ(o.out, file + "\nЗначение \"ДАТА ПРИЕМА\" не допустимо\n");
    spr.close();
    ozn.close();
    lgt.close();
    // An equal list of names shows that no index, lock or temporary file was left behind.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), names);
    // The states were stored in the order of names, so the same index picks the matching file.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(stateOf(folder.filePath(names[int(i)])) == before[i])
            << names[int(i)].toStdString();
}

// A file the user may not read gets that reason. Root reads everything, so as root the commands
// run as the unprivileged user "nobody", in folders made reachable for it, and the program is a
// copy there: the build may lie where that user cannot enter.
TEST_F(CliCheck, AnInputThatMayNotBeReadSaysSo) {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    // Must be decided before the call below, which replaces uid and gid with those of the other
    // user.
    const bool drop = uid == 0;
    if (drop) {
        ASSERT_TRUE(test::unprivilegedUser(uid, gid)) << "no user \"nobody\" to run as";
    }
    QTemporaryDir base(test::reachableTempFolder() + "/talver-XXXXXX");
    ASSERT_TRUE(base.isValid());
    // The base folder gets 0711, so others can pass through but not list it; the program folder
    // gets 0755, and the temporary one 0777, as the other user must write there.
    const QString programFolder = base.filePath("home"), temp = base.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(programFolder) && QDir().mkpath(temp));
    const QString cli = base.filePath("talver-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVER_CLI_PATH), cli));
    ASSERT_EQ(::chmod(QFile::encodeName(cli).constData(), 0755), 0);
    for (const char* name : {"talver.ini", "spr.dbf", "ozn.dbf", "lgt.dbf"})
        ASSERT_TRUE(QFile::copy(home.filePath(name), programFolder + "/" + name));
    ::chmod(QFile::encodeName(base.path()).constData(), 0711);
    ::chmod(QFile::encodeName(programFolder).constData(), 0755);
    ::chmod(QFile::encodeName(temp).constData(), 0777);
    for (const char* name : {"talver.ini", "spr.dbf", "ozn.dbf", "lgt.dbf"})
        ::chmod(QFile::encodeName(programFolder + "/" + name).constData(), 0644);
    // Both reports get the same rows, so only their permissions can explain a different outcome.
    const std::vector<Row> rows = {{1, "1111111111", 100}, {99999, "", 100}};
    const QString readable = writeCheckReport(base.filePath("readable.1"), rows, 2026);
    const QString locked = writeCheckReport(base.filePath("locked.1"), rows, 2026);
    ::chmod(QFile::encodeName(readable).constData(), 0644);
    ::chmod(QFile::encodeName(locked).constData(), 0000);

    // Runs the copied program with its program folder, temporary folder and working directory all
    // inside the base folder, and returns the same kind of result as runCli.
    auto run = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TALVER_HOME", programFolder);
        env.insert("TMPDIR", temp);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(temp);
        if (drop)
            p.setChildProcessModifier([uid, gid] {
                // Runs in the child before the program starts. The groups go first, because after
                // setuid the process has lost the right to change them. If a step fails, the child
                // ends with 99 instead of running the program as root.
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(99);
            });
        p.start(cli, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << p.errorString().toStdString();
        return CliOutput{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                         QString::fromUtf8(p.readAllStandardError())};
    };
    // A readable file is checked: the folders and the program are within reach.
    const CliOutput probe = run({"check", readable});
    // Without this the refusals below could come from a folder or program out of reach, and would
    // prove nothing about the locked file.
    ASSERT_EQ(probe.status, 1) << "as uid " << uid << ": " << probe.err.toStdString();

    const QString out = temp + "/out.1";
    for (const QStringList& args :
         {QStringList{"export", locked}, QStringList{"layout", locked},
          QStringList{"check", locked}, QStringList{"fix", locked, "-o", out}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliOutput o = run(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.err.contains("нет доступа")) << o.err.toStdString();
    }
    // The 27 characters after the path are ": " (2), the heading with its colon (24) and the
    // newline (1).
    EXPECT_EQ(run({"check", locked}).err.left(locked.size() + 27),
              locked + ": Ошибка открытия таблицы:\n");
    EXPECT_FALSE(QFileInfo::exists(out));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(locked).constData(), &st), 0);
    // The mode must still be 0000: no command may have opened the file up, even if it later
    // failed.
    EXPECT_EQ(st.st_mode & 07777, 0u);
}

TEST_F(CliCheck, JsonGivesEachFindingWithItsRuleMessageAndRecords) {
    // The second code has a space inside it, and there is no totals row, so a finding about one
    // record and one about the whole report both arise.
    const QString bad = report("bad.1", {{1, "1111111111", 10}, {2, "12345 7890", 5}});
    {
        dbf::Table t; // the first record marked deleted: the finding's position is the file's
        t.open(bad.toStdString());
        t.go(1);
        t.deleteRecord();
    }
    const QString junk = home.filePath("junk.1");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nothing like a table");
    f.close();
    const CliOutput o = runCli({"check", "--json", bad, junk});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.startsWith(junk + ": Ошибка открытия таблицы")) << o.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(o.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << o.out.toStdString();
    const QJsonArray files = doc.object().value("files").toArray();
    // A file that could not be opened keeps its place in the list, in the order of the arguments,
    // with an error text; the same failure is also on the error stream.
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toObject().value("file").toString(), bad);
    EXPECT_EQ(files[1].toObject().value("file").toString(), junk);
    EXPECT_TRUE(files[1].toObject().value("error").toString().startsWith("Ошибка открытия"));

    // Keyed by rule number, so the tests below do not depend on the order of the findings. If a
    // rule came twice, the later finding would replace the earlier.
    QHash<int, QJsonObject> byRule;
    for (const QJsonValue& v : files[0].toObject().value("findings").toArray())
        byRule.insert(v.toObject().value("rule").toInt(), v.toObject());
    ASSERT_TRUE(byRule.contains(RuleTin));
    const QJsonObject tin = byRule.value(RuleTin);
    EXPECT_EQ(tin.value("message").toString(),
              QStringLiteral("Значение \"ИДЕН.КОД\" не допустимо"));
    EXPECT_EQ(tin.value("kind").toInt(), 1);
    EXPECT_EQ(tin.value("count").toInt(), 1);
    const QJsonArray records = tin.value("records").toArray();
    ASSERT_EQ(records.size(), 1);
    // Compares the whole object, so an extra key fails. The position is a JSON number, while NP is
    // a string.
    EXPECT_EQ(records[0].toObject(),
              (QJsonObject{{"position", 2}, {"NP", "2"}, {"TIN", "12345 7890"}, {"field", "TIN"}}));
    ASSERT_TRUE(byRule.contains(RuleNumbering));
    EXPECT_EQ(byRule.value(RuleNumbering).value("records").toArray()[0].toObject().value("field"),
              QJsonValue("NP"));
    // A finding about the whole report names no record.
    ASSERT_TRUE(byRule.contains(RuleTotalsCount));
    EXPECT_TRUE(byRule.value(RuleTotalsCount).value("records").toArray().isEmpty());
    EXPECT_EQ(byRule.value(RuleTotalsCount).value("message").toString(),
              QStringLiteral("Нарушена логика итоговой записи"));
}

// A FIFO in the program folder is a file that cannot be read: the check never waits on it.
TEST_F(CliCheck, AFifoInTheProgramFolderNeverHangsTheCheck) {
    const QString clean = report("clean.1", {{1, "1111111111", 100}, {99999, "", 100}});
    for (const char* name : {"talver.ini", "spr.dbf"}) {
        SCOPED_TRACE(name);
        const QString path = home.filePath(QLatin1String(name));
        const QString aside = path + ".aside";
        ASSERT_TRUE(QFile::rename(path, aside));
        // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody
        // does so here, so a plain open would block the check for good.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const CliOutput o = runCli({"check", clean});
        // The staff table is needed, so the check ends with the reason. A settings file that
        // cannot be read puts nothing on the error stream.
        if (QLatin1String(name) == QLatin1String("spr.dbf")) {
            EXPECT_EQ(o.status, 2);
            EXPECT_TRUE(o.err.contains(path + ": это не обычный файл")) << o.err.toStdString();
        } else {
            EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
        }
        // The FIFO has to go first, as QFile::rename does not replace an existing file. The next
        // round then starts from a complete folder.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(aside, path));
    }
}

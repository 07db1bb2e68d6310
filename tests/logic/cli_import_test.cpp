// talver-cli import: what it writes, and that it writes nothing it should not.
#include "core/settings.h"
#include "dbf/table.h"
#include "support/cli_run.h"
#include "support/file_bytes.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace talver;
using talver::test::bytesOf;
using talver::test::drainBytes;
using talver::test::runCli;
using talver::test::TempHome;
using talver::test::writeFile;

namespace {

// Holds what the tests compare of one record, in the order rowsOf's braces fill it: three texts,
// then three numbers. Two neighbours of one type swapped here would still compile and put their
// values under the wrong names.
struct Row {
    std::string tin, sum, kod;
    long long year, quarter, typ;
};

// Reads the report back from disk in record order, so the tests judge the written table and not
// what the command says about it. A sum is the stored text without its padding, "1.50", and a
// blank one is "".
std::vector<Row> rowsOf(const QString& path) {
    dbf::Table t;
    t.open(path.toStdString(), dbf::OpenMode::Shared);
    std::vector<Row> rows;
    for (t.goTop(); !t.eof(); t.skip())
        rows.push_back({t.getTrimmed("TIN"), t.getTrimmed("S_NAR"), t.getTrimmed("KOD"),
                        t.getInt("RIK"), t.getInt("PERIOD"), t.getInt("TYP")});
    return rows;
}

class CliImport : public ::testing::Test {
protected:
    // A sheet without a KOD column takes its code from these settings; the "12345678" expected
    // below comes from here.
    void SetUp() override { writeCompanyCode(home.filePath("talver.ini"), "12345678"); }
    TempHome home;
};

} // namespace

TEST_F(CliImport, NothingIsWrittenWhenARowIsRefusedUnlessAskedTo) {
    const QString csv = writeFile(home.filePath("in.csv"),
                                  "TIN;S_NAR\n0000000001;1,5\n0000000002;x\n0000000003;3\n");
    const QString out = home.filePath("r.1");
    auto r = runCli({"import", csv, "-o", out, "--year", "2025", "--quarter", "4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Строка 3: сумма «x»"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // The first run made no file, so this one needs no --force. The status stays 1 although a
    // report is written: a script can tell that rows were left out.
    r = runCli({"import", csv, "-o", out, "--year", "2025", "--quarter", "4", "--skip-bad"});
    EXPECT_EQ(r.status, 1);
    const std::vector<Row> rows = rowsOf(out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].tin, "0000000001");
    EXPECT_EQ(rows[0].sum, "1.50");
    EXPECT_EQ(rows[0].kod, "12345678"); // the company's, as a typed record gets it
    EXPECT_EQ(rows[0].year, 2025);
    EXPECT_EQ(rows[0].quarter, 4);
    EXPECT_EQ(rows[1].tin, "0000000003");
}

TEST_F(CliImport, AnExistingReportIsReplacedOnlyWithForceAndAddedToWithAppend) {
    // Both sheets carry RIK and PERIOD, so the commands need neither --year nor --quarter.
    const QString first = writeFile(home.filePath("a.csv"), "TIN,RIK,PERIOD\n0000000001,2024,2\n");
    const QString second = writeFile(home.filePath("b.csv"), "TIN,RIK,PERIOD\n0000000002,2024,2\n");
    const QString out = home.filePath("r.2");
    ASSERT_EQ(runCli({"import", first, "-o", out}).status, 0);
    // Status 2 alone would not show that the old report was left as it was, so its bytes are
    // compared too.
    const QByteArray before = bytesOf(out);
    auto r = runCli({"import", second, "-o", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--force"))) << r.err.toStdString();
    EXPECT_EQ(bytesOf(out), before);

    ASSERT_EQ(runCli({"import", second, "-o", out, "--append"}).status, 0);
    std::vector<Row> rows = rowsOf(out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].tin, "0000000001");
    EXPECT_EQ(rows[1].tin, "0000000002");
    EXPECT_EQ(rows[1].year, 2024); // from the sheet's columns
    EXPECT_EQ(rows[1].quarter, 2);

    ASSERT_EQ(runCli({"import", second, "-o", out, "--force"}).status, 0);
    rows = rowsOf(out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].tin, "0000000002");
}

TEST_F(CliImport, EachColumnLeftOutIsNamedAndTheRestImported) {
    // The header ends in a delimiter and so has a fourth, nameless column, which the message calls
    // by its position, «№ 4».
    const QString csv =
        writeFile(home.filePath("pay.csv"), "TIN;Нараховано;S_DOX;\n0000000001;100;90;x\n");
    const QString out = home.filePath("r.4");
    const auto r = runCli({"import", csv, "-o", out, "--year", "2025", "--quarter", "4"});
    // Columns without a field are only reported; unlike a refused row they leave the status at 0.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("столбец «Нараховано» не сопоставлен")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("столбец «№ 4» не сопоставлен")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("«TIN»")));
    EXPECT_FALSE(r.err.contains(QStringLiteral("«S_DOX»")));
    const std::vector<Row> rows = rowsOf(out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sum, ""); // S_NAR was not in the sheet
}

TEST_F(CliImport, WrongArgumentsAndInputsAreRefused) {
    const QString csv = writeFile(home.filePath("c.csv"), "TIN\n0000000001\n");
    const QString out = home.filePath("r.3");
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each entry breaks one rule and has its own part of the error text to look for. The writeFile
    // in the last entry runs while the list is built, so h.csv exists before the loop. All of
    // these give 2, where refused rows give 1.
    const std::vector<Case> cases = {
        {{"import", csv}, "нужны FILE.csv и -o REPORT"},
        {{"import", csv, "-o", out, "--quarter", "5"}, "--quarter ждет число от 1 до 4"},
        {{"import", csv, "-o", out, "--year", "x"}, "--year ждет число"},
        {{"import", csv, "-o", csv}, "входной файл никогда не перезаписывается"},
        {{"import", csv, "-o", out, "--append"}, "нет такого файла"},
        {{"import", home.filePath("missing.csv"), "-o", out}, "Не удается прочитать файл"},
        {{"import", writeFile(home.filePath("h.csv"), "a;b\n1;2\n"), "-o", out}, "Ни один столбец"},
    };
    for (const Case& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.message;
    }
}

namespace {

// The rewind is needed twice over: reading has to start at the first byte, and C asks for a
// repositioning between writing and reading one stream. The caller closes the file.
FILE* fileWith(const QByteArray& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), f);
    std::rewind(f);
    return f;
}

struct Piped {
    int status = 0;
    // Kept as bytes, since it may be a whole DBF table, which decoding as text would spoil.
    QByteArray out;
    QString err;
};

Piped runPiped(const QStringList& args, const QByteArray& input) {
    FILE* in = fileWith(input);
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Piped p;
    p.status = cli::run(args, out, err, nullptr, in);
    std::fclose(in);
    p.out = drainBytes(out);
    p.err = QString::fromUtf8(drainBytes(err));
    return p;
}

} // namespace

// "-" for standard input and output, as a pipe uses them: CSV in, report out, CSV back.
TEST_F(CliImport, ADashIsStandardInputOrOutput) {
    const QByteArray sheet = "TIN;S_NAR;RIK;PERIOD\n0000000001;1,5;2025;3\n";
    const Piped imported = runPiped({"import", "-", "-o", "-"}, sheet);
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // The message goes to the error stream because standard output carries the table itself.
    EXPECT_TRUE(imported.err.startsWith(QStringLiteral("-: записей загружено: 1")))
        << imported.err.toStdString();
    const QString report = writeFile(home.filePath("piped.3"), imported.out);
    const std::vector<Row> rows = rowsOf(report);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sum, "1.50");

    const Piped exported = runPiped({"export", "-"}, imported.out);
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.startsWith("NP,PERIOD,RIK,KOD,TYP,TIN,S_NAR"));
    // By the header these are PERIOD 3, RIK 2025, KOD from the settings, TYP 0, TIN and S_NAR; NP
    // is left out of the comparison.
    EXPECT_TRUE(exported.out.contains(",3,2025,12345678,0,0000000001,1.50,"))
        << exported.out.toStdString();

    const Piped fixed = runPiped({"fix", report, "-o", "-"}, {});
    // Only 2, the status of a failure, is ruled out; the findings may or may not raise it to 1.
    EXPECT_NE(fixed.status, 2) << fixed.err.toStdString();
    EXPECT_TRUE(fixed.out.startsWith(QByteArray(1, '\x03'))) << "a DBF file on standard output";
    EXPECT_TRUE(fixed.err.startsWith(report)) << fixed.err.toStdString(); // the findings

    const Piped broken = runPiped({"export", "-"}, "no table");
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(broken.err.startsWith(QStringLiteral("talver-cli: -: ")))
        << broken.err.toStdString();
}

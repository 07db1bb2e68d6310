// talver-cli print as a real process: the PDF it writes, read back with pdftotext.
#include "core/settings.h"
#include "dbf/table.h"
#include "storage/layouts.h"
#include "support/check_report.h"
#include "support/scripted_interaction.h"
#include "support/table_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// One finished run: the exit code and standard error as text. Standard output is not kept, so a
// test that needs it has to start the process itself.
struct CliRun {
    int status = -1;
    QString err;
};

// Each test gets its own program folder with both templates, the settings and its reports. The
// child process finds it through TALVER_HOME, so what one test breaks or removes there does not
// reach the next.
class PrintCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The templates lie beside the built executable. They are copied so that a test can
        // overwrite or delete its own without touching the build folder. A failed copy is fatal
        // here, and gtest then skips the test body.
        const QString build = QFileInfo(TALVER_CLI_PATH).absolutePath();
        for (const char* name : {"Portrait.frf", "Landscap.frf"})
            ASSERT_TRUE(QFile::copy(build + "/" + name, home.filePath(name)));
        const QString ini = home.filePath("talver.ini");
        writeCompanyCode(ini, "12345678");
        // The name holds quotes and an ampersand on purpose: the page has to show them as they
        // are, not as markup. Tests look for these same strings, so a change here must be made
        // there too.
        const std::pair<const char*, const char*> values[] = {
            {"Name", "ТОВ \"Вигадка & Ко\""},
            {"NameNal", "ДПІ у Вигаданому районі"},
            {"KodNal", "87654321"},
            {"NameDir", "Іваненко Іван"},
            {"TinDir", "1111111111"},
            {"NameBux", "Петренко Петро"},
            {"TinBux", "2222222222"},
            {"Stat", "25"},
            {"Sovm", "3"}};
        for (const auto& [key, value] : values)
            writeValue(ini, "Properties", key, QString::fromUtf8(value));
    }

    // Rows 1..n of 1234.5 each, then the totals and the heads.
    QString report(int n, const char* name = "DA261401.1") {
        // NP 99999 marks the totals row, 99991 and 99992 the two heads. For n = 3 the total is 3 *
        // 1234.5 = 3703.5, printed as "3 703,50". The data rows share one TIN, so the count of
        // persons is 1 whatever n is. Calls with the same name write to the same path.
        std::vector<test::CheckRow> rows;
        for (int i = 1; i <= n; ++i) rows.push_back({i, "3030303030", 1234.5});
        rows.push_back({99999, "", 1234.5 * n});
        rows.push_back({99991, "1111111111"});
        rows.push_back({99992, "2222222222"});
        return test::writeCheckReport(home.filePath(name), rows, 2004);
    }

    // Runs the command to its end with the inherited environment, changing only TALVER_HOME.
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    CliRun cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TALVER_HOME", home.path());
        p.setProcessEnvironment(env);
        p.start(TALVER_CLI_PATH, args);
        EXPECT_TRUE(p.waitForFinished(120000)) << "talver-cli did not end";
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    // The pages of a PDF as text.
    static QStringList pages(const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << "pdftotext failed";
        // pdftotext ends each page with a form feed, so two pages split into three pieces, the
        // last one blank. Dropping it makes the list's size the page count.
        QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
        if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
        return out;
    }

    // Must outlive the child processes, which read and write here. gtest builds a new fixture for
    // each test, so this folder is new each time as well.
    test::TempHome home;
};

} // namespace

TEST_F(PrintCli, SmallReportCarriesTheFormsValues) {
    const QString out = home.filePath("out.pdf");
    const CliRun r = cli({"print", report(3), "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList text = pages(out);
    ASSERT_EQ(text.size(), 1);
    const QString& page = text[0];
    for (const char* expected :
         {"перший квартал 2004 р.", "1 234,50", "3 703,50", "Іваненко Іван", "Петренко Петро",
          "ТОВ \"Вигадка & Ко\"", "ДПІ у Вигаданому районі", "3030303030", "Кількість рядків: 3",
          "Кількість фізичних осіб: 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    // The code in its boxes, one character to a box, and the legal person's mark.
    EXPECT_TRUE(page.contains(QRegularExpression("1\\s+2\\s+3\\s+4\\s+5\\s+6\\s+7\\s+8")));
    EXPECT_TRUE(page.contains(QString::fromUtf8("Х")));
}

// Every row of a long report its own person and sums: each is printed once, with its own sums
// on its line, and the totals add them all.
TEST_F(PrintCli, LongReportRepeatsTheColumnTitlesOnEveryPage) {
    constexpr int n = 300;
    std::vector<std::string> tins;
    // Distinct ten-digit numbers, 1000000037 for row 1 up to 1000011100 for row 300, so a search
    // by TIN finds just its own row. The vector is complete before the rows take c_str() pointers
    // from it, as growing it could leave them dangling.
    for (int i = 1; i <= n; ++i) tins.push_back(std::to_string(1000000000LL + 37LL * i));
    std::vector<test::CheckRow> rows;
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        // Row i pays 100 + i, from 101 to 400. The total is 300 * 100 + 300 * 301 / 2 = 75150,
        // looked for below as "75 150,00".
        rows.push_back({i, tins[std::size_t(i - 1)].c_str(), 100.0 + i});
        total += 100.0 + i;
    }
    rows.push_back({99999, "", total});
    rows.push_back({99991, "1111111111"});
    rows.push_back({99992, "2222222222"});
    const QString file = test::writeCheckReport(home.filePath("DA261401.1"), rows, 2004);
    const QString out = home.filePath("out.pdf");
    const CliRun r = cli({"print", file, "-o", out, "--landscape"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList text = pages(out);
    // On a single page the repeated titles would go untested.
    ASSERT_GT(text.size(), 1);
    for (int i = 0; i < text.size(); ++i) {
        EXPECT_TRUE(text[i].contains(QString::fromUtf8("виплаченого"))) << "page " << i + 1;
        EXPECT_TRUE(
            text[i].contains(QString::fromUtf8("Аркуш %1 з %2").arg(i + 1).arg(text.size())))
            << i + 1;
    }
    // The pages are joined again so that a row is searched for in the whole document. Exactly one
    // line per TIN rules out both a row lost at a page break and one drawn twice.
    const QStringList lines = text.join(u'\n').split(u'\n');
    for (int i = 1; i <= n; ++i) {
        const QString tin = QString::fromStdString(tins[std::size_t(i - 1)]);
        QStringList found;
        for (const QString& l : lines)
            if (l.contains(tin)) found << l;
        ASSERT_EQ(found.size(), 1) << tin.toStdString();
        // The paid sum and its tax, a tenth of it (whole numbers here, so no thousands blank).
        const QString paid = QString::number(100 + i) + QStringLiteral(",00");
        // Row 5 pays 105, so its tax is 10.5 and the page must show "10,50".
        const QString tax = QString::number((100.0 + i) / 10, 'f', 2).replace(u'.', u',');
        // The blank in front keeps the sum from matching the tail of a longer number, as "101,00"
        // would in "1101,00".
        EXPECT_TRUE(found[0].contains(QStringLiteral(" ") + paid))
            << found[0].toStdString() << " / " << paid.toStdString();
        EXPECT_TRUE(found[0].contains(QStringLiteral(" ") + tax))
            << found[0].toStdString() << " / " << tax.toStdString();
    }
    EXPECT_TRUE(text.last().contains(QString::fromUtf8("Кількість рядків: 300")));
    EXPECT_TRUE(text.last().contains(QString::fromUtf8("Кількість фізичних осіб: 300")));
    EXPECT_TRUE(text.last().contains(QString::fromUtf8("75 150,00")));
    // The row count belongs to the end of the report, so the first of several pages must not carry
    // it.
    EXPECT_FALSE(text.first().contains(QString::fromUtf8("Кількість рядків")));
}

// The official numbers of the columns, and the chosen kind of statement marked in its box.
TEST_F(PrintCli, ColumnNumbersAndDocumentType) {
    const QString out = home.filePath("out.pdf");
    const char* captions[] = {"Звітний", "Звітний новий", "Уточнюючий"};
    // The empty word stands for a run without --type, which must mark the same box as "zvitnyi".
    const char* words[] = {"", "zvitnyi", "novyi", "utochniuiuchyi"};
    for (int w = 0; w < 4; ++w) {
        // Each round writes to the same out.pdf, so from the second one on the command would
        // refuse without --force.
        QStringList args{"print", report(2), "-o", out, "--force"};
        if (*words[w]) args << "--type" << words[w];
        const CliRun r = cli(args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList text = pages(out);
        ASSERT_EQ(text.size(), 1);
        // The pattern begins and ends at a line break, so the numbers must fill a line of their
        // own, with 3а before 3 and 4а before 4.
        EXPECT_TRUE(text[0].contains(QRegularExpression(QString::fromUtf8(
            "\\n\\s*1\\s+2\\s+3а\\s+3\\s+4а\\s+4\\s+5\\s+6\\s+7\\s+8\\s+9\\s*\\n"))))
            << text[0].toStdString();
        // Maps the words to the captions: 0 and 1 give box 0, 2 gives box 1, 3 gives box 2.
        const int marked = w == 0 ? 0 : w - 1;
        for (int c = 0; c < 3; ++c) {
            const QString caption = QString::fromUtf8(captions[c]);
            // "Звітний" is also the start of "Звітний новий", so for the first caption lines with
            // "новий" are skipped. Otherwise the wrong box would be examined.
            QString line;
            for (const QString& l : text[0].split('\n'))
                if (l.contains(caption) && (c != 0 || !l.contains(QString::fromUtf8("новий"))))
                    line = l;
            ASSERT_FALSE(line.isEmpty()) << captions[c];
            // Checked for all three boxes, so a second mark fails as surely as a missing one.
            EXPECT_EQ(line.contains(QString::fromUtf8("Х")), c == marked)
                << words[w] << " " << line.toStdString();
        }
    }
    // An unknown type ends with status 2, a message listing the accepted words, and no output
    // file.
    const CliRun bad =
        cli({"print", report(2), "-o", home.filePath("bad.pdf"), "--type", "annual"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("zvitnyi, novyi, utochniuiuchyi")) << bad.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.filePath("bad.pdf")));
}

// Totals up to 999 999 999,99 stay on one line in both orientations.
TEST_F(PrintCli, WideTotalsOnOneLine) {
    // The tax is a tenth, 99 999 999,999, which rounds up to 100 000 000,00. Both amounts must
    // appear twice on the one line that holds "Усього"; a wrapped or cut number would lower the
    // count.
    std::vector<test::CheckRow> rows{{1, "3030303030", 999999999.99}, {99999, "", 999999999.99}};
    const QString file = test::writeCheckReport(home.filePath("DA261401.1"), rows, 2004);
    for (const bool landscape : {false, true}) {
        const QString out = home.filePath(landscape ? "l.pdf" : "p.pdf");
        QStringList args{"print", file, "-o", out};
        if (landscape) args << "--landscape";
        const CliRun r = cli(args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList text = pages(out);
        ASSERT_EQ(text.size(), 1);
        QString totals;
        for (const QString& l : text[0].split('\n'))
            if (l.contains(QString::fromUtf8("Усього"))) totals = l;
        EXPECT_EQ(totals.count(QString::fromUtf8("999 999 999,99")), 2) << totals.toStdString();
        EXPECT_EQ(totals.count(QString::fromUtf8("100 000 000,00")), 2) << totals.toStdString();
    }
}

// Text in a sum would print as 0,00: print refuses the file as check and fix do, naming the
// record and the field, and writes nothing.
TEST_F(PrintCli, TextInASumIsRefusedAsTheCheckRefusesIt) {
    const QString file = report(3);
    // The value is padded with blanks in the record, while the message expected below quotes it
    // without them.
    test::putRawField(file, 2, "S_DOX", "12x4        ");
    const QString out = home.filePath("out.pdf");
    const CliRun r = cli({"print", file, "-o", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.endsWith(
        file + QString::fromUtf8(": Запись № 2 (NP 2): поле S_DOX содержит не число «12x4»\n")))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

// Arguments that look like Qt's own options are the command's: they never reach the
// application, so a stray one is a wrong argument, not a plugin path.
TEST_F(PrintCli, ArgumentsLikeQtOptionsAreTheCommandsOwn) {
    const QString file = report(1);
    const QString out = home.filePath("out.pdf");
    // Qt's own option takes the next argument as its value. Had Qt consumed both, a valid print
    // command would remain and end with 0, so status 2 shows that they reached the command.
    const CliRun r = cli({"print", "-platformpluginpath", home.path(), file, "-o", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("неизвестная команда или неверные аргументы"))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(PrintCli, OutputIsReplacedOnlyWithForceAndNeverTheInput) {
    const QString in = report(2);
    // Read inside a lambda so that the file is closed again before the command runs on it.
    const QByteArray before = [&] {
        QFile f(in);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QString out = home.filePath("out.pdf");
    QFile existing(out);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    EXPECT_EQ(cli({"print", in, "-o", out}).status, 2);
    // Still the three bytes of "old": the refused run did not even truncate the file.
    EXPECT_EQ(QFileInfo(out).size(), 3);
    // --force allows replacing another file, but not the report being printed.
    EXPECT_EQ(cli({"print", in, "-o", in, "--force"}).status, 2);
    // The link has a different path but leads to the input, so comparing the names alone would not
    // be enough to protect the report.
    const QString link = home.filePath("link.1");
    ASSERT_TRUE(QFile::link(in, link));
    EXPECT_EQ(cli({"print", in, "-o", link, "--force"}).status, 2);
    ASSERT_EQ(cli({"print", in, "-o", out, "--force"}).status, 0);
    EXPECT_GT(QFileInfo(out).size(), 1000);
    QFile f(in);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    // Nothing of the temporary name is left beside the target.
    EXPECT_EQ(QDir(home.path()).entryList({"out.pdf*"}, QDir::Files), QStringList{"out.pdf"});
}

TEST_F(PrintCli, TemplatesMissingOrForeign) {
    const QString in = report(1);
    const QString out = home.filePath("out.pdf");
    // A foreign landscape template: a clear message, and the portrait one is used.
    QFile foreign(home.filePath("Landscap.frf"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
    foreign.write("FRF\x01\x02 binary report of another program");
    // Closing flushes the bytes to disk before the child process reads the template.
    foreign.close();
    CliRun r = cli({"print", in, "-o", out, "--landscape"});
    // A foreign template is reported but is not fatal: the PDF is still written and the status
    // stays 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("не шаблон печати Тальвера")))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out));
    // Without any copy in the program folder the built-in templates print.
    ASSERT_TRUE(QFile::remove(home.filePath("Portrait.frf")));
    ASSERT_TRUE(QFile::remove(home.filePath("Landscap.frf")));
    for (const QStringList& args :
         {QStringList{"print", in, "-o", out, "--force"},
          QStringList{"print", in, "-o", out, "--force", "--landscape"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Removed so that the file found after the run can only come from this run.
        QFile::remove(out);
        r = cli(args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // Missing copies are a normal case, so the fallback to the built-in templates must not
        // mention them.
        EXPECT_FALSE(r.err.contains("шаблон")) << r.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(out));
    }
    EXPECT_EQ(cli({"print", home.filePath("none.1"), "-o", home.filePath("x.pdf")}).status, 2);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("x.pdf")));
}

TEST_F(PrintCli, OldLayoutReportIsConvertedAsTheOpenCommandDoes) {
    const QString in = home.filePath("OLD.DBF");
    // The period and year fields must become the heading: PERIOD 2 and RIK 2003 print as "другий
    // квартал 2003 р.", and 2500.25 as "2 500,25".
    ASSERT_TRUE(test::writeTable(in, OldReportLayout(),
                                 {{{"NP", 1},
                                   {"PERIOD", 2},
                                   {"RIK", 2003},
                                   {"TIN", "4040404040"},
                                   {"S_DOX", 2500.25}}})); // the paid sum
    const QString out = home.filePath("old.pdf");
    const CliRun r = cli({"print", in, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // With no pages value(0) gives an empty string, so the checks fail instead of indexing out of
    // range.
    const QString page = pages(out).value(0);
    EXPECT_TRUE(page.contains(QString::fromUtf8("другий квартал 2003 р.")));
    EXPECT_TRUE(page.contains("4040404040"));
    EXPECT_TRUE(page.contains("2 500,25"));
}

// Under cron there is no XDG_RUNTIME_DIR: Qt's warning about it is not the user's concern, and
// standard error stays empty on success. The PDF may also go to standard output.
TEST_F(PrintCli, NoQtWarningsOnStandardErrorAndADashForStandardOutput) {
    // Started directly because cli() neither removes a variable from the environment nor returns
    // standard output.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVER_HOME", home.path());
    env.remove("XDG_RUNTIME_DIR");
    p.setProcessEnvironment(env);
    p.start(TALVER_CLI_PATH, {"print", report(2), "-o", "-"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
    // The PDF signature has to be the very first output: a message printed ahead of it would spoil
    // the document for whoever reads the pipe.
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("%PDF"));
}

// Records read from CSV files as spreadsheets and payroll programs write them.
#include "editing/csvimport.h"

#include "core/errors.h"
#include "storage/codec.h"
#include "storage/layouts.h"
#include "support/check_report.h"
#include "support/cli_run.h"
#include "support/file_bytes.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace talver;
using talver::test::bytesOf;
using talver::test::drainBytes;
using talver::test::runCli;
using talver::test::writeFile;

namespace {

// Three arguments pick this overload and two the one from the support code, so the call inside is
// no recursion. Writing the same name again replaces the file, which the loops below count on.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    return writeFile(dir.filePath(QLatin1String(name)), bytes);
}

QByteArray cp1251(const QString& text) {
    return QByteArray::fromStdString(toDbf(text));
}

// What the import falls back on where the sheet has no such column or leaves the cell empty. The
// year, quarter, code and type expected in several tests below come from here.
CsvDefaults defaults() {
    CsvDefaults d;
    d.year = 2026;
    d.quarter = 2;
    d.kod = QStringLiteral("12345678");
    d.typ = 1;
    return d;
}

// The file imported into a new report table, its columns matched by their headers.
struct Imported {
    CsvImportResult result;
    std::vector<std::string> records; // raw bytes, deletion flag first
};

// Creates the report, imports into it and reads every record back raw, so the tests can check
// padding and alignment as well as values. The table is always out.1: a second call in one folder
// starts with an empty table again, as the stray-byte test needs. An error thrown while reading
// the CSV passes through to the caller.
Imported importInto(const QTemporaryDir& dir, const QString& csv,
                    const CsvDefaults& given = defaults()) {
    const QString path = dir.filePath("out.1");
    EXPECT_TRUE(CreateTableFromLayout(path, ReportLayout()));
    dbf::Table t;
    t.open(path.toStdString());
    Imported imported;
    imported.result = ImportCsv(csv, ReadCsvPreview(csv, 0).fields, given, &t);
    for (t.goTop(); !t.eof(); t.skip()) imported.records.push_back(t.rawRecord());
    return imported;
}

// Finds a field by adding up the widths before it, starting at 1 because byte 0 is the deletion
// flag: NP takes bytes 1 to 5, so PERIOD is at 6 and RIK at 7. The padding stays in the result,
// hence the blanks in the expected texts. An unknown name gives "?", which fails the comparison.
std::string field(const std::string& record, const char* name) {
    int offset = 1;
    for (const FieldSpec& f : ReportLayout()) {
        if (std::string(f.name) == name)
            return record.substr(std::size_t(offset), std::size_t(f.width));
        offset += f.width;
    }
    return "?";
}

// What `talver-cli export` writes, byte for byte (a BOM included).
QByteArray exportedBytes(const QString& report, const QStringList& options) {
    // Calls cli::run directly because runCli hands the output back as text, while the tests need
    // the bytes of a Windows-1251 export and of the BOM.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(cli::run(QStringList{"export", report} + options, out, err), 0);
    std::fclose(err);
    return drainBytes(out);
}

} // namespace

TEST(CsvImport, DialectsAndEncodingsAreFoundByThemselves) {
    const QString name = QStringLiteral("Іваненко Ґ.");
    struct Case {
        QByteArray bytes;
        CsvEncoding encoding;
        char delimiter;
    };
    // The first case is plain ASCII and counts as UTF-8. In the fourth the name starts with a byte
    // that cannot begin a UTF-8 character, which leaves Windows-1251. In the fifth, semicolons
    // give three cells on each line, while commas would give one, three and two. In the sixth only
    // the commas stand outside the quotes.
    const std::vector<Case> cases = {
        {"TIN,S_NAR\n0123456789,12.50\n", CsvEncoding::Utf8, ','},
        {"\xEF\xBB\xBFTIN;S_NAR\r\n0123456789;\"12,50\"\r\n", CsvEncoding::Utf8Bom, ';'},
        {"TIN;S_NAR;NOTE\n0123456789;12,50;" + name.toUtf8() + "\n", CsvEncoding::Utf8, ';'},
        {"TIN\tS_NAR\tNOTE\n0123456789\t12,50\t" + cp1251(name) + "\n", CsvEncoding::Windows1251,
         '\t'},
        // Decimal commas in a file delimited by semicolons: the even split wins.
        {"TIN;S_NAR;S_DOX\n1;1,5;2,5\n2;3,25;4\n", CsvEncoding::Utf8, ';'},
        // A quoted delimiter does not count.
        {"TIN,S_NAR\n\"1;2\",\"3;4\"\n", CsvEncoding::Utf8, ','},
    };
    for (const Case& c : cases) {
        const CsvDialect d = DetectCsvDialect(c.bytes.toStdString());
        EXPECT_EQ(d.encoding, c.encoding) << c.bytes.toStdString();
        EXPECT_EQ(d.delimiter, c.delimiter) << c.bytes.toStdString();
    }
    // Each of them read back to the same cells.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = writeFile(dir, "d.csv", c.bytes);
        const CsvPreview p = ReadCsvPreview(path);
        ASSERT_GE(p.headers.size(), 2);
        // For the file with a BOM this also shows that the mark is not read as part of the first
        // header.
        EXPECT_EQ(p.headers[0], u"TIN");
        EXPECT_EQ(p.fields[1], u"S_NAR");
        ASSERT_FALSE(p.rows.isEmpty());
        // Only the third and fourth cases have a NOTE column. The same name has to come out of its
        // UTF-8 and its Windows-1251 bytes.
        if (p.headers.size() == 3 && p.headers[2] == u"NOTE") {
            EXPECT_EQ(p.rows[0][2], name);
        }
    }
}

// Cells of every length, so that the delimiters fall on every place of the bytes read at a
// time, with each delimiter; a row with quotes and a last row without its line feed among them.
TEST(CsvImport, RowsAreSplitIntoTheirCellsWhereverTheDelimitersFall) {
    QTemporaryDir dir;
    for (const char delimiter : {';', '\t', ','}) {
        SCOPED_TRACE(int(delimiter));
        std::vector<std::vector<std::string>> rows = {{"H0", "H1", "H2", "H3", "H4", "H5"}};
        for (int r = 0; r < 40; ++r) {
            std::vector<std::string> row;
            // The lengths run from 0 to 10 and shift from row to row: row 0 has 0, 3, 6, 9, 1 and
            // 4 characters. Empty cells, and so neighbouring delimiters, occur as well.
            for (int c = 0; c < 6; ++c)
                row.push_back(std::string(std::size_t((r * 7 + c * 3) % 11), char('a' + c)));
            rows.push_back(row);
        }
        std::string text;
        for (const auto& row : rows) {
            for (std::size_t c = 0; c < row.size(); ++c)
                text += (c > 0 ? std::string(1, delimiter) : std::string()) + row[c];
            text += "\n";
        }
        // The first delimiter is inside the quotes and belongs to the cell; the five after them
        // end it and four empty cells, with a fifth up to the line feed, so six in all.
        text += "\"q" + std::string(1, delimiter) + "q\"" + std::string(5, delimiter) + "\n";
        rows.push_back({"q" + std::string(1, delimiter) + "q", "", "", "", "", ""});
        text += std::string(5, delimiter) + "end";
        rows.push_back({"", "", "", "", "", "end"});
        CsvReader reader(writeFile(dir, "split.csv", QByteArray::fromStdString(text)));
        ASSERT_EQ(reader.dialect().delimiter, delimiter);
        std::vector<std::string_view> cells;
        qint64 line = 0;
        bool unclosed = false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_TRUE(reader.next(cells, line, unclosed)) << r;
            EXPECT_EQ(line, qint64(r + 1));
            // The cells are views in a vector that the next call fills again, so they are copied
            // into strings for the comparison.
            EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.end()), rows[r]) << r;
        }
        // The text ends without a line feed; after its last row there must be no further, empty
        // one.
        EXPECT_FALSE(reader.next(cells, line, unclosed));
    }
}

TEST(CsvImport, HeadersInEveryNaming) {
    struct Case {
        const char* header;
        const char* field;
    };
    // Field names and titles match in any case and with blanks around them; a heading broken over
    // lines matches once its hyphens and breaks are joined. Column numbers match too, with the
    // letter in either alphabet: "3a" is S_NAR but "3" is S_DOX, and "4а" is S_TAXN but "4" is
    // S_TAXP. An empty field means no match.
    const Case cases[] = {
        {"S_NAR", "S_NAR"},
        {"s_dox", "S_DOX"},
        {"Иден. код", "TIN"},
        {" доход (н) ", "S_NAR"},
        {"Налог (П)", "S_TAXP"},
        {"Вид дохода", "OZN_DOX"},
        {"Удален", "OZNAKA"},
        {"Кв.", "PERIOD"},
        {"Год", "RIK"},
        {"ЕГРПОУ", "KOD"},
        {"Ідентифіка-\nційний\nномер", "TIN"},
        {"Сума виплаченого доходу", "S_DOX"},
        {"Сума\nперерахо-\nваного\nподатку", "S_TAXP"},
        {"Дата прийняття на роботу", "D_PRIYN"},
        {"Ознака податкової пільги", "OZN_PILG"},
        {"2", "TIN"},
        {"3а", "S_NAR"}, // Cyrillic а
        {"3a", "S_NAR"}, // Latin a
        {"3", "S_DOX"},
        {"4а", "S_TAXN"},
        {"4", "S_TAXP"},
        {"5", "OZN_DOX"},
        {"6", "D_PRIYN"},
        {"7", "D_ZVILN"},
        {"8", "OZN_PILG"},
        {"9", "OZNAKA"},
        // The grid's titles in Ukrainian, whichever language is shown.
        {"Ідент. код", "TIN"},
        {"дохід (н)", "S_NAR"},
        {"Податок (П)", "S_TAXP"},
        {"Рік", "RIK"},
        {"Прийнятий", "D_PRIYN"},
        // Never matched: the staff list supplies them, or nothing names a field.
        {"TABN", ""},
        {"Фамилия И.О.", ""},
        {"Прізвище І.П.", ""},
        {"1", ""},
        {"Примечание", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldOfHeader(QString::fromUtf8(c.header)), QLatin1String(c.field)) << c.header;
}

TEST(CsvImport, ValuesInTheFormsSpreadsheetsWriteThem) {
    QTemporaryDir dir;
    const QByteArray nbsp = "\xC2\xA0";
    // The literals are cut after the escapes because a hex escape takes in every hex digit that
    // follows: "\xAF000" would be read as one number. The cells mix plain, no-break and narrow
    // no-break spaces between thousands, both decimal signs, and the ="..." form that keeps a
    // spreadsheet from turning a code into a number.
    const QString csv = writeFile(
        dir, "v.csv",
        "Иден. код;Доход (Н);Доход (В);Налог (Н);Налог (П);Вид дохода;Принят;Уволен;Год;Кв.\n"
        "0012345678;1 234,50;1" +
            nbsp +
            "234.5;=\"0,004\";0,005;01;05.01.2026;31.03.26;2026;1\n"
            "=\"0000000001\";\"-12\";1\xE2\x80\xAF"
            "000\xC2\xA0"
            "000;;;2;2026-02-28;;;\n");
    const Imported im = importInto(dir, csv);
    ASSERT_TRUE(im.result.refused.isEmpty())
        << refusalText(im.result.refused.value(0)).toStdString();
    ASSERT_EQ(im.records.size(), 2u);
    const std::string& a = im.records[0];
    EXPECT_EQ(field(a, "TIN"), "0012345678");
    EXPECT_EQ(field(a, "S_NAR"), "     1234.50");
    EXPECT_EQ(field(a, "S_DOX"), "     1234.50");
    // 0,004 rounds down to nothing, yet it is stored as 0.00 and not left blank like the empty
    // cell of the second record.
    EXPECT_EQ(field(a, "S_TAXN"), "        0.00");
    EXPECT_EQ(field(a, "S_TAXP"), "        0.01"); // half away from zero
    EXPECT_EQ(field(a, "OZN_DOX"), " 1");
    // The first record's dates come as 05.01.2026 and 31.03.26, the second's as 2026-02-28. All
    // are stored as year, month, day, and the two-digit year becomes 2026.
    EXPECT_EQ(field(a, "D_PRIYN"), "20260105");
    EXPECT_EQ(field(a, "D_ZVILN"), "20260331");
    EXPECT_EQ(field(a, "RIK"), "2026");
    EXPECT_EQ(field(a, "PERIOD"), "1");
    // The sheet has no KOD column, so this is the default, padded to the field's ten characters.
    EXPECT_EQ(field(a, "KOD"), "12345678  ");
    EXPECT_EQ(field(a, "TYP"), "1");
    const std::string& b = im.records[1];
    EXPECT_EQ(field(b, "TIN"), "0000000001"); // the leading zeros stay
    EXPECT_EQ(field(b, "S_NAR"), "      -12.00");
    EXPECT_EQ(field(b, "S_DOX"), "  1000000.00");
    EXPECT_EQ(field(b, "S_TAXN"), "            "); // empty stays empty, read as 0
    EXPECT_EQ(field(b, "D_PRIYN"), "20260228");
    // Empty year and quarter cells take the ones given.
    EXPECT_EQ(field(b, "RIK"), "2026");
    EXPECT_EQ(field(b, "PERIOD"), "2");
}

// Numbers around the short way the common forms take: each as the general reading writes it.
TEST(CsvImport, NumbersAtTheEdgesOfThePlainForm) {
    // The sign of -0 is dropped, "5," needs no digits after its comma, and 12,345 rounds away from
    // zero to 12.35. 123456789,12 and -23456789.12 fill the field's 12 characters to the last one.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "        7.00"},
        {"0,5", "        0.50"},
        {"-0", "        0.00"},
        {"-0,75", "       -0.75"},
        {"007,1", "        7.10"},
        {"5,", "        5.00"},
        {"12,345", "       12.35"},
        {"+3.5", "        3.50"},
        {"123456789,12", "123456789.12"},
        {"-23456789.12", "-23456789.12"},
        {"12,5", "       12.50"},
        {"-12", "      -12.00"},
        {"999999999", "999999999.00"},
    };
    QTemporaryDir dir;
    QByteArray text = "S_NAR;NP\n";
    // The NP cell puts a semicolon on every line; without it the decimal commas would be the only
    // candidates for a delimiter.
    for (const auto& [cell, stored] : cases) text += QByteArray(cell) + ";1\n";
    const Imported im = importInto(dir, writeFile(dir, "n.csv", text));
    ASSERT_TRUE(im.result.refused.isEmpty())
        << refusalText(im.result.refused.value(0)).toStdString();
    ASSERT_EQ(im.records.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(field(im.records[i], "S_NAR"), cases[i].second) << cases[i].first;
}

// A stray byte in each place of a number that is read eight bytes at a time (and of one too
// long for that): refused, unless it is a sign in front or the byte that was there.
TEST(CsvImport, AStrayByteAnywhereInANumberRefusesIt) {
    QTemporaryDir dir;
    // With the comma the first number has exactly eight bytes and the second nine, one on each
    // side of the limit.
    for (const std::string number : {"12345,67", "123456,78"}) {
        SCOPED_TRACE(number);
        QByteArray text = "S_NAR;NP\n";
        std::vector<std::string> taken;
        int rows = 0;
        // Eight bytes tried in each place give 64 rows for the first number and 72 for the second.
        // '/' and ':' are the neighbours of '0' and '9' in ASCII, so a digit check that is off by
        // one would let them in.
        for (std::size_t at = 0; at < number.size(); ++at)
            for (const char stray : {'/', ':', '-', '+', 'a', ',', '\xFA', '\xFF'}) {
                std::string cell = number;
                cell[at] = stray;
                text += QByteArray::fromStdString(cell) + ";1\n";
                ++rows;
                // Three rows of each number are good: the comma put where it already was, and the
                // two signs in front. A comma anywhere else makes two of them, and any other byte
                // in its place leaves none.
                if (cell == number || (at == 0 && (stray == '-' || stray == '+'))) {
                    std::string stored =
                        cell == number ? number : (stray == '-' ? "-" : "") + number.substr(1);
                    // Turns the cell into the stored form: a minus in front of 12345,67 makes
                    // -2345,67, stored as -2345.67 behind four blanks. A plus is dropped.
                    stored[stored.find(',')] = '.';
                    taken.push_back(std::string(12 - stored.size(), ' ') + stored);
                }
            }
        const Imported im = importInto(dir, writeFile(dir, "stray.csv", text));
        EXPECT_EQ(im.result.refused.size(), qsizetype(rows) - qsizetype(taken.size()));
        ASSERT_EQ(im.records.size(), taken.size());
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(field(im.records[i], "S_NAR"), taken[i]);
    }
}

TEST(CsvImport, EveryRefusedRowHasItsLineAndReason) {
    QTemporaryDir dir;
    // Each row breaks one rule, so each reason can be told apart. 1000000000 is refused for its
    // decimals: written as 1000000000.00 it needs 13 characters where the field has 12.
    const QString csv = writeFile(dir, "bad.csv",
                                  "TIN,S_NAR,OZN_DOX,D_PRIYN,NP\n"
                                  "1111111111,10,1,,1\n"          // line 2: taken
                                  "2222222222,abc,1,,2\n"         // 3: not a number
                                  "2222222222,1 23,1,,3\n"        // 4: groups not of three
                                  "3333333333,1000000000,1,,4\n"  // 5: too wide
                                  "4444444444,1,1.5,,5\n"         // 6: not whole
                                  "5555555555,1,100,,6\n"         // 7: too wide code
                                  "6666666666,1,1,31.02.2026,7\n" // 8: no such date
                                  "7777777777,1,1,2026/01/01,8\n" // 9: no date form
                                  "12345678901,1,1,,9\n"          // 10: text too long
                                  "8888888888,1,1,,10,extra\n"    // 11: more values
                                  ",,,,\n"                        // 12: empty, passed over
                                  "9999999999,\"2\n"              // 13: quotes never closed
                                  "3,1,,11\n");
    const Imported im = importInto(dir, csv);
    EXPECT_EQ(im.result.taken, 1);
    ASSERT_EQ(im.records.size(), 1u);
    const std::vector<std::pair<qint64, QString>> expected = {
        {3, QStringLiteral("сумма «abc» в столбце «S_NAR» не число")},
        {4, QStringLiteral("сумма «1 23» в столбце «S_NAR» не число")},
        {5, QStringLiteral("сумма «1000000000» в столбце «S_NAR» не помещается в поле S_NAR (12 "
                           "знаков)")},
        {6, QStringLiteral("значение «1.5» в столбце «OZN_DOX» не целое число")},
        {7, QStringLiteral("значение «100» в столбце «OZN_DOX» не помещается в поле OZN_DOX (2 "
                           "знаков)")},
        {8, QStringLiteral("дата «31.02.2026» в столбце «D_PRIYN» не дата вида дд.мм.гггг, "
                           "дд.мм.гг или гггг-мм-дд")},
        {9, QStringLiteral("дата «2026/01/01» в столбце «D_PRIYN» не дата вида дд.мм.гггг, "
                           "дд.мм.гг или гггг-мм-дд")},
        {10, QStringLiteral("текст «12345678901» в столбце «TIN» длиннее 10 знаков")},
        {11, QStringLiteral("значений больше, чем столбцов в строке заголовков")},
        {13, QStringLiteral("кавычки не закрыты до конца файла")},
    };
    ASSERT_EQ(im.result.refused.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(im.result.refused[qsizetype(i)].line, expected[i].first);
        EXPECT_EQ(im.result.refused[qsizetype(i)].reason, expected[i].second);
    }
    EXPECT_EQ(refusalText(im.result.refused[0]), QStringLiteral("Строка 3: сумма «abc» в столбце "
                                                                "«S_NAR» не число"));
}

// A file large enough to be read in pieces side by side: rows with quoted line breaks and
// delimiters, empty and refused ones among them, give what a row-by-row reading gives, with
// every line number right; the progress sees each row's end and stops where it is told to.
TEST(CsvImport, ALargeFileGivesWhatItsRowsGiveOneByOne) {
    QTemporaryDir dir;
    struct Row {
        qint64 line = 0, end = 0; // its first line, the bytes read after it
        int np = 0;               // 0: empty row; -1: refused
    };
    std::vector<Row> rows;
    std::string text = "NP;TIN;S_NAR;NOTE\n";
    qint64 line = 2;
    for (int r = 1; r <= 10000; ++r) {
        Row row;
        row.line = line;
        std::string note = "n" + std::to_string(r);
        // The quoted note holds one bare line feed and one with a carriage return, so the row
        // takes three lines. Its length changes with r, so that the breaks do not fall at regular
        // distances.
        if (r % 2 == 0) { // a quoted note over three lines, with a delimiter and a quote
            note = "\"a;\"\"b\"\"\n" + std::string(std::size_t(30 + r % 23), 'x') + "\r\nc\"";
            // Each 53rd row is written empty below, without its note, and so must not count the
            // note's two extra lines.
            line += r % 53 == 0 ? 0 : 2;
        }
        std::string tin = std::to_string(r);
        tin = std::string(10 - tin.size(), '0') + tin;
        // Tested before the refused rows: 5353 is a multiple of both 53 and 101 and has to count
        // as empty. Its np stays 0.
        if (r % 53 == 0) {
            text += ";;;\n";
        } else if (r % 101 == 0) {
            text += std::to_string(r) + ";" + tin + ";1,2,3;" + note + "\n";
            row.np = -1;
        } else {
            // The sum is the row's number and a half, 7 giving 7,5 and later 7.50, so a record
            // that got another row's cells shows at once. Each 11th number that comes here ends in
            // \r\n, to mix the line ends.
            text += std::to_string(r) + ";" + tin + ";" + std::to_string(r) + ",5;" + note +
                    (r % 11 == 0 ? "\r\n" : "\n");
            row.np = r;
        }
        ++line;
        // Taken after the line end was added, since the progress is expected to count it as read.
        row.end = qint64(text.size());
        rows.push_back(row);
    }
    // Guards the test itself: with a much shorter text there would be no pieces to put together.
    ASSERT_GT(text.size(), 400'000u);
    const QString csv = writeFile(dir, "large.csv", QByteArray::fromStdString(text));

    const Imported im = importInto(dir, csv);
    // The expected results come from the rows as they were generated. Records and refusals both
    // have to keep the order of the file, however its pieces were read.
    std::vector<int> taken;
    std::vector<qint64> refusedLines;
    for (const Row& row : rows) {
        if (row.np > 0) taken.push_back(row.np);
        if (row.np < 0) refusedLines.push_back(row.line);
    }
    EXPECT_EQ(im.result.taken, qint64(taken.size()));
    ASSERT_EQ(im.records.size(), taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const std::string np = std::to_string(taken[i]);
        ASSERT_EQ(field(im.records[i], "NP"), std::string(5 - np.size(), ' ') + np) << i;
        const std::string tin = std::string(10 - np.size(), '0') + np;
        ASSERT_EQ(field(im.records[i], "TIN"), tin) << i;
        const std::string sum = np + ".50";
        ASSERT_EQ(field(im.records[i], "S_NAR"), std::string(12 - sum.size(), ' ') + sum) << i;
    }
    ASSERT_EQ(im.result.refused.size(), qsizetype(refusedLines.size()));
    for (std::size_t i = 0; i < refusedLines.size(); ++i) {
        EXPECT_EQ(im.result.refused[qsizetype(i)].line, refusedLines[i]);
        EXPECT_EQ(im.result.refused[qsizetype(i)].reason,
                  QStringLiteral("сумма «1,2,3» в столбце «S_NAR» не число"));
    }

    // Stopped before the row after a given one: only the rows before count.
    for (const std::size_t stopAt : {std::size_t(0), std::size_t(7000), rows.size()}) {
        std::vector<qint64> seen;
        // Without a table nothing is stored, but rows are still checked and counted, so the result
        // can be compared with the same list of rows.
        const CsvImportResult r = ImportCsv(csv, ReadCsvPreview(csv, 0).fields, defaults(), nullptr,
                                            nullptr, 0, [&](qint64 bytes) {
                                                seen.push_back(bytes);
                                                // True means stop. For 7000 the call for row 7001 is
                                                // the first to return it; for 0 it is the very first
                                                // call, and for the full number of rows it never
                                                // happens.
                                                return seen.size() > stopAt;
                                            });
        EXPECT_EQ(r.stopped, stopAt < rows.size());
        // The row at which the import stops has been reported but is not counted, hence one more
        // call than rows taken into account, unless the file ended first.
        ASSERT_EQ(seen.size(), std::min(stopAt + 1, rows.size()));
        for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], rows[i].end) << i;
        qint64 before = 0, refusedBefore = 0;
        for (std::size_t i = 0; i < std::min(stopAt, rows.size()); ++i) {
            // The comparisons add 1 or 0. Empty rows were seen by the progress but belong to
            // neither count.
            before += rows[i].np > 0;
            refusedBefore += rows[i].np < 0;
        }
        EXPECT_EQ(r.taken, before);
        EXPECT_EQ(r.refused.size(), refusedBefore);
    }
}

TEST(CsvImport, AFileWithoutAKnownHeaderIsRefusedWhole) {
    QTemporaryDir dir;
    // The only line is data, but it is read as the header, and neither of its cells names a field.
    const QString csv = writeFile(dir, "n.csv", "0123456789;12,50\n");
    try {
        // Caught by hand and not with EXPECT_THROW, because the text of the error is checked as
        // well as its type.
        importInto(dir, csv);
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Ни один столбец")))
            << e.text().toStdString();
    }
    // An empty file has no header at all and is refused by the preview already, before any import.
    EXPECT_THROW(ReadCsvPreview(writeFile(dir, "e.csv", "")), ProgramError);
}

TEST(CsvImport, TheMatchCanBeChangedAndTheStaffListFillsNames) {
    QTemporaryDir dir;
    const QString staffPath = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(staffPath, StaffLayout()));
    dbf::Table staff;
    staff.open(staffPath.toStdString());
    staff.append();
    staff.setString("TIN", "0123456789");
    staff.setString("TABN", "77");
    staff.setString("SURN", toDbf(QStringLiteral("Петренко П.П.")));
    staff.post();
    // Built after the post, so that the new staff record is among those the import can find by
    // TIN.
    const StaffOrders orders = BuildStaffTags(staff);
    const QString working = dir.filePath("w.tmp");
    ASSERT_TRUE(CreateTableFromLayout(working, WorkingLayout()));
    dbf::Table w;
    w.open(working.toStdString());
    // One record stands in the table beforehand, so the imported ones must come after it as 2 and
    // 3 and leave it alone.
    w.append();
    w.setInt("NP", 1);
    w.post();
    // The second column is meant as the paid income, whatever its header says.
    const QString csv =
        writeFile(dir, "m.csv", "код,сумма,TABN\n0123456789,5,999\n0999999999,6,1\n");
    // The fields are given by hand, one for each column of the sheet, in place of the ones
    // ReadCsvPreview would match.
    const CsvImportResult r =
        ImportCsv(csv, {"TIN", "S_DOX", "TABN"}, defaults(), &w, &staff, orders.kod);
    EXPECT_EQ(r.records, (QList<std::uint32_t>{2, 3}));
    w.go(2);
    EXPECT_EQ(w.getTrimmed("S_DOX"), "5.00");
    // The sheet says 999 for this person; the number comes from the staff list all the same.
    EXPECT_EQ(w.getTrimmed("TABN"), "77");
    EXPECT_EQ(fromDbfTrimmed(w.getString("FULLNAME")), QStringLiteral("Петренко П.П."));
    w.go(3);
    EXPECT_EQ(w.getTrimmed("TABN"), ""); // not the sheet's: the staff list's, which lacks it
    // The header «сумма» was given S_DOX, so nothing may have been put into S_NAR.
    EXPECT_TRUE(w.isBlank("S_NAR"));
}

TEST(CsvImport, TheQuarterBeforeTodaysIsTheOneReported) {
    int year = 0, quarter = 0;
    // The second argument is a month. December lies in the fourth quarter, so the third is
    // reported.
    PreviousQuarter(2026, 12, year, quarter);
    EXPECT_EQ(std::pair(year, quarter), std::pair(2026, 3));
    // March lies in the first quarter, so the result goes back to the fourth of the year before;
    // April, below, stays within 2027.
    PreviousQuarter(2027, 3, year, quarter);
    EXPECT_EQ(std::pair(year, quarter), std::pair(2026, 4));
    PreviousQuarter(2027, 4, year, quarter);
    EXPECT_EQ(std::pair(year, quarter), std::pair(2027, 1));
}

// A report exported and imported again is the same file, byte for byte.
TEST(CsvImport, ExportThenImportGivesTheSameReport) {
    talver::test::TempHome home;
    const QString report = home.filePath("DA01.1");
    // Two of the records have an empty TIN, which must come back empty and not as some default.
    talver::test::writeCheckReport(report,
                                   {{1, "0012345678", 1234.5},
                                    {2, "0000000007", 0.01, 2},
                                    {99991, "0123456789"},
                                    {99992, ""},
                                    {99999, "", 1234.51}},
                                   2026);
    QTemporaryDir dir;
    // The three forms differ in delimiter, encoding, decimal sign and the wrapping of codes. The
    // import is told none of it and has to find out from the file.
    for (const QStringList& options :
         {QStringList{}, QStringList{"--excel"},
          QStringList{"--delimiter", "tab", "--encoding", "windows-1251"}}) {
        const QString csv = writeFile(dir, "r.csv", exportedBytes(report, options));
        const QString copy = home.filePath("DA02.1");
        // The copy exists from the second round on, so --force is needed. No year or quarter is
        // given, as the exported sheet carries both.
        const auto imported = runCli({"import", csv, "-o", copy, "--force"});
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
        EXPECT_EQ(bytesOf(copy), bytesOf(report)) << options.join(' ').toStdString();
    }
}

// The spreadsheet form: what a spreadsheet in a Ukrainian locale reads as it is.
TEST(CsvExport, TheSpreadsheetFormKeepsCodesAndUsesDecimalCommas) {
    talver::test::TempHome home;
    const QString report = home.filePath("DA03.1");
    talver::test::writeCheckReport(report, {{1, "0012345678", 1234.5}}, 2026);
    EXPECT_EQ(exportedBytes(report, {"--excel"}),
              QStringLiteral("\uFEFFNP;PERIOD;RIK;KOD;TYP;TIN;S_NAR;S_DOX;S_TAXN;S_TAXP;OZN_DOX;"
                             "D_PRIYN;D_ZVILN;OZN_PILG;OZNAKA\r\n"
                             "1;1;2026;=\"12345678\";0;=\"0012345678\";1234,50;1234,50;123,45;"
                             "123,45;1;;;0;0\r\n")
                  .toUtf8());
    // Another delimiter alone does not bring the spreadsheet form: codes stay bare and sums keep
    // their decimal point.
    const auto exported = runCli({"export", report, "--delimiter", "|"});
    EXPECT_TRUE(exported.out.endsWith("1|1|2026|12345678|0|0012345678|1234.50|1234.50|123.45|"
                                      "123.45|1|||0|0\n"))
        << exported.out.toStdString();
    // An unknown delimiter, an encoding that is not offered and no report at all. The output has
    // to stay empty, so that a program reading it gets no half-written sheet.
    for (const QStringList& wrong :
         {QStringList{"export", report, "--delimiter", "x"},
          QStringList{"export", report, "--encoding", "koi8-r"}, QStringList{"export"}}) {
        const auto r = runCli(wrong);
        EXPECT_EQ(r.status, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

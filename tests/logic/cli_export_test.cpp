// talver-cli export of records whose bytes are odd: padding, broken dates, characters that need
// quoting or converting, more lines than one output block.
#include "dbf/table.h"
#include "storage/codec.h"
#include "support/cli_run.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace talver;
using talver::test::runCli;

namespace {

// The widths add up to 6 + 8 + 8 + 5 = 27 bytes, the length each test record must have.
const std::vector<dbf::FieldDef> kFields = {
    {"CODE", 'C', 6, 0}, {"SUM", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"NOTE", 'C', 5, 0}};

// A table of the given record bytes (fields only; the deletion flag is given apart).
QString writeRaw(const QTemporaryDir& dir, const std::vector<std::string>& records,
                 bool deleteFirst = false) {
    const QString path = dir.filePath("raw.dbf");
    dbf::Table::create(path.toStdString(), kFields);
    dbf::Table t;
    t.open(path.toStdString());
    for (const std::string& fields : records) {
        t.append();
        // The space in front is the deletion flag of a live record. Raw bytes bypass the typed
        // setters, so broken dates and NULs reach the file as given.
        t.setRawRecord(" " + fields);
        t.post();
    }
    if (deleteFirst && !records.empty()) {
        t.go(1);
        t.deleteRecord();
    }
    // The table closes as the function returns, before export opens the path.
    return path;
}

} // namespace

TEST(CliExport, FieldsAsTheyAreShown) {
    // Built by length, because a literal added as a C string would end at its first NUL.
    const std::string nul(1, '\0');
    struct Case {
        std::string bytes; // CODE(6) SUM(8) DAY(8) NOTE(5)
        QString line;
    };
    // Outer spaces and trailing NULs go, but a NUL between characters stays. Numbers keep their
    // text, so "+0012.50" is not rewritten. Impossible dates come out empty: 20230229 does, while
    // 20240229 falls in a leap year and stays. Commas, quotes and line breaks cause quoting.
    const std::vector<Case> cases = {
        {"  A1  " + std::string("   -1.50") + "20260303" + "x    ", "A1,-1.50,03.03.2026,x"},
        {"B" + nul + nul + nul + nul + nul + "+0012.50" + "00011231" + nul + "y" + nul + nul + nul,
         "B,+0012.50,31.12.0001,y"},
        {"A" + nul + "B   " + "   1e5  " + "20261341" + "     ",
         QStringLiteral("A") + QChar(0) + QStringLiteral("B,1e5,,")},
        {"      " + std::string("        ") + "2026 3 1" + "a,b  ", ",,,\"a,b\""},
        {"\"q\"   " + std::string("       7") + "        " + "a\r\nb ",
         "\"\"\"q\"\"\",7,,\"a\r\nb\""},
        {toDbf(QStringLiteral("Ґрн")) + "   " + "       ." + "20240229" +
             toDbf(QStringLiteral("№ \"1 ")),
         QStringLiteral("Ґрн,.,29.02.2024,\"№ \"\"1\"")},
        {"      " + std::string("        ") + "20230229" + "     ", ",,,"},
    };
    std::vector<std::string> records;
    QString expected = QStringLiteral("CODE,SUM,DAY,NOTE\n");
    for (const Case& c : cases) {
        ASSERT_EQ(c.bytes.size(), 27u) << c.line.toStdString();
        records.push_back(c.bytes);
        expected += c.line + '\n';
    }
    QTemporaryDir dir;
    // A record marked deleted is exported as well, as the file holds it.
    const auto o = runCli({"export", writeRaw(dir, records, true)});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, expected);
}

TEST(CliExport, ManyLinesComeOutWholeAndInOrder) {
    std::vector<std::string> records;
    QString expected = QStringLiteral("CODE,SUM,DAY,NOTE\n");
    for (int i = 0; i < 60000; ++i) {
        std::string sum = std::to_string(i) + ".25";
        // Right-aligns the sum in its 8 bytes. The longest, "59999.25", fills them exactly; a
        // longer one would make the unsigned subtraction wrap round.
        sum.insert(0, 8 - sum.size(), ' ');
        // Each third code contains a comma and must come out quoted; the others repeat, as 1234
        // gives K234.
        std::string code = i % 3 ? "K" + std::to_string(i % 1000) : toDbf(QStringLiteral("Ж,ж"));
        code.resize(6, ' ');
        records.push_back(code + sum + "20260115" + "     ");
        expected +=
            QStringLiteral("%1,%2.25,15.01.2026,\n")
                .arg(i % 3 ? QStringLiteral("K%1").arg(i % 1000) : QStringLiteral("\"Ж,ж\""))
                .arg(i);
    }
    QTemporaryDir dir;
    const auto o = runCli({"export", writeRaw(dir, records)});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out.size(), expected.size());
    // Compared as a bool, so a failure does not print both texts of 60001 lines.
    EXPECT_TRUE(o.out == expected);
}

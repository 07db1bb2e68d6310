/*
 * Exercises the helpers behind opening, converting and recovering report tables, mostly on real
 * files in a temporary folder that each test makes for itself. Captions and file names come first,
 * then the search for leftover copies, then whole tables. A load needs a staff list whose tags are
 * built beforehand, because LoadReport finds each person by TIN through the order BuildStaffTags
 * returns. ConvertOldFile fills an empty table of the report layout, which LoadReport then takes
 * like any other report.
 */
#include "core/errors.h"
#include "storage/codec.h"
#include "storage/documents.h"
#include "storage/layouts.h"
#include "support/fake_translator.h"
#include "support/table_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// Makes a file of the given size, or cuts an existing one back to it. The filler is no valid
// table, so this suits only tests that look at names and sizes. A failed ASSERT leaves just this
// helper, and the calling test goes on.
void touch(const QString& path, qint64 size = 0) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

} // namespace

TEST(Documents, ShortCaptionAndPadRight) {
    EXPECT_EQ(ShortCaption("Форма 1ДФ 'DA261407.2' (фильтр)"), "Форма 1ДФ 'DA261407.2'");
    EXPECT_EQ(ShortCaption("NONAME3.DBF (преобразован из OLD.DBF)"), "NONAME3.DBF");
    // Outer spaces and the menu mnemonic's ampersand go as well as the suffix.
    EXPECT_EQ(ShortCaption(" &Каскадом "), "Каскадом");
    // Brackets of a file's or a folder's name stay.
    EXPECT_EQ(ShortCaption("Форма 1ДФ 'R (копия).2'"), "Форма 1ДФ 'R (копия).2'");
    EXPECT_EQ(ShortCaption("Форма 1ДФ 'R (копия).2' (фильтр)"), "Форма 1ДФ 'R (копия).2'");
    EXPECT_EQ(ShortCaption("/home/u/Отчеты (2026)/DA261407.2"), "/home/u/Отчеты (2026)/DA261407.2");
    // A caption that is nothing but a bracket is kept, so the result does not become empty.
    EXPECT_EQ(ShortCaption("(x)"), "(x)");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    // The width is a minimum: longer text comes back whole, not cut to 4.
    EXPECT_EQ(PadRight("abcdef", 4), "abcdef");
}

// The suffixes are cut in the language they are shown in, and in the source's (a caption made
// before the language changed).
TEST(Documents, CaptionSuffixesInTheLanguageShown) {
    // The object is passed to no call below; it works by existing, so it has to be constructed
    // before the first caption is asked for and live to the end of the test.
    const FakeTranslator ukrainian({
        {{"Documents", " (фильтр)"}, " (фільтр)"},
        {{"Documents", " (преобразован из %1)"}, " (перетворено з %1)"},
    });
    EXPECT_EQ(FilterCaptionSuffix(), " (фільтр)");
    // The old file's name brings brackets of its own into the suffix, so the suffix holds a nested
    // pair.
    EXPECT_EQ(ConvertedCaption("NONAME3.DBF", "OLD (1).DBF"),
              "NONAME3.DBF (перетворено з OLD (1).DBF)");
    const struct {
        const char* caption;
        const char* expected;
    } cases[] = {
        {"Форма 1ДФ 'R (копия).2' (фільтр)", "Форма 1ДФ 'R (копия).2'"},
        {"Форма 1ДФ 'DA261407.2' (фильтр)", "Форма 1ДФ 'DA261407.2'"},
        {"NONAME3.DBF (перетворено з OLD.DBF)", "NONAME3.DBF"},
        {"NONAME3.DBF (преобразован из OLD.DBF)", "NONAME3.DBF"},
        // only at the end: a name may hold the words
        {"R (фільтр).2", "R (фільтр).2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortCaption(c.caption), c.expected) << c.caption;
}

TEST(Documents, NextNonameName) {
    QTemporaryDir dir;
    EXPECT_EQ(NextNonameName(dir.path(), {}), "NONAME1.DBF");
    touch(dir.filePath("noname1.dbf")); // existence ignores case
    touch(dir.filePath("NONAME2.DBF"));
    EXPECT_EQ(NextNonameName(dir.path(), {}), "NONAME3.DBF");
    // Open windows' captions raise the number: two digits, or one when two are no number.
    EXPECT_EQ(NextNonameName(dir.path(), {"NONAME12.DBF (преобразован из A.DBF)"}), "NONAME13.DBF");
    // After NONAME come the characters "5.", which are no two-digit number, so the single digit 5
    // is used and gives 6. The second caption does not start with NONAME, and its final 1 has no
    // effect.
    EXPECT_EQ(NextNonameName(dir.path(), {"NONAME5.DBF", "Форма 1ДФ - новый файл 1"}),
              "NONAME6.DBF");
    // A raised number whose file exists is passed over.
    touch(dir.filePath("NONAME6.dbf"));
    EXPECT_EQ(NextNonameName(dir.path(), {"NONAME5.DBF"}), "NONAME7.DBF");
    // 99 is the last number: one more would need three digits, so the answer is an empty name,
    // which callers must expect. It comes back even though low numbers such as 3 are still free on
    // disk.
    EXPECT_EQ(NextNonameName(dir.path(), {"NONAME99.DBF"}), "");
    // With no captions given, the files alone use up 1 to 99. Where file names are case-sensitive,
    // some of these land beside the files made earlier in another case, which does not change the
    // outcome.
    for (int n = 1; n < 100; ++n) touch(dir.filePath(QStringLiteral("NONAME%1.dbf").arg(n)));
    EXPECT_EQ(NextNonameName(dir.path(), {}), "");
}

TEST(Documents, TempNamesAreFreeAndUnique) {
    QTemporaryDir dir;
    const QString a = MakeTempFileName(dir.path(), "tbl");
    // The first name was only returned, not created as a file, so the second call cannot tell from
    // the disk that it is taken and still has to differ.
    const QString b = MakeTempFileName(dir.path(), "tbl");
    EXPECT_NE(a, b);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("tbl"));
    EXPECT_TRUE(a.endsWith(".tmp"));
    try {
        MakeTempFileName(dir.filePath("missing/folder"), "tbl");
        // FAIL returns from the test instead of throwing EFile, so the handler below runs only for
        // an error of MakeTempFileName itself.
        FAIL() << "no EFile";
    } catch (const EFile& e) {
        EXPECT_EQ(e.text(), "Ошибка создания временного файла tbl");
    }
}

TEST(Documents, RecoveryScanHelpers) {
    QTemporaryDir dir;
    touch(dir.filePath("tblA.tmp"), 577);
    // This size is 577 + 685 + 1 = 1263 bytes. The counts expected below fit (size - 577) / 137 in
    // whole numbers: 686 / 137 gives 5 with one byte over, and 100 bytes give -477 / 137, which is
    // -3.
    touch(dir.filePath("tblB.tmp"), 577 + 137 * 5 + 1);
    touch(dir.filePath("new1.tmp"));
    touch(dir.filePath("other.tmp"));
    // The second argument names copies to pass over. tblB.tmp would otherwise be found too, while
    // new1.tmp and other.tmp do not count as leftover tables at all.
    const QStringList left = FindLeftOverCopies(dir.path(), {dir.filePath("tblB.tmp")});
    ASSERT_EQ(left, QStringList{dir.filePath("tblA.tmp")});
    EXPECT_EQ(EstimateRecordCount(577), 0);
    EXPECT_EQ(EstimateRecordCount(577 + 137 * 5 + 1), 5);
    EXPECT_EQ(EstimateRecordCount(100), -3); // truncated toward zero
    EXPECT_EQ(RecoveryQuestion(5), "Обнаружена несохраненная таблица 1ДФ.\r\nПриблизительное "
                                   "число записей - 5.\r\nВосстановить?");
    DeleteNewTemps(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new1.tmp")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("other.tmp")));
    // The companions are created first so that the deletion has something to remove; otherwise the
    // final loop would pass without proving anything.
    for (const QString& c : CompanionFiles(dir.filePath("tblA.tmp"))) touch(c);
    EXPECT_EQ(CompanionFiles(dir.filePath("tblA.tmp")).first(), dir.filePath("tblA.nsx"));
    DeleteCompanionFiles(dir.filePath("tblA.tmp"));
    for (const QString& c : CompanionFiles(dir.filePath("tblA.tmp")))
        EXPECT_FALSE(QFileInfo::exists(c)) << c.toStdString();
}

namespace {

// Holds what differs from record to record; writeReport gives every record the same period, year
// and date.
struct ReportRow {
    int np;
    const char* tin;
    double nar, dox;
};

// Writes a report file with one posted record per row, in the order given, so row i becomes record
// i + 1. The table object is local and is gone before the caller opens the same path.
void writeReport(const QString& path, const std::vector<ReportRow>& rows) {
    ASSERT_TRUE(CreateTableFromLayout(path, ReportLayout()));
    dbf::Table t;
    t.open(path.toStdString());
    for (const auto& r : rows) {
        t.append();
        t.setInt("NP", r.np);
        t.setInt("PERIOD", 2);
        t.setInt("RIK", 2026);
        t.setString("TIN", r.tin);
        t.setDouble("S_NAR", r.nar);
        t.setDouble("S_DOX", r.dox);
        t.setDate("D_PRIYN", {2025, 3, 14});
        t.post();
    }
}

} // namespace

TEST(Documents, LoadCopiesReportFieldsAndLooksUpStaff) {
    QTemporaryDir dir;
    const QString report = dir.filePath("DA261401.2");
    // The three rows cover the three outcomes of the staff lookup: a number on the list, a number
    // missing from it, and no number at all.
    writeReport(report, {{1, "1111111111", 100.5, 90}, {2, "2222222222", 0, 0}, {3, "", 5, 5}});
    const QString spr = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
    dbf::Table staff;
    staff.open(spr.toStdString());
    staff.append();
    staff.setString("TIN", "1111111111");
    staff.setString("TABN", "77");
    staff.setString("SURN", toDbf("Вигаданий В.В."));
    staff.post();
    const StaffOrders orders = BuildStaffTags(staff);
    // LoadReport is handed orders.kod to search by. Starting from order 0 lets the later check
    // tell an order that was put back from one left switched to orders.kod.
    staff.setOrder(0);

    const QString work = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(work, WorkingLayout()));
    dbf::Table source, working;
    source.open(report.toStdString());
    working.open(work.toStdString());
    std::vector<std::uint32_t> steps;
    // The callback receives the source record's number, and its false means go on. The result is
    // true only when the load was not stopped.
    EXPECT_TRUE(LoadReport(source, working, staff, orders.kod, [&](std::uint32_t r) {
        steps.push_back(r);
        return false;
    }));
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(staff.order(), 0); // the staff list's order is given back
    // The records wait for the tags, which write them and end fast mode.
    EXPECT_TRUE(working.fastMode());
    BuildIndexTags(working);
    EXPECT_FALSE(working.fastMode());
    QFile file(work);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read from the file itself, not through the open table, to see what has reached the disk. In
    // a DBF header bytes 4 to 7 hold the record count, low byte first.
    const QByteArray header = file.read(8);
    ASSERT_EQ(header.size(), 8);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), 3u);
    ASSERT_EQ(working.recordCount(), 3u);
    working.go(1);
    // getString keeps the field's padding: "77" comes back with four spaces to fill six places.
    // For record 2, whose TIN is not on the list, the same fields are all spaces.
    EXPECT_EQ(working.getString("TABN"), "77    ");
    EXPECT_EQ(fromDbfTrimmed(working.getString("FULLNAME")), "Вигаданий В.В.");
    EXPECT_DOUBLE_EQ(working.getDouble("S_NAR"), 100.5);
    EXPECT_EQ(working.getDate("D_PRIYN"), (dbf::Date{2025, 3, 14}));
    working.go(2);
    EXPECT_EQ(working.getString("TABN"), std::string(6, ' '));
    EXPECT_EQ(working.getString("FULLNAME"), std::string(30, ' '));
    // The other fields byte for byte.
    source.go(3);
    working.go(3);
    for (const auto& f : ReportLayout())
        EXPECT_EQ(working.getString(f.name), source.getString(f.name)) << f.name;

    // A stop ends the load early.
    const QString work2 = dir.filePath("tbl2.tmp");
    ASSERT_TRUE(CreateTableFromLayout(work2, WorkingLayout()));
    dbf::Table w2;
    w2.open(work2.toStdString());
    // The callback is asked once the record has been added: stopping at 2 leaves two records in
    // the working table, not one, and the result is false.
    EXPECT_FALSE(LoadReport(source, w2, staff, orders.kod, [](std::uint32_t r) { return r == 2; }));
    EXPECT_EQ(w2.recordCount(), 2u);
}

TEST(Documents, ConvertOldFileForEachChoiceOfTheBoxes) {
    QTemporaryDir dir;
    const QString old = dir.filePath("OLD.DBF");
    // KOD, TYP and D_PRIYN hold values on purpose that must not survive: the converted record has
    // to show 12345678, 0 and an empty date instead.
    ASSERT_TRUE(test::writeTable(old, OldReportLayout(),
                                 {{{"NP", 4},
                                   {"PERIOD", 3},
                                   {"RIK", 2025},
                                   {"KOD", "99999999"},
                                   {"TYP", 1},
                                   {"TIN", "3333333333"},
                                   {"S_DOX", 1500.25},
                                   {"S_TAX", 270.05},
                                   {"OZN_DOX", 1},
                                   {"D_PRIYN", dbf::Date{2024, 1, 2}}}}));
    struct Case {
        bool paid, accrued;
        double nar, dox, taxn, taxp;
    };
    // The old layout has one income and one tax, and the boxes decide where they go. Paid sends
    // 1500.25 to S_DOX and 270.05 to S_TAXP, accrued sends them to S_NAR and S_TAXN, and both
    // boxes fill all four.
    const Case cases[] = {{true, false, 0, 1500.25, 0, 270.05},
                          {false, true, 1500.25, 0, 270.05, 0},
                          {true, true, 1500.25, 1500.25, 270.05, 270.05},
                          {false, false, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        const QString target = dir.filePath("NONAME1.DBF");
        // Each round reuses the same target name, so the table must be made anew; a record kept
        // from the round before would break the count of one below.
        ASSERT_TRUE(CreateTableFromLayout(target, ReportLayout()));
        ConvertOldFile(old, target, c.paid, c.accrued, "12345678", 0);
        dbf::Table t;
        t.open(target.toStdString());
        ASSERT_EQ(t.recordCount(), 1u);
        t.goTop();
        EXPECT_EQ(t.getInt("NP"), 4);
        EXPECT_EQ(t.getInt("PERIOD"), 3);
        EXPECT_EQ(t.getTrimmed("KOD"), "12345678");
        EXPECT_EQ(t.getInt("TYP"), 0);
        EXPECT_DOUBLE_EQ(t.getDouble("S_NAR"), c.nar);
        EXPECT_DOUBLE_EQ(t.getDouble("S_DOX"), c.dox);
        EXPECT_DOUBLE_EQ(t.getDouble("S_TAXN"), c.taxn);
        EXPECT_DOUBLE_EQ(t.getDouble("S_TAXP"), c.taxp);
        EXPECT_TRUE(t.getDate("D_PRIYN").isNull()); // dates are not carried over
        // A blank number also reads as 0, so the comparison above cannot tell the two apart. With
        // neither box ticked the field must be left empty, not filled with a zero.
        if (!c.paid && !c.accrued) {
            EXPECT_TRUE(t.isBlank("S_NAR"));
        }
    }
}

// A record marked deleted in the user's file is not part of the report: neither loading nor the
// old-layout conversion brings it back as a live record.
TEST(Documents, RecordsMarkedDeletedAreLeftOutOnLoadingAndConverting) {
    QTemporaryDir dir;
    const QString spr = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
    dbf::Table staff;
    staff.open(spr.toStdString());
    const StaffOrders orders = BuildStaffTags(staff);

    // Records 1..4 with TINs 1..4; 2 and 4 deleted.
    auto fill = [](const QString& path, const TableLayout& layout) {
        EXPECT_TRUE(CreateTableFromLayout(path, layout));
        dbf::Table t;
        t.open(path.toStdString());
        for (int np = 1; np <= 4; ++np) {
            t.append();
            t.setInt("NP", np);
            // One digit repeated ten times, so np = 3 gives 3333333333 and each TIN tells which
            // record it came from.
            t.setString("TIN", std::string(10, char('0' + np)));
            t.post();
            if (np % 2 == 0) t.deleteRecord();
        }
    };
    // The old flag adds a conversion before the load, so both kinds of file end in LoadReport and
    // are held to the same result: records 1 and 3 alone.
    const struct {
        const char* name;
        const TableLayout& layout;
        bool old;
    } cases[] = {{"R.1", ReportLayout(), false}, {"OLD.DBF", OldReportLayout(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QLatin1String(c.name));
        fill(file, c.layout);
        QString source = file;
        if (c.old) {
            source = dir.filePath("NONAME1.DBF");
            ASSERT_TRUE(CreateTableFromLayout(source, ReportLayout()));
            ConvertOldFile(file, source, true, false, "12345678", 0);
        }
        const QString work = dir.filePath("tbl.tmp");
        ASSERT_TRUE(CreateTableFromLayout(work, WorkingLayout()));
        dbf::Table report, working;
        report.open(source.toStdString());
        working.open(work.toStdString());
        // An empty callback is allowed; nothing can then stop the load, so it must return true.
        EXPECT_TRUE(LoadReport(report, working, staff, orders.kod, {}));
        std::vector<std::string> tins;
        for (working.goTop(); !working.eof(); working.skip()) {
            EXPECT_FALSE(working.isDeleted());
            tins.push_back(working.getString("TIN"));
        }
        EXPECT_EQ(tins, (std::vector<std::string>{"1111111111", "3333333333"}));
    }
}

// A report of many records looks each person up once in a table of the staff list: it finds
// what a seek finds (the first visible person of a number), for a small report and a large one.
TEST(Documents, LoadOfManyRecordsFindsTheStaffAsASeekDoes) {
    QTemporaryDir dir;
    const QString spr = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
    dbf::Table staff;
    staff.open(spr.toStdString());
    // 1111111111 stands here three times: the first entry is marked deleted, so "First" is the one
    // to find, ahead of "Later". The short number checks that a TIN not filling its field is
    // matched too.
    const struct {
        const char* tin;
        const char* tabn;
        const char* surn;
        bool deleted;
    } people[] = {{"2222222222", "2", "Second", false},
                  {"1111111111", "11", "Gone", true},
                  {"1111111111", "12", "First", false},
                  {"1111111111", "13", "Later", false},
                  {"33333", "3", "Short number", false}};
    for (const auto& p : people) {
        staff.append();
        staff.setString("TIN", p.tin);
        staff.setString("TABN", p.tabn);
        staff.setString("SURN", p.surn);
        staff.post();
        if (p.deleted) staff.deleteRecord();
    }
    const StaffOrders orders = BuildStaffTags(staff);
    // Both the load and the seeks that check it depend on this setting; without it the deleted
    // "Gone" could be found first for 1111111111.
    staff.setHideDeleted(true);
    const char* const tins[] = {"1111111111", "2222222222", "", "33333", "4444444444"};
    // Five records use each TIN once, the blank and the unknown one included; 1500 repeat each of
    // them 300 times.
    for (const int count : {5, 1500}) {
        SCOPED_TRACE(count);
        const QString report = dir.filePath(QStringLiteral("R%1.1").arg(count));
        std::vector<ReportRow> rows;
        for (int i = 0; i < count; ++i) rows.push_back({i + 1, tins[i % 5], 1, 1});
        writeReport(report, rows);
        const QString work = dir.filePath(QStringLiteral("tbl%1.tmp").arg(count));
        ASSERT_TRUE(CreateTableFromLayout(work, WorkingLayout()));
        dbf::Table source, working;
        source.open(report.toStdString());
        working.open(work.toStdString());
        ASSERT_TRUE(LoadReport(source, working, staff, orders.kod, {}));
        ASSERT_EQ(working.recordCount(), std::uint32_t(count));
        for (std::uint32_t r = 1; r <= working.recordCount(); ++r) {
            working.go(r);
            const std::string tin = working.getString("TIN");
            // A blank TIN counts as not found without any seek. A successful seek leaves the staff
            // table on the person found, and the two comparisons below read from there.
            const bool found = !working.isBlank("TIN") && staff.seek(tin);
            EXPECT_EQ(working.getTrimmed("TABN"), found ? staff.getTrimmed("TABN") : "") << r;
            EXPECT_EQ(working.getTrimmed("FULLNAME"), found ? staff.getTrimmed("SURN") : "");
        }
        // A fixed expectation beside the comparison with seek, which would not notice if both
        // picked the same wrong person.
        working.go(1);
        EXPECT_EQ(working.getTrimmed("FULLNAME"), "First");
    }
}

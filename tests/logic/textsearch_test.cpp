#include "editing/textsearch.h"

#include "core/formats.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace talver;

namespace {

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("tbl1.tmp");
        ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
        t.open(path.toStdString());
        t.setCentury(true);
    }
    void add(int np, const char* name, double income, const char* tabn = "") {
        t.append();
        t.setInt("NP", np);
        t.setString("FULLNAME", toDbf(QString::fromUtf8(name)));
        t.setString("TABN", tabn);
        t.setDouble("S_NAR", income);
        t.post();
    }
    int field(const char* name) const { return t.fieldIndex(name); }

    QTemporaryDir dir;
    dbf::Table t;
};

} // namespace

TEST_F(SearchTest, FieldMatchesAsTheCellsAreShown) {
    t.append();
    t.setInt("NP", 17);
    t.setString("TIN", "1010101010");
    t.setString("TABN", "Ivanov");
    t.setString("FULLNAME", toDbf(QStringLiteral("Иванов Іван")));
    t.setDouble("S_NAR", 1234.56);
    t.setDouble("S_TAXN", 1234567.5);
    t.setDate("D_PRIYN", {2020, 3, 15});
    t.setInt("OZN_DOX", 1);
    t.post();
    struct Case {
        const char* field;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"FULLNAME", "Иванов", true},
        {"FULLNAME", "иван", true}, // letters in any case, Cyrillic too
        {"FULLNAME", "ИВАНОВ", true},
        {"FULLNAME", "ІВАН", true},
        {"FULLNAME", "в і", true},
        {"FULLNAME", "Петров", false},
        {"FULLNAME", "Іван", true},
        {"FULLNAME", "в І", true},
        {"TABN", "ivan", true}, // Latin letters in any case
        {"TABN", "IVANOV", true},
        {"TABN", "Ivanov ", false}, // no trailing blanks
        {"S_NAR", "1 234,56", true},
        {"S_NAR", "1234", true}, // with or without the thousands blank
        {"S_NAR", "1234,56", true},
        {"S_NAR", "1234,5", true},
        {"S_NAR", "1234,6", false},
        {"S_TAXN", "1234567,50", true},
        {"S_NAR", "34,56 ", true}, // the money text ends in one blank
        {"S_NAR", "1234.56", false},
        {"S_NAR", "  ", false}, // blanks alone are no amount
        {"S_TAXN", "1 234 567,50", true},
        {"S_DOX", "0,00", true}, // an empty sum counts as 0
        {"D_PRIYN", "15.03.2020", true},
        {"D_PRIYN", "2020", true},
        {"D_PRIYN", "20200315", false},
        {"D_ZVILN", ".", false}, // an empty date is empty
        {"NP", "17", true},
        {"NP", " 17", false},
        {"OZN_DOX", "1", true},
        {"TIN", "", false},              // an empty text matches nothing
        {"FULLNAME", "Иванов ✓", false}, // not in the code page
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldMatches(t, field(c.field), QString::fromUtf8(c.text)), c.match)
            << c.field << " / " << c.text;
}

TEST_F(SearchTest, StoredSumsReadAsTheGridShowsThem) {
    t.append();
    t.post();
    for (const double v : {0.0, 0.5, 12.345, 999.99, 1000.0, 123456789.01, -0.001, -1234.5}) {
        t.edit();
        t.setDouble("S_DOX", v);
        t.post();
        EXPECT_EQ(QString::fromStdString(searchFieldText(t, field("S_DOX"))),
                  formatMoney(t.getDouble("S_DOX")))
            << v;
    }
}

TEST_F(SearchTest, WalksForwardFromTheCellAfterTheCurrentOne) {
    add(1, "Коваленко", 10, "A1");
    add(2, "Шевчук", 20, "B2");
    add(3, "Коваленко", 30, "C3");
    const QStringList fields = {"NP", "FULLNAME", "TABN"};
    t.go(1);
    // From the first column: the same record's FULLNAME.
    SearchOutcome o = SearchNext(t, fields, 0, QStringLiteral("Коваленко"), {});
    EXPECT_EQ(o.kind, SearchOutcome::Kind::Found);
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_EQ(o.column, 1);
    // Again from the found cell: the next occurrence, two records on.
    o = SearchNext(t, fields, o.column, QStringLiteral("Коваленко"), {});
    EXPECT_EQ(o.kind, SearchOutcome::Kind::Found);
    EXPECT_EQ(t.recNo(), 3u);
    // A later column of the same record.
    o = SearchNext(t, fields, 0, QStringLiteral("c3"), {});
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_EQ(o.column, 2);
    // No wrap-around: nothing after the last cell, and the record stays.
    o = SearchNext(t, fields, 2, QStringLiteral("Шевчук"), {});
    EXPECT_EQ(o.kind, SearchOutcome::Kind::NotFound);
    EXPECT_EQ(t.recNo(), 3u);
    // Fields not listed (hidden columns) are not searched.
    t.go(1);
    o = SearchNext(t, {"NP", "TABN"}, -1, QStringLiteral("Шевчук"), {});
    EXPECT_EQ(o.kind, SearchOutcome::Kind::NotFound);
    EXPECT_EQ(t.recNo(), 1u);
}

TEST_F(SearchTest, FollowsTheOrderAndFilterAndStopsOnRequest) {
    add(3, "Третій", 300);
    add(1, "Перший", 100);
    add(2, "Другий", 200);
    t.setOrder(BuildIndexTags(t).np);
    t.setFilter("S_NAR >= 200");
    t.goTop(); // NP 2
    ASSERT_EQ(t.recNo(), 3u);
    SearchOutcome o = SearchNext(t, {"FULLNAME"}, 0, QStringLiteral("Перший"), {});
    EXPECT_EQ(o.kind, SearchOutcome::Kind::NotFound); // hidden by the filter
    o = SearchNext(t, {"FULLNAME"}, 0, QStringLiteral("Третій"), {});
    EXPECT_EQ(o.kind, SearchOutcome::Kind::Found);
    EXPECT_EQ(t.recNo(), 1u);
    t.goTop();
    int calls = 0;
    o = SearchNext(t, {"FULLNAME"}, 0, QStringLiteral("nothing"), [&] { return ++calls == 1; });
    EXPECT_EQ(o.kind, SearchOutcome::Kind::Stopped);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.recNo(), 3u);
}

// The walk reads each record's bytes once: every form of cell is found there as it is shown,
// sums of other places and a money-named text field included.
TEST(SearchWalkTest, FindsEachFormOfCellInTheRecordsBytes) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("forms.dbf").toStdString();
    dbf::Table::create(path, {{"NAME", 'C', 12, 0},
                              {"S_ODD", 'N', 10, 3},
                              {"S_TXT", 'C', 10, 0},
                              {"S_SUM", 'N', 12, 2},
                              {"D_X", 'D', 8, 0},
                              {"N_X", 'N', 4, 0}});
    dbf::Table t;
    t.open(path);
    t.append();
    t.setString("NAME", toDbf(QStringLiteral("Рябко")));
    t.setDouble("S_ODD", 1234.5);
    t.setString("S_TXT", "77.5");
    t.setDouble("S_SUM", -1234.5);
    t.setDate("D_X", {2021, 7, 4});
    t.setInt("N_X", 42);
    t.post();
    t.append();
    t.setString("NAME", toDbf(QStringLiteral("ґанок")));
    t.post();
    const QStringList fields = {"NAME", "S_ODD", "S_TXT", "S_SUM", "D_X", "N_X"};
    struct Case {
        const char* text;
        std::uint32_t record; // 0: not found
        int column;
    };
    const Case cases[] = {
        {"рябко", 1, 0},   {"1234,50", 1, 1},   {"1 234,5", 1, 1}, {"77,5", 1, 2}, {"-1 234", 1, 3},
        {"04.07", 1, 4},   {"4.07.2", 1, 4},    {"42", 1, 5},      {"ҐАН", 2, 0},  {"0,00", 2, 1},
        {"1234.5", 0, -1}, {"20210704", 0, -1}, {"рябко ", 0, -1},
    };
    for (const Case& c : cases) {
        t.go(1);
        const SearchOutcome o = SearchNext(t, fields, -1, QString::fromUtf8(c.text), {});
        EXPECT_EQ(o.kind, c.record ? SearchOutcome::Kind::Found : SearchOutcome::Kind::NotFound)
            << c.text;
        EXPECT_EQ(t.recNo(), c.record ? c.record : 1u) << c.text;
        EXPECT_EQ(o.column, c.column) << c.text;
    }
    // Backward (Shift+F3) from the second record's first cell.
    t.go(2);
    const SearchOutcome o = SearchNext(t, fields, 0, QStringLiteral("РЯБКО"), {}, true);
    EXPECT_EQ(o.kind, SearchOutcome::Kind::Found);
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_EQ(o.column, 0);
}

namespace {

TEST(PacedStopTest, AsksAtTheFirstRecordThenOnceTheTimeHasPassed) {
    int asked = 0;
    const std::function<bool()> stop = PacedStop([&] { return ++asked == 3; });
    EXPECT_FALSE(stop());
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(stop()); // too soon: not asked
    EXPECT_EQ(asked, 1);
    // Once the time has passed, asked within the next 64 records.
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    for (int i = 0; i < 64 && asked == 1; ++i) EXPECT_FALSE(stop());
    EXPECT_EQ(asked, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    bool stopped = false;
    for (int i = 0; i < 64 && !stopped; ++i) stopped = stop();
    EXPECT_TRUE(stopped); // its answer comes through
    EXPECT_EQ(asked, 3);
}

} // namespace

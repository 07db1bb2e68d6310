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

namespace {

TEST(PacedStopTest, AsksAtTheFirstRecordThenOnceTheTimeHasPassed) {
    int asked = 0;
    const std::function<bool()> stop = PacedStop([&] { return ++asked == 3; });
    EXPECT_FALSE(stop());
    EXPECT_FALSE(stop()); // too soon: not asked
    EXPECT_EQ(asked, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    EXPECT_FALSE(stop());
    EXPECT_EQ(asked, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    EXPECT_TRUE(stop()); // its answer comes through
}

} // namespace

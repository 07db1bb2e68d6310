#include "document/recordmarks.h"

#include "storage/layouts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

TEST(RecordMarks, KeepsMarkingOrderAndIgnoresRepeats) {
    RecordMarks marks;
    for (std::uint32_t r : {5u, 2u, 9u, 2u}) marks.add(r);
    marks.remove(7); // not marked: nothing happens
    EXPECT_EQ(marks.list(), (QList<std::uint32_t>{5, 2, 9}));
    marks.remove(5);
    EXPECT_EQ(marks.list(), (QList<std::uint32_t>{2, 9}));
    EXPECT_TRUE(marks.contains(9));
    EXPECT_FALSE(marks.contains(5));
    marks.clear();
    EXPECT_TRUE(marks.isEmpty());
    EXPECT_FALSE(marks.contains(9));
}

TEST(RecordMarks, SumsTheMarkedAmountsAndKeepsTheCursor) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    dbf::Table table;
    table.open(path.toStdString());
    const double amounts[3][4] = {{100.25, 90, 18, 17.5}, {1, 2, 3, 4}, {0.01, 0.02, 0.03, 0.04}};
    const int nps[3] = {1, 2, 99999};
    for (int i = 0; i < 3; ++i) {
        const double* a = amounts[i];
        table.append();
        table.setInt("NP", nps[i]);
        table.setDouble("S_NAR", a[0]);
        table.setDouble("S_DOX", a[1]);
        table.setDouble("S_TAXN", a[2]);
        table.setDouble("S_TAXP", a[3]);
        table.post();
    }
    table.go(2);
    // Record 7 does not exist (a stale mark after a pack): it counts for nothing.
    const MarkedAmounts sum = sumOfRecords(table, {3, 1, 7});
    EXPECT_DOUBLE_EQ(double(sum[0]), 100.26);
    EXPECT_DOUBLE_EQ(double(sum[1]), 90.02);
    EXPECT_DOUBLE_EQ(double(sum[2]), 18.03);
    EXPECT_DOUBLE_EQ(double(sum[3]), 17.54);
    EXPECT_EQ(table.recNo(), 2u);
    EXPECT_FALSE(isSpecialRecord(table));
    table.go(3);
    EXPECT_TRUE(isSpecialRecord(table));
}

TEST(MarkedAmounts, MarkingRowsInAnIndexOrderKeepsTheOrderAndTheCursor) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    dbf::Table table;
    table.open(path.toStdString());
    const TagOrders orders = BuildIndexTags(table);
    const int nps[4] = {3, 99991, 1, 2};
    for (int i = 0; i < 4; ++i) {
        table.append();
        table.setInt("NP", nps[i]);
        table.setDouble("S_NAR", 1 << i);
        table.setDouble("S_TAXP", 0.5);
        table.post();
    }
    table.setOrder(orders.np);
    table.go(4);
    const std::vector<std::uint32_t> rows{3, 4, 1, 2}; // NP 1, 2, 3, 99991
    for (const bool excludeSpecial : {false, true}) {
        RecordMarks marks;
        marks.add(4); // already marked: neither marked nor counted again
        MarkedAmounts totals{};
        markRecords(marks, totals, table, rows, excludeSpecial);
        EXPECT_EQ(marks.list(), excludeSpecial ? QList<std::uint32_t>({4, 3, 1})
                                               : QList<std::uint32_t>({4, 3, 1, 2}));
        EXPECT_EQ(double(totals[0]), excludeSpecial ? 5.0 : 7.0);
        EXPECT_EQ(double(totals[3]), excludeSpecial ? 1.0 : 1.5);
        EXPECT_EQ(table.order(), orders.np);
        EXPECT_EQ(table.recNo(), 4u);
        table.skip();
        EXPECT_EQ(table.recNo(), 1u); // still walking the NP order
        table.go(4);
    }
}

// Only the director, the chief accountant and the totals are left out: rows 9999 and 99990 of a
// large report are ordinary records.
TEST(MarkedAmounts, MarkingAllButTheSpecialRecordsLeavesOutExactlyThose) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    dbf::Table table;
    table.open(path.toStdString());
    const int nps[] = {1, 9999, 99990, 99991, 99992, 99993, 99999};
    std::vector<std::uint32_t> rows;
    for (int np : nps) {
        table.append();
        table.setInt("NP", np);
        table.post();
        rows.push_back(std::uint32_t(rows.size() + 1));
    }
    RecordMarks marks;
    MarkedAmounts totals{};
    markRecords(marks, totals, table, rows, true);
    EXPECT_EQ(marks.list(), (QList<std::uint32_t>{1, 2, 3, 6}));
}

// The totals are the amounts as getDouble reads them, added one record after the other in the
// marking order onto what was there: the same long doubles to the last bit, whatever the bytes.
TEST(MarkedAmounts, TotalsAreTheRecordsAddedInMarkingOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    dbf::Table table;
    table.open(path.toStdString());
    const int amountFields[4] = {table.fieldIndex("S_NAR"), table.fieldIndex("S_DOX"),
                                 table.fieldIndex("S_TAXN"), table.fieldIndex("S_TAXP")};
    // Right-aligned as saved, and as other programs leave them: left-aligned, signed, blank,
    // padded with NULs, not a number, more digits than eight bytes hold.
    const std::string texts[] = {"     1000.10", "       -0.01", "1234.5      ",
                                 "            ", "  +12.3     ", std::string(9, '\0') + "7.5",
                                 "      12,50 ", "123456789.99", "   99999.995",
                                 "          .1"};
    std::vector<std::uint32_t> rows;
    for (int i = 0; i < 60; ++i) {
        table.append();
        table.setInt("NP", i + 1);
        table.post();
        std::string raw = table.rawRecord();
        for (int f = 0; f < 4; ++f) {
            const dbf::FieldInfo& field = table.field(amountFields[f]);
            raw.replace(std::size_t(field.offset), 12, texts[(i * 3 + f * 7) % 10]);
        }
        table.setRawRecord(raw);
        table.post();
        rows.push_back(std::uint32_t((i * 37) % 60 + 1));
    }
    rows.push_back(rows[5]); // a row twice: counted once
    RecordMarks marks;
    const MarkedAmounts before{0.3L, -1, 0, 1e-3L};
    MarkedAmounts totals = before;
    markRecords(marks, totals, table, rows, false);
    auto addedInOrder = [&](MarkedAmounts sum) {
        for (std::uint32_t r : marks.list()) {
            table.go(r);
            for (int f = 0; f < 4; ++f)
                sum[std::size_t(f)] += static_cast<long double>(table.getDouble(amountFields[f]));
        }
        return sum;
    };
    EXPECT_EQ(marks.count(), 60);
    EXPECT_EQ(totals, addedInOrder(before));
    EXPECT_EQ(sumOfRecords(table, marks.list()), addedInOrder({}));
}

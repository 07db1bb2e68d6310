// The record operations without windows: the marking tests, the buffer's raw copy and paste,
// and the deletion loop, on real tables in a temporary folder.
#include "core/progress.h"
#include "document/recordmarks.h"
#include "editing/deletion.h"
#include "editing/recordbuffer.h"
#include "storage/layouts.h"
#include "support/stop_at_pump.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;
using talver::test::StopAtPump;

namespace {

// Rows are written as brace lists that fill the members in this order: {2} sets only np, and {1,
// "", 2} sets kind as well. Moving a member would silently give the rows below another meaning.
struct Rec {
    int np = 1;
    const char* tin = "1234567890";
    int kind = 1;
    int benefit = 0;
    int year = 2024;
    int period = 1;
    int oznaka = 0;
};

// Gives each test its own temporary folder, two code tables with known validity dates, and an
// indicator whose view can ask for a stop at a chosen pump. File names can therefore repeat from
// test to test without meeting.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its folder.
        ASSERT_TRUE(dir.isValid());
        view.progress = &progress;
        progress.setView(&view);
        // Income kind 1 from 2004 on, kind 2 until 2010; benefit code 0 always, 5 from 2020 on.
        ASSERT_TRUE(CreateTableFromLayout(file("ozn.dbf"), IncomeKindLayout()));
        ozn.open(file("ozn.dbf").toStdString());
        addCode(ozn, "OZN_DOX", 1, {2004, 1, 1}, {});
        addCode(ozn, "OZN_DOX", 2, {2004, 1, 1}, {2010, 1, 1});
        ASSERT_TRUE(CreateTableFromLayout(file("lgt.dbf"), BenefitLayout()));
        lgt.open(file("lgt.dbf").toStdString());
        addCode(lgt, "KOD_P", 0, {}, {});
        addCode(lgt, "KOD_P", 5, {2020, 1, 1}, {});
    }

    // An empty date leaves that side of the period open: {} as the end means still in force, and
    // {} on both sides means valid at any time.
    static void addCode(dbf::Table& t, const char* field, int code, dbf::Date begin,
                        dbf::Date end) {
        t.append();
        t.setInt(field, code);
        t.setDate("D_BEGIN", begin);
        t.setDate("D_END", end);
        t.post();
    }

    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // The amount is derived from np, 1.5 for record 1 and 3.0 for record 2, so rows that differ
    // only in np differ in a second field too. The table is left open for the caller.
    void makeTable(dbf::Table& t, const char* name, const std::vector<Rec>& rows) {
        ASSERT_TRUE(CreateTableFromLayout(file(name), WorkingLayout()));
        t.open(file(name).toStdString());
        for (const Rec& r : rows) {
            t.append();
            t.setInt("NP", r.np);
            t.setString("TIN", r.tin);
            t.setInt("OZN_DOX", r.kind);
            t.setInt("OZN_PILG", r.benefit);
            t.setInt("RIK", r.year);
            t.setInt("PERIOD", r.period);
            t.setInt("OZNAKA", r.oznaka);
            t.setDouble("S_DOX", r.np * 1.5);
            t.post();
        }
    }

    // Record r ends up at index r - 1. The walk leaves the cursor on the last record, so a test
    // that checks the cursor must place it after this call.
    static std::vector<std::string> rawRecords(dbf::Table& t) {
        std::vector<std::string> out;
        for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
            t.go(r);
            out.push_back(t.rawRecord());
        }
        return out;
    }

    // Reads in record number order and moves the cursor just as rawRecords does.
    static std::vector<long long> nps(dbf::Table& t) {
        std::vector<long long> out;
        for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
            t.go(r);
            out.push_back(t.getInt("NP"));
        }
        return out;
    }

    QTemporaryDir dir;
    StopAtPump view;
    Progress progress;
    dbf::Table ozn, lgt;
};

} // namespace

// Case::kind picks the test: 0 the TIN, 1 the income kind, 2 the benefit code, 3 OZNAKA. Rec::kind
// is the income code in the record, a different thing. Codes are judged at the record's own year
// and quarter, so benefit 5, in force from 2020, fails for 2019 and passes for 2021. In test 3 an
// ordinary record passes with 1, while the director's passes with 0 and fails with 1.
TEST_F(RecordsTest, EachMarkingTestFailsTheRecordsItShould) {
    struct Case {
        int kind;
        Rec rec;
        bool fails;
    };
    const Case cases[] = {
        {0, {1, "1234567890"}, false},
        {0, {1, "123456789"}, true},
        {0, {1, "12345678ab"}, true},
        {0, {99999, ""}, false}, // the totals record always passes
        {0, {99991, ""}, true},  // the director's is tested
        {1, {1, "", 1}, false},
        {1, {1, "", 2}, true},     // ended in 2010
        {1, {1, "", 7}, true},     // not in the table
        {1, {99992, "", 7}, true}, // a special record fails on any code
        {1, {99992, "", 0}, false},
        {1, {1, "", 1, 0, 2024, 0}, true}, // no quarter to look the code up in
        {2, {1, "", 1, 0}, false},
        {2, {1, "", 1, 5, 2019}, true},
        {2, {1, "", 1, 5, 2021}, false},
        {2, {99999, "", 1, 5}, true},
        {3, {1, "", 1, 0, 2024, 1, 1}, false},
        {3, {1, "", 1, 0, 2024, 1, 2}, true},
        {3, {99991, "", 1, 0, 2024, 1, 1}, true},
        {3, {99991, "", 1, 0, 2024, 1, 0}, false},
    };
    dbf::Table t;
    std::vector<Rec> rows;
    // All the records go into one table, so case i is record i + 1 in the loop below.
    for (const Case& c : cases) rows.push_back(c.rec);
    makeTable(t, "tbl.tmp", rows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        t.go(std::uint32_t(i + 1));
        EXPECT_EQ(failsMarkTest(cases[i].kind, t, ozn, lgt), cases[i].fails) << "case " << i;
    }
}

TEST_F(RecordsTest, MarkingPassFollowsTheShownRowsAndKeepsWhatItFoundOnAStop) {
    dbf::Table t;
    makeTable(t, "tbl.tmp", {{1, "1"}, {2}, {3, "3"}, {4, "4"}, {5}});
    // The shown order puts record 4 first.
    bool stopped = true;
    // The flag starts as true, so the call has to clear it itself. The result follows the order of
    // the rows passed in, 4 before 1 and 3, and not the record numbers.
    EXPECT_EQ(recordsFailingTest(0, t, {4, 1, 2, 3, 5}, ozn, lgt, progress, &stopped),
              (QList<std::uint32_t>{4, 1, 3}));
    EXPECT_FALSE(stopped);
    // Total 5, positions from 1: 17%, 33%, ... each step pumps; the second pump stops.
    view.pumps = 0;
    // The stop arrives with the step for record 1, the second row, before that record is added.
    // Record 4, found after the first step, is kept.
    view.stopAt = 2;
    progress.ProgressStart(5);
    EXPECT_EQ(recordsFailingTest(0, t, {4, 1, 2, 3, 5}, ozn, lgt, progress, &stopped),
              (QList<std::uint32_t>{4}));
    progress.ProgressEnd();
    EXPECT_TRUE(stopped);
}

TEST_F(RecordsTest, CopyAndPasteMoveExactBytesInMarkingOrder) {
    dbf::Table source, buffer, target;
    makeTable(source, "src.tmp", {{1}, {2}, {3}, {4}});
    source.go(2);
    source.deleteRecord(); // a record with its deletion flag travels as it is
    makeTable(target, "dst.tmp", {{7}});
    ASSERT_TRUE(CreateTableFromLayout(file("buf.dbf"), WorkingLayout()));
    buffer.open(file("buf.dbf").toStdString());
    const std::vector<std::string> before = rawRecords(source);
    // Placed after rawRecords, which moves the cursor. Copying must bring it back to 3.
    source.go(3);

    ASSERT_TRUE(CopyRecordsToBuffer(source, {4, 2}, buffer, progress));
    EXPECT_EQ(source.recNo(), 3u);
    EXPECT_EQ(rawRecords(source), before);
    // before[3] is record 4 and before[1] is record 2: the buffer holds them in the order given,
    // not in table order.
    EXPECT_EQ(rawRecords(buffer), (std::vector<std::string>{before[3], before[1]}));

    const PasteOutcome pasted = PasteRecordsFromBuffer(buffer, target, progress);
    EXPECT_FALSE(pasted.stopped);
    // These are the new record numbers in the target: it had one record, so the two pasted ones
    // become 2 and 3.
    EXPECT_EQ(pasted.pasted, (QList<std::uint32_t>{2, 3}));
    const std::vector<std::string> result = rawRecords(target);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[1], before[3]);
    EXPECT_EQ(result[2], before[1]);
    // The file holds them too, not only the engine's memory.
    target.close();
    target.open(file("dst.tmp").toStdString());
    EXPECT_EQ(rawRecords(target), result);
}

// Copy, paste and delete at their boundaries: the first, the last, all, all but one, and the one
// record of a table of one. Every record's fields are its own, so a record taken for another shows.
TEST_F(RecordsTest, CopyPasteAndDeleteAtTheirBoundaries) {
    const struct {
        const char* name;
        int records;
        QList<std::uint32_t> given; // in marking order
    } cases[] = {
        {"first", 5, {1}},
        {"last", 5, {5}},
        {"all", 5, {3, 1, 5, 2, 4}},
        {"all but the first", 5, {2, 3, 4, 5}},
        {"all but the last", 5, {4, 3, 2, 1}},
        {"the only one", 1, {1}},
    };
    const char* const tins[] = {"1111111118", "2222222227", "3333333336", "4444444445",
                                "5555555554"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rec> rows;
        // The fields are derived from i. Record 3, for example, gets the third TIN, kind 3,
        // benefit 13, year 2003, period 1 + 3 % 4 = 4 and OZNAKA 1.
        for (int i = 1; i <= c.records; ++i)
            rows.push_back({i, tins[i - 1], i, 10 + i, 2000 + i, 1 + i % 4, i % 2});
        // Declared inside the loop, so that one case's tables are destroyed before the next
        // creates files of the same names.
        dbf::Table source, buffer, target;
        makeTable(source, "src.tmp", rows);
        makeTable(target, "dst.tmp", {{9, "9999999990"}});
        ASSERT_TRUE(CreateTableFromLayout(file("buf.dbf"), WorkingLayout()));
        buffer.open(file("buf.dbf").toStdString());
        const std::vector<std::string> before = rawRecords(source);
        // given follows the marking order and kept the table order, since packing must not reorder
        // what stays. When all records are given, kept is empty and the deletion must report
        // emptied.
        std::vector<std::string> given, kept;
        for (std::uint32_t r : c.given) given.push_back(before[r - 1]);
        for (std::uint32_t r = 1; r <= before.size(); ++r)
            if (!c.given.contains(r)) kept.push_back(before[r - 1]);

        ASSERT_TRUE(CopyRecordsToBuffer(source, c.given, buffer, progress));
        EXPECT_EQ(rawRecords(buffer), given);
        std::vector<std::string> pastedInto = rawRecords(target);
        const PasteOutcome pasted = PasteRecordsFromBuffer(buffer, target, progress);
        QList<std::uint32_t> numbers;
        // Numbers start at 2 because the target already has one record.
        for (std::uint32_t r = 2; r <= c.given.size() + 1; ++r) numbers << r;
        EXPECT_EQ(pasted.pasted, numbers);
        pastedInto.insert(pastedInto.end(), given.begin(), given.end());
        EXPECT_EQ(rawRecords(target), pastedInto);

        const DeletionOutcome out = DeleteRecords(source, c.given, progress);
        EXPECT_FALSE(out.stopped);
        EXPECT_EQ(out.emptied, kept.empty());
        // firstRecord is checked only when something remains. It is the first number given and not
        // the smallest, so for {4, 3, 2, 1} it is 4 although a single record is left: a caller has
        // to check it against the new count before going there.
        if (!out.emptied) {
            EXPECT_EQ(out.firstRecord, c.given.first());
        }
        EXPECT_EQ(rawRecords(source), kept);
        source.close(); // the file holds it too
        source.open(file("src.tmp").toStdString());
        EXPECT_EQ(rawRecords(source), kept);
    }
}

// Marked records one after the other, apart and backwards: the buffer holds each in marking
// order, and a number that is not in the table leaves it empty whatever went before.
TEST_F(RecordsTest, CopyTakesRunsGapsAndStepsBackInMarkingOrder) {
    std::vector<Rec> rows;
    for (int i = 1; i <= 9; ++i) rows.push_back({i});
    dbf::Table source, buffer, target;
    makeTable(source, "src.tmp", rows);
    makeTable(target, "dst.tmp", {});
    ASSERT_TRUE(CreateTableFromLayout(file("buf.dbf"), WorkingLayout()));
    buffer.open(file("buf.dbf").toStdString());
    // Runs at 2-4 and 7-8, a gap between them, a step back to 1, a jump to 9 and back to 5. Record
    // 6 is left out, so a run carried one record too far would show.
    const QList<std::uint32_t> marked = {2, 3, 4, 7, 8, 1, 9, 5};

    ASSERT_TRUE(CopyRecordsToBuffer(source, marked, buffer, progress));
    EXPECT_EQ(nps(buffer), (std::vector<long long>{2, 3, 4, 7, 8, 1, 9, 5}));
    const PasteOutcome pasted = PasteRecordsFromBuffer(buffer, target, progress);
    EXPECT_EQ(pasted.pasted, (QList<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rawRecords(target), rawRecords(buffer));
    buffer.close(); // the file holds them too
    buffer.open(file("buf.dbf").toStdString());
    EXPECT_EQ(nps(buffer), (std::vector<long long>{2, 3, 4, 7, 8, 1, 9, 5}));

    // The table has nine records, so 10 fails after three valid numbers. The eight records of the
    // earlier copy are gone as well: a failed copy does not bring them back, in memory or in the
    // file.
    EXPECT_THROW(CopyRecordsToBuffer(source, {3, 4, 1, 10}, buffer, progress), dbf::Error);
    EXPECT_EQ(buffer.recordCount(), 0u);
    buffer.close();
    buffer.open(file("buf.dbf").toStdString());
    EXPECT_EQ(buffer.recordCount(), 0u);
}

// A record still in edit is copied as edited, not as the file last held it.
TEST_F(RecordsTest, CopyTakesARecordInEditAsEdited) {
    dbf::Table source, buffer;
    makeTable(source, "src.tmp", {{1}, {2}});
    ASSERT_TRUE(CreateTableFromLayout(file("buf.dbf"), WorkingLayout()));
    buffer.open(file("buf.dbf").toStdString());
    source.go(2);
    source.edit();
    // No post() follows, so the new TIN exists only in the record being edited when the copy
    // starts.
    source.setString("TIN", "9999999999");

    ASSERT_TRUE(CopyRecordsToBuffer(source, {2}, buffer, progress));
    ASSERT_EQ(buffer.recordCount(), 1u);
    buffer.go(1);
    EXPECT_EQ(buffer.getString("TIN"), "9999999999");
}

TEST_F(RecordsTest, StoppedCopyLeavesTheBufferEmpty) {
    dbf::Table source, buffer;
    std::vector<Rec> rows;
    for (int i = 1; i <= 300; ++i) rows.push_back({i});
    makeTable(source, "src.tmp", rows);
    ASSERT_TRUE(CreateTableFromLayout(file("buf.dbf"), WorkingLayout()));
    buffer.open(file("buf.dbf").toStdString());
    QList<std::uint32_t> all;
    for (std::uint32_t r = 1; r <= 300; ++r) all << r;
    // Gives the buffer a record first, so that the stopped copy also has older contents to clear.
    ASSERT_TRUE(CopyRecordsToBuffer(source, {1}, buffer, progress));
    view.stopAt = 3;
    EXPECT_FALSE(CopyRecordsToBuffer(source, all, buffer, progress));
    EXPECT_EQ(buffer.recordCount(), 0u);
    // Equal counts show that the indicator is closed on the stopped path too. Otherwise it would
    // stay on screen.
    EXPECT_EQ(view.started, view.ended);
}

TEST_F(RecordsTest, DeletionKeepsNumbersPacksAndEmptiesAtOnceWhenAllAreGiven) {
    dbf::Table t;
    std::vector<Rec> rows;
    for (int i = 1; i <= 10; ++i) rows.push_back({i});
    makeTable(t, "tbl.tmp", rows);
    const DeletionOutcome out = DeleteRecords(t, {3, 4}, progress);
    EXPECT_FALSE(out.stopped || out.emptied);
    EXPECT_EQ(out.firstRecord, 3u);
    EXPECT_EQ(nps(t), (std::vector<long long>{1, 2, 5, 6, 7, 8, 9, 10}));
    // Packing closes the gap: with records 3 and 4 gone, number 3 now belongs to the record whose
    // NP is 5, so firstRecord points at the one that followed the deleted ones.
    t.go(3);
    EXPECT_EQ(t.getInt("NP"), 5);

    // Eight records are left after packing, numbered 1 to 8, and the list names them all. Its
    // order does not matter for recognising that.
    const DeletionOutcome all = DeleteRecords(t, {8, 1, 2, 3, 4, 5, 6, 7}, progress);
    EXPECT_TRUE(all.emptied);
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_EQ(view.started, 1); // emptying at once needs no indicator
}

TEST_F(RecordsTest, StoppedDeletionLeavesTheTableUnpacked) {
    dbf::Table t;
    std::vector<Rec> rows;
    for (int i = 1; i <= 300; ++i) rows.push_back({i});
    makeTable(t, "tbl.tmp", rows);
    QList<std::uint32_t> some;
    // 250 of 300 records are given, so the table isn't simply emptied and the loop runs long
    // enough to meet the second pump.
    for (std::uint32_t r = 1; r <= 250; ++r) some << r;
    view.stopAt = 2;
    const DeletionOutcome out = DeleteRecords(t, some, progress);
    EXPECT_TRUE(out.stopped);
    // Without the pack the count still includes the records already flagged as deleted.
    EXPECT_EQ(t.recordCount(), 300u); // the caller puts its snapshot back
    EXPECT_EQ(view.started, view.ended);
}

// The bulk fill without its dialog: the sum operations with their keywords and errors, the
// order of writing, the checks of "&OK", a failure and a stop half-way, on a real table.
#include "core/language.h"
#include "core/progress.h"
#include "editing/bulkfill.h"
#include "reference/requisites.h"
#include "storage/layouts.h"
#include "support/stop_at_pump.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace talver;
using talver::test::StopAtPump;

namespace {

// Gives each test an empty working table in a temporary folder and a progress whose view can ask
// for a stop. Tests add records, describe a fill with a FillInput and read the fields back as
// stored text.
class BulkFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Progress and view point at each other: the progress reports to the view, and the view
        // needs the progress to stop it.
        view.progress = &progress;
        progress.setView(&view);
        requisites.Kod = QStringLiteral("12345678");
        requisites.Typ = 0;
        const QString path = dir.filePath(QStringLiteral("tbl.tmp"));
        ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
        table.open(path.toStdString());
    }

    // One record per entry: S_NAR and S_DOX, nullopt for an empty field.
    void addRecord(std::optional<double> nar, std::optional<double> dox = std::nullopt) {
        table.append();
        table.setInt("NP", int(table.recordCount()) + 1);
        // Code and type differ from the requisites' 12345678 and 0, so a test can tell whether the
        // fill has written them.
        table.setString("KOD", "5555555555");
        table.setInt("TYP", 1);
        table.setInt("PERIOD", 1);
        // A missing value leaves the field blank, which the fill treats differently from a stored
        // 0 in some cases.
        if (nar) table.setDouble("S_NAR", *nar);
        if (dox) table.setDouble("S_DOX", *dox);
        table.post();
    }

    // A fill with a single sum row checked. The field is a row index such as SumNar; further rows
    // can be switched on in the returned value.
    static FillInput sum(int field, const char* op, const QString& value) {
        FillInput in;
        in.sum[std::size_t(field)] = true;
        in.sumOperation[std::size_t(field)] = QString::fromUtf8(op);
        in.sumValue[std::size_t(field)] = value;
        return in;
    }

    FillOutcome fill(const FillInput& in, QList<std::uint32_t> records = {}) {
        // An empty list stands for the whole table, records 1 to the last in physical order, so
        // this helper cannot be used to fill no records.
        if (records.isEmpty())
            for (std::uint32_t r = 1; r <= table.recordCount(); ++r) records << r;
        return FillRecords(table, records, in, requisites, progress);
    }

    // Moves the table to the record and leaves it there. A blank field gives an empty string.
    std::string field(std::uint32_t record, const char* name) {
        table.go(record);
        return table.getTrimmed(name);
    }

    // Declared first and so destroyed last: the table is closed before its folder is removed.
    QTemporaryDir dir;
    StopAtPump view;
    Progress progress;
    Requisites requisites;
    dbf::Table table;
};

} // namespace

// Runs one operation on one fresh record for each case, then compares the stored text, the
// message, its icon and the state the table is left in.
TEST_F(BulkFillTest, SumOperationsGiveTheirStoredValuesOrTheirErrors) {
    struct Case {
        const char* op;
        const char* value;
        std::optional<double> nar, dox;
        const char* stored; // S_NAR afterwards
        const char* error;  // or a part of the message
        MsgIcon icon;
    };
    // Worked: 13% of 1000 is 130; 10 - (-5) is 15; 0.25 * 0.5 = 0.125 is stored as 0.13 and -0.125
    // as -0.13, so halves go away from zero. Dividing 5 by 0 keeps the 5, while 0 / 0 is another
    // error with another icon. 5000000 * 1000000 does not fit, and the old value stays.
    const Case cases[] = {
        {"%", "13", 1000, {}, "130.00", "", MsgIcon::None},
        {"-", "-5", 10, {}, "15.00", "", MsgIcon::None},
        {"/", "3", 10, {}, "3.33", "", MsgIcon::None},
        {"*", "0,5", 0.25, {}, "0.13", "", MsgIcon::None},
        {"*", "0,5", -0.25, {}, "-0.13", "", MsgIcon::None},
        {"+", "1,5", {}, {}, "1.50", "", MsgIcon::None}, // an empty field counts as 0
        {"=", "7", 99, {}, "7.00", "", MsgIcon::None},
        {"*", "", 99, {}, "0.00", "", MsgIcon::None},            // emptied, then written as 0
        {"=", "выплачен", 99, 77.7, "77.70", "", MsgIcon::None}, // the partner's value
        {"=", "выплачен", 99, {}, "0.00", "", MsgIcon::None},    // an empty partner empties it
        {"/", "0", 5, {}, "5.00", "Деление на ноль.", MsgIcon::Information},
        {"/", "0", {}, {}, "0.00", "Недопустимая операция.", MsgIcon::Warning},
        {"/", "0", 0, {}, "0.00", "Недопустимая операция.", MsgIcon::Warning},
        // Too wide for the field: the engine's words, which name the field.
        {"*", "1000000", 5000000, {}, "5000000.00", "S_NAR", MsgIcon::Warning},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Emptied for each case, so that record 1 is the case's own.
        table.zap();
        addRecord(c.nar, c.dox);
        const FillOutcome out = fill(sum(SumNar, c.op, QString::fromUtf8(c.value)));
        EXPECT_EQ(field(1, "S_NAR"), c.stored) << "case " << i;
        // An empty error text means that the case must succeed; the first character is enough to
        // tell.
        EXPECT_EQ(out.failed, *c.error != 0) << "case " << i;
        if (*c.error)
            EXPECT_TRUE(out.message.contains(QString::fromUtf8(c.error))) << "case " << i;
        else
            EXPECT_TRUE(out.message.isEmpty()) << "case " << i;
        EXPECT_EQ(out.icon, c.icon) << "case " << i;
        // A failed fill too must leave no edit open, or the next case would begin in the middle of
        // one.
        EXPECT_EQ(table.state(), dbf::EditState::Browse) << "case " << i;
    }
}

// S_NAR is written first and takes 20 from S_DOX; S_DOX then copies S_NAR, which is already 20.
// The two sums are therefore not swapped, and the 10 is lost.
TEST_F(BulkFillTest, PartnersAreCopiedInWritingOrder) {
    addRecord(10, 20);
    FillInput in = sum(SumNar, "=", QStringLiteral("выплачен"));
    in.sum[SumDox] = true;
    in.sumOperation[SumDox] = QStringLiteral("=");
    in.sumValue[SumDox] = QStringLiteral("начислен");
    EXPECT_FALSE(fill(in).failed);
    EXPECT_EQ(field(1, "S_NAR"), "20.00");
    EXPECT_EQ(field(1, "S_DOX"), "20.00");
}

TEST_F(BulkFillTest, PartnerKeywordsInUkrainian) {
    addRecord(10, 20);
    // The keywords depend on the language, so they are read, checked and filled with while
    // Ukrainian is installed. Russian is put back before the results are compared.
    InstallLanguage(Language::Ukrainian);
    const QString paid = SumKeyword(SumNar), accrued = SumKeyword(SumDox);
    FillInput in = sum(SumNar, "=", paid);
    in.sum[SumDox] = true;
    in.sumOperation[SumDox] = QStringLiteral("=");
    in.sumValue[SumDox] = accrued;
    // Checked before the fill, with the same input, so that the check behind OK and the fill are
    // shown to accept the same words.
    const bool valid = FillInputValid(in);
    const FillOutcome out = fill(in);
    InstallLanguage(Language::Russian);
    EXPECT_EQ(paid, QStringLiteral("виплачений"));
    EXPECT_EQ(accrued, QStringLiteral("нарахований"));
    EXPECT_TRUE(valid);
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(field(1, "S_NAR"), "20.00");
    EXPECT_EQ(field(1, "S_DOX"), "20.00");
}

// Starts from a record with code 5555555555, type 1 and quarter 1, so each expected value below
// differs from what stood there before.
TEST_F(BulkFillTest, CodesAndRequisitesAreWrittenByTheEntryRules) {
    addRecord(1);
    FillInput in;
    in.year = true;    // empty: written as 0
    in.quarter = true; // nothing chosen: 0
    in.incomeKind = true;
    // The code is the number in front of the text: 12 is stored and the rest is dropped.
    in.incomeKindText = QStringLiteral("12 - made-up kind");
    in.benefit = true;
    in.benefitText = QStringLiteral("3");
    in.deletion = true;
    in.deletionIndex = 1;
    in.kod = true; // the shown code, here empty: the posting rules give the requisites' one
    in.type = true;
    // Index 0 is a real choice here and is stored as type 0, over the 1 of the record.
    in.typeIndex = 0;
    EXPECT_FALSE(fill(in).failed);
    EXPECT_EQ(field(1, "RIK"), "0");
    EXPECT_EQ(field(1, "PERIOD"), "0");
    EXPECT_EQ(field(1, "OZN_DOX"), "12");
    EXPECT_EQ(field(1, "OZN_PILG"), "3");
    EXPECT_EQ(field(1, "OZNAKA"), "1");
    EXPECT_EQ(field(1, "KOD"), "12345678");
    EXPECT_EQ(field(1, "TYP"), "0");
}

// The sums times 1000: 5 gives 5000.00, which fits; 5000000 gives 5000000000.00, 13 characters for
// a field of 12, so the fill ends in record 2 and record 3 is left alone.
TEST_F(BulkFillTest, AFailureKeepsTheRecordsBeforeAndTheFieldsWrittenBefore) {
    addRecord(5);
    addRecord(5000000);
    addRecord(6);
    FillInput in = sum(SumNar, "*", QStringLiteral("1000"));
    in.quarter = true;
    // The index counts from 0, so 2 is stored as quarter 3, which differs from the 1 in the
    // records.
    in.quarterIndex = 2;
    const FillOutcome out = fill(in, {1, 2, 3});
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(field(1, "S_NAR"), "5000.00");
    EXPECT_EQ(field(2, "PERIOD"), "3");         // written before the failing sum
    EXPECT_EQ(field(2, "S_NAR"), "5000000.00"); // the failing field keeps its value
    EXPECT_EQ(field(3, "PERIOD"), "1");         // not reached
    EXPECT_EQ(field(3, "S_NAR"), "6.00");
}

// A report without S_NAR: filling it, copying it as a partner or clearing it fails with the
// table's word on the field, after the fields written before it.
TEST_F(BulkFillTest, ASumTheTableLacksIsRefusedByName) {
    const QString path = dir.filePath(QStringLiteral("old.tmp"));
    ASSERT_TRUE(CreateTableFromLayout(path, OldReportLayout()));
    dbf::Table old;
    // A second table with a layout that has no S_NAR field; the fixture's own table is not used in
    // this test.
    old.open(path.toStdString());
    old.append();
    old.setInt("PERIOD", 1);
    old.post();
    // Three ways to need S_NAR: as the field to fill, as the partner that S_DOX copies, and as the
    // field to empty.
    const FillInput cases[] = {sum(SumNar, "+", QStringLiteral("5")),
                               sum(SumDox, "=", SumKeyword(SumDox)), sum(SumNar, "=", QString())};
    // Taken by value, because the quarter is added to each input, and the quarter is what shows
    // how far the fill got.
    for (FillInput in : cases) {
        in.quarter = true;
        in.quarterIndex = 2;
        const FillOutcome out = FillRecords(old, {1}, in, requisites, progress);
        EXPECT_TRUE(out.failed);
        EXPECT_TRUE(out.message.contains(QStringLiteral("S_NAR"))) << out.message.toStdString();
        old.go(1);
        // The quarter was stored before the sum was refused, and the refusal does not take it
        // back.
        EXPECT_EQ(old.getTrimmed("PERIOD"), "3");
        // Back to quarter 1, so that the next case has to write the 3 itself.
        old.edit();
        old.setInt("PERIOD", 1);
        old.post();
    }
}

TEST_F(BulkFillTest, AStopEndsTheLoopBeforeTheNextRecord) {
    // Many records, so that events are let in at least twice before the end of the loop.
    for (int i = 0; i < 300; ++i) addRecord(1);
    // The stop is asked for when events run for the second time.
    view.stopAt = 2;
    const FillOutcome out = fill(sum(SumNar, "=", QStringLiteral("2")));
    EXPECT_TRUE(out.stopped);
    // Just fewer than 300: the exact number depends on how often the progress lets events run.
    EXPECT_LT(out.filled, 300);
    // A stop is reported apart from a failure, so the two flags must not be set together here.
    EXPECT_FALSE(out.failed);
}

// FillInputValid is asked without a table: it judges the texts of the checked rows and nothing
// else.
TEST_F(BulkFillTest, OkRefusesWhatCannotBeWritten) {
    struct Case {
        FillInput in;
        bool valid;
    };
    auto year = [](const char* text) {
        FillInput in;
        in.year = true;
        in.yearText = QString::fromUtf8(text);
        return in;
    };
    // The flag lets the same bad text be tried in a row that is not checked.
    auto kind = [](const char* text, bool checked = true) {
        FillInput in;
        in.incomeKind = checked;
        in.incomeKindText = QString::fromUtf8(text);
        return in;
    };
    // An empty year or sum is accepted, since the fill has a meaning for both: the year is written
    // as 0 and the sum is emptied. A letter among the digits or a lone minus sign is no number and
    // is refused.
    const Case cases[] = {
        {year("2004"), true},
        {year(""), true},
        {year("20a4"), false},
        {sum(SumNar, "+", QStringLiteral("12,5")), true},
        {sum(SumNar, "=", QStringLiteral("выплачен")), true},
        {sum(SumNar, "=", QStringLiteral("начислен")), false}, // not this row's keyword
        {sum(SumTaxN, "=", QStringLiteral("перечислен")), true},
        {sum(SumDox, "*", QStringLiteral("-")), false},
        {sum(SumTaxP, "=", QString()), true},
        {kind("1 - made-up"), true},
        {kind("x1"), false},
        {kind("x1", false), true}, // an unchecked row is not looked at
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FillInputValid(cases[i].in), cases[i].valid) << "case " << i;
    // A fresh input has no row checked, so there is nothing to fill.
    EXPECT_FALSE(FillInput{}.anyChecked());
}

// The fill at its boundaries: the first, the last, all, all but one, and the one record of a
// table of one; every record's own sum stays where the fill does not reach.
TEST_F(BulkFillTest, FillReachesExactlyTheGivenRecordsAtTheBoundaries) {
    // The list for "all" is out of order on purpose: the result must not depend on the order in
    // which the records are given.
    const struct {
        const char* name;
        int records;
        QList<std::uint32_t> given;
    } cases[] = {
        {"first", 5, {1}},
        {"last", 5, {5}},
        {"all", 5, {4, 1, 5, 3, 2}},
        {"all but the first", 5, {2, 3, 4, 5}},
        {"all but the last", 5, {1, 2, 3, 4}},
        {"the only one", 1, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table.zap();
        // The sums are 10, 20, 30 and so on, so a value moved to a wrong record would show as well
        // as one overwritten.
        for (int i = 1; i <= c.records; ++i) addRecord(10.0 * i);
        const FillOutcome out = fill(sum(SumNar, "=", QStringLiteral("7")), c.given);
        EXPECT_FALSE(out.failed || out.stopped) << out.message.toStdString();
        // Counts the records filled, so it must equal the length of the list.
        EXPECT_EQ(out.filled, c.given.size());
        // Goes through the whole table, not just the list: a given record holds 7.00, another one
        // its own sum, such as 30.00 in record 3.
        for (int i = 1; i <= c.records; ++i)
            EXPECT_EQ(field(std::uint32_t(i), "S_NAR"),
                      c.given.contains(std::uint32_t(i))
                          ? "7.00"
                          : QString::number(10 * i).toStdString() + ".00")
                << "record " << i;
    }
}

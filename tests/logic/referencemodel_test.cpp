// The reference grids' model: edits written at once, values the field cannot hold refused with
// a message and nothing written, the added row, deletion, and the staff list's deletion of
// marked rows with its question.
#include "document/referencemodel.h"
#include "options/optionfields.h"
#include "storage/codec.h"
#include "storage/layouts.h"
#include "support/scripted_interaction.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;
using namespace talver::test;

namespace {

// Each test gets fresh tables on disk: a staff list with three people and an empty list of income
// kinds. The TINs are appended out of order, so row numbers and record numbers differ: 1111111111
// is record 2 but row 0.
class RefModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateTableFromLayout(dir.filePath("spr.dbf"), StaffLayout()));
        ASSERT_TRUE(CreateTableFromLayout(dir.filePath("ozn.dbf"), IncomeKindLayout()));
        staff.open(dir.filePath("spr.dbf").toStdString());
        ozn.open(dir.filePath("ozn.dbf").toStdString());
        for (const char* tin : {"3333333333", "1111111111", "2222222222"}) {
            staff.append();
            staff.setString("TIN", tin);
            staff.post();
        }
        orders = BuildStaffTags(staff);
        staff.setHideDeleted(true);
    }

    // Reads column 0 of each row through the model, so the result shows both which records are
    // visible and in what order.
    QStringList tins(ReferenceModel& m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) out << m.index(r, 0).data().toString();
        return out;
    }

    // Declared first and therefore destroyed last: the table objects are gone before their folder
    // is removed.
    QTemporaryDir dir;
    dbf::Table staff, ozn;
    StaffOrders orders;
    ScriptedInteraction user;
};

} // namespace

TEST_F(RefModelTest, RowsFollowTheOrderAndEditsAreWrittenAtOnce) {
    ReferenceModel m(staff, StaffColumns(), &user);
    EXPECT_EQ(tins(m), (QStringList{"1111111111", "2222222222", "3333333333"}));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Фамилия"));
    ASSERT_TRUE(m.setData(m.index(0, 2), QStringLiteral("Мельник Ірина")));
    ASSERT_TRUE(m.setData(m.index(0, 3), QDate(2004, 3, 1)));
    EXPECT_EQ(staff.state(), dbf::EditState::Browse);
    // Row 0 is record 2, because the smallest TIN was appended second. The check reads the table
    // itself, not the model's view of it.
    staff.go(2);
    EXPECT_EQ(fromDbfTrimmed(staff.getString("SURN")), QStringLiteral("Мельник Ірина"));
    EXPECT_EQ(staff.getDate("D_PRIYN"), (dbf::Date{2004, 3, 1}));
    EXPECT_EQ(m.index(0, 3).data().toString(), QStringLiteral("01.03.2004"));
    // A date typed without separators.
    ASSERT_TRUE(m.setData(m.index(0, 4), QStringLiteral("15062004")));
    // Eight digits are read as day, month and year: 15 06 2004 gives 15 June 2004.
    staff.go(2);
    EXPECT_EQ(staff.getDate("D_ZVILN"), (dbf::Date{2004, 6, 15}));
    // A changed TIN is in the tag at once.
    ASSERT_TRUE(m.setData(m.index(0, 0), QStringLiteral("4444444444")));
    // The search goes through the TIN tag, so the old key must have left it as well as the new one
    // entered. A key left behind would still let 1111111111 be found.
    staff.setOrder(orders.kod);
    EXPECT_TRUE(staff.seek("4444444444"));
    EXPECT_FALSE(staff.seek("1111111111"));
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(RefModelTest, ValuesTheFieldCannotHoldAreRefused) {
    ReferenceModel m(staff, StaffColumns(), &user);
    const struct {
        int column;
        const char* value;
    } cases[] = {
        {0, "12345678901"},                        // TIN is 10 wide
        {5, "x"},                                  // benefit code not a number
        {5, "123"},                                // too wide for N2
        {5, "1,5"},                                // not a whole number
        {2, "Дуже довге прізвище понад тридцять"}, // SURN is 30 wide
        {3, "31.02.2004"},                         // no such date
        {3, "1112004"},                            // 1.11.2004 or 11.1.2004
    };
    // Keeps the bytes of the whole record, not just the tested field, so a refused value that
    // changed a neighbouring field would show up too. Record 2 is row 0, the row each case tries
    // to edit.
    const QByteArray before = [&] {
        staff.go(2);
        return QByteArray::fromStdString(staff.rawRecord());
    }();
    for (const auto& c : cases) {
        // Cleared for each case, so the count of one message below belongs to this value alone.
        user.messages.clear();
        EXPECT_FALSE(m.setData(m.index(0, c.column), QString::fromUtf8(c.value))) << c.value;
        EXPECT_EQ(user.messages.size(), 1) << c.value;
        staff.go(2);
        EXPECT_EQ(QByteArray::fromStdString(staff.rawRecord()), before) << c.value;
        EXPECT_EQ(staff.state(), dbf::EditState::Browse);
    }
}

TEST_F(RefModelTest, AddedRowBecomesARecordWhenTyped) {
    ReferenceModel m(ozn, IncomeKindColumns(), &user);
    EXPECT_EQ(m.rowCount(), 0);
    const int row = m.insertNewRow();
    EXPECT_EQ(row, 0);
    EXPECT_EQ(ozn.recordCount(), 0u);
    m.dropNewRow(); // left untouched: nothing written
    EXPECT_EQ(m.rowCount(), 0);
    m.insertNewRow();
    // A refused first value leaves the added row waiting and the file without a record, so the
    // same row can take the next value.
    EXPECT_FALSE(m.setData(m.index(0, 0), QStringLiteral("abc")));
    EXPECT_EQ(ozn.recordCount(), 0u);
    ASSERT_TRUE(m.setData(m.index(0, 0), QStringLiteral("12")));
    // The value before this one already turned the row into a record. This one edits that record,
    // which is why the count stays at 1.
    ASSERT_TRUE(m.setData(m.index(0, 1), QStringLiteral("Заробітна плата")));
    EXPECT_EQ(ozn.recordCount(), 1u);
    EXPECT_EQ(m.newRow(), -1);
    ozn.go(1);
    EXPECT_EQ(ozn.getInt("OZN_DOX"), 12);
    EXPECT_EQ(fromDbfTrimmed(ozn.getString("NAME_SHOT")), QStringLiteral("Заробітна плата"));
}

TEST_F(RefModelTest, DeletedRowsVanishAndThePackRemovesThem) {
    ozn.setHideDeleted(true);
    ReferenceModel m(ozn, IncomeKindColumns(), &user);
    for (const char* code : {"1", "2"}) {
        m.insertNewRow();
        // newRow() is asked again on each pass: once a value is written the row is no longer the
        // new one, and the next added row has its own index.
        ASSERT_TRUE(m.setData(m.index(m.newRow(), 0), QString::fromLatin1(code)));
    }
    m.deleteRow(0);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.index(0, 0).data().toString(), QStringLiteral("2"));
    // The count after packing is 1 out of 2, so the deleted record has left the table and is not
    // merely hidden.
    ozn.setHideDeleted(false);
    ozn.pack();
    EXPECT_EQ(ozn.recordCount(), 1u);
}

TEST_F(RefModelTest, StaffDeletionAsksOnlyForMarkedRowsAndAlwaysPacks) {
    ReferenceModel m(staff, StaffColumns(), &user);
    // No marks: the current row goes without a question.
    DeleteFromStaffList(m, 0, user);
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(staff.recordCount(), 2u); // packed at once
    EXPECT_EQ(tins(m), (QStringList{"2222222222", "3333333333"}));

    // Two marked, answered No: nothing deleted.
    m.setMarked(m.recordOfRow(0), true);
    // Marks are set by record number, not by row, so the row is translated first.
    m.setMarked(m.recordOfRow(1), true);
    // Only one answer is scripted. The next call with marked rows finds none left, and the
    // deletion is then expected to go ahead as on Yes.
    user.answers = {MsgResult::No};
    DeleteFromStaffList(m, 0, user);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Удаление"));
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Удалить 2 отмеченные записи?"));
    EXPECT_EQ(staff.recordCount(), 2u);
    // Yes: both go, the marks with them.
    DeleteFromStaffList(m, 0, user);
    EXPECT_EQ(staff.recordCount(), 0u);
    EXPECT_EQ(m.markedCount(), 0);
    EXPECT_EQ(m.rowCount(), 0);
    DeleteFromStaffList(m, 0, user); // empty: nothing happens
    // The messages were not cleared in between: these are the questions answered No and Yes, and
    // the call on the empty list adds no third.
    EXPECT_EQ(user.messages.size(), 2);
}

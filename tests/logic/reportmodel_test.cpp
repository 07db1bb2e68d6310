/*
 * Runs the report's table model against a real DBF file and checks what the grid shows, what the
 * table holds and what has reached the disk. An edit goes through setData() into the table's
 * pending record, and postPending(), a move to another row or a new row writes it out, while
 * cancelPending() restores the old values. The fixture reads the file separately to tell pending
 * values from written ones. Changes made to the table's order or filter directly reach the model
 * through reload().
 */
#include "document/reportmodel.h"

#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// Counts the table events the model raises.
struct CountingEvents : TableEvents {
    int beforeEdit = 0, beforePost = 0, afterPost = 0, afterCancel = 0;
    void tblDataBeforeEdit() override { ++beforeEdit; }
    void tblDataBeforePost() override { ++beforePost; }
    void tblDataAfterPost() override { ++afterPost; }
    void tblDataAfterCancel() override { ++afterCancel; }
};

// Three records whose NP values are 3, 1 and 2 in file order, so natural order gives records 1, 2,
// 3 and NP order gives 2, 3, 1. The model is wired to a staff list of one person, to requisites
// and to the event counter.
class ReportModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("tbl1.tmp");
        ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
        table.open(path.toStdString());
        table.setCentury(true);
        struct Row {
            int np;
            const char* tin;
            double income;
        };
        for (const Row& r :
             {Row{3, "1111111111", 1234.5}, Row{1, "3333333333", 10}, Row{2, "2222222222", 0}}) {
            table.append();
            table.setInt("NP", r.np);
            table.setString("TIN", r.tin);
            table.setDouble("S_NAR", r.income);
            table.setInt("OZN_DOX", 1);
            table.setDate("D_PRIYN", {2001, 3, 5});
            // The spaces around the name are there for the display test, which expects them
            // trimmed.
            table.setString("FULLNAME", toDbf(QStringLiteral("  Марченко М.М. ")));
            table.post();
        }
        orders = BuildIndexTags(table);
        table.goTop();

        const QString spr = dir.filePath("spr.dbf");
        ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
        refs.tblSpr.open(spr.toStdString());
        // The only TIN the lookup can find. None of the three report rows uses it, so names change
        // only when a test types it.
        refs.tblSpr.append();
        refs.tblSpr.setString("TIN", "5555555555");
        refs.tblSpr.setString("TABN", "21");
        refs.tblSpr.setString("SURN", toDbf(QStringLiteral("Литвин Л.Л.")));
        refs.tblSpr.post();
        refs.sprOrders = BuildStaffTags(refs.tblSpr);

        requisites.Kod = QStringLiteral("30012345");
        requisites.Typ = 1;
        // The model is given pointers, so these objects must outlive it, and they are set before
        // reload() fills the rows.
        model.setRequisites(&requisites);
        model.setReferenceTables(&refs);
        model.setEvents(&events);
        model.reload();
    }

    // Finds the column by field name, so the tests do not depend on column positions, and returns
    // the display text.
    QString cell(int row, const char* field) const {
        return model.index(row, model.columnOfField(field)).data().toString();
    }
    // Returns the model's verdict: false means the value was refused. The change stays pending
    // until it is posted.
    bool set(int row, const char* field, const QString& text) {
        return model.setData(model.index(row, model.columnOfField(field)), text);
    }
    // The record's bytes as they are in the file now.
    QByteArray fileRecord(std::uint32_t record) const {
        // Opens the file anew on each call, so the bytes come from the disk and not from the
        // table's record in memory.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        // The DBF header takes 32 bytes, 32 more for each of the 17 fields and 1 closing byte, 577
        // in all. Each record is 137 bytes, so record 2 starts at 714. A change to the working
        // layout changes both numbers.
        return all.mid(577 + qsizetype(record - 1) * 137, 137);
    }
    QByteArray fileField(std::uint32_t record, const char* field) const {
        const int i = table.fieldIndex(field);
        // fieldOffset() counts from 1 and mid() from 0, hence the subtraction.
        return fileRecord(record).mid(table.fieldOffset(field) - 1, table.field(i).width);
    }

    QTemporaryDir dir;
    QString path;
    dbf::Table table;
    TagOrders orders;
    ReferenceTables refs{QString()};
    Requisites requisites;
    CountingEvents events;
    // Declared last, so it is built after the table it refers to and destroyed before everything
    // it points to.
    ReportModel model{table};
};

TEST_F(ReportModelTest, ColumnsInTheStandardOrder) {
    const QStringList fields = {"NP",      "TIN",     "S_NAR",   "S_DOX",    "S_TAXN", "S_TAXP",
                                "OZN_DOX", "D_PRIYN", "D_ZVILN", "OZN_PILG", "TABN",   "FULLNAME",
                                "PERIOD",  "RIK",     "TYP",     "KOD",      "OZNAKA"};
    ASSERT_EQ(model.columnCount(), 17);
    for (int c = 0; c < 17; ++c) EXPECT_EQ(model.fieldOfColumn(c), fields[c]);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("№"));
    EXPECT_EQ(model.headerData(10, Qt::Horizontal).toString(), QStringLiteral("Таб. номер"));
    EXPECT_EQ(model.headerData(11, Qt::Horizontal).toString(), QStringLiteral("Фамилия И.О."));
    EXPECT_EQ(model.headerData(16, Qt::Horizontal).toString(), QStringLiteral("Удален"));
}

TEST_F(ReportModelTest, DisplayFormsOfEachKind) {
    // Display text groups thousands and ends with a space; the edit text checked below has
    // neither, only the decimal comma.
    EXPECT_EQ(cell(0, "S_NAR"), QStringLiteral("1 234,50 "));
    EXPECT_EQ(cell(2, "S_NAR"), QStringLiteral("0,00 "));
    EXPECT_EQ(cell(0, "D_PRIYN"), QStringLiteral("05.03.2001"));
    EXPECT_EQ(cell(0, "D_ZVILN"), QString());
    EXPECT_EQ(cell(0, "OZN_DOX"), QStringLiteral("1"));
    EXPECT_EQ(cell(0, "FULLNAME"), QStringLiteral("Марченко М.М."));
    EXPECT_EQ(cell(0, "PERIOD"), QString()); // never filled: blank, not 0
    EXPECT_EQ(model.index(0, model.columnOfField("S_NAR")).data(Qt::EditRole).toString(),
              QStringLiteral("1234,50"));
    EXPECT_EQ(model.index(0, model.columnOfField("D_PRIYN")).data(Qt::EditRole).toDate(),
              QDate(2001, 3, 5));
}

TEST_F(ReportModelTest, RowsFollowOrderAndFilter) {
    EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{1, 2, 3}));
    table.setOrder(orders.np);
    model.reload();
    // NP 1, 2, 3 belong to records 2, 3 and 1, so record 1 is found at row 2.
    EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{2, 3, 1}));
    EXPECT_EQ(model.rowOfRecord(1), 2);
    EXPECT_EQ(cell(0, "NP"), QStringLiteral("1"));
    table.setFilter("S_NAR > 5");
    model.reload();
    // Record 3 has an income of 0 and drops out, while 10 and 1234.5 pass. The NP order still
    // holds among the rest.
    EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(model.rowOfRecord(3), -1);
}

TEST_F(ReportModelTest, NewRecordWithTinAndIncomeIsCompletedAtPost) {
    model.beginNewRow();
    EXPECT_EQ(model.rowCount(), 4);
    // The new row comes after the three existing ones, at index 3, though its record is not in the
    // file yet.
    EXPECT_EQ(model.newRow(), 3);
    EXPECT_EQ(table.state(), dbf::EditState::Insert);
    EXPECT_TRUE(set(3, "TIN", "1212121212"));
    EXPECT_TRUE(set(3, "S_NAR", "1,5"));
    ASSERT_TRUE(model.postPending());
    EXPECT_EQ(events.afterPost, 1);
    ASSERT_EQ(table.recordCount(), 4u);
    // Nobody typed KOD or TYP: both come from the requisites at post. The 8-digit code is padded
    // with spaces to the field's 10.
    EXPECT_EQ(fileField(4, "KOD"), QByteArray("30012345  "));
    EXPECT_EQ(fileField(4, "TYP"), QByteArray("1"));
    for (const char* f :
         {"NP", "PERIOD", "RIK", "S_DOX", "S_TAXN", "S_TAXP", "OZN_DOX", "OZN_PILG", "OZNAKA"})
        EXPECT_EQ(fileField(4, f).trimmed().toDouble(), 0.0) << f;
    // Compared as text, because a blank field would also convert to 0.0.
    EXPECT_EQ(fileField(4, "NP").trimmed(), QByteArray("0"));
    EXPECT_EQ(fileField(4, "S_NAR").trimmed(), QByteArray("1.50"));
    for (const char* f : {"D_PRIYN", "D_ZVILN", "TABN", "FULLNAME"})
        EXPECT_TRUE(fileField(4, f).trimmed().isEmpty()) << f;
    // The count does not change at post: the new row has become record 4, and no further one is
    // added.
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.newRow(), -1);
}

TEST_F(ReportModelTest, EitherDecimalSeparatorStoresOneAndAHalf) {
    for (const char* text : {"1,5", "1.5"}) {
        ASSERT_TRUE(set(1, "S_NAR", QString::fromLatin1(text))) << text;
        ASSERT_TRUE(model.postPending());
        // The field is 12 wide with two decimals and right-aligned. A comma is accepted in typing,
        // but the file holds a point.
        EXPECT_EQ(fileField(2, "S_NAR"), QByteArray("        1.50")) << text;
    }
}

TEST_F(ReportModelTest, TextInANumberFieldIsRefusedAndTheOldValueKept) {
    QStringList refused;
    QObject::connect(
        &model, &ReportModel::valueRefused,
        [&](const QString& field, const QString& text) { refused << field + ":" + text; });
    for (const char* field : {"S_NAR", "NP", "PERIOD", "OZN_DOX"}) {
        const QString before = cell(0, field);
        EXPECT_FALSE(set(0, field, "abc")) << field;
        EXPECT_EQ(cell(0, field), before) << field;
    }
    EXPECT_EQ(refused, QStringList({"S_NAR:abc", "NP:abc", "PERIOD:abc", "OZN_DOX:abc"}));
    // A refusal does not end the edit, so the user can correct the value; the post below then
    // writes the old values back.
    EXPECT_EQ(table.state(), dbf::EditState::Edit); // the record stays in edit
    // Six digits against a width of 5, as the padded value below shows.
    EXPECT_FALSE(set(0, "NP", "123456"));           // wider than the field
    ASSERT_TRUE(model.postPending());
    EXPECT_EQ(fileField(1, "S_NAR"), QByteArray("     1234.50"));
    EXPECT_EQ(fileField(1, "NP"), QByteArray("    3"));
}

TEST_F(ReportModelTest, ReadOnlyFieldsAreNotChanged) {
    for (const char* field : {"KOD", "TYP", "TABN", "FULLNAME"})
        EXPECT_FALSE(set(0, field, "7")) << field;
    // The refusal comes before editing starts, so a read-only cell does not open an edit that
    // would have to be posted or cancelled.
    EXPECT_EQ(table.state(), dbf::EditState::Browse);
    EXPECT_EQ(cell(0, "FULLNAME"), QStringLiteral("Марченко М.М."));
}

TEST_F(ReportModelTest, TinChangeLooksUpTheStaffList) {
    ASSERT_TRUE(set(0, "TIN", "5555555555"));
    EXPECT_EQ(cell(0, "FULLNAME"), QStringLiteral("Литвин Л.Л."));
    EXPECT_EQ(cell(0, "TABN"), QStringLiteral("21"));
    // One digit short, so it matches nobody. Name and personnel number must be cleared, or they
    // would stay with the person found before.
    ASSERT_TRUE(set(0, "TIN", "555555555"));
    EXPECT_EQ(cell(0, "FULLNAME"), QString());
    EXPECT_EQ(cell(0, "TABN"), QString());
    model.cancelPending();
    EXPECT_EQ(events.afterCancel, 1);
    // Cancelling brings back the looked-up fields too, not only the TIN that was typed.
    EXPECT_EQ(cell(0, "FULLNAME"), QStringLiteral("Марченко М.М."));
}

TEST_F(ReportModelTest, PostedEditIsInTheFileWhenPostReturns) {
    ASSERT_TRUE(set(2, "S_TAXP", "250,75"));
    EXPECT_EQ(events.beforeEdit, 1);
    // S_TAXP was never filled, so the file shows blanks until the post, although the model has
    // already accepted 250,75.
    EXPECT_EQ(fileField(3, "S_TAXP").trimmed(), QByteArray(""));
    ASSERT_TRUE(model.postPending());
    EXPECT_EQ(fileField(3, "S_TAXP"), QByteArray("      250.75"));
    EXPECT_EQ(events.beforePost, 1);
    EXPECT_EQ(events.afterPost, 1);
}

TEST_F(ReportModelTest, ReadingOtherRowsLeavesThePendingEditAlone) {
    ASSERT_TRUE(set(0, "S_NAR", "99"));
    EXPECT_EQ(cell(2, "TIN"), QStringLiteral("2222222222"));
    EXPECT_EQ(cell(1, "S_NAR"), QStringLiteral("10,00 "));
    EXPECT_EQ(table.state(), dbf::EditState::Edit);
    // Drawing rows 1 and 2 needs other records, yet the table must stay on record 1 in edit.
    // Moving it would post the edit or lose it.
    EXPECT_EQ(table.recNo(), 1u);
    EXPECT_EQ(cell(0, "S_NAR"), QStringLiteral("99,00 "));
    // The cell shows the pending 99 while the file still has the old amount.
    EXPECT_EQ(fileField(1, "S_NAR"), QByteArray("     1234.50"));

    model.beginNewRow(); // posts the edit first
    EXPECT_EQ(fileField(1, "S_NAR"), QByteArray("       99.00"));
    ASSERT_TRUE(set(3, "NP", "0"));
    EXPECT_EQ(cell(0, "S_NAR"), QStringLiteral("99,00 "));
    // The same rule for a new row: reading row 0 must not end the insert.
    EXPECT_EQ(table.state(), dbf::EditState::Insert);
    EXPECT_EQ(cell(3, "NP"), QStringLiteral("0"));
}

TEST_F(ReportModelTest, UntypedNewRowIsDropped) {
    model.beginNewRow();
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_TRUE(model.postPending());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(table.recordCount(), 3u);
    // An untouched row posts successfully but writes nothing, so no AfterPost event is raised.
    EXPECT_EQ(events.afterPost, 0);
}

TEST_F(ReportModelTest, MovingToAnotherRowPostsAndFollowsTheOrder) {
    table.setOrder(orders.np);
    model.reload();
    ASSERT_TRUE(set(0, "NP", "9")); // record 2 moves to the end of the NP order
    // Row 1 is record 3 in the old order. The target is fixed before any re-sort; sorting first
    // would make row 1 record 1.
    model.moveToRow(1, true);
    EXPECT_EQ(table.recNo(), 3u);
    EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{2, 3, 1})); // not yet re-sorted
    EXPECT_EQ(fileField(2, "NP"), QByteArray("    9"));
    // The re-sort waits in the event queue, so rows do not shift during the move itself. NP is now
    // 3, 9, 2 for records 1 to 3, which gives 3, 1, 2, and record 3 stays current.
    QCoreApplication::processEvents(); // the queued re-sort
    EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{3, 1, 2}));
    EXPECT_EQ(table.recNo(), 3u);
}

TEST_F(ReportModelTest, FrozenModelServesNothingAndReloadsOnce) {
    model.freeze();
    // While frozen the model returns no data, so the table can be changed directly without the
    // grid reading it halfway.
    EXPECT_FALSE(model.index(0, 0).data().isValid());
    table.append();
    table.setInt("NP", 7);
    table.post();
    model.thaw();
    EXPECT_FALSE(model.frozen());
    // thaw() reloads by itself: the record appended behind the model's back appears as row 3
    // without a call to reload().
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(3, "NP"), QStringLiteral("7"));
}

} // namespace

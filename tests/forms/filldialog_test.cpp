// "Заполнить" on real windows: the dialog FillDialog driven through its controls, the fill of the
// marked records with Undo and Redo byte for byte, its refusals, errors and a stop.
#include "core/settings.h"
#include "editing/filldialog.h"
#include "forms/report_frame_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace talver;
using namespace talver::test;

namespace {

// A test marks records and hands fill() a closure that works the dialog's controls. The menu
// command then calls the runner installed by start(), which plays the closure, presses OK and
// notes in stayedOpen whether the dialog refused to close, so no modal loop holds up the test.
class FillDialogTest : public ReportFrameTest {
protected:
    // Paid income grows by 20 from record to record: open(5) writes 20, 40, 60, 80 and 100, so a
    // wrongly filled record shows by its sum. A failed opening is reported here but does not end
    // the test, which is why callers assert the pointer before they use it.
    DocumentWindow* open(int records) {
        std::vector<ReportRow> rows;
        for (int i = 0; i < records; ++i) rows.push_back({i + 1, "2222222222", 20.0 * (i + 1)});
        writeReport(data(QStringLiteral("a.dbf")), rows);
        DocumentWindow* w = openReport(data(QStringLiteral("a.dbf")));
        EXPECT_NE(w, nullptr);
        // Drops messages from the opening, so that later counts cover the fill alone.
        user.clear();
        return w;
    }

    // The runner is set on the frame, so makeFrame() has to come first. It reads script afresh at
    // each run, which lets fill() change the steps without installing another runner.
    void start() {
        makeFrame();
        frame->setFillDialogRunner([this](FillDialog& d) {
            ++shown;
            // An Accepted left from an earlier run must not pass as the answer to an OK that was
            // refused.
            d.setResult(QDialog::Rejected);
            d.show();
            if (script) script(d);
            d.btnOk->click();
            // Read before Cancel is pressed: Cancel hides the dialog, and a refusal could no
            // longer be told from an accepted OK.
            stayedOpen = d.isVisible();
            if (d.isVisible()) d.btnCancel->click();
            return d.result() == QDialog::Accepted;
        });
    }

    // The result is that of the menu command, not the dialog's answer: it is true for refused
    // values and for a stopped fill as well. Messages are cleared first, so user holds those of
    // this run.
    bool fill(std::function<void(FillDialog&)> steps) {
        script = std::move(steps);
        user.clear();
        const bool ran = frame->runMenuCommand(QStringLiteral("mnEditAppoint"));
        settle();
        return ran;
    }

    bool on(const char* item) const { return frame->menuItemEnabled(QLatin1String(item)); }

    // Called with the dialog visible and before OK is pressed; an empty function is skipped.
    std::function<void(FillDialog&)> script;
    int shown = 0;
    // True when OK left the dialog visible, that is, when its values were refused. Each run
    // overwrites it.
    bool stayedOpen = false;
};

} // namespace

TEST_F(FillDialogTest, FillsTheMarkedRecordsAndOneUndoTakesItBack) {
    start();
    DocumentWindow* w = open(5);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(on("mnEditAppoint"));
    // Marked as 4 then 2, against the table order, so that the check of markedList() also proves
    // the order of marking survives the fill.
    w->setRecordMarked(4, true);
    w->setRecordMarked(2, true);
    ASSERT_TRUE(on("mnEditAppoint"));
    // Record 5 is unmarked and current; the fill has to come back to it after visiting the marked
    // ones.
    w->tblData.go(5);
    const QByteArray before = bytesOf(w->WorkingCopyName);

    ASSERT_TRUE(fill([](FillDialog& d) {
        d.cbDoxP->setChecked(true);
        // "%" replaces the sum with that percentage of itself: 13 of 40 gives 5.20 in record 2,
        // and 13 of 80 gives 10.40 in record 4.
        d.cbOpDoxP->setCurrentIndex(d.cbOpDoxP->findText(QStringLiteral("%")));
        // Real key presses on the inner line edit, so the filter on typed characters takes part,
        // which setEditText() would bypass.
        QTest::keyClicks(d.edtDoxP->lineEdit(), QStringLiteral("13"));
        d.cbPer->setChecked(true);
        // The index counts from zero, so 2 is the third period and PERIOD becomes 3.
        d.cbPeriod->setCurrentIndex(2);
    }));
    EXPECT_EQ(column(w, "S_DOX"), QString("20.00 5.20 60.00 10.40 100.00").split(' '));
    EXPECT_EQ(column(w, "PERIOD"), QString("1 3 1 3 1").split(' '));
    EXPECT_EQ(w->markedList(), (QList<std::uint32_t>{4, 2}));
    // The marked total follows the new sums: 5.20 + 10.40 = 15.60.
    EXPECT_DOUBLE_EQ(double(w->MarkedTotals[1]), 15.6);
    EXPECT_EQ(w->tblData.recNo(), 5u);
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    const QByteArray after = bytesOf(w->WorkingCopyName);

    // One Undo step covers both fields of both records, and the file must match to the last byte,
    // not just in the visible columns.
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo")));
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_DOUBLE_EQ(double(w->MarkedTotals[1]), 40.0 + 80.0);
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditRedo")));
    EXPECT_EQ(bytesOf(w->WorkingCopyName), after);
}

TEST_F(FillDialogTest, WrongValuesAreRefusedAndNothingChanges) {
    start();
    DocumentWindow* w = open(3);
    ASSERT_NE(w, nullptr);
    // The argument is not the state of the marks: this call marks the records, as the count of 300
    // in the test of a stopped fill shows.
    w->MarkAll(false);
    const QByteArray before = bytesOf(w->WorkingCopyName);
    ASSERT_TRUE(fill([](FillDialog& d) {
        d.cbYear->setChecked(true);
        // setEditText() sends no key events, so the letter gets past the typing filter and the
        // check behind OK has to catch it.
        d.edtYear->setEditText(QStringLiteral("20a4"));
    }));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Тальвер 1.0b"));
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Неверные значения."));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    // A refusal must leave no Undo step behind, or Undo would be offered for a fill that never
    // ran.
    EXPECT_FALSE(on("mnEditUndo"));

    // No box checked: OK is Cancel, and no snapshot is taken.
    ASSERT_TRUE(fill([](FillDialog& d) { d.cbYear->setChecked(false); }));
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_FALSE(on("mnEditUndo"));
}

TEST_F(FillDialogTest, TypingKeywordsAndOperationsFollowTheirRules) {
    start();
    DocumentWindow* w = open(1);
    ASSERT_NE(w, nullptr);
    w->MarkAll(false);
    ASSERT_TRUE(fill([this](FillDialog& d) {
        EXPECT_FALSE(d.edtDoxN->isEnabled());
        d.cbDoxN->setChecked(true);
        EXPECT_TRUE(d.edtDoxN->isEnabled() && d.cbOpDoxN->isEnabled());
        // The first point turns into the decimal comma, while the second point and the letter are
        // dropped: 12.5.3x ends as 12,53.
        QTest::keyClicks(d.edtDoxN->lineEdit(), QStringLiteral("12.5.3x"));
        EXPECT_EQ(d.edtDoxN->currentText(), QStringLiteral("12,53"));
        d.edtDoxN->setEditText(QString());
        // A minus is taken at the start and ignored after a digit.
        QTest::keyClicks(d.edtDoxN->lineEdit(), QStringLiteral("-4-"));
        EXPECT_EQ(d.edtDoxN->currentText(), QStringLiteral("-4"));
        // A keyword goes with "=".
        d.cbOpDoxN->setCurrentIndex(d.cbOpDoxN->findText(QStringLiteral("+")));
        d.edtDoxN->setCurrentIndex(d.edtDoxN->findText(QStringLiteral("выплачен")));
        EXPECT_EQ(d.cbOpDoxN->currentText(), QStringLiteral("="));
        // The rule works in both directions: choosing an operation other than "=" throws the
        // keyword out, as there is no number to add.
        d.cbOpDoxN->setCurrentIndex(d.cbOpDoxN->findText(QStringLiteral("+")));
        EXPECT_TRUE(d.edtDoxN->currentText().isEmpty());
        // This run ends with "+" and 1, and S_NAR becomes 1.00, so the field counted as zero
        // before.
        QTest::keyClicks(d.edtDoxN->lineEdit(), QStringLiteral("1"));
        d.cbOzn->setChecked(true);
        QTest::keyClicks(d.cbOznD->lineEdit(), QStringLiteral("a7"));
        EXPECT_EQ(d.cbOznD->currentText(), QStringLiteral("7"));
        // The code is shown but cannot be edited here; it comes from the frame's requisites.
        EXPECT_FALSE(d.edtKod->isEnabled());
        EXPECT_EQ(d.edtKod->text(), frame->requisites().Kod);
    }));
    EXPECT_EQ(column(w, "S_NAR"), QStringList{"1.00"});
    EXPECT_EQ(column(w, "OZN_DOX"), QStringList{"7"});
    // Shown again: the boxes and values stay, the operations are back at "=".
    ASSERT_TRUE(fill([](FillDialog& d) {
        EXPECT_TRUE(d.cbDoxN->isChecked());
        EXPECT_EQ(d.edtDoxN->currentText(), QStringLiteral("1"));
        EXPECT_EQ(d.cbOpDoxN->currentText(), QStringLiteral("="));
    }));
    // Setting 1 again gives 1.00; a "+" left over from the first run would have made it 2.00.
    EXPECT_EQ(column(w, "S_NAR"), QStringList{"1.00"});
}

// A chosen income kind or benefit keeps its whole text in the box and writes its code; typing
// still takes at most two digits.
TEST_F(FillDialogTest, AChosenListItemKeepsItsTextAndWritesItsCode) {
    const QString ozn = home->filePath(QStringLiteral("ozn.dbf"));
    ASSERT_TRUE(CreateTableFromLayout(ozn, IncomeKindLayout()));
    {
        // The block ends the table's life before the frame is made, so the test no longer holds
        // the file when the dialog's list is read from it.
        dbf::Table t;
        t.open(ozn.toStdString());
        for (const auto& [code, name] :
             {std::pair{1, "Заробітна плата"}, std::pair{5, "Матеріальна допомога"}}) {
            t.append();
            t.setInt("OZN_DOX", code);
            t.setString("NAME_SHOT", toDbf(QString::fromUtf8(name)));
            t.setDate("D_BEGIN", {2004, 1, 1});
            t.post();
        }
    }
    start();
    DocumentWindow* w = open(2);
    ASSERT_NE(w, nullptr);
    w->MarkAll(false);
    ASSERT_TRUE(fill([](FillDialog& d) {
        d.cbOzn->setChecked(true);
        const int at = d.cbOznD->findText(QStringLiteral("5 - Матеріальна допомога"));
        // A failed ASSERT leaves this closure only; the runner goes on and still presses OK.
        ASSERT_GE(at, 0);
        d.cbOznD->setCurrentIndex(at);
        EXPECT_EQ(d.cbOznD->currentText(), QStringLiteral("5 - Матеріальна допомога"));
        d.cbOznD->lineEdit()->clear();
        QTest::keyClicks(d.cbOznD->lineEdit(), QStringLiteral("123"));
        EXPECT_EQ(d.cbOznD->currentText(), QStringLiteral("12"));
        // Chosen again after the typing, so the value at OK is the long text, from which the fill
        // must take the 5.
        d.cbOznD->setCurrentIndex(at);
    }));
    EXPECT_EQ(column(w, "OZN_DOX"), (QStringList{"5", "5"}));
}

// "Год" lists the years from 2000 to the next one and starts on the current record's year, or on
// this year when the record has none.
TEST_F(FillDialogTest, TheYearListEndsWithTheNextYearAndStartsOnTheRecordsYear) {
    const int thisYear = QDate::currentDate().year();
    start();
    DocumentWindow* w = open(2); // RIK 2024 in every record
    ASSERT_NE(w, nullptr);
    w->MarkAll(false);
    w->tblData.go(2);
    w->tblData.edit();
    // Record 2 loses its year, which sends the dialog to its fallback, while record 1 keeps 2024.
    w->tblData.setBlank("RIK");
    w->tblData.post();
    for (const auto& [record, expected] : {std::pair{1u, 2024}, std::pair{2u, thisYear}}) {
        SCOPED_TRACE(record);
        w->tblData.go(record);
        QStringList items;
        // Hides the fixture's counter of the same name; the closure below writes to this string.
        QString shown;
        ASSERT_TRUE(fill([&](FillDialog& d) {
            for (int i = 0; i < d.edtYear->count(); ++i) items << d.edtYear->itemText(i);
            shown = d.edtYear->currentText();
        }));
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items.first(), QStringLiteral("2000"));
        EXPECT_EQ(items.last(), QString::number(thisYear + 1));
        // Both ends count: with 2024 as this year the list runs from 2000 to 2025, which is 2024 +
        // 2 - 2000 = 26 items.
        EXPECT_EQ(items.size(), thisYear + 2 - 2000);
        EXPECT_EQ(shown, QString::number(expected));
    }
}

TEST_F(FillDialogTest, DivisionByZeroIsReportedAndUndoBringsTheRecordsBack) {
    start();
    DocumentWindow* w = open(3);
    ASSERT_NE(w, nullptr);
    // Record 2 gets an empty paid income: 0 / 0 is no number.
    w->tblData.go(2);
    w->tblData.edit();
    w->tblData.setBlank("S_DOX");
    w->tblData.post();
    w->setRecordMarked(1, true);
    w->setRecordMarked(2, true);
    w->setRecordMarked(3, true);
    const QByteArray before = bytesOf(w->WorkingCopyName);
    ASSERT_TRUE(fill([](FillDialog& d) {
        d.cbDoxN->setChecked(false);
        d.cbDoxP->setChecked(true);
        d.cbOpDoxP->setCurrentIndex(d.cbOpDoxP->findText(QStringLiteral("/")));
        d.edtDoxP->setEditText(QStringLiteral("0"));
        d.cbDel->setChecked(true);
        d.cbDelD->setCurrentIndex(1);
    }));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Деление на ноль."));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Information);
    // Record 1 has its OZNAKA written although its division failed, and records 2 and 3 get
    // nothing: the fill ends at the first error instead of skipping the record.
    EXPECT_EQ(column(w, "OZNAKA"), QString("1 0 0").split(' '));
    // The two spaces are intended: split() keeps the empty part between them, which stands for the
    // blank sum of record 2.
    EXPECT_EQ(column(w, "S_DOX"), QString("20.00  60.00").split(' '));
    // A fill ended by an error stays half done, so its Undo step must exist and take back the
    // OZNAKA of record 1.
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo")));
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
}

TEST_F(FillDialogTest, AStoppedFillLeavesTheTableAsBeforeWithoutUndo) {
    start();
    DocumentWindow* w = open(300);
    ASSERT_NE(w, nullptr);
    w->MarkAll(false);
    const QByteArray before = bytesOf(w->WorkingCopyName);
    ASSERT_TRUE(fill([this](FillDialog& d) {
        d.cbDel->setChecked(false);
        d.cbDoxP->setChecked(true);
        d.edtDoxP->setEditText(QStringLiteral("5"));
        // Posted, not sent: the key waits in the queue until the fill lets events run, whereas a
        // direct send would arrive before OK starts it. The queue takes ownership of the event,
        // hence the new.
        QCoreApplication::postEvent(
            frame->btStop(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }));
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    // Unlike an error, a stop puts the records back by itself, so neither Undo nor Redo has
    // anything to offer.
    EXPECT_FALSE(on("mnEditUndo"));
    EXPECT_FALSE(on("mnEditRedo"));
    EXPECT_EQ(w->MarkedCount, 300);
    EXPECT_TRUE(w->isEnabled() && !frame->Busy());
}

TEST_F(FillDialogTest, UnderAOnePersonViewTheViewComesBackAndTheTotalsFollow) {
    start();
    std::vector<ReportRow> rows = {
        {1, "2222222222", 10}, {2, "3333333333", 20}, {3, "2222222222", 30}};
    writeReport(data(QStringLiteral("v.dbf")), rows);
    DocumentWindow* w = openReport(data(QStringLiteral("v.dbf")));
    ASSERT_NE(w, nullptr);
    w->tblData.go(1);
    // The view keeps the records with the current record's TIN: from record 1 these are 1 and 3,
    // so two rows.
    w->cbMan->setChecked(true);
    ASSERT_EQ(w->model()->rowCount(), 2);
    w->MarkAll(false);
    w->setRecordMarked(2, true); // hidden by the view, and still marked
    ASSERT_TRUE(fill([](FillDialog& d) {
        d.cbDoxP->setChecked(true);
        d.cbOpDoxP->setCurrentIndex(d.cbOpDoxP->findText(QStringLiteral("+")));
        d.edtDoxP->setEditText(QStringLiteral("1"));
    }));
    // Record 2 is filled too, from 20 to 21, though the view hides it: the marks decide, not the
    // visible rows.
    EXPECT_EQ(column(w, "S_DOX"), QString("11.00 21.00 31.00").split(' '));
    EXPECT_TRUE(w->FilterOn);
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(w->MarkedCount, 3);
    // 11 + 21 + 31 = 63, the hidden record included.
    EXPECT_DOUBLE_EQ(double(w->MarkedTotals[1]), 63.0);
}

// Every row of the dialog checked, each with a value of its own, on the first and the last of
// three records: every field of the marked records gets its row's value, the middle record keeps
// all of its own.
TEST_F(FillDialogTest, EveryRowFillsItsOwnField) {
    // Written before the frame is made, since KOD has no editable box: its row fills in this code
    // from the settings.
    writeCompanyCode(ini(), QStringLiteral("12345678"));
    start();
    writeReport(data(QStringLiteral("a.dbf")), {{1, "1010101010", 1000, 150, 1},
                                                {2, "2020202020", 2000.5, 300, 2},
                                                {3, "3030303030", 300, 45, 4}});
    DocumentWindow* w = openReport(data(QStringLiteral("a.dbf")));
    ASSERT_NE(w, nullptr);
    const char* const fields[] = {"OZN_DOX", "OZN_PILG", "S_NAR", "S_TAXN", "S_DOX", "S_TAXP",
                                  "OZNAKA",  "PERIOD",   "RIK",   "KOD",    "TYP"};
    QString middle;
    // Index 1 is the second record. The bar keeps neighbouring values apart, so that a digit
    // moving from one field to the next cannot go unseen.
    for (const char* f : fields) middle += column(w, f).value(1) + u'|';
    w->setRecordMarked(1, true);
    w->setRecordMarked(3, true);
    ASSERT_TRUE(fill([](FillDialog& d) {
        for (QCheckBox* b : {d.cbOzn, d.cbLgt, d.cbDoxN, d.cbTaxN, d.cbDoxP, d.cbTaxP, d.cbDel,
                             d.cbPer, d.cbYear, d.cbKod, d.cbType})
            b->setChecked(true);
        d.cbOznD->setEditText(QStringLiteral("12"));
        d.cbLgtD->setEditText(QStringLiteral("34"));
        // A different operation for each of the four sums, so a row wired to its neighbour's
        // operation gives a wrong number.
        const std::pair<QComboBox*, const char*> ops[] = {
            {d.cbOpDoxN, "="}, {d.cbOpTaxN, "-"}, {d.cbOpDoxP, "+"}, {d.cbOpTaxP, "*"}};
        for (const auto& [list, op] : ops) list->setCurrentIndex(list->findText(QLatin1String(op)));
        d.edtDoxN->setEditText(QStringLiteral("111"));
        // Subtracting a negative number from an empty sum: 0 - (-22.5) = 22.50.
        d.edtTaxN->setEditText(QStringLiteral("-22.5"));
        d.edtDoxP->setEditText(QStringLiteral("3"));
        d.edtTaxP->setEditText(QStringLiteral("2"));
        d.cbDelD->setCurrentIndex(1);
        d.cbPeriod->setCurrentIndex(2);
        d.edtYear->setEditText(QStringLiteral("2007"));
        d.cbTyp->setCurrentIndex(0);
    }));
    EXPECT_FALSE(stayedOpen) << user.texts().join('|').toStdString();
    // The first and last records differ just where the old value enters the result: S_DOX gives
    // 1000 + 3 and 300 + 3, S_TAXP gives 150 * 2 and 45 * 2.
    const struct {
        const char* field;
        const char* first;
        const char* last;
    } filled[] = {
        {"OZN_DOX", "12", "12"},
        {"OZN_PILG", "34", "34"},
        {"S_NAR", "111.00", "111.00"},
        {"S_TAXN", "22.50", "22.50"},
        {"S_DOX", "1003.00", "303.00"},
        {"S_TAXP", "300.00", "90.00"},
        {"OZNAKA", "1", "1"},
        {"PERIOD", "3", "3"},
        {"RIK", "2007", "2007"},
        {"KOD", "12345678", "12345678"},
        {"TYP", "0", "0"},
    };
    for (const auto& f : filled) {
        const QStringList values = column(w, f.field);
        ASSERT_EQ(values.size(), 3) << f.field;
        EXPECT_EQ(values[0], QLatin1String(f.first)) << f.field;
        EXPECT_EQ(values[2], QLatin1String(f.last)) << f.field;
    }
    QString middleAfter;
    for (const char* f : fields) middleAfter += column(w, f).value(1) + u'|';
    EXPECT_EQ(middleAfter, middle);
}

/*
 * Drives a DocumentWindow on a small real table and checks what its labels, grid, marks, filter
 * and sort order show afterwards. The fixture's open() writes the records to a file in a temporary
 * directory, closes it, then lets a new window open and index the same file. Key and mouse events
 * are delivered synchronously, so a result can be asserted on the next line. The window talks to a
 * fake frame, which records commands, menu updates and messages for the test to read. Two
 * numberings run side by side: cell() takes a zero-based row of the current view, while marks and
 * tblData use one-based record numbers.
 */
#include "document/documentwindow.h"

#include "core/progress.h"
#include "document/frameservices.h"
#include "forms/frame_support.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "support/scripted_interaction.h"
#include "support/stop_at_pump.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace talver;

namespace {

// The frame as the window sees it: commands are recorded, items enabled unless listed.
class FakeFrame : public FrameServices {
public:
    Interaction& ui() override { return interaction; }
    Progress& progress() override { return progressIndicator; }
    Requisites& requisites() override { return req; }
    ReferenceTables& referenceTables() override { return refs; }
    dbf::Table& recordBuffer() override { return buffer; }
    // Only counted. A test compares the count before and after an action to see how often the
    // window asked for a menu update.
    void UpdateMenuItems() override { ++updates; }
    // A disabled item returns false and leaves no trace in `commands`, so the list holds just what
    // would really have run. The check goes through menuItemEnabled(), so asking first and simply
    // trying give the same answer.
    bool runMenuCommand(const QString& itemName) override {
        if (!menuItemEnabled(itemName)) return false;
        commands << itemName;
        return true;
    }
    bool menuItemEnabled(const QString& itemName) const override {
        return !disabled.contains(itemName);
    }

    test::ScriptedInteraction interaction;
    Progress progressIndicator;
    Requisites req;
    ReferenceTables refs{QString()};
    dbf::Table buffer;
    QStringList commands;
    QSet<QString> disabled;
    int updates = 0;
};

// One record for open() to write: the values go to NP, TIN, S_NAR and S_TAXN, and the other fields
// are left unset.
struct Person {
    int np;
    const char* tin;
    double income, tax;
};

class ChildWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // open() writes no KOD, so a record carrying this code got it from the window.
        // EmptyTableDisablesViewControlsUntilTheFirstRecord relies on that.
        frame.req.Kod = QStringLiteral("30012345");
        frame.req.Typ = 0;
    }

    // Record numbers follow the order of the list: the first person becomes record 1, whatever its
    // NP.
    void open(std::initializer_list<Person> people) {
        const QString path = dir.filePath("tbl1.tmp");
        ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
        dbf::Table t;
        t.open(path.toStdString());
        for (const Person& p : people) {
            t.append();
            t.setInt("NP", p.np);
            t.setString("TIN", p.tin);
            t.setDouble("S_NAR", p.income);
            t.setDouble("S_TAXN", p.tax);
            t.post();
        }
        // The writing table is closed before the window opens the same path, so the window starts
        // from the finished file and not from one still held by a second table object.
        t.close();
        w = std::make_unique<DocumentWindow>(frame);
        // The title has to be there before a filter is set: the filter suffix is added to it and
        // removed from it again.
        w->setWindowTitle(QStringLiteral("NONAME1.DBF"));
        w->tblData.open(path.toStdString());
        // The tags are built on the window's own open table, and the orders returned are handed
        // over with it. Attaching is what brings up the panels and the counters.
        w->attachTable(BuildIndexTags(w->tblData));
        w->show();
    }

    ReportModel& model() { return *w->model(); }
    // `row` is a position in the view as filtered and sorted now. With kThree sorted by NP, row 0
    // is record 2. The column is looked up by field name, so tests do not depend on the column
    // order.
    QModelIndex cell(int row, const char* field) {
        return model().index(row, model().columnOfField(field));
    }
    // Sends the press and release straight to the grid, without going through the window system.
    // Only key `k` is released: a modifier passed in `mods` gets no release event of its own, so a
    // test that needs the end of a Shift run must send that itself.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(w->grdData, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(w->grdData, &release);
    }
    // A left click on a row's TIN cell: press and release with `mods`.
    void click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // visualRect() gives viewport coordinates, which is why the events go to the viewport and
        // not to the grid. The row must be laid out inside it, hence the resize() in tests that
        // click.
        const QPointF p = w->grdData->visualRect(cell(row, "TIN")).center();
        const QPointF global = w->grdData->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton,
                          mods);
        QApplication::sendEvent(w->grdData->viewport(), &press);
        // In Qt the buttons state of a release no longer contains the button just let go, hence
        // NoButton here against LeftButton in the press.
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton,
                            mods);
        QApplication::sendEvent(w->grdData->viewport(), &release);
    }
    // The keypad modifier is what tells the gray key from the plus of the main keyboard.
    void grayPlus() { key(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+")); }
    void grayMinus() { key(Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-")); }

    QTemporaryDir dir;
    FakeFrame frame;
    // Declared last, so destroyed first: the window goes while the frame it calls and the
    // directory holding its open table still exist.
    std::unique_ptr<DocumentWindow> w;
};

// Records 1 and 3 share a TIN, and NP runs against the record order. By NP the records come as 2,
// 3, 1; by TIN as 1, 3, 2, the equal pair staying in record order. Incomes add up to 600.25 and
// taxes to 60. Many expected values below come from these numbers.
const std::initializer_list<Person> kThree = {
    {3, "1111111111", 100, 10}, {1, "2222222222", 200.25, 20}, {2, "1111111111", 300, 30}};

TEST_F(ChildWindow, PanelsHiddenUntilTheTableIsAttached) {
    FakeFrame f;
    DocumentWindow child(f);
    // isHidden() looks at the panel's own flag. This window is never shown, so isVisible() would
    // be false whether or not the panel had been hidden.
    EXPECT_TRUE(child.pnlGrid->isHidden());
    EXPECT_TRUE(child.pnlBtn->isHidden());
    EXPECT_EQ(child.stSel->text(), QStringLiteral("0"));
    // The plain zeros are the text before any table. Once UpdateCounters() has run, the same label
    // reads "0,00  / 0,00 ".
    EXPECT_EQ(child.stIncome->text(), QStringLiteral("0 / 0"));
    EXPECT_EQ(child.stRecs->text(), QStringLiteral("0"));
    EXPECT_EQ(child.cbSort->itemText(0), QStringLiteral("Без c") + QStringLiteral("ортировки"));
    // Three letters and a space come first, so index 4 is the first letter of the second word. A
    // Cyrillic letter there would look the same on screen and fail here.
    EXPECT_EQ(child.cbSort->itemText(0).at(4), QChar(u'c')); // Latin
    EXPECT_EQ(child.sbFilter->text(), QStringLiteral("      Фильтр"));
    EXPECT_EQ(child.pnlBtn->maximumHeight(), 37);
    open(kThree);
    EXPECT_FALSE(w->pnlGrid->isHidden());
    EXPECT_FALSE(w->pnlBtn->isHidden());
    EXPECT_EQ(w->stRecs->text(), QStringLiteral("1 / 3"));
}

TEST_F(ChildWindow, EmptyTableDisablesViewControlsUntilTheFirstRecord) {
    open({});
    for (QWidget* c : {static_cast<QWidget*>(w->cbSort), static_cast<QWidget*>(w->cbMan),
                       static_cast<QWidget*>(w->cbFilter), static_cast<QWidget*>(w->sbFilter)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    w->appendRow();
    ASSERT_TRUE(model().setData(cell(0, "TIN"), QStringLiteral("1212121212")));
    // A row still being entered is not counted, so the total stays 0 and the view controls stay
    // off. Saved also holds until the post: typing alone has not changed the table.
    EXPECT_EQ(w->stRecs->text(), QStringLiteral("новая / 0"));
    EXPECT_FALSE(w->cbSort->isEnabled());
    EXPECT_TRUE(w->Saved);
    ASSERT_TRUE(w->postPendingEdit());
    EXPECT_TRUE(w->cbSort->isEnabled());
    EXPECT_TRUE(w->cbMan->isEnabled());
    EXPECT_TRUE(w->sbFilter->isEnabled());
    EXPECT_FALSE(w->cbFilter->isEnabled()); // no confirmed filter conditions
    EXPECT_EQ(w->stRecs->text(), QStringLiteral("1 / 1"));
    EXPECT_FALSE(w->Saved);
    // Nobody typed this value: the window took it from the frame's requisites when it made the
    // record.
    EXPECT_EQ(w->tblData.getTrimmed("KOD"), "30012345");
}

TEST_F(ChildWindow, NewRowReadsNovayaWithTheStoredCount) {
    open(kThree);
    w->grdData->setFocus();
    w->grdData->setCurrentIndex(cell(2, "NP"));
    key(Qt::Key_Down); // past the last row: a new record
    // Rows 0 to 2 are stored records, so the pending one is row 3. Escape drops it and the counter
    // returns to record 3, the one left by Key_Down.
    EXPECT_EQ(model().newRow(), 3);
    EXPECT_EQ(w->grdData->currentIndex().row(), 3);
    EXPECT_EQ(w->stRecs->text(), QStringLiteral("новая / 3"));
    key(Qt::Key_Escape);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(w->stRecs->text(), QStringLiteral("3 / 3"));
}

TEST_F(ChildWindow, OnePersonViewKeepsCountingAllRecords) {
    open(kThree);
    w->grdData->setCurrentIndex(cell(2, "NP"));
    EXPECT_EQ(w->tblData.recNo(), 3u);
    w->cbMan->setChecked(true);
    EXPECT_EQ(model().rowCount(), 2);
    // Record 3 of the 3 stored, not row 2 of the 2 in view.
    EXPECT_EQ(w->stRecs->text(), QStringLiteral("3 / 3"));
    // The condition is built from the TIN of the record that was current when the box was checked,
    // so the current index must be set first.
    EXPECT_EQ(w->FilterText, QStringLiteral("TIN = \"1111111111\""));
    EXPECT_TRUE(w->FilterOn);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NONAME1.DBF (фильтр)"));
    w->ApplyFilter(); // again: the suffix is not doubled
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NONAME1.DBF (фильтр)"));
    w->cbMan->setChecked(false);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_FALSE(w->FilterOn);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NONAME1.DBF"));
    // The flag must not stay set once the view has been switched on and off.
    EXPECT_FALSE(w->ViewGuard);
}

TEST_F(ChildWindow, ViewWithoutRecordsIsDroppedWithAMessage) {
    open(kThree);
    w->FilterText = QStringLiteral("S_NAR > 1000");
    {
        // Checking the box normally would build a new condition from the current person and
        // overwrite the one set above. The blocker ends with the scope, so ApplyFilter() runs with
        // the box's signals working again.
        const QSignalBlocker block(w->cbMan);
        w->cbMan->setChecked(true);
    }
    // The highest income is 300, so no record meets S_NAR > 1000. The window must then give up the
    // view by itself: box cleared, three rows back, no suffix in the title.
    w->ApplyFilter();
    ASSERT_EQ(frame.interaction.messages.size(), 1);
    EXPECT_EQ(frame.interaction.messages[0].text,
              QStringLiteral("Записи, удовлетворяющие условию фильтра, отсутствуют."));
    EXPECT_EQ(frame.interaction.messages[0].icon, MsgIcon::Information);
    EXPECT_FALSE(w->cbMan->isChecked());
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NONAME1.DBF"));
}

TEST_F(ChildWindow, CountersInCurrencyFormAndE) {
    open(kThree);
    // Elements 0 and 1 feed the income label, 2 and 3 the tax label. One amount too long for its
    // label turns the whole label into E, so the 7 disappears along with the long number next to
    // it.
    w->MarkedTotals = {1234.5L, 0, 7, 12345678901.0L};
    w->UpdateCounters(2);
    EXPECT_EQ(w->stSel->text(), QStringLiteral("2"));
    EXPECT_EQ(w->stIncome->text(), QStringLiteral("1 234,50  / 0,00 "));
    EXPECT_EQ(w->stTax->text(), QStringLiteral("E"));
    w->MarkedTotals = {12345678901.0L, 0, 5, 0};
    w->UpdateCounters(2);
    EXPECT_EQ(w->stIncome->text(), QStringLiteral("E"));
    EXPECT_EQ(w->stTax->text(), QStringLiteral("5,00  / 0,00 "));
    EXPECT_EQ(w->MarkedTotals[0], 12345678901.0L); // the sums stay exact
    // MarkedTotals was last given a large income, yet with a count of 0 the label must show zeros
    // and not E.
    w->UpdateCounters(0);
    EXPECT_EQ(w->stIncome->text(), QStringLiteral("0,00  / 0,00 "));
}

TEST_F(ChildWindow, MarkingAndUnmarkingAllShowsZeroAmounts) {
    open(kThree);
    // Marking one record first makes mark-all start from a partly marked table. Record 2 must
    // count once: 100 + 200.25 + 300 = 600.25, not 800.50.
    w->setRecordMarked(2, true);
    w->miMarkAll->trigger();
    EXPECT_EQ(w->MarkedCount, 3);
    EXPECT_EQ(w->stSel->text(), QStringLiteral("3"));
    EXPECT_EQ(w->stIncome->text(), QStringLiteral("600,25  / 0,00 "));
    EXPECT_EQ(w->stTax->text(), QStringLiteral("60,00  / 0,00 "));
    EXPECT_TRUE(w->miCopyTo->menuAction()->isEnabled());
    w->miUnmarkAll->trigger();
    EXPECT_EQ(w->stSel->text(), QStringLiteral("0"));
    EXPECT_EQ(w->stIncome->text(), QStringLiteral("0,00  / 0,00 "));
    EXPECT_EQ(w->stTax->text(), QStringLiteral("0,00  / 0,00 "));
    EXPECT_FALSE(w->miCopyTo->menuAction()->isEnabled());
}

TEST_F(ChildWindow, GrayPlusWithAllMarkedChangesNothing) {
    open(kThree);
    grayMinus(); // nothing marked: swallowed
    EXPECT_EQ(w->stSel->text(), QStringLiteral("0"));
    w->setRecordMarked(1, true);
    grayPlus();
    EXPECT_EQ(w->markedList().size(), 3);
    EXPECT_EQ(w->MarkedTotals[0], 600.25L);
    w->MarkedTotals[0] = 42; // would be recomputed by a mark-all pass
    grayPlus();
    EXPECT_EQ(w->MarkedTotals[0], 42.0L);
    EXPECT_EQ(w->markedList().size(), 3);
    // Unmarking must clear the sum, not subtract from it: taking the three incomes from the
    // planted 42 would not leave 0.
    grayMinus();
    EXPECT_TRUE(w->markedList().isEmpty());
    EXPECT_EQ(w->MarkedTotals[0], 0.0L);
}

TEST_F(ChildWindow, MarkAllButTotalsLeavesSpecialRecords) {
    // Ctrl+A leaves out 99991, 99992 and 99999, so only record 1 with its 10 is marked. The menu's
    // mark-all takes them too: 10 + 5 + 5 + 10 = 30. ExcludeSpecialRecords has to be off again in
    // between, or the second pass would skip them as well.
    open({{1, "1111111111", 10, 1}, {99991, "", 5, 0}, {99992, "", 5, 0}, {99999, "", 10, 1}});
    w->grdData->setFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>({1}));
    EXPECT_EQ(w->MarkedTotals[0], 10.0L);
    EXPECT_FALSE(w->ExcludeSpecialRecords);
    w->miMarkAll->trigger();
    EXPECT_EQ(w->markedList().size(), 4);
    EXPECT_EQ(w->MarkedTotals[0], 30.0L);
}

TEST_F(ChildWindow, ShiftDownMarksTheRecordsItLeaves) {
    // The incomes are powers of two, so a sum names the records in it: 7 = 1 + 2 + 4 means records
    // 1, 2 and 3. Record 4, where the third step arrives, is not marked yet.
    open({{1, "1", 1, 0}, {2, "2", 2, 0}, {3, "3", 4, 0}, {4, "4", 8, 0}, {5, "5", 16, 0}});
    w->grdData->setFocus();
    w->grdData->setCurrentIndex(cell(0, "NP"));
    for (int i = 0; i < 3; ++i) key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>({1, 2, 3}));
    EXPECT_EQ(w->MarkedTotals[0], 7.0L);
    // key() released only the arrow, so the end of the Shift run is sent by hand. The next
    // Shift+Down then counts as a new run and takes its direction from the record it starts on.
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(w->grdData, &shiftUp);
    EXPECT_EQ(w->ShiftDirection, 2);
    // A new run starting on a marked record unmarks.
    w->grdData->setCurrentIndex(cell(1, "NP"));
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>({1, 3}));
}

TEST_F(ChildWindow, ShiftClickMarksTheRangeAfterTheMarksThereWere) {
    open({{1, "1", 1, 0}, {2, "2", 2, 0}, {3, "3", 4, 0}, {4, "4", 8, 0}, {5, "5", 16, 0}});
    w->grdData->resize(500, 300);
    click(1, Qt::ControlModifier);
    click(3, Qt::ControlModifier); // the anchor
    // The range runs from row 3 up to row 0. Records 2 and 4 are marked already and keep their
    // places, and 1 and 3 are appended behind them: markedList() is in order of marking, not of
    // record number. The sum is 2 + 8 + 1 + 4 = 15.
    click(0, Qt::ShiftModifier);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>({2, 4, 1, 3}));
    EXPECT_EQ(w->MarkedTotals[0], 15.0L);
    EXPECT_EQ(w->stSel->text(), QStringLiteral("4"));
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>({2, 4, 1, 3, 5}));
    // Shift+click on a marked record unmarks it and leaves it out of the range.
    click(0, Qt::ShiftModifier);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>({2, 4, 3, 5}));
    // Record 1 is gone, and the rest give 2 + 8 + 4 + 16 = 30.
    EXPECT_EQ(w->MarkedTotals[0], 30.0L);
    EXPECT_EQ(w->MarkedCount, 4);
    EXPECT_EQ(w->stSel->text(), QStringLiteral("4"));
}

TEST_F(ChildWindow, WindowKeysRunTheMainMenuCommands) {
    open(kThree);
    w->grdData->setFocus();
    key(Qt::Key_Delete);
    key(Qt::Key_Delete, Qt::ControlModifier); // the popup's "Удалить записи" wins in the grid
    key(Qt::Key_Insert, Qt::ShiftModifier);
    key(Qt::Key_Insert, Qt::ControlModifier);
    key(Qt::Key_Backspace, Qt::AltModifier);
    // With Undo off, the same key runs Redo. The fake frame records no refused command, so the
    // second press adds just mnEditRedo to the list.
    frame.disabled = {QStringLiteral("mnEditUndo")};
    key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(frame.commands, QStringList({"mnEditDel", "mnEditDel", "mnEditPaste", "mnEditCopy",
                                           "mnEditUndo", "mnEditRedo"}));
    frame.commands.clear();
    frame.disabled = {QStringLiteral("mnEditDel")};
    key(Qt::Key_Delete);
    EXPECT_TRUE(frame.commands.isEmpty());
    // A refused Delete must not fall through to some deletion by the grid itself.
    EXPECT_EQ(model().rowCount(), 3);
    // Outside the grid Ctrl+Delete is the window's cut key.
    frame.disabled.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(w->cbSort, &press);
    EXPECT_EQ(frame.commands, QStringList({"mnEditCut"}));
}

TEST_F(ChildWindow, SortSelectorAndTitleClicksChangeTheOrder) {
    open(kThree);
    w->cbSort->setCurrentIndex(1);
    EXPECT_EQ(w->tblData.order(), w->OrderNp);
    EXPECT_EQ(model().rows(), (std::vector<std::uint32_t>{2, 3, 1}));
    // 2 marks the column whose order is active. It drops to 1 when another column takes over, as
    // checked for NP below.
    EXPECT_EQ(w->SortMarkers[0], 2); // NP
    w->grdDataTitleButtonClick(model().columnOfField("FULLNAME"));
    EXPECT_EQ(w->cbSort->currentIndex(), 4);
    EXPECT_EQ(w->tblData.order(), w->OrderFio);
    EXPECT_EQ(w->SortMarkers[7], 2); // FULLNAME
    EXPECT_EQ(w->SortMarkers[0], 1);
    w->grdDataTitleButtonClick(model().columnOfField("TIN"));
    EXPECT_EQ(w->tblData.order(), w->OrderTop);
    EXPECT_EQ(model().rows(), (std::vector<std::uint32_t>{1, 3, 2}));
    // No sort order belongs to this column, so the click returns to order 0, the plain record
    // order, and the selector goes back to its first item.
    w->grdDataTitleButtonClick(model().columnOfField("S_NAR"));
    EXPECT_EQ(w->cbSort->currentIndex(), 0);
    EXPECT_EQ(w->tblData.order(), 0);
    EXPECT_EQ(model().rows(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(ChildWindow, EditingAMarkedRecordKeepsTheTotals) {
    open(kThree);
    w->setRecordMarked(1, true);
    ASSERT_TRUE(model().setData(cell(0, "S_NAR"), QStringLiteral("150")));
    ASSERT_TRUE(w->postPendingEdit());
    // The old 100 is replaced by 150; adding the new value on top would give 250. The 900 below is
    // cancelled before it is posted and must leave no trace in the sum.
    EXPECT_EQ(w->MarkedTotals[0], 150.0L);
    EXPECT_EQ(w->stIncome->text(), QStringLiteral("150,00  / 0,00 "));
    ASSERT_TRUE(model().setData(cell(0, "S_NAR"), QStringLiteral("900")));
    model().cancelPending();
    EXPECT_EQ(w->MarkedTotals[0], 150.0L);
    EXPECT_FALSE(w->Saved);
}

TEST_F(ChildWindow, RefusedNumberIsReportedThroughTheInteraction) {
    open(kThree);
    EXPECT_FALSE(model().setData(cell(0, "S_NAR"), QStringLiteral("abc")));
    // The size is asserted before messages[0] is read, so a missing message ends the test instead
    // of indexing an empty list.
    ASSERT_EQ(frame.interaction.messages.size(), 1);
    EXPECT_EQ(frame.interaction.messages[0].caption, QStringLiteral("Тальвер 1.0b"));
    EXPECT_EQ(frame.interaction.messages[0].text,
              QStringLiteral("'abc' - недопустимое числовое значение"));
    EXPECT_EQ(frame.interaction.messages[0].icon, MsgIcon::Error);
}

TEST_F(ChildWindow, TextEditorLimitsAndDecimalComma) {
    open(kThree);
    w->grdData->setFocus();
    w->grdData->setCurrentIndex(cell(0, "S_NAR"));
    w->grdData->edit(cell(0, "S_NAR"));
    ASSERT_TRUE(w->edtCustom);
    EXPECT_EQ(w->edtCustom->maxLength(), 15);
    EXPECT_FALSE(w->edtCustom->isReadOnly());
    w->edtCustom->clear();
    // Typed key by key because the point is turned into a comma as it is entered. The text "1,5"
    // must then be stored as the number 1.5. Only the event's text matters here, so the key code
    // is 0.
    for (const char* ch : {"1", ".", "5"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(ch));
        QApplication::sendEvent(w->edtCustom, &press);
    }
    EXPECT_EQ(w->edtCustom->text(), QStringLiteral("1,5"));
    w->grdData->setCurrentIndex(cell(1, "S_NAR")); // leaving the row posts it
    EXPECT_EQ(w->tblData.recNo(), 2u);
    w->tblData.go(1);
    EXPECT_DOUBLE_EQ(w->tblData.getDouble("S_NAR"), 1.5);

    w->grdData->setCurrentIndex(cell(1, "KOD"));
    w->grdData->edit(cell(1, "KOD"));
    // Checked again after the second edit(): this is the editor for another cell, with its own
    // limit and read-only state.
    ASSERT_TRUE(w->edtCustom);
    EXPECT_TRUE(w->edtCustom->isReadOnly());
    EXPECT_EQ(w->edtCustom->maxLength(), 10);
}

TEST_F(ChildWindow, CodedListsKeepOnlyTheCode) {
    open(kThree);
    w->grdData->setCurrentIndex(cell(0, "OZNAKA"));
    w->grdData->edit(cell(0, "OZNAKA"));
    ASSERT_TRUE(w->cbOZNAKA);
    w->cbOZNAKA->setCurrentIndex(1);
    EXPECT_EQ(w->cbOZNAKA->currentText(), QStringLiteral("1"));
    // Moving to another row posts the choice. The table is then read directly, to see the stored
    // number and not the text of the list.
    w->grdData->setCurrentIndex(cell(1, "OZNAKA"));
    w->tblData.go(1);
    EXPECT_EQ(w->tblData.getInt("OZNAKA"), 1);
}

TEST_F(ChildWindow, RefreshSurnamesTouchesOnlyTheShownRecords) {
    const QString spr = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
    frame.refs.tblSpr.open(spr.toStdString());
    // Both people are in the staff list. Record 1 could therefore be given a name too, and stays
    // blank only because it is outside the one-person view.
    for (const char* tin : {"1111111111", "2222222222"}) {
        frame.refs.tblSpr.append();
        frame.refs.tblSpr.setString("TIN", tin);
        frame.refs.tblSpr.setString("SURN", toDbf(QStringLiteral("Особа ") + QLatin1String(tin)));
        frame.refs.tblSpr.post();
    }
    frame.refs.sprOrders = BuildStaffTags(frame.refs.tblSpr);
    open(kThree);
    w->grdData->setCurrentIndex(cell(1, "NP")); // TIN 2222222222, alone in its view
    w->cbMan->setChecked(true);
    ASSERT_EQ(model().rowCount(), 1);
    w->miRefresh->trigger();
    EXPECT_FALSE(frame.progressIndicator.Busy());
    w->cbMan->setChecked(false);
    w->tblData.go(2);
    EXPECT_EQ(fromDbfTrimmed(w->tblData.getString("FULLNAME")), QStringLiteral("Особа 2222222222"));
    w->tblData.go(1);
    EXPECT_TRUE(w->tblData.isBlank("FULLNAME"));
    EXPECT_FALSE(w->Saved);
}

TEST_F(ChildWindow, RefreshSurnamesInSurnameOrderSortsByTheNewNames) {
    const QString spr = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
    frame.refs.tblSpr.open(spr.toStdString());
    const std::pair<const char*, const char*> staff[] = {
        {"1111111111", "Яковенко"}, {"2222222222", "Бойко"}, {"3333333333", "Мельник"}};
    for (const auto& [tin, surname] : staff) {
        frame.refs.tblSpr.append();
        frame.refs.tblSpr.setString("TIN", tin);
        frame.refs.tblSpr.setString("SURN", toDbf(QString::fromUtf8(surname)));
        frame.refs.tblSpr.post();
    }
    frame.refs.sprOrders = BuildStaffTags(frame.refs.tblSpr);
    open({{1, "1111111111", 1, 0}, {2, "2222222222", 2, 0}, {3, "3333333333", 4, 0}});
    w->setRecordMarked(3, true);
    // The names are still blank, so this order equals the record order and row 0 is record 1. The
    // refresh then rewrites the very field the walk is sorted by, and still has to reach all three
    // records.
    w->cbSort->setCurrentIndex(4); // by surname
    w->grdData->setCurrentIndex(cell(0, "NP"));
    const std::uint32_t current = w->tblData.recNo();
    const int updates = frame.updates;
    w->miRefresh->trigger();
    EXPECT_EQ(frame.updates, updates + 1); // the counters once, after the walk
    // The current record is kept by number although its row changes: Яковенко sorts last, so
    // record 1 moves from row 0 to row 2.
    EXPECT_EQ(w->tblData.recNo(), current);
    EXPECT_EQ(model().rows(), std::vector<std::uint32_t>({2, 3, 1}));
    w->tblData.go(1);
    EXPECT_EQ(fromDbfTrimmed(w->tblData.getString("FULLNAME")), QStringLiteral("Яковенко"));
    // Record 3 is still the only marked one, with its income of 4, although its name and row have
    // changed.
    EXPECT_EQ(w->MarkedTotals[0], 4.0L);
    EXPECT_EQ(w->stSel->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->Saved);
}

// A walk longer than the staff list reads the list once into a table by number; a stop
// keeps the records refreshed so far, in the order shown, and the others as they were.
TEST_F(ChildWindow, StoppedLongRefreshKeepsTheRecordsRefreshedSoFar) {
    const QString spr = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
    frame.refs.tblSpr.open(spr.toStdString());
    constexpr int kPeople = 1200;
    std::vector<std::string> tins;
    for (int i = 0; i < kPeople; ++i) {
        // Steps of 7 keep the numbers distinct, ascending and ten digits long: the last is
        // 3000000000 + 1199 * 7 = 3000008393.
        tins.push_back(std::to_string(3000000000LL + i * 7));
        frame.refs.tblSpr.append();
        frame.refs.tblSpr.setString("TIN", tins.back());
        frame.refs.tblSpr.setString("TABN", std::to_string(i + 1));
        frame.refs.tblSpr.setString("SURN", "Person " + std::to_string(i));
        frame.refs.tblSpr.post();
    }
    frame.refs.sprOrders = BuildStaffTags(frame.refs.tblSpr);
    open({});
    for (int i = 0; i < kPeople; ++i) { // blank names: the surname order is the record order
        w->tblData.append();
        w->tblData.setInt("NP", i + 1);
        w->tblData.setString("TIN", tins[std::size_t(i)]);
        w->tblData.post();
    }
    w->cbSort->setCurrentIndex(4); // by surname
    // The records were appended to the table directly, not through the model, so this confirms
    // that the model has them all before the refresh starts.
    ASSERT_EQ(model().rowCount(), kPeople);
    test::StopAtPump view;
    view.progress = &frame.progressIndicator;
    view.stopAt = 3;
    frame.progressIndicator.setView(&view);
    w->miRefresh->trigger();
    // `view` is a local while the frame outlives the test body, so the pointer is taken back
    // before it dangles.
    frame.progressIndicator.setView(nullptr);
    EXPECT_EQ(view.ended, 1);
    EXPECT_FALSE(frame.progressIndicator.Busy());
    std::uint32_t refreshed = 0;
    // How many records were done before the stop is measured, not assumed. The loop ends at the
    // first blank name and the next one requires blanks from there on, so the refreshed records
    // must form an unbroken run from record 1. Staff entries count from 0: record 5 holds "Person
    // 4" and TABN 5.
    for (std::uint32_t r = 1; r <= std::uint32_t(kPeople); ++r) {
        w->tblData.go(r);
        if (w->tblData.isBlank("FULLNAME")) break;
        EXPECT_EQ(w->tblData.getTrimmed("FULLNAME"), "Person " + std::to_string(r - 1));
        EXPECT_EQ(w->tblData.getTrimmed("TABN"), std::to_string(r));
        refreshed = r;
    }
    // Both bounds are needed: with 0 or all 1200 refreshed, the stop would not have fallen in the
    // middle of the walk.
    EXPECT_GT(refreshed, 0u);
    EXPECT_LT(refreshed, std::uint32_t(kPeople));
    for (std::uint32_t r = refreshed + 1; r <= std::uint32_t(kPeople); ++r) {
        w->tblData.go(r);
        EXPECT_TRUE(w->tblData.isBlank("FULLNAME")) << r;
        EXPECT_TRUE(w->tblData.isBlank("TABN")) << r;
    }
    // The surname order takes in the new names: the blank ones first, then the refreshed.
    w->tblData.setOrder(w->tblData.tagOrder("FIO"));
    std::vector<std::string> names;
    for (w->tblData.goTop(); !w->tblData.eof(); w->tblData.skip())
        names.push_back(w->tblData.getTrimmed("FULLNAME"));
    ASSERT_EQ(names.size(), std::size_t(kPeople));
    // With 400 refreshed, for example, the first 800 names in this order are blank and the named
    // ones start at index 800. They are sorted as text, so "Person 10" comes before "Person 2".
    const auto firstNamed = names.begin() + (kPeople - long(refreshed));
    EXPECT_TRUE(std::all_of(names.begin(), firstNamed, [](auto& n) { return n.empty(); }));
    EXPECT_TRUE(std::is_sorted(firstNamed, names.end()));
    EXPECT_TRUE(std::none_of(firstNamed, names.end(), [](auto& n) { return n.empty(); }));
}

TEST_F(ChildWindow, PlainClickWithAutoUnselectRemovesAllMarks) {
    frame.req.AutoUnselect = true;
    open(kThree);
    w->setRecordMarked(1, true);
    w->setRecordMarked(3, true);
    w->grdData->resize(500, 300);
    const QRect r = w->grdData->visualRect(cell(1, "TIN"));
    const QPointF p = r.center();
    // Press and release are sent apart, not by click(), because the state between them matters:
    // the press replaces the old marks with the clicked record, and the release removes that one
    // too.
    QMouseEvent press(QEvent::MouseButtonPress, p, w->grdData->viewport()->mapToGlobal(p),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->grdData->viewport(), &press);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>({2}));
    EXPECT_EQ(w->MarkedTotals[0], 200.25L);
    EXPECT_EQ(w->stSel->text(), QStringLiteral("1"));
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->grdData->viewport()->mapToGlobal(p),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->grdData->viewport(), &release);
    EXPECT_TRUE(w->markedList().isEmpty());
    EXPECT_EQ(w->stIncome->text(), QStringLiteral("0,00  / 0,00 "));
}

TEST_F(ChildWindow, PopupItemsInOrder) {
    open(kThree);
    QStringList texts;
    for (QAction* a : w->pmGrd->actions()) texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts,
              QStringList({"Отметка записей...", "Удалить записи", "-", "Настройка столбцов...",
                           "Стандартная установка", "Запомнить настройку", "Обновить фамилии", "-",
                           "Копировать отмеченные в...", "Переместить отмеченные в...",
                           "Экспорт в список"}));
    EXPECT_FALSE(w->miExport->isEnabled());
    EXPECT_FALSE(w->miCopyTo->menuAction()->isEnabled());
    // The Cyrillic letter of the same shape would not match.
    EXPECT_EQ(w->miMarkTest[0]->text().at(0), QChar(u'C')); // Latin
}

TEST_F(ChildWindow, PopupShowsTheDividersOnlyWithOtherWindowsListed) {
    open(kThree);
    // popup() returns at once where exec() would wait for a choice. The dividers are decided anew
    // each time the menu opens, so every change to the submenus below is followed by another
    // popUp().
    auto popUp = [&] {
        w->pmGrd->popup(w->grdData->mapToGlobal(QPoint(5, 5)));
        w->pmGrd->close();
    };
    popUp();
    EXPECT_FALSE(w->miCopyDivider->isVisible());
    EXPECT_FALSE(w->miMoveDivider->isVisible());
    // The entries another open window gets in both submenus.
    QAction* copyEntry = w->miCopyTo->addAction(QStringLiteral("Форма 1ДФ 'R.1'"));
    QAction* moveEntry = w->miMoveTo->addAction(QStringLiteral("Форма 1ДФ 'R.1'"));
    popUp();
    EXPECT_TRUE(w->miCopyDivider->isVisible());
    EXPECT_TRUE(w->miMoveDivider->isVisible());
    w->miCopyTo->removeAction(copyEntry);
    w->miMoveTo->removeAction(moveEntry);
    // The dividers must disappear again, which shows that they follow the current entries and do
    // not stay on once shown.
    popUp();
    EXPECT_FALSE(w->miCopyDivider->isVisible());
    EXPECT_FALSE(w->miMoveDivider->isVisible());
}

} // namespace

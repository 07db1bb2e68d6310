// "Добавить из списка" and "Экспорт в список" on a real frame: the picker and its marks, the
// year and quarter questions, the records added (undoable), "Редактировать", the export.
#include "core/settings.h"
#include "document/referencegrid.h"
#include "document/referencemodel.h"
#include "editing/staffpicker.h"
#include "editing/yearquarterdialog.h"
#include "forms/frame_support.h"
#include "forms/report_frame_fixture.h"
#include "options/optionsdialog.h"
#include "storage/undo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace talver;
using namespace talver::test;

namespace {

// Sends a press and a release straight to the grid's viewport, at the centre of the row's first
// cell, so the grid's own mouse handling does the marking. The modifiers go into both events.
void clickRow(ReferenceGrid* grid, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The window is shown and its events are run first, so that the rows are laid out before
    // visualRect is asked where they are.
    if (!grid->window()->isVisible()) {
        grid->window()->show();
        QApplication::processEvents();
    }
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QWidget* vp = grid->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QApplication::sendEvent(vp, &press);
    // The button argument still names the left button, but the held buttons are now none, as in a
    // real release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, mods);
    QApplication::sendEvent(vp, &release);
}

// Adds a company code and a staff list of three persons to the report frame, with scripted answers
// for the picker and the period questions. The runners store what they saw in the fields below,
// and the tests compare those fields after the command returns.
class StaffCommandsTest : public ReportFrameTest {
protected:
    void SetUp() override {
        // The base comes first: the home folder and the settings used below are its own. No frame
        // exists yet, so a test can still change the staff file before makeFrame.
        ReportFrameTest::SetUp();
        writeCompanyCode(ini(), QStringLiteral("12345678"));
        // A third person, hired in the second quarter of this year and dismissed in the third.
        writeStaff(home->filePath(QStringLiteral("spr.dbf")),
                   {{"1010101010", "17", "Коваленко Марія"},
                    {"2020202020", "203", "Шевчук Андрій"},
                    {"3030303030", "5", "Бойко Олег"}});
        dbf::Table t;
        t.open(home->filePath(QStringLiteral("spr.dbf")).toStdString());
        // Record 3 is Бойко. His dates are built from the current year because the tests answer
        // the year question with it: 15 May lies in the second quarter, 1 July already in the
        // third.
        t.go(3);
        t.setDate("D_PRIYN", {year, 5, 15});
        t.setDate("D_ZVILN", {year, 7, 1});
        t.post();
    }

    // The picker marks `rows` (in the TIN order it shows) by Ctrl-clicks and closes with OK.
    void pick(const QList<int>& rows) {
        // Stands in for the dialog's modal loop. The rows are captured by value, since the lambda
        // runs later, when pick has returned.
        frame->staffPicker()->runner = [rows, this](StaffPicker& s) {
            pickerOkEnabledAtStart = s.btnOk->isEnabled();
            // Ctrl adds a row and keeps the earlier marks, so the marks build up in the order of
            // `rows`. A row given twice would be unmarked again.
            for (const int r : rows) clickRow(s.grdSpr, r, Qt::ControlModifier);
            // Read before OK is clicked, because the picker's marks are empty once the command is
            // over.
            picked = s.markedRecords();
            s.btnOk->click();
            return s.result();
        };
    }

    // Answers the year, then the quarter, with the given list positions.
    void answerAsker(QList<int> positions) {
        // One runner serves both questions. It is mutable because each call takes the first
        // position off its own copy of the list, so the list needs an entry for each question that
        // comes up.
        frame->yearQuarterDialog()->runner = [this, positions](YearQuarterDialog& a) mutable {
            asked << a.windowTitle() + QStringLiteral(": ") + a.lblMessage->text();
            cancelEnabled << a.btnCancel->isEnabled();
            a.cbAnswer->setCurrentIndex(positions.takeFirst());
            a.btnOK->click();
            return a.result();
        };
    }

    const int year = QDate::currentDate().year();
    // Starts as true, so a test that expects false also proves that the runner was called.
    bool pickerOkEnabledAtStart = true;
    QList<std::uint32_t> picked;
    QStringList asked;
    QList<bool> cancelEnabled;
};

} // namespace

TEST_F(StaffCommandsTest, EmptyStaffListSaysSoAndShowsNoPicker) {
    // The list is emptied before makeFrame, so the frame meets the empty file from the start.
    writeStaff(home->filePath(QStringLiteral("spr.dbf")), {});
    makeFrame();
    ASSERT_NE(newReport(), nullptr);
    int shown = 0;
    // The runner does nothing but count its calls; a count of 0 after the command shows that the
    // message came instead of the picker.
    frame->staffPicker()->runner = [&](StaffPicker& s) {
        ++shown;
        return int(s.result());
    };
    EXPECT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditAdd")));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Справочник списочного состава пуст."));
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Тальвер 1.0b"));
}

// Follows the whole path of the command: marks, two questions, appended records, one undo step.
// The report has no record that could give the period, so both questions must come up.
TEST_F(StaffCommandsTest, AddingToAnEmptyReportAsksYearThenQuarterAndIsUndoable) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    pick({2, 0});         // Бойко, then Коваленко
    answerAsker({10, 1}); // this year (the middle of the list), the second quarter
    EXPECT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditAdd")));
    EXPECT_FALSE(pickerOkEnabledAtStart);
    // Grid rows 2 and 0 are records 3 and 1 of the staff list, and they come back in the order
    // they were clicked, not in the order of the list.
    EXPECT_EQ(picked, (QList<std::uint32_t>{3, 1}));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Проверка файла: Укажите ГОД для всех записей"),
                                  QStringLiteral("Проверка файла: Укажите КВАРТАЛ для всех "
                                                 "записей")}));
    // Neither question can be cancelled.
    EXPECT_EQ(cancelEnabled, (QList<bool>{false, false}));
    // The records are appended in marking order, so Бойко precedes Коваленко although his TIN is
    // the larger one.
    EXPECT_EQ(column(w, "TIN"), (QStringList{"3030303030", "1010101010"}));
    EXPECT_EQ(column(w, "FULLNAME"),
              (QStringList{QStringLiteral("Бойко Олег"), QStringLiteral("Коваленко Марія")}));
    EXPECT_EQ(column(w, "PERIOD"), (QStringList{"2", "2"}));
    const QString y = QString::number(year);
    EXPECT_EQ(column(w, "RIK"), (QStringList{y, y}));
    EXPECT_EQ(column(w, "KOD"), (QStringList{"12345678", "12345678"}));
    EXPECT_EQ(column(w, "TYP"), (QStringList{"0", "0"}));
    // Бойко's hire date, 15 May, lies in the chosen second quarter and is copied. Коваленко has no
    // date on the staff list.
    EXPECT_EQ(column(w, "D_PRIYN"), (QStringList{y + QStringLiteral("0515"), QString()}));
    // Бойко's dismissal on 1 July falls after the chosen quarter, so it is left out.
    EXPECT_EQ(column(w, "D_ZVILN"), (QStringList{"", ""}));
    EXPECT_EQ(w->MarkedCount, 0);
    EXPECT_FALSE(w->Saved);
    // The marks do not survive the command, so the next use of the picker starts with none.
    EXPECT_TRUE(frame->staffPicker()->markedRecords().isEmpty());
    EXPECT_EQ(w->model()->rowCount(), 2);

    ASSERT_TRUE(frame->menuItemEnabled(QStringLiteral("mnEditUndo")));
    // One undo takes back both records together, not one at a time.
    frame->mnEditUndoClick();
    EXPECT_EQ(w->tblData.recordCount(), 0u);
}

TEST_F(StaffCommandsTest, SoundFirstRecordGivesThePeriodWithoutAsking) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    // The last value is the quarter, 2. The year is set separately below, and the model is
    // reloaded because the table was changed behind its back.
    appendRows(w, {{1, "5555555555", 100, 18, 2}});
    w->tblData.go(1);
    w->tblData.setInt("RIK", 2004);
    w->tblData.post();
    w->model()->reload();
    // Any question is a failure here; the runner still returns Rejected so that the test goes on
    // instead of waiting for an answer.
    frame->yearQuarterDialog()->runner = [&](YearQuarterDialog& a) {
        ADD_FAILURE() << "asked " << a.lblMessage->text().toStdString();
        return int(QDialog::Rejected);
    };
    // Row 1 is Шевчук, who gets quarter 2 and year 2004 from the record already in the report.
    pick({1});
    frame->mnEditAddClick();
    EXPECT_EQ(column(w, "PERIOD"), (QStringList{"2", "2"}));
    EXPECT_EQ(column(w, "RIK"), (QStringList{"2004", "2004"}));
    EXPECT_EQ(column(w, "TIN"), (QStringList{"5555555555", "2020202020"}));
    EXPECT_EQ(w->tblData.recNo(), 1u); // the window stays on its record
}

// A plain click replaces the marks, Ctrl toggles one row and Shift marks the range from the last
// plain click. The marks are collected inside the runner and compared after the picker has closed.
TEST_F(StaffCommandsTest, PickerMarksByClickCtrlAndShift) {
    makeFrame();
    ASSERT_NE(newReport(), nullptr);
    QList<std::uint32_t> afterPlain, afterCtrl, afterShift;
    bool okAfterMark = false;
    frame->staffPicker()->runner = [&](StaffPicker& s) {
        // Row 1 is marked first so that the click on row 0 has something to replace: just record 1
        // stays marked.
        clickRow(s.grdSpr, 1);
        clickRow(s.grdSpr, 0);
        afterPlain = s.markedRecords();
        okAfterMark = s.btnOk->isEnabled();
        // From {1}, Ctrl on row 2 gives records 1 and 3, then Ctrl on row 0 takes record 1 away
        // and leaves {3}.
        clickRow(s.grdSpr, 2, Qt::ControlModifier);
        clickRow(s.grdSpr, 0, Qt::ControlModifier);
        afterCtrl = s.markedRecords();
        // The plain click sets the start of the range again, so Shift on row 2 covers rows 0 to 2,
        // three records.
        clickRow(s.grdSpr, 0);
        clickRow(s.grdSpr, 2, Qt::ShiftModifier);
        afterShift = s.markedRecords();
        // Cancel is used with three rows marked, so an empty report afterwards shows that the
        // marks alone add nothing.
        s.btnCancel->click();
        return s.result();
    };
    frame->mnEditAddClick();
    EXPECT_EQ(afterPlain, (QList<std::uint32_t>{1}));
    EXPECT_TRUE(okAfterMark);
    EXPECT_EQ(afterCtrl, (QList<std::uint32_t>{3}));
    EXPECT_EQ(afterShift.size(), 3);
    EXPECT_EQ(frame->activeDocument()->tblData.recordCount(), 0u);
    // The staff list is back in its order, the marks are gone.
    EXPECT_EQ(frame->referenceTables().tblSpr.order(), frame->referenceTables().sprOrders.kod);
    EXPECT_TRUE(frame->staffPicker()->markedRecords().isEmpty());
}

TEST_F(StaffCommandsTest, EditButtonOpensTheStaffPageAndAddsNothing) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    // -1 is no page, so the comparison below fails if the options dialog does not open.
    int page = -1;
    // Both runners are set before the command, because the options dialog comes up in its course,
    // through the picker's Edit button.
    frame->optionsDialog()->runner = [&](OptionsDialog& p) {
        page = p.pcMain->currentIndex();
        p.reject();
        return p.result();
    };
    frame->staffPicker()->runner = [&](StaffPicker& s) {
        // A row is marked before Edit is clicked, so the test also shows that leaving this way
        // does not add the marked person.
        clickRow(s.grdSpr, 0);
        s.btnEdit->click();
        return s.result();
    };
    frame->mnEditAddClick();
    EXPECT_EQ(page, OptionsDialog::PageStaff);
    EXPECT_EQ(w->tblData.recordCount(), 0u);
}

TEST_F(StaffCommandsTest, ExportAddsNewPersonsAndSaysHowMany) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    // The first TIN is already on the staff list and the other one stands in two records, so three
    // marked records hold a single new person.
    appendRows(w, {{1, "1010101010"}, {2, "4040404040"}, {3, "4040404040"}});
    for (std::uint32_t r = 1; r <= 3; ++r) w->setRecordMarked(r, true);
    // The marks were set directly on the window and not by clicks, so the menu is brought up to
    // date by hand.
    frame->UpdateMenuItems();
    // The first run is answered with Cancel: the question is shown and the staff list stays at
    // three records.
    user.answers = {MsgResult::Cancel};
    EXPECT_TRUE(frame->runMenuCommand(QStringLiteral("mnExport")));
    EXPECT_EQ(frame->referenceTables().tblSpr.recordCount(), 3u);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Экспорт отмеченных"));
    EXPECT_EQ(user.messages[0].buttons, MsgButtons::OkCancel);

    user.messages.clear();
    frame->mnExportClick();
    // 3 + 1: the known TIN is passed over, and 4040404040 is added once although it is marked
    // twice.
    EXPECT_EQ(frame->referenceTables().tblSpr.recordCount(), 4u);
    ASSERT_EQ(user.messages.size(), 2);
    EXPECT_EQ(user.messages[1].text,
              QStringLiteral("Передача данных завершена\r\nДобавлено новых записей: 1"));
    // The export leaves the marks in place.
    EXPECT_EQ(w->MarkedCount, 3);
    EXPECT_TRUE(w->Saved); // the report is not changed
}

// With the one-person view on, the period comes from the record shown and not from the first of
// the table. Record 1 has quarter 5, which could not serve, so taking it would bring up the
// question.
TEST_F(StaffCommandsTest, OnePersonViewGivesThePeriodAndStaysOn) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    appendRows(w, {{1, "5555555555", 0, 0, 5}, {2, "6666666666", 0, 0, 3}});
    w->tblData.go(2);
    w->tblData.setInt("RIK", 2004);
    w->tblData.post();
    w->model()->reload();
    // The current record is set before the box is checked, because the view narrows to the person
    // it stands on.
    w->grdData->setCurrentIndex(w->model()->index(1, 0));
    w->cbMan->setChecked(true); // only the second record is shown
    ASSERT_EQ(w->model()->rowCount(), 1);
    frame->yearQuarterDialog()->runner = [&](YearQuarterDialog& a) {
        ADD_FAILURE() << "asked " << a.lblMessage->text().toStdString();
        return int(QDialog::Rejected);
    };
    pick({0});
    frame->mnEditAddClick();
    // column reads the whole table in spite of the view: the added record takes quarter 3 and,
    // below, year 2004 from record 2.
    EXPECT_EQ(column(w, "PERIOD"), (QStringList{"5", "3", "3"}));
    EXPECT_EQ(column(w, "RIK"), (QStringList{"2024", "2004", "2004"}));
    EXPECT_TRUE(w->FilterOn);
    // The added person has another TIN, so the view still shows one row.
    EXPECT_EQ(w->model()->rowCount(), 1);
}

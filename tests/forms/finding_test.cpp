// The filter dialog, the column layout with its dialog, and the search window, on a real frame.
#include "document/columndialog.h"
#include "document/filterdialog.h"
#include "editing/searchwindow.h"
#include "forms/frame_support.h"
#include "forms/report_frame_fixture.h"

#include "core/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace talver;
using namespace talver::test;

namespace {

// A click on one title of a list.
void pick(QListWidget* list, int row) {
    // ClearAndSelect drops any earlier selection, so the buttons then act on this one title even
    // in a list that allows several.
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Each test puts a closure into a dialog's runner, then presses the button or menu item that opens
// that dialog. The closure works the controls and ends with OK or Cancel, and the test checks the
// window, the settings file or the next run of the dialog. The search window needs no runner, as
// it is not modal.
class FindingTest : public ReportFrameTest {
protected:
    void SetUp() override {
        // The base goes first, because home is used right below.
        ReportFrameTest::SetUp();
        // Income kinds with names, for the filter dialog's list.
        const QString ozn = home->filePath(QStringLiteral("ozn.dbf"));
        ASSERT_TRUE(CreateTableFromLayout(ozn, IncomeKindLayout()));
        dbf::Table t;
        t.open(ozn.toStdString());
        for (int code : {1, 12}) {
            t.append();
            t.setInt("OZN_DOX", code);
            // The blanks after "Salary" must not reach the dialog: its list is expected to show "1
            // - Salary".
            t.setString("NAME_SHOT", code == 1 ? "Salary  " : "Gifts");
            t.setDate("D_BEGIN", {2004, 1, 1});
            t.post();
        }
    }

    // Made so that each condition picks different rows: records 1 and 3 share a TIN, records 1 and
    // 2 have a paid income above 100, and record 2 alone has OZNAKA 1.
    DocumentWindow* openThree() {
        const QString path = data(QStringLiteral("DA0101.1"));
        writeReport(path, {{1, "1010101010", 1234.5, 10, 1, 0},
                           {2, "2020202020", 300, 20, 2, 1},
                           {3, "1010101010", 50, 30, 1, 0}});
        return openReport(path);
    }

    QStringList headerTitles(DocumentWindow* w) {
        QStringList titles;
        const QHeaderView* h = w->grdData->horizontalHeader();
        // v is the place on screen and logicalIndex() turns it into the model's column, so dragged
        // columns come out in the order the user sees. count() includes hidden sections, so a
        // title missing from the result means the column has left the header, not that it is
        // merely hidden.
        for (int v = 0; v < h->count(); ++v)
            titles << w->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return titles;
    }

    // Sends one key press for each character straight to the widget, so neither focus nor a
    // visible window is needed. The key code is 0 and the text alone carries the character.
    // sendEvent() returns after delivery and does not take ownership, so the event may live on the
    // stack.
    static void typeInto(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }
};

// ---------------------------------------------------------------- filter dialog

TEST_F(FindingTest, FilterButtonAppliesTheDialogsConditions) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    FilterDialog* dialog = frame->filterDialog();
    ASSERT_TRUE(dialog);
    // With no stored conditions there is nothing to switch on, so the box stays disabled until the
    // dialog is confirmed.
    EXPECT_FALSE(w->cbFilter->isEnabled());
    dialog->runner = [](FilterDialog& d) {
        d.FormActivate();
        d.edtDoxSP->setText(QStringLiteral("100"));
        d.cbDl->setCurrentIndex(0); // "0 - введение записи"
        d.btnOk->click();
    };
    w->sbFilterClick();
    // Conditions of empty controls are left out. Of the three records the first passes with 1234.5
    // and OZNAKA 0; the second has 300 but OZNAKA 1, and the third has 50, so one row remains.
    EXPECT_EQ(w->FilterText, QStringLiteral("(S_DOX >=100) .and. (OZNAKA = 0)"));
    EXPECT_TRUE(w->cbFilter->isChecked());
    EXPECT_TRUE(w->cbFilter->isEnabled());
    EXPECT_TRUE(w->FilterOn);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (фильтр)")));
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_FALSE(w->Filter.Empty);

    // The one-person view and back re-apply the stored filter without the dialog.
    w->cbMan->setChecked(true);
    EXPECT_FALSE(w->cbFilter->isChecked());
    EXPECT_EQ(w->model()->rowCount(), 2);
    w->cbFilter->setChecked(true);
    EXPECT_FALSE(w->cbMan->isChecked());
    EXPECT_EQ(w->model()->rowCount(), 1);
    // Switching between the views must not add the suffix a second time.
    EXPECT_EQ(w->windowTitle().count(QStringLiteral("(фильтр)")), 1);

    // Cancel changes nothing; the dialog shows the window's stored texts.
    dialog->runner = [](FilterDialog& d) {
        EXPECT_EQ(d.edtDoxSP->text(), QStringLiteral("100"));
        d.edtDoxSP->clear();
        d.reject();
    };
    w->sbFilterClick();
    // The closure emptied the control before it rejected, so the stored 100 shows that the
    // dialog's texts are copied back on OK alone.
    EXPECT_EQ(w->Filter.DoxSP, QStringLiteral("100"));
    EXPECT_EQ(w->model()->rowCount(), 1);

    // Confirming with every text empty drops the view and disables the box.
    dialog->runner = [](FilterDialog& d) {
        d.btnClearClick();
        d.btnOk->click();
    };
    w->sbFilterClick();
    EXPECT_TRUE(w->Filter.Empty);
    EXPECT_FALSE(w->cbFilter->isChecked());
    EXPECT_FALSE(w->cbFilter->isEnabled());
    EXPECT_FALSE(w->FilterOn);
    EXPECT_EQ(w->model()->rowCount(), 3);
    // The whole title is compared, so the suffix has to be gone as well.
    EXPECT_EQ(w->windowTitle(), w->shortCaption());
}

// Every control of the filter dialog with a value of its own: OK stores each in its condition and
// builds the whole condition in its order; the next time the dialog shows each value again.
TEST_F(FindingTest, FilterDialogRoundTripsEveryControl) {
    // No two values are alike, so a control stored in its neighbour's condition fails by name. The
    // member pointer ties each control to the one condition it must reach.
    const struct {
        const char* control;
        const char* text;
        QString FilterConditions::*stored;
    } cases[] = {
        {"edtDoxSN", "101", &FilterConditions::DoxSN},
        {"edtDoxPN", "102.5", &FilterConditions::DoxPN},
        {"edtTaxSN", "103", &FilterConditions::TaxSN},
        {"edtTaxPN", "104", &FilterConditions::TaxPN},
        {"edtDoxSP", "105", &FilterConditions::DoxSP},
        {"edtDoxPP", "106", &FilterConditions::DoxPP},
        {"edtTaxSP", "107", &FilterConditions::TaxSP},
        {"edtTaxPP", "108", &FilterConditions::TaxPP},
        {"cbOzn", "12", &FilterConditions::Ozn},
        {"cbLgt", "34", &FilterConditions::Lgt},
        {"cbDl", "1", &FilterConditions::Dl},
    };
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    FilterDialog* dialog = frame->filterDialog();
    ASSERT_TRUE(dialog);
    // A list is typed into through its inner line edit, so both kinds of control can be handled
    // alike. The result is null when the name fits neither kind, which the callers check before
    // use.
    auto control = [](FilterDialog& d, const char* name) -> QLineEdit* {
        if (auto* list = d.findChild<QComboBox*>(QLatin1String(name))) return list->lineEdit();
        return d.findChild<QLineEdit*>(QLatin1String(name));
    };
    dialog->runner = [&](FilterDialog& d) {
        d.FormActivate();
        for (const auto& c : cases) {
            QLineEdit* edit = control(d, c.control);
            ASSERT_TRUE(edit) << c.control;
            edit->setText(QLatin1String(c.text));
        }
        d.btnOk->click();
    };
    w->sbFilterClick();
    for (const auto& c : cases) EXPECT_EQ(w->Filter.*c.stored, QLatin1String(c.text)) << c.control;
    // The order differs from that of the table above: both S_DOX bounds come before the S_TAXN
    // ones. A lower bound gives >= and an upper bound <=, so 105 from edtDoxSP must appear as
    // S_DOX >=105 and 106 from edtDoxPP as S_DOX <=106.
    EXPECT_EQ(w->FilterText,
              QStringLiteral("(S_NAR >=101) .and. (S_NAR <=102.5) .and. (S_DOX >=105) .and. "
                             "(S_DOX <=106) .and. (S_TAXN >=103) .and. (S_TAXN <=104) .and. "
                             "(S_TAXP >=107) .and. (S_TAXP <=108) .and. (OZN_DOX = 12) .and. "
                             "(OZN_PILG = 34) .and. (OZNAKA = 1)"));
    // This closure sets nothing and leaves through reject(), so it checks what the dialog shows on
    // opening without changing the conditions.
    dialog->runner = [&](FilterDialog& d) {
        for (const auto& c : cases) {
            QLineEdit* edit = control(d, c.control);
            ASSERT_TRUE(edit) << c.control;
            EXPECT_EQ(edit->text(), QLatin1String(c.text)) << c.control;
        }
        d.reject();
    };
    w->sbFilterClick();
}

TEST_F(FindingTest, FilterDialogTakesOnlyNumbers) {
    makeFrame();
    FilterDialog* d = frame->filterDialog();
    d->btnClearClick();
    // The comma becomes the decimal point; the second point, the letter and the minus are dropped,
    // which leaves 12.57. The fill dialog works the other way round and shows a comma.
    typeInto(d->edtDoxSN, QStringLiteral("12,5.7a-"));
    EXPECT_EQ(d->edtDoxSN->text(), QStringLiteral("12.57"));
    // The box already holds the five characters 12.57, so seven of these ten digits fit.
    typeInto(d->edtDoxSN, QStringLiteral("1234567890")); // twelve characters at most
    EXPECT_EQ(d->edtDoxSN->text().size(), 12);
    typeInto(d->edtDoxPN, QStringLiteral("12345678901234"));
    EXPECT_EQ(d->edtDoxPN->text().size(), 14);         // the upper bounds have no limit
    // insert() goes past the key filter as a paste does, so the text is checked as a whole: a part
    // that is no number is refused entirely, while 7,5 is accepted with its comma turned into a
    // point.
    d->edtTaxPP->insert(QStringLiteral("1) .or. (1")); // a paste that is no number
    EXPECT_EQ(d->edtTaxPP->text(), QString());
    d->edtTaxPP->insert(QStringLiteral("7,5"));
    EXPECT_EQ(d->edtTaxPP->text(), QStringLiteral("7.5"));
    // One digit is the limit here, against two in cbOzn below.
    typeInto(d->cbDl, QStringLiteral("10"));
    EXPECT_EQ(d->cbDl->currentText(), QStringLiteral("1"));
    typeInto(d->cbOzn, QStringLiteral("123"));
    EXPECT_EQ(d->cbOzn->currentText(), QStringLiteral("12"));

    // A list text that is no code is refused with a message; the dialog stays.
    d->cbLgt->setEditText(QStringLiteral("x)"));
    // Set beforehand, so that Rejected afterwards means OK did not accept; the value could
    // otherwise come from an earlier run.
    d->setResult(QDialog::Rejected);
    d->btnOk->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    ASSERT_FALSE(user.messages.isEmpty());
    EXPECT_EQ(user.messages.last().text, QStringLiteral("'x)' - недопустимое числовое значение"));
}

TEST_F(FindingTest, FilterListsComeFromTheReferenceTablesAndHintTheChoice) {
    makeFrame();
    FilterDialog* d = frame->filterDialog();
    d->cbOzn->setEditText(QStringLiteral("7"));
    // Reads the income kinds into the list. Filling a list can replace the edit text, which is why
    // a 7 that matches no item is typed before it.
    d->FormActivate();
    EXPECT_EQ(d->cbOzn->currentText(), QStringLiteral("7")); // the typed text stays
    ASSERT_EQ(d->cbOzn->count(), 2);
    EXPECT_EQ(d->cbOzn->itemText(0), QStringLiteral("1 - Salary"));
    EXPECT_EQ(d->cbOzn->itemText(1), QStringLiteral("12 - Gifts"));
    EXPECT_TRUE(d->cbOzn->toolTip().isEmpty());
    d->cbOzn->setCurrentIndex(1);
    EXPECT_EQ(d->cbOzn->toolTip(), QStringLiteral("12 - Gifts"));
    // The condition keeps the whole text of the chosen item, not just its code.
    EXPECT_EQ(d->conditions().Ozn, QStringLiteral("12 - Gifts"));
    d->cbDl->setCurrentIndex(1);
    EXPECT_EQ(d->cbDl->toolTip(), QStringLiteral("1 - удаление записи"));
    // 5 is no item of the list, so the hint of the earlier choice must go.
    d->cbDl->setEditText(QStringLiteral("5"));
    EXPECT_TRUE(d->cbDl->toolTip().isEmpty());
}

// ---------------------------------------------------------------- column layout

TEST_F(FindingTest, ColumnLayoutSurvivesARestart) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    QHeaderView* h = w->grdData->horizontalHeader();
    // columnOfField() gives the model's column, which dragging does not change. moveSection()
    // works with places on screen, so the column has to pass through visualIndex() first.
    const int tin = w->model()->columnOfField(QStringLiteral("TIN"));
    const int name = w->model()->columnOfField(QStringLiteral("FULLNAME"));
    h->moveSection(h->visualIndex(tin), 0); // "Иден. код" dragged to the front
    h->resizeSection(name, h->sectionSize(name) + 80);
    const int widened = h->sectionSize(name);
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnSaveTuning")));
    EXPECT_EQ(readString(ini(), "DataColumn0", "FieldName"), QStringLiteral("TIN"));
    // The default of 99 keeps a missing entry from passing for index 0.
    EXPECT_EQ(readInt(ini(), "DataColumn0", "Index", 99), 0);

    // "Кв." hidden through the dialog, which shows the captured order.
    frame->columnDialog()->runner = [](ColumnDialog& d) {
        EXPECT_EQ(d.lbShown->item(0)->text(), QStringLiteral("Иден. код"));
        EXPECT_EQ(d.lbAvailable->count(), 0);
        const auto found = d.lbShown->findItems(QStringLiteral("Кв."), Qt::MatchExactly);
        // Row 0 of the result is used next, so a missing title has to end the closure here.
        ASSERT_EQ(found.size(), 1);
        pick(d.lbShown, d.lbShown->row(found[0]));
        d.btnRemove->click();
        EXPECT_EQ(d.lbAvailable->item(0)->text(), QStringLiteral("Кв."));
        d.btnOk->click();
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewGridCol")));
    const QStringList titles = headerTitles(w);
    EXPECT_FALSE(titles.contains(QStringLiteral("Кв.")));
    EXPECT_EQ(titles.front(), QStringLiteral("Иден. код"));

    // The old frame is closed and destroyed before the new one is made, so the settings file is
    // what carries the layout across.
    frame->close();
    frame.reset();
    makeFrame();
    DocumentWindow* again = openThree();
    ASSERT_TRUE(again);
    EXPECT_EQ(headerTitles(again), titles);
    const int nameAgain = again->model()->columnOfField(QStringLiteral("FULLNAME"));
    // The width may be off by about one average character, far less than the 80 pixels added
    // above, so a column back at its standard width would fail.
    EXPECT_NEAR(again->grdData->horizontalHeader()->sectionSize(nameAgain), widened,
                again->fontMetrics().averageCharWidth() + 1);
}

// Every button of the column dialog once, on the first, a middle and the last title: OK shows the
// columns in the order the list ends in, a new start shows that order again, and the next dialog
// offers the titles still removed.
TEST_F(FindingTest, ColumnDialogRoundTripsItsEveryMove) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    // These live outside the closures because the second dialog, after the restart, is compared
    // with what the first one left.
    QStringList shown, removed;
    frame->columnDialog()->runner = [&](ColumnDialog& d) {
        QStringList titles;
        for (int i = 0; i < d.lbShown->count(); ++i) titles << d.lbShown->item(i)->text();
        ASSERT_GT(titles.size(), 5);
        // The same moves on the titles as a plain list, for what the window must show.
        const auto remove = [&](int row) {
            pick(d.lbShown, row);
            d.btnRemove->click();
            removed << titles.takeAt(row);
        };
        remove(titles.size() - 1); // the last
        remove(0);                 // the first
        // Rows are counted after the earlier removals: with the first title gone, row 2 is the one
        // that stood at row 3 at the start.
        remove(2);                 // one in the middle
        pick(d.lbShown, 3);
        d.btnUp->click();
        // Up exchanges the picked title with the one above it, here rows 3 and 2; Down from row 0
        // exchanges 0 and 1.
        titles.swapItemsAt(3, 2);
        pick(d.lbShown, 0);
        d.btnDown->click();
        titles.swapItemsAt(0, 1);
        // The first removed comes back, at the end.
        pick(d.lbAvailable, 0);
        d.btnAdd->click();
        titles << removed.takeFirst();
        for (int i = 0; i < d.lbShown->count(); ++i) shown << d.lbShown->item(i)->text();
        EXPECT_EQ(shown, titles);
        d.btnOk->click();
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewGridCol")));
    EXPECT_EQ(headerTitles(w), shown);

    frame->close();
    frame.reset();
    makeFrame();
    DocumentWindow* again = openThree();
    ASSERT_TRUE(again);
    EXPECT_EQ(headerTitles(again), shown);
    frame->columnDialog()->runner = [&](ColumnDialog& d) {
        QStringList available, listed;
        for (int i = 0; i < d.lbAvailable->count(); ++i)
            available << d.lbAvailable->item(i)->text();
        for (int i = 0; i < d.lbShown->count(); ++i) listed << d.lbShown->item(i)->text();
        EXPECT_EQ(listed, shown);
        // Compared as sets, since the order in which removed titles are offered after a restart is
        // not part of the rule.
        EXPECT_EQ(QSet<QString>(available.begin(), available.end()),
                  QSet<QString>(removed.begin(), removed.end()));
        d.reject();
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewGridCol")));
}

TEST_F(FindingTest, StandardLayoutAndTheDialogsOkRule) {
    makeFrame();
    DocumentWindow* a = openThree();
    // A second window, to show that a layout reaches the windows in the background too.
    DocumentWindow* b = newReport();
    ASSERT_TRUE(a && b);
    frame->columnDialog()->runner = [](ColumnDialog& d) {
        // Everything but two titles taken away: OK stays enabled; with one it is not.
        d.lbShown->selectAll();
        d.lbShown->item(0)->setSelected(false);
        d.lbShown->item(1)->setSelected(false);
        // The selection was changed from code, so the buttons are brought up to date before one is
        // pressed: click() does nothing on a disabled button.
        d.UpdateButtons();
        d.btnRemove->click();
        EXPECT_EQ(d.lbShown->count(), 2);
        EXPECT_TRUE(d.btnOk->isEnabled());
        // Row 1 is the last of the two, so it can go up but not down.
        pick(d.lbShown, 1);
        EXPECT_TRUE(d.btnUp->isEnabled());
        EXPECT_FALSE(d.btnDown->isEnabled());
        d.btnUp->click();
        EXPECT_EQ(d.lbShown->item(0)->text(), QStringLiteral("Иден. код"));
        // The moved title stays selected, so this takes "Иден. код" away and leaves "№" alone in
        // the list.
        d.btnRemove->click();
        EXPECT_FALSE(d.btnOk->isEnabled());
        // Called directly, because click() on the disabled button would never reach the handler's
        // own check. The dialog goes on working afterwards, which shows that the call did not
        // close it.
        d.btnOkClick();                                  // refused
        pick(d.lbAvailable, d.lbAvailable->count() - 1); // "Иден. код", removed last
        // A title comes back at the end, which gives "№", "Иден. код", the order both windows must
        // show.
        d.btnAdd->click();
        d.btnOk->click();
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewGridCol")));
    EXPECT_EQ(headerTitles(a), QStringList({QStringLiteral("№"), QStringLiteral("Иден. код")}));
    EXPECT_EQ(headerTitles(b), headerTitles(a)); // every open window
    EXPECT_EQ(readInt(ini(), "DataColumn6", "Index", 99), 1);

    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnStandart")));
    // Taken from the layout itself, so the test need not repeat the titles.
    const QStringList standard = shownTitles(StandardColumnLayout());
    EXPECT_EQ(headerTitles(a), standard);
    EXPECT_EQ(headerTitles(b), standard);
    EXPECT_EQ(readInt(ini(), "DataColumn6", "Index", 99), 1); // only in memory
    // The dialog starts from the standard layout that so far exists in memory, and its OK is what
    // writes that layout to the settings.
    frame->columnDialog()->runner = [&](ColumnDialog& d) {
        EXPECT_EQ(d.lbAvailable->count(), 0);
        EXPECT_EQ(d.lbShown->count(), 17);
        d.btnOk->click();
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewGridCol")));
    EXPECT_EQ(headerTitles(a), standard);
    EXPECT_EQ(readInt(ini(), "DataColumn6", "Index", 99), 1); // TIN second again
    EXPECT_EQ(readInt(ini(), "DataColumn1", "Index", 99), 12);
}

TEST_F(FindingTest, OldLayoutSettingsResetEveryWindowWhenOneOpens) {
    makeFrame();
    DocumentWindow* a = openThree();
    ASSERT_TRUE(a);
    frame->columnDialog()->runner = [](ColumnDialog& d) {
        pick(d.lbShown, 0);
        d.btnRemove->click();
        d.btnOk->click();
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewGridCol")));
    // One of the 17 standard columns was removed.
    EXPECT_EQ(headerTitles(a).size(), 16);
    // A field name the current layout does not take, put in after the dialog has saved its 16
    // columns. Opening the next window reads it and falls back to all 17.
    writeValue(ini(), "DataColumn3", "FieldName", "S_TAX");
    // Taken after the name is changed: the reset must happen in the windows and leave the settings
    // file untouched.
    const QByteArray before = bytesOf(ini());
    DocumentWindow* b = newReport();
    ASSERT_TRUE(b);
    EXPECT_EQ(headerTitles(b).size(), 17);
    // The window that was already open is reset as well, so the two cannot show different layouts.
    EXPECT_EQ(headerTitles(a).size(), 17);
    EXPECT_EQ(bytesOf(ini()), before);
}

// The dialog shown and active as the user has it: its OK applies the layout to the windows,
// though the dialog loses activation while it closes.
TEST_F(FindingTest, ColumnDialogsOkAppliesWhenTheDialogWasActive) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    // The dialog can only become the active window when it is really on screen, so this test shows
    // the frame and the closure shows the dialog itself.
    frame->show();
    frame->columnDialog()->runner = [](ColumnDialog& d) {
        d.show();
        d.activateWindow();
        settle();
        ASSERT_TRUE(d.isActiveWindow());
        pick(d.lbShown, 0);
        d.btnRemove->click();
        d.btnOk->click();
        // Gives the loss of activation time to arrive while the runner is still going, as it does
        // for a user, so that the layout chosen with OK has to outlive it.
        settle();
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewGridCol")));
    EXPECT_FALSE(headerTitles(w).contains(QStringLiteral("№")));
    EXPECT_EQ(headerTitles(w).size(), 16);
}

TEST_F(FindingTest, CornerButtonAndPopupOpenTheColumnDialog) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    int runs = 0;
    // Counts the openings and cancels each one, so the second way in starts from an unchanged
    // layout.
    frame->columnDialog()->runner = [&](ColumnDialog& d) {
        ++runs;
        d.reject();
    };
    w->btnTop->click();
    w->miColumns->trigger();
    EXPECT_EQ(runs, 2);
}

// ---------------------------------------------------------------- search

TEST_F(FindingTest, SearchMovesTheGridToTheFoundCellInHeaderOrder) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    SearchWindow* s = frame->searchWindow();
    QHeaderView* h = w->grdData->horizontalHeader();
    // "Доход (В)" dragged in front of "№": found there first on the record it starts from.
    h->moveSection(h->visualIndex(w->model()->columnOfField(QStringLiteral("S_DOX"))), 0);
    w->grdData->setCurrentIndex(w->model()->index(0, w->model()->columnOfField("S_DOX")));
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditFind")));
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->isModal()); // the grid stays usable beside it
    EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(s->lblResult->text().isEmpty());
    s->edtText->setText(QStringLiteral("1 234,50"));
    // The search begins behind the current cell and does not wrap round, so the one match, the
    // very cell it starts from, is not reported and the current record stays.
    s->btnOk->click();
    EXPECT_EQ(s->lblResult->text(), QStringLiteral("Строка не найдена")); // only before it
    EXPECT_EQ(w->tblData.recNo(), 1u);

    // Starting from NP puts the FULLNAME of the same record ahead of the search, so the match
    // comes without leaving record 1.
    w->grdData->setCurrentIndex(w->model()->index(0, w->model()->columnOfField("NP")));
    s->edtText->setText(QStringLiteral("Коваленко"));
    s->SearchNext();
    EXPECT_FALSE(s->isVisible()); // closes itself after a match
    EXPECT_EQ(w->tblData.recNo(), 1u);
    EXPECT_EQ(w->model()->fieldOfColumn(w->grdData->currentIndex().column()),
              QStringLiteral("FULLNAME"));
    // F3: the next occurrence.
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditFindNext")));
    // Record 2 belongs to another person and is passed over. Grid rows count from zero, so record
    // 3 is row 2.
    EXPECT_EQ(w->tblData.recNo(), 3u);
    EXPECT_EQ(w->grdData->currentIndex().row(), 2);
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditFindNext")));
    // The window had closed after the match; a failed F3 brings it back to show the message and
    // leaves the current cell where it was.
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->lblResult->text(), QStringLiteral("Строка не найдена"));
    EXPECT_EQ(w->tblData.recNo(), 3u);
    EXPECT_EQ(w->model()->fieldOfColumn(w->grdData->currentIndex().column()),
              QStringLiteral("FULLNAME"));
}

// Shift+F3 goes toward the start: the columns before the current one, then the earlier records
// from their last column. Letters match in either case.
TEST_F(FindingTest, ShiftF3FindsThePreviousOccurrence) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    SearchWindow* s = frame->searchWindow();
    // Row 2 is record 3. Its own FULLNAME stands to the right of S_DOX and so lies behind a search
    // toward the start, which is why the match is in record 1 and not in the record it starts
    // from.
    w->grdData->setCurrentIndex(w->model()->index(2, w->model()->columnOfField("S_DOX")));
    s->edtText->setText(QStringLiteral("коваленко"));
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditFindPrev")));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(w->tblData.recNo(), 1u);
    EXPECT_EQ(w->model()->fieldOfColumn(w->grdData->currentIndex().column()),
              QStringLiteral("FULLNAME"));
    // Record 1 has no earlier match and the search does not go on from the end of the table,
    // though record 3 would match there.
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditFindPrev")));
    EXPECT_EQ(s->lblResult->text(), QStringLiteral("Строка не найдена"));
    EXPECT_EQ(w->tblData.recNo(), 1u);
    // F3 from there finds the later one.
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditFindNext")));
    EXPECT_EQ(w->tblData.recNo(), 3u);
}

TEST_F(FindingTest, SearchSkipsHiddenColumnsAndStopsOnCancel) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    SearchWindow* s = frame->searchWindow();
    w->grdData->setCurrentIndex(w->model()->index(0, 0));
    frame->mnEditFindClick();
    // This number occurs in the TIN of record 2 alone, so with that column hidden there must be no
    // match.
    w->grdData->horizontalHeader()->hideSection(w->model()->columnOfField("TIN"));
    s->edtText->setText(QStringLiteral("2020202020"));
    s->SearchNext();
    EXPECT_EQ(s->lblResult->text(), QStringLiteral("Строка не найдена"));
    EXPECT_EQ(w->tblData.recNo(), 1u);

    // Cancel on the busy face, as the events run after the first record.
    s->edtText->setText(QStringLiteral("no such text"));
    // Queued, so the click is delivered once the search lets events run; a direct call would press
    // the button before there was anything to stop.
    QMetaObject::invokeMethod(s->btnStop, "click", Qt::QueuedConnection);
    s->SearchNext();
    EXPECT_FALSE(s->isVisible());
    // A cancelled search closes without a message, unlike one that reached the end and found
    // nothing.
    EXPECT_TRUE(s->lblResult->text().isEmpty());
    EXPECT_EQ(w->tblData.recNo(), 1u);
    // The stop has to undo the busy state completely: the document window takes input again and
    // the input face is back for the next search.
    EXPECT_FALSE(s->searching());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(s->faces->currentWidget(), s->pnlInput);
}

TEST_F(FindingTest, FindingCommandsFollowTheOpenWindows) {
    makeFrame();
    for (const char* item :
         {"mnEditFind", "mnEditFindNext", "mnViewGridCol", "mnStandart", "mnSaveTuning"})
        EXPECT_FALSE(frame->menuItemEnabled(QLatin1String(item))) << item;
    // An empty new report is enough: the commands depend on an open window, not on its records.
    ASSERT_TRUE(newReport());
    for (const char* item :
         {"mnEditFind", "mnEditFindNext", "mnViewGridCol", "mnStandart", "mnSaveTuning"})
        EXPECT_TRUE(frame->menuItemEnabled(QLatin1String(item))) << item;
}

// ---------------------------------------------------------------- bottom panel

// Every text control of the bottom panel is as wide as its text and none overlaps another.
void expectPanelShowsEveryText(DocumentWindow* w, const std::string& when) {
    const QList<QWidget*> controls = w->pnlBtn->findChildren<QWidget*>();
    QList<QRect> placed;
    for (QWidget* c : controls) {
        // Hidden controls take no room, and the parts inside sbFilter lie on top of it by design,
        // so they would count as overlaps.
        if (!c->isVisible() || c->parentWidget() == w->sbFilter) continue;
        const bool text = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) ||
                          qobject_cast<QComboBox*>(c);
        if (!text) continue;
        EXPECT_GE(c->width(), c->minimumSizeHint().width())
            << c->objectName().toStdString() << " " << when;
        // Controls may sit in nested containers, so positions are converted to the panel's own
        // coordinates before they are compared.
        EXPECT_LE(c->mapTo(w->pnlBtn, QPoint(c->width(), 0)).x(), w->pnlBtn->width())
            << c->objectName().toStdString() << " " << when;
        placed << QRect(c->mapTo(w->pnlBtn, QPoint(0, 0)), c->size());
    }
    // j starts behind i, so each pair is compared once and no control with itself. Rectangles that
    // merely touch do not intersect.
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].intersects(placed[j])) << i << " and " << j << " " << when;
    // The sort selector shows its longest item whole.
    const QFontMetrics fm = w->cbSort->fontMetrics();
    EXPECT_GE(w->cbSort->width(), fm.horizontalAdvance(w->cbSort->itemText(0))) << when;
}

TEST_F(FindingTest, BottomPanelShowsEveryTextAtTheDefaultSizeAndWhenResized) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    for (const int width : {594, 900}) {
        // The subwindow is wider than the document inside it by its frame, so it grows by the
        // difference still missing: at an inner width of 594, going to 900 adds 306. The height
        // stays.
        sub->resize(sub->size() + QSize(width - w->width(), 0));
        settle();
        // Without the exact width the panel would be checked at a size other than the one
        // reported.
        ASSERT_EQ(w->width(), width);
        expectPanelShowsEveryText(w, "at " + std::to_string(width));
    }
}

// Large marked totals are shown whole, not cut to a different number.
TEST_F(FindingTest, BottomPanelShowsLargeMarkedTotalsWhole) {
    const QString path = data(QStringLiteral("DA0102.1"));
    writeReport(path, {{1, "1010101010", 1234567.89, 9876543.21}, {2, "2020202020", 7654321.5, 2}});
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_TRUE(w);
    settle();
    w->MarkAll(false);
    // Lets the panel arrange itself around the longer totals before it is measured.
    settle();
    // 1234567.89 + 7654321.50 = 8888889.39. Asserted first, since the check of the widths means
    // little unless the long number is really in the label.
    ASSERT_TRUE(w->stIncome->text().contains(QStringLiteral("8 888 889,39")))
        << w->stIncome->text().toStdString();
    expectPanelShowsEveryText(w, "with the totals marked");
}

} // namespace

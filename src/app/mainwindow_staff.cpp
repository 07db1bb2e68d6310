// The frame's commands of the options dialog and the staff list: "Параметры...", "Добавить из
// списка" and "Экспорт в список".
#include "app/mainwindow.h"
#include "core/folders.h"
#include "document/documentwindow.h"
#include "editing/csvimportdialog.h"
#include "editing/staffpicker.h"
#include "editing/stafftransfer.h"
#include "editing/yearquarterdialog.h"
#include "options/optionsdialog.h"
#include "storage/undo.h"

#include <QApplication>
#include <QDate>

using namespace talver;

// Must run before any of the commands below, which use these dialogs without a null check. The
// dialogs are created once and used again by each command.
void MainWindow::createStaffDialogs() {
    optionsDialog_ = new OptionsDialog(
        requisites_, SettingsFileName(), *refs_, *interaction_,
        [this](const QString& name) { UpdateProgramTitle(name); }, this);
    staffPicker_ = new StaffPicker(*refs_, *interaction_, this);
    yearQuarterDialog_ = new YearQuarterDialog(this);
    csvImportDialog_ = new CsvImportDialog(this);
}

void MainWindow::mnViewOptionsClick() {
    if (Busy()) return;
    guarded([this] { ShowOptions(OptionsDialog::PageGeneral); });
}

void MainWindow::ShowOptions(int page) {
    // The grids read AutoUnselect from the live requisites: storing it applies it to every
    // open window.
    optionsDialog_->ShowOptions(page);
    // The menu is refreshed after the dialog, since what was done in it may affect the commands.
    UpdateMenuItems();
}

void MainWindow::mnEditAddClick() {
    if (Busy()) return;
    guarded([this] { AddFromStaffList(); });
    // The picker is reused, so its marks are dropped after every run, a cancelled one included;
    // otherwise the next run would start with them.
    staffPicker_->UnmarkAll();
}

void MainWindow::AddFromStaffList() {
    if (refs_->tblSpr.recordCount() == 0) {
        interaction_->message(kDocumentCaption, tr("Справочник списочного состава пуст."),
                              MsgIcon::Information);
        return;
    }
    DocumentWindow* w = activeDocument();
    if (!w || !w->tblData.isOpen()) return;
    // The edit is posted before the picker opens, so a refusal costs the user no selection.
    if (!w->postPendingEdit()) return;
    // Accepting the picker without marking anyone is treated like cancelling it.
    if (staffPicker_->ShowPicker() != QDialog::Accepted ||
        staffPicker_->markedRecords().isEmpty()) {
        w->focusGrid();
        UpdateMenuItems();
        // The picker can close with a request to edit the list. It is served only here, after the
        // picker is gone and the focus is back in the grid.
        if (staffPicker_->editRequested()) ShowOptions(OptionsDialog::PageStaff);
        return;
    }
    // Kept because removing the filter, taking the snapshot and appending can all move the cursor.
    const std::uint32_t back = w->tblData.recNo();
    w->suspendDisplay();
    QString failure;
    try {
        // The period of the first record the window shows, else the user's.
        std::optional<ReportPeriod> period = PeriodOfFirstRecord(w->tblData);
        // The user is asked only when the table yields no period, and before the wait cursor is
        // set, so the questions appear under the normal cursor.
        if (!period) {
            const QDate today = QDate::currentDate();
            ReportPeriod asked;
            asked.year = AskYear(*yearQuarterDialog_, today);
            asked.quarter = AskQuarter(*yearQuarterDialog_, today);
            period = asked;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Undoable as a whole, like the other commands that add many records; the snapshot
        // reopens the table, so the view comes off around it.
        w->ClearFilter();
        // Receives Saved before it is cleared below, so the snapshot is taken with the state from
        // before the command.
        TakeUndoSnapshot(w->tblData, w->Saved);
        AppendStaffRecords(w->tblData, refs_->tblSpr, staffPicker_->markedRecords(), requisites_,
                           *period);
        w->Saved = false;
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        // The failure may have come before the wait cursor was set, for example while reading the
        // period, so there may be nothing to restore.
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        failure = QString::fromUtf8(e.what());
    }
    // A failure may have left the table closed, and a position of 0 or one beyond the last record
    // cannot be returned to: with back 12 and 10 records the cursor stays where it is.
    if (w->tblData.isOpen() && back != 0 && back <= w->tblData.recordCount()) w->tblData.go(back);
    w->resumeDisplay();
    // Puts back the filter that was taken off for the snapshot; on the failure path this runs too.
    w->ApplyFilter();
    w->RecomputeMarkedTotals();
    w->focusGrid();
    UpdateMenuItems();
    // Shown last, when the display, filter and menu are back in order behind the message.
    if (!failure.isEmpty()) ShowError(failure);
}

void MainWindow::mnExportClick() {
    if (Busy()) return;
    guarded([this] { ExportToStaffList(); });
}

void MainWindow::ExportToStaffList() {
    DocumentWindow* w = activeDocument();
    if (!w || !w->tblData.isOpen()) return;
    if (interaction_->message(ExportCaption(), ExportQuestionText(), MsgIcon::Information,
                              MsgButtons::OkCancel) != MsgResult::Ok)
        return;
    if (!w->postPendingEdit()) return;
    w->suspendDisplay();
    int added = 0;
    QString failure;
    try {
        // The namespace is needed: inside this method the plain name would find the member
        // function itself and not the free function that does the transfer.
        added = talver::ExportToStaffList(w->tblData, w->OrderTin, w->markedList(), refs_->tblSpr,
                                          refs_->sprOrders.kod, progress_);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Reached after success and failure alike, since the exception was caught above; the display
    // must not stay suspended while a message is shown.
    w->resumeDisplay();
    UpdateMenuItems();
    if (!failure.isEmpty()) {
        ShowError(failure);
        return;
    }
    interaction_->message(ExportCaption(), ExportDoneText(added), MsgIcon::Information);
}

// The frame's commands of the options dialog and the staff list: "Параметры...", "Добавить из
// списка" and "Экспорт в список".
#include "app/mainr.h"
#include "core/folders.h"
#include "document/childwr.h"
#include "editing/asker.h"
#include "editing/spis.h"
#include "editing/stafftransfer.h"
#include "reference/param.h"
#include "storage/undo.h"

#include <QApplication>
#include <QDate>

using namespace talver;

void TfmMain::createStaffDialogs() {
    fmParam_ = new TfmParam(
        requisites_, SettingsFileName(), *refs_, *interaction_,
        [this](const QString& name) { UpdateProgramTitle(name); }, this);
    fmSpis_ = new TfmSpis(*refs_, *interaction_, this);
    frmAsker_ = new TfrmAsker(this);
}

void TfmMain::mnViewOptionsClick() {
    if (Busy()) return;
    guarded([this] { ShowOptions(TfmParam::PageGeneral); });
}

void TfmMain::ShowOptions(int page) {
    // The grids read AutoUnselect from the live requisites: storing it applies it to every
    // open window.
    fmParam_->ShowOptions(page);
    UpdateMenuItems();
}

void TfmMain::mnEditAddClick() {
    if (Busy()) return;
    guarded([this] { AddFromStaffList(); });
    fmSpis_->UnmarkAll();
}

void TfmMain::AddFromStaffList() {
    if (refs_->tblSpr.recordCount() == 0) {
        interaction_->message(kDocumentCaption,
                              QStringLiteral("Справочник списочного состава пуст."),
                              MsgIcon::Information);
        return;
    }
    TfmMDIChild* w = activeDocument();
    if (!w || !w->tblData.isOpen()) return;
    if (!w->postPendingEdit()) return;
    if (fmSpis_->ShowPicker() != QDialog::Accepted || fmSpis_->markedRecords().isEmpty()) {
        w->focusGrid();
        UpdateMenuItems();
        if (fmSpis_->editRequested()) ShowOptions(TfmParam::PageStaff);
        return;
    }
    const std::uint32_t back = w->tblData.recNo();
    w->suspendDisplay();
    QString failure;
    try {
        // The period of the first record the window shows, else the user's.
        std::optional<ReportPeriod> period = PeriodOfFirstRecord(w->tblData);
        if (!period) {
            const QDate today = QDate::currentDate();
            ReportPeriod asked;
            asked.year = AskYear(*frmAsker_, today);
            asked.quarter = AskQuarter(*frmAsker_, today);
            period = asked;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Undoable as a whole, like the other commands that add many records; the snapshot
        // reopens the table, so the view comes off around it.
        w->ClearFilter();
        TakeUndoSnapshot(w->tblData, w->Saved);
        AppendStaffRecords(w->tblData, refs_->tblSpr, fmSpis_->markedRecords(), requisites_,
                           *period);
        w->Saved = false;
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        failure = QString::fromUtf8(e.what());
    }
    if (w->tblData.isOpen() && back != 0 && back <= w->tblData.recordCount()) w->tblData.go(back);
    w->resumeDisplay();
    w->ApplyFilter();
    w->RecomputeMarkedTotals();
    w->focusGrid();
    UpdateMenuItems();
    if (!failure.isEmpty()) ShowError(failure);
}

void TfmMain::mnExportClick() {
    if (Busy()) return;
    guarded([this] { ExportToStaffList(); });
}

void TfmMain::ExportToStaffList() {
    TfmMDIChild* w = activeDocument();
    if (!w || !w->tblData.isOpen()) return;
    if (interaction_->message(ExportCaption(), ExportQuestionText(), MsgIcon::Information,
                              MsgButtons::OkCancel) != MsgResult::Ok)
        return;
    if (!w->postPendingEdit()) return;
    w->suspendDisplay();
    int added = 0;
    QString failure;
    try {
        added = talver::ExportToStaffList(w->tblData, w->OrderTin, w->markedList(), refs_->tblSpr,
                                          refs_->sprOrders.kod, progress_);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    w->resumeDisplay();
    UpdateMenuItems();
    if (!failure.isEmpty()) {
        ShowError(failure);
        return;
    }
    interaction_->message(ExportCaption(), ExportDoneText(added), MsgIcon::Information);
}

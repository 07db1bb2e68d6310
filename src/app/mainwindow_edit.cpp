// The frame's table-wide edit commands: undo, redo and the check with its correction.
#include "app/mainwindow.h"

#include "checking/checkresultsdialog.h"
#include "checking/checkrules.h"
#include "core/errors.h"
#include "document/documentwindow.h"
#include "storage/documents.h"
#include "storage/layouts.h"
#include "storage/undo.h"

#include <QFile>

using namespace talver;

// Runs the commands that rewrite or examine a whole table under its open window: undo, redo, and
// the check with its correction. Undo, redo and the correction pass their work to rewriteTable,
// which posts the pending edit, takes the filter and the display off, runs the work and reloads
// the table with the tag orders it returned. A failure comes back as text, so the menu commands
// can show a box while the correction throws it to the dialog. The check suspends the display
// itself and takes its orders from the result of CheckTable.
QString MainWindow::rewriteTable(DocumentWindow* w, const std::function<TagOrders()>& work) {
    // The table is rewritten under the window: its view comes off first and back afterwards.
    w->postPendingEdit();
    w->ClearFilter();
    w->suspendDisplay();
    TagOrders orders = w->tagOrders();
    QString failure;
    try {
        orders = work();
    } catch (const ProgramError& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Work that failed halfway can leave the table closed, and the reload below needs it open. A
    // second failure is swallowed here so that the text of the first one is still returned.
    if (!w->tblData.isOpen()) {
        try {
            OpenWorkingCopy(w->tblData, w->WorkingCopyName.toStdString());
        } catch (const std::exception&) {
        }
    }
    w->reloadTable(orders);
    w->RecomputeMarkedTotals();
    w->UpdateCounters(w->MarkedCount);
    w->resumeDisplay();
    UpdateMenuItems();
    w->ApplyFilter();
    return failure;
}

void MainWindow::reportFailure(const QString& failure) {
    if (!failure.isEmpty()) interaction_->message(kDocumentCaption, failure, MsgIcon::Error);
}

void MainWindow::mnEditUndoClick() {
    DocumentWindow* w = activeDocument();
    if (!w || Busy() || !undoAvailable(w->WorkingCopyName)) return;
    reportFailure(rewriteTable(w, [w] {
        RestoreUndoSnapshot(w->tblData, w->Saved, true);
        return w->tagOrders();
    }));
}

void MainWindow::mnEditRedoClick() {
    DocumentWindow* w = activeDocument();
    if (!w || Busy() || !redoAvailable(w->WorkingCopyName)) return;
    reportFailure(rewriteTable(w, [w] {
        RestoreRedoSnapshot(w->tblData, w->Saved, true);
        // A restored table without index tags gets them built anew, which also yields the orders;
        // otherwise the window's present orders are kept.
        return w->tblData.tagCount() == 0 ? BuildIndexTags(w->tblData) : w->tagOrders();
    }));
}

void MainWindow::mnEditCheckClick() {
    DocumentWindow* w = activeDocument();
    if (!w || Busy()) return;
    w->postPendingEdit();
    if (!w->hasRecord()) return;
    w->focusGrid();
    w->suspendDisplay();
    w->ClearFilter();
    w->UnmarkAll();
    w->UpdateCounters(0);
    const CheckResult result = CheckTable({w->tblData, w->OrderTop, w->tblSource,
                                           WithExtension(w->WorkingCopyName, QStringLiteral("ret")),
                                           *refs_, requisites_, progress_, CheckRules});
    w->reloadTable(result.orders);
    w->ApplyFilter();
    w->resumeDisplay();
    if (result.failed() || result.stopped) {
        // A corrected copy cut short is of no use: it must not stay behind in TEMP/.
        QFile::remove(RedoTableFile(w->WorkingCopyName));
        UpdateMenuItems();
        if (result.failed())
            interaction_->message(kDocumentCaption, result.failure, MsgIcon::Error);
        return;
    }
    UpdateMenuItems();
    // A failed correction raises, so that the dialog keeps the findings.
    checkResultsDialog_->correction = [this, w] {
        const QString failure =
            rewriteTable(w, [w] { return ApplyCorrection(w->tblData, w->Saved); });
        if (!failure.isEmpty()) throw ProgramError(failure);
    };
    if (checkResultsDialog_->ShowFindings()) checkDialogRunner_(*checkResultsDialog_);
    // The correction captured this window, which may be closed later, while the dialog lives on
    // and is used for other windows.
    checkResultsDialog_->correction = nullptr;
}

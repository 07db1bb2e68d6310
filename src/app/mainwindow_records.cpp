// The frame's record commands: marking by test, the record buffer (copy, cut, paste, copy and
// move into another window), deleting marked records, and the entries for the other windows.
#include "app/mainwindow.h"
#include "document/documentwindow.h"
#include "editing/bulkfill.h"
#include "editing/cellclipboard.h"
#include "editing/deletion.h"
#include "editing/filldialog.h"
#include "editing/recordbuffer.h"
#include "editing/windowentries.h"
#include "storage/documents.h"
#include "storage/undo.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <exception>

using namespace talver;

namespace {

void setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Keeps the order documentWindows() yields and leaves out subwindows for which childOf() returns
// null.
QList<DocumentWindow*> MainWindow::documentsTopmostFirst() const {
    QList<DocumentWindow*> result;
    for (QMdiSubWindow* window : documentWindows())
        if (DocumentWindow* child = childOf(window)) result << child;
    return result;
}

// ---------------------------------------------------------------- entries for other windows

void MainWindow::windowOpened(DocumentWindow* child) {
    // Membership in this set is what makes windowClosing and windowRetitled act on a window; both
    // return at once for a window that is not in it.
    listedWindows_.insert(child);
    // The bottom panel may have widened the window for its texts.
    if (auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget())) keepInsideArea(window);
    // The entries hand back only a caption and the move flag. CopyMarkedTo looks the target up
    // when an entry is used, so the callback holds no pointer to a window.
    AddWindowEntries(child, documentsTopmostFirst(),
                     [this](const QString& caption, bool move) { CopyMarkedTo(caption, move); });
}

void MainWindow::windowClosing(DocumentWindow* child) {
    if (!listedWindows_.remove(child)) return; // a window that never finished opening
    QList<DocumentWindow*> others = documentsTopmostFirst();
    // The closing window may still be among the frame's windows here, and only the other windows
    // need its entry removed. If it has already left the list, removeAll changes nothing.
    others.removeAll(child);
    RemoveWindowEntries(others, child->shortCaption());
}

// Must be called after the title has changed: shortCaption() is then the new name and oldCaption
// the previous one. When both shorten to the same text, the entries in the other windows are still
// right and nothing is rebuilt.
void MainWindow::windowRetitled(DocumentWindow* child, const QString& oldCaption) {
    if (!listedWindows_.contains(child) || child->shortCaption() == ShortCaption(oldCaption))
        return;
    RetitleWindowEntries(
        child, oldCaption, documentsTopmostFirst(),
        [this](const QString& caption, bool move) { CopyMarkedTo(caption, move); });
}

// ---------------------------------------------------------------- marking

void MainWindow::mnViewSelectTINClick(int test) {
    DocumentWindow* w = activeDocument();
    if (!w || Busy()) return;
    w->MarkByTest(test);
}

// ---------------------------------------------------------------- bulk frame

void MainWindow::bulkChange(DocumentWindow* w, const std::function<bool()>& work,
                            const std::function<void(bool stopped)>& finish) {
    // Read before the snapshot, which reopens the table and so may lose the position; go(current)
    // below puts it back before work() starts.
    const std::uint32_t current = w->tblData.recNo();
    // The steps run in a fixed order: snapshot, crash mark, work, rollback if it was stopped,
    // finish. An exception skips finish, so whatever must happen after a failure cannot be placed
    // there.
    reportFailure(rewriteTable(w, [&] {
        // No snapshot, no change: a failure half-way could not be taken back.
        TakeUndoSnapshot(w->tblData, w->Saved);
        // While the mark stands, a crash leaves a copy the restore offers to take back.
        SetBulkMark(w->WorkingCopyName, true);
        // A destructor clears the mark both on a normal return and when the failure is rethrown.
        // As a local of the lambda it outlives the rollback and finish, so the mark still stands
        // while those run.
        struct Unmark {
            QString file;
            ~Unmark() { SetBulkMark(file, false); }
        } unmark{w->WorkingCopyName};
        w->tblData.go(current);
        bool stopped = false;
        try {
            // True means the work was stopped before its end, and its partial changes are then
            // taken back below.
            stopped = work();
        } catch (...) {
            // Cut short by a failure: the table as it was before, the marks as they are.
            const std::exception_ptr failure = std::current_exception();
            // The rollback has its own try so that a second failure here cannot replace the first
            // one, which is the one to be reported.
            try {
                // The failure may have left the table closed, and the rollback works on the open
                // working copy.
                if (!w->tblData.isOpen()) w->tblData.open(w->WorkingCopyName.toStdString());
                RestoreUndoSnapshot(w->tblData, w->Saved, false);
            } catch (const std::exception&) {
            }
            std::rethrow_exception(failure);
        }
        // The rollback comes before finish, so finish(true) already sees the restored table and
        // must not rely on records the work had added or removed.
        if (stopped) RestoreUndoSnapshot(w->tblData, w->Saved, false);
        finish(stopped);
        return w->tagOrders();
    }));
    w->focusGrid();
}

// ---------------------------------------------------------------- record buffer

bool MainWindow::copyMarked(DocumentWindow* w) {
    // Copies the marked records into tblBuf_ and returns true only when CopyRecordsToBuffer
    // reports a complete copy. Cut and move delete records on the strength of this result, so a
    // refused edit or an exception has to end in false.
    if (!w->postPendingEdit()) return false;
    // Paste looks at the clipboard text before the record buffer. Text left over from an earlier
    // copy would win over the records copied here.
    setClipboardText(QString());
    bool complete = false;
    w->suspendDisplay();
    try {
        complete = CopyRecordsToBuffer(w->tblData, w->markedList(), tblBuf_, progress_);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    w->resumeDisplay();
    return complete;
}

void MainWindow::mnEditCopyClick() {
    DocumentWindow* w = activeDocument();
    if (w && !Busy()) {
        if (w->InCellEdit) {
            if (QLineEdit* editor = FocusedCellEditor()) editor->copy();
            // The reverse of copyMarked: once a cell's text is copied, old records must not stay
            // in the buffer. Clipboard text and buffered records are thus kept from competing at
            // the next paste.
            tblBuf_.zap();
        } else if (!w->markedList().isEmpty()) {
            copyMarked(w);
        } else {
            tblBuf_.zap();
            setClipboardText(CurrentCellText(*w));
        }
    }
    UpdateMenuItems();
}

void MainWindow::mnEditCutClick() {
    DocumentWindow* w = activeDocument();
    if (w && !Busy()) {
        if (w->InCellEdit) {
            // In a field that may not be written, Cut only copies the selection.
            if (QLineEdit* editor = FocusedCellEditor())
                CurrentFieldWritable(*w) ? editor->cut() : editor->copy();
            tblBuf_.zap();
        } else if (!w->markedList().isEmpty()) {
            // Only what reached the buffer may go from the window.
            if (copyMarked(w)) deleteMarked(w);
        } else {
            tblBuf_.zap();
            // The text has to be taken before ClearCurrentCell empties the cell.
            setClipboardText(CurrentCellText(*w));
            ClearCurrentCell(*w);
        }
    }
    UpdateMenuItems();
}

void MainWindow::pasteRecords(DocumentWindow* w) {
    if (!w->postPendingEdit()) return;
    // Shared by the two lambdas: the work fills it and finish reads it to place the marks and the
    // cursor.
    PasteOutcome outcome;
    bulkChange(
        w,
        [&] {
            outcome = PasteRecordsFromBuffer(tblBuf_, w->tblData, progress_);
            return outcome.stopped;
        },
        [&](bool stopped) {
            w->Saved = false;
            if (stopped) return;
            // The pasted records become the marked ones in place of the earlier marks, and the
            // cursor goes to the last of them. With nothing pasted the cursor is left alone.
            w->replaceMarks(outcome.pasted);
            if (!outcome.pasted.isEmpty()) w->tblData.go(outcome.pasted.last());
        });
}

void MainWindow::mnEditPasteClick() {
    DocumentWindow* w = activeDocument();
    if (w && !Busy()) {
        // The order of the tests decides what is pasted: an open cell editor comes first, then
        // clipboard text into the current cell, and buffered records only when there is no text.
        const QString text = clipboardText();
        if (w->InCellEdit) {
            QLineEdit* editor = FocusedCellEditor();
            if (editor && CurrentFieldWritable(*w) && !text.isEmpty()) editor->paste();
        } else if (!text.isEmpty()) {
            WriteCellText(*w, text);
        } else if (bufferHasRecord()) {
            pasteRecords(w);
        }
    }
    UpdateMenuItems();
}

void MainWindow::CopyMarkedTo(const QString& entryCaption, bool move) {
    DocumentWindow* source = activeDocument();
    if (!source || Busy() || source->markedList().isEmpty()) return;
    // Remembered now because activating the target below changes what activeWindow() returns.
    QMdiSubWindow* sourceWindow = activeWindow();
    if (!copyMarked(source)) {
        UpdateMenuItems();
        return;
    }
    // The records are already in the buffer at this point, so the paste below does not need them
    // in the source any more. An incomplete copy has returned above, before anything could be
    // deleted.
    if (move) deleteMarked(source);
    DocumentWindow* target = FindWindowByShortCaption(documentsTopmostFirst(), entryCaption);
    // The window may have gone since the entry was made, or the caption may lead back to the
    // source; neither case pastes anything.
    if (target && target != source) {
        if (auto* targetWindow = qobject_cast<QMdiSubWindow*>(target->parentWidget())) {
            // The target is active while the records are pasted into it, and the source gets the
            // activation back afterwards.
            mdiArea_->setActiveSubWindow(targetWindow);
            pasteRecords(target);
            mdiArea_->setActiveSubWindow(sourceWindow);
        }
    }
    UpdateMenuItems();
}

// ---------------------------------------------------------------- deleting

void MainWindow::deleteMarked(DocumentWindow* w) {
    if (!w->hasRecord()) return;
    // The question comes before the pending edit is posted, so a refusal leaves the edit as it is.
    if (!AskDeleteMarked(*interaction_, int(w->markedList().size()))) return;
    if (!w->postPendingEdit()) return;
    // Held in a list of its own, because finish calls UnmarkAll on the window.
    const QList<std::uint32_t> records = w->markedList();
    DeletionOutcome outcome;
    bulkChange(
        w,
        [&] {
            outcome = DeleteRecords(w->tblData, records, progress_);
            if (!outcome.stopped) w->Saved = false;
            return outcome.stopped;
        },
        [&](bool) {
            w->UnmarkAll();
            const std::uint32_t count = w->tblData.recordCount();
            // The cursor goes to outcome.firstRecord, or to the last record when the table has
            // become shorter: with firstRecord 8 and 7 records left, min(8, 7) gives 7. An empty
            // table has no record to go to.
            if (count > 0) w->tblData.go(std::min(outcome.firstRecord, count));
        });
}

void MainWindow::mnEditDelClick() {
    DocumentWindow* w = activeDocument();
    if (!w || Busy()) return;
    if (w->InCellEdit) {
        QLineEdit* editor = FocusedCellEditor();
        // Without a selection, QLineEdit::del() would remove the character to the right of the
        // cursor, so the command acts only on selected text.
        if (editor && CurrentFieldWritable(*w) && editor->hasSelectedText()) editor->del();
    } else if (w->markedList().isEmpty()) {
        ClearCurrentCell(*w);
    } else {
        deleteMarked(w);
    }
    UpdateMenuItems();
}

// ---------------------------------------------------------------- bulk fill

void MainWindow::mnEditAppointClick() {
    DocumentWindow* w = activeDocument();
    if (!w || Busy() || w->markedList().isEmpty()) return;
    // "Год" starts on the current record's year, or this year when it has none.
    const long long year = w->tblData.recNo() > 0 ? w->tblData.getInt("RIK") : 0;
    // Only 1 to 9999 counts as a year: 2005 is taken as it is, while 0, a negative value or 10000
    // gives the current year.
    fillDialog_->setStartYear(year > 0 && year <= 9999 ? int(year) : QDate::currentDate().year());
    if (!fillDialogRunner_(*fillDialog_)) return;
    // Asked again after the dialog instead of trusting the earlier pointer; the window, its marks
    // and its pending edit are all checked anew before anything is changed.
    w = activeDocument();
    if (!w || w->markedList().isEmpty() || !w->postPendingEdit()) return;
    const FillInput in = fillDialog_->input();
    const QList<std::uint32_t> records = w->markedList();
    // Taken after the pending edit is posted; finish returns the cursor to this record whether or
    // not the fill was stopped.
    const std::uint32_t current = w->tblData.recNo();
    FillOutcome outcome;
    bulkChange(
        w,
        [&] {
            outcome = FillRecords(w->tblData, records, in, requisites_, progress_);
            if (!outcome.stopped) w->Saved = false;
            return outcome.stopped;
        },
        [&](bool) { w->tblData.go(current); });
    // Reported after bulkChange has returned, so the message does not hold up the work on the
    // table or the crash mark.
    if (outcome.failed) interaction_->message(kDocumentCaption, outcome.message, outcome.icon);
}

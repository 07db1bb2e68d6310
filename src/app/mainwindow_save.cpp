// The frame's save commands: Save, Save as, Save to floppy, Save all.
#include "app/mainwindow.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/settings.h"
#include "document/documentwindow.h"
#include "storage/documents.h"
#include "storage/media.h"
#include "storage/saving.h"
#include "storage/undo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

using namespace talver;

namespace {

// Shows the wait cursor for the length of a scope. Qt keeps override cursors on a stack, so each
// set needs exactly one restore, also when an exception leaves the scope.
struct CursorScope {
    CursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorScope() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// A name with a slash is used unchanged. With the working folder "/work/", the bare name "A.1"
// becomes "/work/A.1".
QString MainWindow::savePath(const QString& name) const {
    // A bare name (a recovered window's NONAME file) goes to the working folder.
    return name.contains(QLatin1Char('/')) ? name : workFolder_ + name;
}

// Packs the window's table, writes it to the target and reloads it. The result is true as soon as
// the writer reports the file as created, even if it also reported an error, which is then shown
// here; callers add their own message only for false. The window is bound to the target only when
// outcome.filled is set as well. Exceptions pass through to the caller.
bool MainWindow::SaveReport(DocumentWindow* w, const QString& requested) {
    bool result = false;
    w->suspendDisplay();
    CursorScope cursor;
    // Declared after the cursor, so it is destroyed first: the display resumes while the wait
    // cursor is still shown. It also runs when the write throws.
    struct Resume {
        DocumentWindow* w;
        ~Resume() { w->resumeDisplay(); }
    } resume{w};

    w->postPendingEdit();
    // setOrder returns the order that was active, and it is set again once the table is packed.
    // Packing is done without an order or a filter.
    const int order = w->tblData.setOrder(0);
    w->ClearFilter();
    w->tblData.pack();

    // Worked out after pack(), so records it has removed no longer influence the period that picks
    // the extension.
    const QString target = TargetWithExtension(requested, ReportPeriod(w->tblData).extension);

    // Cleared before the write and set again only after a complete one, so an exception or a
    // partial save leaves the window marked as unsaved.
    w->Saved = false;
    w->tblData.setOrder(order);
    TagOrders orders;
    const SaveOutcome outcome =
        WriteReportFile(w->tblData, w->tblSource, target, requisites_.Backup, orders);
    // The writer fills in the orders, and the window's table is loaded again with them whatever
    // the outcome.
    w->reloadTable(orders);
    if (outcome.created) {
        if (!outcome.error.isEmpty())
            interaction_->message(kDocumentCaption, outcome.error, MsgIcon::Error);
        result = true;
        // A save that did not complete left the target as it was: the window keeps its file.
        if (outcome.filled) {
            // The caption names the file the window is bound to, so only a complete save
            // renames it.
            const QString oldCaption = w->shortCaption();
            w->setWindowTitle(tr("Форма 1ДФ '%1'").arg(QFileInfo(target).fileName()));
            // Has to follow setWindowTitle, since it compares the window's present caption with
            // the old one to decide whether the entries in the other windows need a new text.
            windowRetitled(w, oldCaption);
            DropUnchangedMark();
            // From here on the window belongs to the target: a later Save writes there, and Save
            // no longer turns into Save as because IsNewDocument is cleared.
            w->SourceFileName = target;
            WriteSourceName(w->WorkingCopyName, target);
            w->Saved = true;
            w->IsNewDocument = false;
            w->DocumentFileName = target;
            rememberRecentFile(target);
        }
    }
    const QString folder = QFileInfo(w->SourceFileName).path();
    // For a bare name QFileInfo::path() gives ".", which is not empty; the test for a slash is
    // what keeps "." from becoming the working folder.
    if (w->SourceFileName.contains(QLatin1Char('/')) && !folder.isEmpty()) {
        workFolder_ = withSlash(folder);
        writeWorkDir(SettingsFileName(), workFolder_);
    }
    w->clearViewBoxes();
    UpdateMenuItems();
    return result;
}

QString MainWindow::floppyFolder() const {
    return RemovableMediaFolder(SettingsFileName());
}

void MainWindow::mnFileSaveClick() {
    if (Busy()) return; // a long operation is running on a window
    DocumentWindow* w = activeDocument();
    if (!w) return;
    if (w->IsNewDocument) {
        mnFileSaveAsClick();
        return;
    }
    try {
        // A false result is turned into an exception so that it is reported in the same place as
        // the errors SaveReport throws.
        if (!SaveReport(w, savePath(w->SourceFileName)))
            throw ProgramError(tr("Не удается сохранить файл."));
    } catch (const ProgramError& e) {
        interaction_->message(kDocumentCaption, e.text(), MsgIcon::Error);
    } catch (const std::exception& e) {
        interaction_->message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
    }
}

void MainWindow::mnFileSaveAsClick() {
    if (Busy()) return; // a long operation is running on a window
    DocumentWindow* w = activeDocument();
    if (!w) return;
    w->postPendingEdit(); // the proposed name follows the quarter typed last
    QString proposed;
    if (w->IsNewDocument) {
        const QString extension = ReportPeriod(w->tblData).extension;
        // Takes the first number whose file is not yet in the working folder: if the names for 1
        // and 2 exist, 3 is proposed. If all 100 are taken, the last one stays as the proposal and
        // the dialog's overwrite question decides.
        for (int n = 1; n <= 100; ++n) {
            proposed = StandardFileName(requisites_.rr, requisites_.cc, n, extension);
            if (!QFileInfo::exists(workFolder_ + proposed)) break;
        }
    } else {
        proposed = w->DocumentFileName; // its folder and name as they are
    }
    FileDialogRequest request;
    request.title = tr("Сохранить как...");
    request.folder = workFolder_;
    request.proposedName = proposed;
    request.filter = tr("Формы 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Базы данных (*.dbf)|*.dbf|Все "
                        "файлы (*.*)|*.*");
    request.confirmOverwrite = true;
    request.mustExist = false;
    const QString chosen = interaction_->saveFile(request);
    // An empty name means the dialog was cancelled; that is not a failure and shows no message.
    if (chosen.isEmpty()) return;
    bool saved = false;
    try {
        saved = SaveReport(w, chosen);
    } catch (const std::exception&) {
        // A thrown error and a false result end in the same message below.
        saved = false;
    }
    if (!saved)
        interaction_->message(kDocumentCaption, tr("Не удается сохранить файл под этим именем."),
                              MsgIcon::Error);
}

void MainWindow::mnFileFloppyClick() {
    if (Busy()) return; // a long operation is running on a window
    DocumentWindow* w = activeDocument();
    if (!w) return;
    const QString folder = floppyFolder();
    bool saved = false;
    // Without a folder nothing is written, and saved stays false, which leads to the message
    // below.
    if (!folder.isEmpty()) {
        try {
            // Only the file's own name is kept, placed in the floppy folder. As with Save as, a
            // complete save binds the window to this copy, and the working folder follows it.
            saved = SaveReport(w, withSlash(folder) + QFileInfo(w->SourceFileName).fileName());
        } catch (const std::exception&) {
            saved = false;
        }
    }
    if (!saved)
        interaction_->message(
            kDocumentCaption,
            tr("Не удается записать файл на дискету.\r\nВозможно, диск отсутствует, "
               "переполнен\r\nили защищен от записи."),
            MsgIcon::Error);
}

void MainWindow::mnFileSaveAllClick() {
    if (Busy()) return; // a long operation is running on a window
    const QList<DocumentWindow*> windows = documents();
    // Windows are saved one after another, and the first exception ends the command: those before
    // it stay saved, while those after it are not touched.
    for (DocumentWindow* w : windows) {
        try {
            SaveReport(w, savePath(w->SourceFileName));
        } catch (const dbf::Error&) {
            interaction_->message(kDocumentCaption, tr("Ошибка открытия таблицы."),
                                  MsgIcon::Warning);
            return;
        } catch (const ProgramError& e) {
            interaction_->message(kDocumentCaption, e.text(), MsgIcon::Warning);
            return;
        } catch (const std::exception& e) {
            interaction_->message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Warning);
            return;
        }
    }
}

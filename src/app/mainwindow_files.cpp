// The frame's file commands: reference tables at start, new, open, convert, recover, close.
#include "app/mainwindow.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/recentfiles.h"
#include "document/documentwindow.h"
#include "editing/csvimport.h"
#include "editing/csvimportdialog.h"
#include "editing/recordbuffer.h"
#include "editing/stafftransfer.h"
#include "storage/convert.h"
#include "storage/csvexport.h"
#include "storage/documents.h"
#include "storage/filereplacement.h"
#include "storage/layouts.h"
#include "storage/undo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>

using namespace talver;

namespace {

// Brings reports into document windows, whether they come from the menu, the command line, a drop,
// a later start or the recent list, and moves records to and from CSV. OpenReportWindow is the
// common path: it makes a working copy, converts an old file if needed, loads the source into the
// copy and builds the index tags. ScanForUnsavedTables hands left-over copies to OpenRestoredTable
// instead, which attaches the file as it stands. The reference tables must have been opened first,
// because loading reads refs_. Commands and handed-over files hold back while Busy() reports a
// running operation.
QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// Keeps the rest of the frame out of the way while a report loads: the load cannot be left
// half done, and Esc (the stop button) still reaches the progress indicator.
class LoadingGuard {
public:
    LoadingGuard(QMainWindow& frame, QMdiArea& area) : frame_(frame), area_(area) {
        frame_.menuBar()->setEnabled(false);
        area_.setEnabled(false);
    }
    // Also runs when a stopped load returns early or the load throws, and then before the catch
    // block shows its message, so the menu and the area are usable again by that time.
    ~LoadingGuard() {
        frame_.menuBar()->setEnabled(true);
        area_.setEnabled(true);
    }

private:
    QMainWindow& frame_;
    QMdiArea& area_;
};

} // namespace

// The first failure skips the openings after it and sets startFailed_. An engine error is shown
// with a general text, a ProgramError with its own. refs_ stays set even then, possibly with some
// tables closed.
void MainWindow::openReferenceTables(bool backup) {
    refs_ = std::make_unique<ReferenceTables>(ProgramFolder());
    try {
        refs_->OpenStaffList(backup, *interaction_);
        refs_->OpenIncomeKinds(backup, *interaction_);
        refs_->OpenBenefitCodes(backup, *interaction_);
        CreateRecordBuffer(tblBuf_, StateFolder());
    } catch (const dbf::Error&) {
        startFailed_ = true;
        interaction_->message(kDocumentCaption, tr("Ошибка открытия таблицы"), MsgIcon::Warning);
    } catch (const ProgramError& e) {
        startFailed_ = true;
        interaction_->message(kDocumentCaption, e.text(), MsgIcon::Warning);
    }
}

// Can run before openReferenceTables has: refs_ is still null then and is skipped.
void MainWindow::closeReferenceTables() {
    tblBuf_.close();
    if (refs_) refs_->closeAll();
}

bool MainWindow::bufferHasRecord() const {
    return tblBuf_.isOpen() && tblBuf_.recordCount() > 0;
}

// Gives nullptr both for no window and for a subwindow that holds some other kind of widget, so
// callers need a single test.
DocumentWindow* MainWindow::childOf(QMdiSubWindow* window) {
    return window ? qobject_cast<DocumentWindow*>(window->widget()) : nullptr;
}

DocumentWindow* MainWindow::activeDocument() const {
    return childOf(activeWindow());
}

QList<DocumentWindow*> MainWindow::documents() const {
    QList<DocumentWindow*> result;
    // Creation order does not change when the user activates another window, unlike the stacking
    // order.
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows)
        if (DocumentWindow* child = childOf(window)) result << child;
    return result;
}

QStringList MainWindow::openCaptions() const {
    QStringList captions;
    for (const DocumentWindow* child : documents()) {
        captions << child->windowTitle();
        // A new window's caption does not name its future NONAME file, and that file does not
        // exist yet: without its name two new windows would be given the same file.
        captions << fileNameOf(child->SourceFileName);
    }
    return captions;
}

QMdiSubWindow* MainWindow::addDocument(DocumentWindow* child) {
    QMdiSubWindow* window = mdiArea_->addSubWindow(child);
    // Closing the subwindow deletes it and the document widget inside it, so a DocumentWindow
    // pointer must not be kept past an accepted close.
    window->setAttribute(Qt::WA_DeleteOnClose);
    child->installEventFilter(this);
    // The window menu's own close key (Ctrl+F4, Ctrl+W) would make the frame's "Закрыть"
    // ambiguous, and neither would run: the frame's command closes the window.
    if (QMenu* system = window->systemMenu())
        for (QAction* action : system->actions()) action->setShortcuts({});
    // "[*]" is Qt's placeholder: it stays hidden until the window is flagged as modified, and an
    // asterisk then appears in its place.
    window->setWindowTitle(child->windowTitle() + QStringLiteral("[*]"));
    connect(child, &DocumentWindow::closing, this, &MainWindow::windowClosing);
    window->resize(594, 300);
    window->show();
    keepInsideArea(window);
    mdiArea_->setActiveSubWindow(window);
    return window;
}

// The size is cut first, so that the upper limits given to clamp cannot be negative. A 594x300
// window at (100, 150) in a 500x400 area becomes 500x300; x is then clamped to 0..0 and y to
// 0..100, which puts it at (0, 100).
void MainWindow::keepInsideArea(QMdiSubWindow* window) {
    const QSize area = mdiArea_->viewport()->size();
    // An area without a size yet would shrink the window to nothing, so the window is left alone.
    if (area.isEmpty()) return;
    const QSize size = window->size().boundedTo(area);
    if (size != window->size()) window->resize(size);
    const int x = std::clamp(window->x(), 0, area.width() - size.width());
    const int y = std::clamp(window->y(), 0, area.height() - size.height());
    if (QPoint(x, y) != window->pos()) window->move(x, y);
}

void MainWindow::discard(DocumentWindow* child) {
    if (!child) return;
    child->Saved = true; // nothing of a half-made window is worth a question
    // Once in the MDI area the child is closed through its subwindow, which deletes both. A child
    // that never got there has nobody to delete it and is released below.
    if (auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget())) {
        window->close();
    } else {
        child->close();
        child->deleteLater();
    }
}

// ---------------------------------------------------------------------------------------------

DocumentWindow* MainWindow::OpenReportWindow(const QString& path, bool newDocument) {
    dbf::Table& staff = refs_->tblSpr;
    // The staff table is shared by the whole frame. It is switched to the kod order for the
    // lookups during the load, so every way out of this method has to call restoreStaff.
    const int staffOrder = staff.isOpen() ? staff.setOrder(refs_->sprOrders.kod) : 0;
    auto restoreStaff = [&] {
        if (staff.isOpen()) staff.setOrder(staffOrder);
    };

    auto* child = new DocumentWindow(*this);
    child->IsNewDocument = newDocument;
    child->DocumentFileName = path;
    // The number is used up before the opening has succeeded, so a new document that fails leaves
    // a gap in the numbering of the titles.
    child->setWindowTitle(newDocument ? tr("Форма 1ДФ - новый файл %1").arg(++newDocuments_)
                                      : tr("Форма 1ДФ '%1'").arg(fileNameOf(path)));
    child->Saved = true;
    addDocument(child);

    bool progressRunning = false;
    try {
        // From here on anything thrown finds a window already on the screen; the handler below
        // takes it away again.
        child->WorkingCopyName = MakeTempFileName(TempFolder(), QStringLiteral("tbl"));
        QString source = path;
        if (!newDocument) {
            makeWritable(path);
            if (IsOldReportFile(path)) {
                child->setWindowTitle(tr("Импорт из %1...").arg(fileNameOf(path)));
                const QString converted = ConvertOldReport(path);
                // Empty covers a declined question as well as a conversion that failed.
                // ConvertOldReport has shown whatever message there is, so the window just goes.
                if (converted.isEmpty()) {
                    restoreStaff();
                    discard(child);
                    UpdateMenuItems();
                    return nullptr;
                }
                child->setWindowTitle(ConvertedCaption(fileNameOf(converted), fileNameOf(path)));
                child->DocumentFileName = converted;
                // The converted file takes the place of the old one: it is loaded below and noted
                // beside the working copy as the source.
                source = converted;
            }
        }
        QString reason;
        if (!CreateTableFromLayout(child->WorkingCopyName, WorkingLayout(), &reason))
            throw ETmpTable(tr("Ошибка создания таблицы.\n\r%1").arg(reason));
        makePrivate(child->WorkingCopyName);
        child->tblData.setCentury(true);
        child->tblData.open(child->WorkingCopyName.toStdString());
        child->SourceFileName = source;

        if (!newDocument) {
            child->tblSource.open(source.toStdString(), dbf::OpenMode::Held);
            LoadingGuard guard(*this, *mdiArea_);
            ProgressStart(child->tblSource.recordCount());
            // Set only after ProgressStart, so that the handler does not end an operation that was
            // never begun.
            progressRunning = true;
            const bool complete =
                LoadReport(child->tblSource, child->tblData, staff, refs_->sprOrders.kod,
                           [this](std::uint32_t recno) { return ProgressStep(recno); });
            // A stop by the user arrives as false and not as an exception. A partly loaded report
            // must not pass for the whole one, so the window is dropped without a message.
            if (!complete) {
                restoreStaff();
                ProgressEnd();
                discard(child);
                UpdateMenuItems();
                return nullptr;
            }
        }
        // The tags are built after the load, over the complete set of records, and the window
        // receives their orders together with the table.
        child->attachTable(BuildIndexTags(child->tblData));
        // Lets ScanForUnsavedTables bind a left-over copy to its report again. A new document has
        // no source to note and would come back under a NONAME name.
        if (!newDocument) WriteSourceName(child->WorkingCopyName, source);
    } catch (const std::exception& failure) {
        // Cleaned up before any message box: the box runs its own event loop, and the frame must
        // not look busy or show the half-made window meanwhile.
        restoreStaff();
        if (progressRunning) ProgressEnd();
        discard(child);
        // Engine errors get one box, with a text of its own for a file in use. ETmpTable shows its
        // text without a caption. Anything else shows two boxes, first the particular reason and
        // then the general one.
        if (const auto* engine = dynamic_cast<const dbf::Error*>(&failure)) {
            // The reason the engine gave names the file and what is wrong with it.
            interaction_->message(
                kDocumentCaption,
                engine->code() == dbf::Error::Code::InUse
                    ? tr("Ошибка совместного доступа")
                    : tr("Ошибка открытия таблицы:\n\r%1").arg(QString::fromUtf8(engine->what())),
                MsgIcon::Warning);
        } else if (const auto* table = dynamic_cast<const ETmpTable*>(&failure)) {
            interaction_->message(QString(), table->text(), MsgIcon::None);
        } else {
            const auto* own = dynamic_cast<const ProgramError*>(&failure);
            interaction_->message(kDocumentCaption,
                                  own ? own->text() : QString::fromUtf8(failure.what()),
                                  MsgIcon::Warning);
            interaction_->message(kDocumentCaption, tr("Ошибка открытия таблицы"),
                                  MsgIcon::Warning);
        }
        UpdateMenuItems();
        return nullptr;
    }
    // Only a completed opening gets this far, so a failed or stopped one is neither announced to
    // the other windows nor put into the recent list.
    restoreStaff();
    windowOpened(child);
    if (!newDocument) rememberRecentFile(path);
    UpdateMenuItems();
    // Ended after the window has been announced and the menu updated, so Busy() holds other
    // commands off until then.
    if (progressRunning) ProgressEnd();
    child->focusGrid();
    return child;
}

// Returns the path of the new file in the working folder, or empty when nothing was converted: no
// choice made, no free name, no target created, or an engine error. Only the engine error is
// reported here.
QString MainWindow::ConvertOldReport(const QString& oldPath) {
    bool paid = true, accrued = false;
    if (!convertChoice_ || !convertChoice_->ask(paid, accrued)) return {};
    const QString name = NextNonameName(workFolder_, openCaptions());
    if (name.isEmpty()) return {};
    // The two parts are joined without a separator, so workFolder_ has to end with one;
    // mnFileNewClick relies on the same.
    const QString target = workFolder_ + name;
    if (!CreateTableFromLayout(target, ReportLayout(), nullptr, dbf::IndexFile::None)) return {};
    try {
        ConvertOldFile(oldPath, target, paid, accrued, requisites_.Kod, requisites_.Typ);
    } catch (const dbf::Error&) {
        interaction_->message(
            tr("Ошибка конвертации"),
            tr("Не удается произвести преобразование таблицы из старого формата в новый."),
            MsgIcon::Error, MsgButtons::Ok, true);
        return {};
    }
    return target;
}

// The companion files go first, while the path still names them; after the renaming they would no
// longer match. An empty result from the renaming leaves out the line with the new name.
void MainWindow::setAsideLeftOver(const QString& path, const QString& reason) {
    DeleteCompanionFiles(path);
    const QString kept = SetAsideLeftOver(path);
    QString text = tr("Не удается восстановить таблицу 1ДФ:\r\n%1").arg(reason);
    while (text.back().isSpace()) text.chop(1);
    if (!kept.isEmpty()) text += tr("\r\nФайл сохранен под именем %1.").arg(kept);
    interaction_->message(tr("Восстановление"), text, MsgIcon::Error);
}

DocumentWindow* MainWindow::OpenRestoredTable(const QString& path, const QString& source) {
    makeWritable(path);
    // A file of another layout can never be restored: it is put aside once, not offered again.
    QString differences;
    // A failed check that names no differences says nothing about the layout, so the file goes on
    // to the opening below, which reports what is wrong.
    if (!CheckTableLayout(path, WorkingLayout(), differences) && !differences.isEmpty()) {
        setAsideLeftOver(path, differences);
        return nullptr;
    }
    auto* child = new DocumentWindow(*this);
    child->Saved = true;
    child->WorkingCopyName = path;
    // Bound again to the report it came from, unless another window holds that one now.
    const QList<DocumentWindow*> open = documents();
    // The comparison is made on absolute paths, so source has to be absolute too. If another
    // window already holds the report, the copy is restored as a new document and the two cannot
    // save over each other.
    const bool bound = !source.isEmpty() && std::none_of(open.begin(), open.end(), [&](auto* o) {
        return QFileInfo(o->SourceFileName).absoluteFilePath() == source;
    });
    if (bound) {
        child->SourceFileName = source;
        child->IsNewDocument = false;
        child->DocumentFileName = source;
        child->setWindowTitle(tr("Форма 1ДФ '%1'").arg(fileNameOf(source)));
    } else {
        // A bare name that the saves resolve against the working folder: it must be free there,
        // or Save all would overwrite the user's own NONAME file.
        const QString name = NextNonameName(workFolder_, openCaptions());
        child->SourceFileName = name;
        child->IsNewDocument = true;
        child->DocumentFileName = name;
        child->setWindowTitle(tr("Форма 1ДФ - восстановлен %1").arg(++restoredDocuments_));
    }
    addDocument(child);
    try {
        child->tblData.setCentury(true);
        OpenWorkingCopy(child->tblData, path.toStdString());
    } catch (const dbf::Error& e) {
        // The window gives up the name before it is closed, so that closing it leaves the file
        // alone: the copy holds the only version of the unsaved work.
        child->WorkingCopyName.clear();
        discard(child);
        if (e.code() == dbf::Error::Code::InUse) {
            // The file stays where it is: the next start offers it again.
            interaction_->message(
                tr("Ошибка открытия"),
                tr("Не удается открыть файл. Возможно он занят другой программой."), MsgIcon::Error,
                MsgButtons::Ok, true);
        } else {
            setAsideLeftOver(path, QString::fromUtf8(e.what()));
        }
        UpdateMenuItems();
        return nullptr;
    }
    try {
        // The table opened but its tags could not be built. Whatever the kind of error, the file
        // is set aside, and only after the discard, because it must be closed before it is
        // renamed.
        child->attachTable(BuildIndexTags(child->tblData));
    } catch (const std::exception& e) {
        child->WorkingCopyName.clear();
        discard(child); // closes the table
        setAsideLeftOver(path, QString::fromUtf8(e.what()));
        UpdateMenuItems();
        return nullptr;
    }
    // Noted again after the scan's clearing of companion files, so that the copy can find its
    // report once more if this session is cut short as well.
    if (bound) WriteSourceName(path, source);
    // What it holds was never saved: closing it asks.
    child->Saved = false;
    windowOpened(child);
    child->focusGrid();
    UpdateMenuItems();
    return child;
}

void MainWindow::ScanForUnsavedTables() {
    QStringList open;
    // Reports from the command line are opened before the scan. Their working copies lie in the
    // same folder and must not be offered as left-overs.
    for (const DocumentWindow* child : documents()) open << child->WorkingCopyName;
    const QString temp = TempFolder();
    for (const QString& file : FindLeftOverCopies(temp, open)) {
        // Read before the companion files are removed in the loop below.
        const QString source = ReadSourceName(file);
        // A copy cut short in a bulk command keeps its undo snapshot until the user has chosen.
        QString differences;
        // Two things must hold: the mark shows that a bulk command did not finish, and the undo
        // snapshot has the working layout. A mark without a usable snapshot is treated like an
        // ordinary left-over.
        const bool interrupted =
            HasBulkMark(file) &&
            CheckTableLayout(UndoTableFile(file), WorkingLayout(), differences);
        // For an interrupted copy the undo table, its index and the mark are spared, since
        // PutBackInterruptedChange may need them; its other companions go, and an ordinary
        // left-over loses the whole set.
        for (const QString& companion : CompanionFiles(file))
            if (!interrupted ||
                (companion != UndoTableFile(file) && companion != UndoIndexFile(file) &&
                 companion != BulkMarkFile(file)))
                QFile::remove(companion);
        // Worked out from the file size, so the question can be asked without opening a table that
        // may be damaged.
        const qint64 count = EstimateRecordCount(QFileInfo(file).size());
        const MsgResult answer = interaction_->message(
            tr("Восстановление"), RecoveryQuestion(count), MsgIcon::Question, MsgButtons::YesNo);
        if (answer == MsgResult::Yes && interrupted &&
            interaction_->message(tr("Восстановление"),
                                  tr("Операция над таблицей была прервана. "
                                     "Восстановить таблицу в состоянии до операции?"),
                                  MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
            try {
                PutBackInterruptedChange(file);
            } catch (const EFile& e) {
                // A failure here does not end the restore: the copy is still opened below.
                interaction_->message(tr("Восстановление"), e.text(), MsgIcon::Error);
            }
        }
        // The snapshot has served its purpose or was declined. This has to come before
        // OpenRestoredTable, which writes a new source name beside the copy.
        DeleteCompanionFiles(file);
        if (answer == MsgResult::Yes)
            OpenRestoredTable(file, source);
        else
            QFile::remove(file);
    }
    DeleteNewTemps(temp);
}

DocumentWindow* MainWindow::documentOfFile(const QString& path) const {
    // Equal names settle it at once; SameFile catches one file reached by two different paths.
    for (DocumentWindow* child : documents())
        if (child->SourceFileName == path || SameFile(child->SourceFileName, path)) return child;
    return nullptr;
}

void MainWindow::showDocument(DocumentWindow* child) {
    auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    if (!window) return;
    // Activating a minimized window would leave it minimized, so it is restored first.
    if (window->isMinimized()) window->showNormal();
    mdiArea_->setActiveSubWindow(window);
    child->focusGrid();
}

void MainWindow::OpenHandedFiles(const QStringList& paths) {
    handedFiles_ << paths;
    openHandedNow();
}

void MainWindow::openHandedNow() {
    if (handedFiles_.isEmpty()) return;
    // Not in the middle of a long operation or under a dialog: their loops deliver the request.
    if (Busy() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(300, this, &MainWindow::openHandedNow);
        return;
    }
    while (!handedFiles_.isEmpty()) {
        // Taken off the list before it is opened: the opening can run an event loop in which this
        // method is entered again, and the same file would otherwise be opened twice.
        const QString path = QFileInfo(handedFiles_.takeFirst()).absoluteFilePath();
        if (DocumentWindow* open = documentOfFile(path))
            showDocument(open);
        else
            OpenReportWindow(path, !QFileInfo::exists(path));
        if (Busy() || QApplication::activeModalWidget()) break; // the rest after it
    }
    // Several timers may be pending at once. A late one finds the list empty and returns.
    if (!handedFiles_.isEmpty()) QTimer::singleShot(300, this, &MainWindow::openHandedNow);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // One folder or web link among the items refuses the whole drag. The test for an empty list is
    // needed because all_of is true for no elements.
    const bool files = !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& u) {
        return u.isLocalFile() && QFileInfo(u.toLocalFile()).isFile();
    });
    if (files && !Busy())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    // Move events follow only an accepted enter event, so the files have already been checked
    // there.
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // After the drop has returned to the source: opening may ask questions.
    QTimer::singleShot(0, this, [this, paths] { OpenHandedFiles(paths); });
}

QStringList MainWindow::recentFiles() const {
    return readRecentFiles(SettingsFileName());
}

void MainWindow::rememberRecentFile(const QString& path) {
    const QString ini = SettingsFileName();
    // The list is read from the settings each time and no copy is kept in the window, so the
    // settings file decides what the menu shows.
    const QStringList files = withRecentFile(readRecentFiles(ini), path);
    writeRecentFiles(ini, files);
    recentMenu_->setEnabled(!files.isEmpty());
}

void MainWindow::fillRecentMenu() {
    // The menu owns its actions, so clearing it deletes them together with their connections.
    recentMenu_->clear();
    const QStringList files = recentFiles();
    int number = 1;
    for (const QString& path : files) {
        QString name = QFileInfo(path).fileName();
        // A single ampersand would mark a shortcut letter: "A&B.1" is passed as "A&&B.1" and is
        // shown as "A&B.1".
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The digit after the ampersand becomes the access key. The name is filled in last, so a
        // "%1" inside a file name is not taken for a placeholder.
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(name));
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
}

void MainWindow::openRecentFile(const QString& path) {
    if (Busy()) return; // a long operation is running on a window
    // Asked before the file is looked for on disk: a report open in a window is brought forward
    // even if its file has since gone, and it keeps its place in the list.
    if (DocumentWindow* open = documentOfFile(path)) {
        showDocument(open);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        const QString ini = SettingsFileName();
        const QStringList files = withoutRecentFile(readRecentFiles(ini), path);
        writeRecentFiles(ini, files);
        recentMenu_->setEnabled(!files.isEmpty());
        interaction_->message(
            kDocumentCaption,
            tr("Файл %1 не найден.\r\nОн удален из списка последних файлов.").arg(path),
            MsgIcon::Warning);
        return;
    }
    OpenReportWindow(path, false);
}

void MainWindow::OpenCommandLineFiles(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // A relative name is the current folder's, and the window gets the path tested.
        const QString path = QFileInfo(argument).absoluteFilePath();
        OpenReportWindow(path, !QFileInfo::exists(path));
    }
    // Comes last, so that a left-over whose report was just opened from the command line is not
    // bound to that report a second time.
    ScanForUnsavedTables();
}

// ---------------------------------------------------------------------------------------------

void MainWindow::mnFileNewClick() {
    if (Busy()) return; // a long operation is running on a window
    const QString name = NextNonameName(workFolder_, openCaptions());
    if (name.isEmpty()) {
        interaction_->message(kDocumentCaption, tr("Не удается создать очередной безымянный файл."),
                              MsgIcon::Warning);
        return;
    }
    OpenReportWindow(workFolder_ + name, true);
}

void MainWindow::mnFileOpenClick() {
    if (Busy()) return; // a long operation is running on a window
    FileDialogRequest request;
    request.folder = workFolder_;
    request.filter = tr("Формы 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Файлы без имени "
                        "(noname*.*)|noname*.dbf|Базы данных (*.dbf)|*.dbf|Все файлы (*.*)|*.*");
    request.mustExist = true;
    const QString chosen = interaction_->openFile(request);
    if (chosen.isEmpty()) return;
    for (const DocumentWindow* child : documents()) {
        if (child->SourceFileName == chosen) {
            interaction_->message(kDocumentCaption, tr("Таблица уже открыта."), MsgIcon::Warning);
            return;
        }
    }
    OpenReportWindow(chosen, false);
}

void MainWindow::mnFileCloseClick() {
    if (Busy()) return; // a long operation is running on a window
    if (QMdiSubWindow* window = activeWindow()) window->close();
    UpdateMenuItems();
}

void MainWindow::mnFileCloseAllClick() {
    if (Busy()) return; // a long operation is running on a window
    // This list is a copy, so windows that go away during the loop do not disturb it. A window
    // whose closing is refused stays, and the ones after it are still asked.
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) window->close(); // each asks its own question
    UpdateMenuItems();
}

void MainWindow::mnFileImportCsvClick() {
    if (Busy()) return;
    guarded([this] { ImportFromCsv(); });
}

void MainWindow::ImportFromCsv() {
    DocumentWindow* w = activeDocument();
    if (!w || !w->tblData.isOpen() || !w->postPendingEdit()) return;
    FileDialogRequest request;
    request.title = tr("Импорт из CSV");
    request.folder = workFolder_;
    request.filter = tr("Файлы CSV (*.csv;*.txt)|*.csv;*.txt|Все файлы (*.*)|*");
    const QString file = interaction_->openFile(request);
    if (file.isEmpty()) return;
    CsvPreview preview;
    try {
        preview = ReadCsvPreview(file);
    } catch (const ProgramError& e) {
        interaction_->message(kDocumentCaption, e.text(), MsgIcon::Error);
        return;
    }
    // The year and quarter of the report, else the quarter being reported.
    int year = 0, quarter = 0;
    // Looking for the period can move the table off the current record. Zero stands for no current
    // record, and then there is nothing to go back to.
    const std::uint32_t back = w->tblData.recNo();
    if (const std::optional<ReportPeriod> period = PeriodOfFirstRecord(w->tblData)) {
        year = period->year;
        quarter = period->quarter;
    } else {
        const QDate today = QDate::currentDate();
        PreviousQuarter(today.year(), today.month(), year, quarter);
    }
    if (back != 0) w->tblData.go(back);
    // The trial run in the dialog and the real import take their defaults from here, so for the
    // same choices both work with the same values.
    auto given = [this](int y, int q) {
        CsvDefaults d;
        d.year = y;
        d.quarter = q;
        d.kod = requisites_.Kod;
        d.typ = requisites_.Typ;
        return d;
    };
    const int answer = csvImportDialog_->ShowPreview(
        file, preview, year, quarter, [&](const QStringList& fields, int y, int q) {
            // A null table makes this a trial: the dialog gets the result for the fields and the
            // period being tried while the window's table stays untouched.
            return talver::ImportCsv(file, fields, given(y, q), nullptr);
        });
    w->focusGrid();
    if (answer != QDialog::Accepted) return;
    const QStringList fields = csvImportDialog_->fields();
    const CsvDefaults defaults = given(csvImportDialog_->year(), csvImportDialog_->quarter());
    CsvImportResult result;
    // The snapshot is taken inside bulkChange, after the dialog has been accepted, so a cancelled
    // dialog leaves the undo state as it was.
    bulkChange(
        w,
        [&] {
            ProgressScope scope(progress_, preview.size);
            result = talver::ImportCsv(file, fields, defaults, &w->tblData, &refs_->tblSpr,
                                       refs_->sprOrders.kod,
                                       [this](qint64 at) { return progress_.ProgressStep(at); });
            return result.stopped;
        },
        [&](bool stopped) {
            // After a stop bulkChange puts the snapshot back, so the record numbers in the result
            // no longer exist in the table and the window has not changed.
            if (stopped) return;
            w->Saved = false;
            // Marked, so that the fill applies to them at once.
            w->replaceMarks(result.records);
            // The first imported record becomes the current one. A file without usable records
            // leaves the position alone.
            if (!result.records.isEmpty()) w->tblData.go(result.records.first());
        });
}

void MainWindow::mnFileExportCsvClick() {
    if (Busy()) return;
    guarded([this] { ExportToCsv(); });
}

void MainWindow::ExportToCsv() {
    DocumentWindow* w = activeDocument();
    if (!w || !w->tblData.isOpen() || !w->postPendingEdit()) return;
    const QString caption = tr("Экспорт в CSV");
    bool markedOnly = false;
    // Without marks there is nothing to choose, and the whole view is exported without a question.
    if (w->MarkedCount > 0) {
        const MsgResult answer = interaction_->message(
            caption,
            tr("Записать только отмеченные записи (%1)?\r\n\"Нет\" - все записи окна.")
                .arg(w->MarkedCount),
            MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel) return;
        markedOnly = answer == MsgResult::Yes;
    }
    FileDialogRequest request;
    request.title = caption;
    request.folder = workFolder_;
    // Only the last suffix is replaced: "a.2024.1" is proposed as "a.2024.csv".
    request.proposedName = QFileInfo(w->SourceFileName).completeBaseName() + ".csv";
    request.filter = tr("Файлы CSV (*.csv)|*.csv|Все файлы (*.*)|*");
    request.defaultSuffix = QStringLiteral("csv");
    request.mustExist = false;
    const QString target = interaction_->saveFile(request);
    if (target.isEmpty()) return;
    // The records in the window's order and view, the current one given back.
    std::vector<std::uint32_t> records;
    const std::uint32_t back = w->tblData.recNo();
    w->suspendDisplay();
    // The walk uses the table's own order and filter, so the list has the sequence the window
    // shows. The display is off because each skip would otherwise move the grid.
    for (w->tblData.goTop(); !w->tblData.eof(); w->tblData.skip())
        if (!markedOnly || w->isRecordMarked(w->tblData.recNo()))
            records.push_back(w->tblData.recNo());
    QString failure;
    try {
        // The bytes go to a temporary file, and commit is reached only after every write and the
        // closing have succeeded. A failure on the way throws past it.
        FileReplacement file(target);
        file.lockTarget();
        QFile out(file.temporary());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EFile(tr("Не удается записать файл %1").arg(target));
        bool written = true;
        WriteCsv(w->tblData, &records, SpreadsheetCsvFormat(), [&](std::string_view bytes) {
            // Once one write falls short the flag stays false and the later blocks are skipped, so
            // a gap cannot be followed by more data.
            written =
                written && out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
        });
        // Closing flushes what is still buffered, and a full disk may show only then, so the error
        // is looked at afterwards. The file must also be closed before it is put in place.
        out.close();
        if (!written || out.error() != QFileDevice::NoError)
            throw EFile(tr("Не удается записать файл %1: %2").arg(target, out.errorString()));
        file.commit();
    } catch (const ProgramError& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Reached on success and failure alike, since the failure was kept as text: record, display
    // and focus are restored before the message box appears.
    if (back != 0) w->tblData.go(back);
    w->resumeDisplay();
    w->focusGrid();
    if (!failure.isEmpty()) interaction_->message(caption, failure, MsgIcon::Error);
}

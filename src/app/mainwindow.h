// The main frame: the MDI area with the document windows, the menu, the toolbar, the status bar
// with the progress indicator, and the start-up and shutdown of the program.
#pragma once

#include "core/documentinterface.h"
#include "core/interaction.h"
#include "core/progress.h"
#include "dbf/table.h"
#include "document/frameservices.h"
#include "reference/reftables.h"
#include "reference/requisites.h"

#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStatusBar>

#include <exception>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class FillDialog;
class HelpWindow;
class CheckResultsDialog;
class ColumnDialog;
class FilterDialog;
class SearchWindow;
class DocumentWindow;
class OptionsDialog;
class StaffPicker;
class YearQuarterDialog;
class CsvImportDialog;

namespace talver {
class ConvertChoice;
class ConvertQuestionDialog;
} // namespace talver

// "О программе": not modal, above the other windows, gone as soon as it loses the focus.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    void showCentred();
    static QPixmap programPicture(int size);

protected:
    void changeEvent(QEvent* event) override;
};

// The status bar with its four panels, painted by itself; panel 1 is the progress bar's area.
class FrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanels = 4;
    explicit FrameStatusBar(QWidget* parent = nullptr);

    int panelWidth(int panel) const;
    void setPanelWidth(int panel, int width);
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    int barPercent() const { return barPercent_; }
    // Draws the bar at once, not at the next paint: the loop may not return to the event loop.
    void drawBar(int percent);
    talver::BarRect barRect() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Panel {
        int width = 0;
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool bevel = true;
    };
    Panel panels_[kPanels];
    int barPercent_ = 0;
};

class MainWindow : public QMainWindow, public talver::ProgressView, public talver::FrameServices {
    Q_OBJECT
public:
    // Without an interaction the frame talks to the user through Qt's own dialogs.
    explicit MainWindow(talver::Interaction* interaction = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    talver::Requisites& requisites() override { return requisites_; }
    const talver::Requisites& requisites() const { return requisites_; }
    QString workFolder() const { return workFolder_; }
    void setWorkFolder(const QString& folder) { workFolder_ = folder; }
    bool backup() const { return backup_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    talver::Interaction* interaction() const { return interaction_; }
    void setInteraction(talver::Interaction* interaction);
    talver::Progress& progress() override { return progress_; }
    FrameStatusBar* StatusBar() const { return statusBar_; }
    QToolBar* toolBar() const { return toolBar_; }
    QPushButton* btStop() const { return btStop_; }
    AboutDialog* aboutBox() const { return aboutBox_; }
    HelpWindow* helpWindow() const { return helpWindow_; } // made when first asked for
    // A menu item by its name ("mnFileSave"), or nullptr.
    QAction* menuItem(const QString& name) const { return actions_.value(name); }
    QToolButton* toolButton(const QString& name) const;
    bool menuItemEnabled(const QString& name) const override;
    // Runs a menu command by its item name as if it had been chosen; false when it is disabled.
    bool runMenuCommand(const QString& name) override;

    // FrameServices
    talver::Interaction& ui() override { return *interaction_; }
    talver::ReferenceTables& referenceTables() override { return *refs_; }
    dbf::Table& recordBuffer() override { return tblBuf_; }
    void ResetColumnLayout() override;
    FilterDialog* filterDialog() override { return filterDialog_; }
    ColumnDialog* columnDialog() const { return columnDialog_; }
    SearchWindow* searchWindow() const { return searchWindow_; }

    // A reference table or the record buffer could not be opened: the program ends.
    bool startFailed() const { return startFailed_; }
    // The session ends (SIGTERM, the session manager): Exit without questions. The pending edits
    // are posted, the working copies stay for the restore at the next start, the buffer goes,
    // the settings are written, and the event loop ends.
    void EndSession();

    // Report windows: opening, converting, recovering.
    DocumentWindow* OpenReportWindow(const QString& path, bool newDocument);
    QString ConvertOldReport(const QString& oldPath);
    void ScanForUnsavedTables();
    // `source`: the report the working copy's window was bound to (empty: none).
    DocumentWindow* OpenRestoredTable(const QString& path, const QString& source = {});
    // Tests answer the conversion question through this; the program asks with the dialog.
    void setConvertChoice(talver::ConvertChoice* choice) { convertChoice_ = choice; }
    talver::ConvertQuestionDialog* convertQuestion() const { return convertQuestionDialog_; }
    DocumentWindow* activeDocument() const;
    QList<DocumentWindow*> documents() const; // window-list order
    static DocumentWindow* childOf(QMdiSubWindow* window);

    // Saving: true when the target file was created (a failure while filling it has been
    // reported, and the window stays unsaved); false when it could not be created.
    bool SaveReport(DocumentWindow* window, const QString& target);
    // The findings dialog and how it is shown: modally, unless a test drives it.
    CheckResultsDialog* checkResultsDialog() const { return checkResultsDialog_; }
    void setCheckDialogRunner(std::function<void(CheckResultsDialog&)> runner) {
        checkDialogRunner_ = std::move(runner);
    }
    // How the fill dialog is shown: modally (true for "&OK"), unless a test drives it.
    void setFillDialogRunner(std::function<bool(FillDialog&)> runner) {
        fillDialogRunner_ = std::move(runner);
    }
    // The options dialog, the staff picker and the year and quarter question.
    OptionsDialog* optionsDialog() const { return optionsDialog_; }
    StaffPicker* staffPicker() const { return staffPicker_; }
    YearQuarterDialog* yearQuarterDialog() const { return yearQuarterDialog_; }
    CsvImportDialog* csvImportDialog() const { return csvImportDialog_; }
    // "Импорт из CSV...": the file's records into the active window, one undo step.
    void ImportFromCsv();
    // "Экспорт в CSV...": all records the window shows or the marked ones, in its order.
    void ExportToCsv();
    void ShowOptions(int page);
    void AddFromStaffList();
    void ExportToStaffList();

    // Where "Сохранить на дискету" writes; empty when no removable medium is there.
    QString floppyFolder() const;

    // The program-wide progress indicator.
    void ProgressStart(long long total) { progress_.ProgressStart(total); }
    bool ProgressStep(long long position) { return progress_.ProgressStep(position); }
    void ProgressEnd() { progress_.ProgressEnd(); }
    bool Busy() const { return progress_.Busy(); }

    // The document windows, the active one first and the one at the bottom last.
    QList<QMdiSubWindow*> documentWindows() const;
    static talver::DocumentInterface* documentOf(QMdiSubWindow* window);
    QMdiSubWindow* activeWindow() const;
    // Copy (move false) or move the active window's marked records into the window the entry
    // names, or into the record buffer only.
    void CopyMarkedTo(const QString& entryCaption, bool move);

    void UpdateMenuItems() override;
    void SyncToolbarWithMenu();
    // The menu item named like the button without the two-letter prefixes, looked up through
    // the top-level menus in order and their direct items.
    QAction* FindMenuItemForButton(const QObject* button) const;
    void StatusBarResize();
    // The application title and the caption: the company name, " - " and "Тальвер".
    void UpdateProgramTitle(const QString& name);
    // Report files named on the command line, then the scan for left-over working copies.
    void OpenCommandLineFiles(const QStringList& arguments);
    // Files handed over by a later start or dropped on the frame (absolute paths): each opened
    // as "Открыть" opens it, a name not there yet as a new report, a file already open by
    // bringing its window forward. While a long operation or a dialog runs they wait.
    void OpenHandedFiles(const QStringList& paths);
    // The window whose report is this file, or nullptr.
    DocumentWindow* documentOfFile(const QString& path) const;
    // The reports opened or saved last, newest first ("Файл", kept in the settings).
    QStringList recentFiles() const;
    QMenu* recentFilesMenu() const { return recentMenu_; }
    void openRecentFile(const QString& path);

    // An error no command caught: its text, the application title, the error icon.
    void ShowError(const QString& text);
    // Runs a command; what it throws is shown as the general error and the program goes on.
    template <class F> void guarded(F&& command) {
        try {
            command();
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
        }
    }

    // ProgressView
    void progressStarted() override;
    void processEvents() override;
    void drawPercent(int percent) override;
    void progressEnded() override;

public slots:
    void mnFileNewClick();
    void mnFileOpenClick();
    void mnFileImportCsvClick();
    void mnFileExportCsvClick();
    void mnFileSaveClick();
    void mnFileSaveAsClick();
    void mnFileFloppyClick();
    void mnFileSaveAllClick();
    void mnFileCloseClick();
    void mnFileCloseAllClick();
    void mnFilePrintClick();
    void mnFileExitClick();
    void mnEditUndoClick();
    void mnEditRedoClick();
    void mnEditCutClick();
    void mnEditCopyClick();
    void mnEditPasteClick();
    void mnEditDelClick();
    void mnEditFindClick();
    void mnEditFindNextClick();
    void mnEditFindPrevClick();
    void mnViewGridColClick();
    void mnStandartClick();
    void mnSaveTuningClick();
    void mnEditCheckClick();
    void mnViewSelectTINClick(int test);
    void mnEditAppointClick();
    void mnEditAddClick();
    void mnExportClick();
    void mnViewOptionsClick();
    void mnWindowCascadeClick();
    void mnWindowTileClick();
    void mnWindowArrangeClick();
    void mnWindowMinimizeClick();
    void mnHelpOpenClick();
    void mnHelpAboutClick();
    void btClick();
    void btStopClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The record buffer's content, for Paste; the buffer itself comes with the editing commands.
    virtual bool bufferHasRecord() const;

private:
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    void createMenu();
    void createToolBar();
    void createStatusBar();
    void createDialogs();
    void createFindingDialogs();
    void createStaffDialogs(); // the options dialog (it loads the requisites), picker, question
    void applyPlacement();
    // The reference tables and the record buffer, opened at start and closed at exit.
    void openReferenceTables(bool backup);
    void closeReferenceTables();
    QStringList openCaptions() const;
    QString savePath(const QString& name) const;
    // Undo, redo and the correction rewrite the window's table under it; the failure's text, or
    // empty.
    QString rewriteTable(DocumentWindow* window, const std::function<talver::TagOrders()>& work);
    void reportFailure(const QString& failure); // the error box, when there is a failure
    QMdiSubWindow* addDocument(DocumentWindow* child);
    // Moved and shrunk, if need be, to lie wholly inside the client area.
    void keepInsideArea(QMdiSubWindow* window);
    // The record buffer's and the bulk commands' steps (mainwindow_records.cpp).
    QList<DocumentWindow*> documentsTopmostFirst() const;
    void windowOpened(DocumentWindow* child);
    void windowClosing(DocumentWindow* child);
    void windowRetitled(DocumentWindow* child, const QString& oldCaption);
    bool copyMarked(DocumentWindow* w);
    void pasteRecords(DocumentWindow* w);
    void deleteMarked(DocumentWindow* w);
    // Undo snapshot with the view off, the work (true: stopped, the snapshot is put back), the
    // view on again; `finish` runs in every case before the display resumes.
    void bulkChange(DocumentWindow* w, const std::function<bool()>& work,
                    const std::function<void(bool stopped)>& finish);
    // A left-over that cannot be restored: reported, and renamed out of the scan's way.
    void setAsideLeftOver(const QString& path, const QString& reason);
    void discard(DocumentWindow* child);
    void deleteLeftoverFile(const QString& folder, const QString& name, const QString& failureText);
    void setHint(const QString& hint);
    void fillWindowMenu();
    void fillRecentMenu();
    void rememberRecentFile(const QString& path);
    void showDocument(DocumentWindow* child);
    void openHandedNow();

    talver::Interaction* interaction_ = nullptr;
    std::unique_ptr<talver::Interaction> ownInteraction_;
    talver::Requisites requisites_;
    QString workFolder_;
    bool backup_ = true;
    talver::Progress progress_;
    std::unique_ptr<talver::ReferenceTables> refs_;
    dbf::Table tblBuf_;
    bool startFailed_ = false;
    int newDocuments_ = 0;
    int restoredDocuments_ = 0;
    talver::ConvertQuestionDialog* convertQuestionDialog_ = nullptr;
    std::unique_ptr<talver::ConvertChoice> dialogChoice_;
    talver::ConvertChoice* convertChoice_ = nullptr;
    CheckResultsDialog* checkResultsDialog_ = nullptr;
    ColumnDialog* columnDialog_ = nullptr;
    FilterDialog* filterDialog_ = nullptr;
    SearchWindow* searchWindow_ = nullptr;
    OptionsDialog* optionsDialog_ = nullptr;
    StaffPicker* staffPicker_ = nullptr;
    YearQuarterDialog* yearQuarterDialog_ = nullptr;
    CsvImportDialog* csvImportDialog_ = nullptr;
    std::function<void(CheckResultsDialog&)> checkDialogRunner_;
    FillDialog* fillDialog_ = nullptr;
    std::function<bool(FillDialog&)> fillDialogRunner_;

    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    FrameStatusBar* statusBar_ = nullptr;
    QPushButton* btStop_ = nullptr;
    AboutDialog* aboutBox_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QStringList handedFiles_; // waiting for the frame to be free
    QList<QAction*> windowListActions_;
    QHash<QString, QAction*> actions_;
    QPointer<QMdiSubWindow> busyWindow_;
    bool overrideCursor_ = false;
    bool destroyed_ = false;
    bool endingSession_ = false;
    QMetaObject::Connection focusConnection_;
    QSet<const QObject*> listedWindows_; // windows with entries in the others' submenus
};

// The document window: the grid over one report's working copy, its bottom panel with the view
// controls and live counters, and the per-document state the rest of the program reads.
#pragma once

#include "core/documentinterface.h"
#include "dbf/table.h"
#include "document/columnlayout.h"
#include "document/filterconditions.h"
#include "document/recordmarks.h"
#include "document/reportgrid.h"
#include "document/reportmodel.h"
#include "storage/layouts.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;
class FilterDialog;
class DocumentWindow;

namespace talver {
class FrameServices;
}

// Put into a QMdiSubWindow by the frame (the widget is the sub-window's widget). The creator:
// constructs it, sets the caption (setWindowTitle), Saved, IsNewDocument and DocumentFileName,
// opens tblData, then calls attachTable(BuildIndexTags(tblData)), which shows the panels. On
// closing it calls detachTable() before deleting the working copy's files.
class DocumentWindow : public QWidget,
                       public talver::DocumentInterface,
                       public talver::TableEvents {
    Q_OBJECT
public:
    enum class MarkKind { Single, Bulk, Closing };

    explicit DocumentWindow(talver::FrameServices& frame, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // After tblData is open and its tags are built: default columns, natural order, first
    // record, panels shown.
    void attachTable(const talver::TagOrders& orders);
    // Posts a pending edit and closes both tables; the panels are hidden again.
    void detachTable();
    // After the table was closed and reopened under the window (save, undo, the correction):
    // the new order numbers, the current order kept, the grid read afresh.
    void reloadTable(const talver::TagOrders& orders);
    talver::TagOrders tagOrders() const {
        return {OrderFio, OrderTin, OrderTabn, OrderNp, OrderTop};
    }
    // Unchecks the filter and one-person boxes without running their handlers.
    void clearViewBoxes();
    // The window's own caption without a view suffix.
    QString shortCaption() const;

    // Tables and per-document state (other parts of the program read and write these).
    dbf::Table tblData;
    dbf::Table tblSource;
    // The files the two tables are bound to, also while they are closed.
    QString WorkingCopyName;
    QString SourceFileName;
    bool Saved = true;
    bool IsNewDocument = false;
    QString DocumentFileName;
    int OrderFio = 0, OrderTabn = 0, OrderTin = 0, OrderNp = 0, OrderTop = 0;
    int MarkedCount = 0;
    talver::MarkedAmounts MarkedTotals{};
    bool InCellEdit = false;
    bool ExcludeSpecialRecords = false;
    int ShiftDirection = 2; // 0 upward, 1 downward, 2 none
    bool ShiftUnmark = false;
    bool ViewGuard = false;
    bool FilterOn = false;
    QString FilterText;
    talver::FilterConditions Filter;
    // Sort-column markers per field of tblData: 2 sorted by, 1 sortable, 0 the rest.
    std::array<int, 17> SortMarkers{};

    // Operations.
    void UpdateCounters(int markedCount);
    bool IsCurrentMarked() const;
    void ClearFilter();
    void ApplyFilter();
    void ShowOnePerson();
    void BuildFilter();
    // The window's conditions into the filter dialog, and the dialog's texts back ("&OK").
    void LoadFilterDialog();
    void StoreFilterDialog();
    FilterDialog* filterDialog();
    void SetSortOrder();
    void MarkAll(bool excludeSpecial);
    void UnmarkAll();
    void MarkByTest(int kind);
    void RecomputeMarkedTotals();
    void RefreshSurnames();
    void FillEmptyFields();
    void LookupStaff();
    void LoadColumnLayout();
    void ApplyColumnLayout();
    void RefreshColumnLists();
    // The fields in their current column order (header order), shown ones first.
    QVector<talver::WindowColumn> currentColumns() const;
    // The shown columns' fields in the header's order, the current column's place among them
    // (-1 none), and a cell put current by record and that place.
    QStringList visibleFields() const;
    int currentVisibleColumn() const;
    void goToCell(std::uint32_t record, int visibleColumn);
    // The one marking notification; every change of marks passes through it.
    void grdDataMultiSelectRecord(MarkKind kind, bool selecting, bool& accept);
    // Marks or unmarks one record (a single notification), the cursor left where it was.
    void setRecordMarked(std::uint32_t record, bool marked);
    bool isRecordMarked(std::uint32_t record) const;
    // Marks the unmarked records of rows `fromRow` to `toRow` but `except`, in row order, in
    // one step: the counters and totals are brought up to date once.
    void markRows(int fromRow, int toRow, std::uint32_t except);
    const QList<std::uint32_t>& markedList() const { return marks_.list(); }
    // Exactly these records marked, in this order; the totals summed afresh.
    void replaceMarks(const QList<std::uint32_t>& records);
    // Takes the value of an open in-cell editor and posts the row being edited through the entry
    // rules; false when the engine refused. Every command that reads the whole working copy
    // (close, save, check, copy, print) calls it first.
    bool postPendingEdit();
    // Starts a new record at the end (insert state).
    void appendRow();
    // Enter or Tab: the cell's value is confirmed and the cursor moves to the next shown column;
    // from the last one to the first column of the next row, or of a new row after the last.
    void confirmCell();

    // Table events raised by the model.
    void tblDataBeforeEdit() override;
    void tblDataBeforePost() override;
    void tblDataAfterPost() override;
    void tblDataAfterCancel() override;
    void tblDataAfterDelete();
    // Data change of the data source: position label and view-control enabling.
    void dsDataDataChange();

    // DocumentInterface
    bool saved() const override { return Saved; }
    bool hasRecord() const override;
    int markedCount() const override { return MarkedCount; }
    QString workingCopy() const override;
    void suspendDisplay() override;
    void resumeDisplay() override;
    void focusGrid() override;

    talver::FrameServices& frame() const { return frame_; }
    talver::ReportModel* model() const { return model_; }

    // Controls.
    QWidget* pnlGrid = nullptr;
    ReportGrid* grdData = nullptr;
    QToolButton* btnTop = nullptr;
    QWidget* pnlBtn = nullptr;
    QCheckBox* cbMan = nullptr;
    QToolButton* sbFilter = nullptr;
    QCheckBox* cbFilter = nullptr;
    QComboBox* cbSort = nullptr;
    QLabel* stSel = nullptr;
    QLabel* stIncome = nullptr;
    QLabel* stTax = nullptr;
    QLabel* stRecs = nullptr;
    // In-cell editors, while one is placed over a cell.
    QPointer<CellEdit> edtCustom;
    QPointer<DropList> cbPeriod, cbDOX, cbLgt, cbOZNAKA;
    QPointer<DatePicker> dtpDate;
    // Popup menu of the grid.
    QMenu* pmGrd = nullptr;
    QMenu* miMark = nullptr;
    QAction *miMarkAll = nullptr, *miUnmarkAll = nullptr, *miMarkAllButTotals = nullptr;
    QAction* miMarkTest[4] = {};
    QAction* miDelete = nullptr;
    QAction *miColumns = nullptr, *miStandard = nullptr, *miSaveColumns = nullptr;
    QAction* miRefresh = nullptr;
    QMenu *miCopyTo = nullptr, *miMoveTo = nullptr;
    QAction *miCopyToBuffer = nullptr, *miMoveToBuffer = nullptr;
    QAction *miCopyDivider = nullptr, *miMoveDivider = nullptr;
    QAction* miExport = nullptr;
    QList<QAction*> popupShortcutActions() const;

    // Handlers.
    void cbManClick();
    void cbFilterClick();
    void sbFilterClick();
    void grdDataTitleButtonClick(int column);
    void pmGrdPopup();
    // The popup's entries from the marks and the main menu's state.
    void updatePopupStates();
    void miCopyToBufferClick();
    void miMoveToBufferClick();

    // Called by the grid and the editors.
    // `inGrid`: the key goes to the grid itself (not an editor or a panel control).
    bool FormKeyDown(QKeyEvent* e, bool inGrid = true);
    void FormKeyUp(QKeyEvent* e);
    void grdDataMouseDown(QMouseEvent* e);
    void grdDataMouseUp(QMouseEvent* e);
    void gridCurrentChanged(int row);
    bool gridKey(QKeyEvent* e); // keys the grid itself handles for the window
    void editorCreated(QWidget* editor);
    void showRefusal(const QString& fieldName, const QString& text);

signals:
    // The window is going away: its working copy is about to be deleted.
    void closing(DocumentWindow* window);

protected:
    // FormClose: the question about unsaved changes, then the working copy goes.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A window too narrow for the bottom panel's texts grows to fit them.
    void widenToFitPanel();
    friend class ReportGrid;
    void createControls();
    void createPopup();
    void syncGridToCursor();
    void setTagOrders(const talver::TagOrders& orders);
    void keyboardMarkStep(bool up);
    QString plainCaption() const;
    int fieldPosition(const QString& fieldName) const;
    int charWidth() const;

    talver::FrameServices& frame_;
    talver::ReportModel* model_ = nullptr;
    talver::RecordMarks marks_;
    std::uint32_t anchor_ = 0;
    bool countersHeld_ = false; // a walk posting many records shows the counters at its end
    bool syncing_ = false;
    int resetColumn_ = -1; // the grid's column when its rows were last rebuilt
    FilterDialog* ownFilterDialog_ = nullptr;
};

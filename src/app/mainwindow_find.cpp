// The frame's finding commands: the column layout and its dialog, the filter dialog, search.
#include "app/mainwindow.h"
#include "core/folders.h"
#include "document/columndialog.h"
#include "document/documentwindow.h"
#include "document/filterdialog.h"
#include "editing/searchwindow.h"

#include <QPointer>

using namespace talver;

namespace {

// The search over one document window; the window may go while the search runs.
class WindowSearch : public SearchTarget {
public:
    explicit WindowSearch(DocumentWindow* window) : w_(window) {}
    dbf::Table* searchTable() override {
        // The pointer refers to the window's own table, so it is good only while that window
        // lives; null means the window is gone or its table is closed.
        return w_ && w_->tblData.isOpen() ? &w_->tblData : nullptr;
    }
    QStringList searchFields() const override { return w_ ? w_->visibleFields() : QStringList(); }
    int searchColumn() const override { return w_ ? w_->currentVisibleColumn() : -1; }
    bool beginSearch() override {
        if (!w_ || !w_->postPendingEdit()) return false;
        // Remembered so that endSearch can put the cursor back in the starting column when nothing
        // is found.
        column_ = w_->currentVisibleColumn();
        // The grid stays out of the walk: a click there would move the cursor it reads.
        w_->setEnabled(false);
        w_->suspendDisplay();
        return true;
    }
    void endSearch(bool found, int column) override {
        if (!w_) return;
        w_->resumeDisplay();
        // Enabling comes before focusGrid, since Qt gives no keyboard focus to a disabled widget.
        w_->setEnabled(true);
        // The row is wherever the table stands now; only the column depends on the result. Started
        // in column 2, a hit in column 5 lands in 5, a miss in 2.
        w_->goToCell(w_->tblData.recNo(), found ? column : column_);
        w_->focusGrid();
    }

private:
    // QPointer turns null when the window is destroyed, so each method tests it before use.
    QPointer<DocumentWindow> w_;
    int column_ = -1;
};

} // namespace

void MainWindow::createFindingDialogs() {
    columnSetup().settingsFile = SettingsFileName();
    columnDialog_ = new ColumnDialog(columnSetup(), this);
    filterDialog_ = new FilterDialog(*refs_, *interaction_, this);
    searchWindow_ = new SearchWindow(this);
    // Builds a new target on every call, for the window active at that moment; null when none is.
    searchWindow_->activeTarget = [this]() -> std::unique_ptr<SearchTarget> {
        DocumentWindow* w = activeDocument();
        if (!w) return nullptr;
        return std::make_unique<WindowSearch>(w);
    };
}

void MainWindow::mnEditFindClick() {
    searchWindow_->showSearch();
}

void MainWindow::mnEditFindNextClick() {
    searchWindow_->findNext();
}

void MainWindow::mnEditFindPrevClick() {
    searchWindow_->findPrevious();
}

void MainWindow::mnViewGridColClick() {
    if (!columnDialog_->execute()) return;
    for (DocumentWindow* w : documents()) w->ApplyColumnLayout();
}

void MainWindow::ResetColumnLayout() {
    columnSetup().ResetColumnLayout();
    for (DocumentWindow* w : documents()) w->ApplyColumnLayout();
}

void MainWindow::mnStandartClick() {
    ResetColumnLayout();
}

void MainWindow::mnSaveTuningClick() {
    const DocumentWindow* w = activeDocument();
    // With no active window an empty column list is passed.
    columnSetup().CaptureColumnLayout(w ? w->currentColumns() : QVector<WindowColumn>());
}

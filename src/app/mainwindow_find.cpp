// The frame's finding commands: the column layout and its dialog, the filter dialog, search.
#include "app/mainr.h"
#include "core/folders.h"
#include "document/childwr.h"
#include "document/filter.h"
#include "document/grdCol.h"
#include "editing/Search.h"

#include <QPointer>

using namespace talver;

namespace {

// The search over one document window; the window may go while the search runs.
class WindowSearch : public SearchTarget {
public:
    explicit WindowSearch(TfmMDIChild* window) : w_(window) {}
    dbf::Table* searchTable() override {
        return w_ && w_->tblData.isOpen() ? &w_->tblData : nullptr;
    }
    QStringList searchFields() const override { return w_ ? w_->visibleFields() : QStringList(); }
    int searchColumn() const override { return w_ ? w_->currentVisibleColumn() : -1; }
    bool beginSearch() override {
        if (!w_ || !w_->postPendingEdit()) return false;
        column_ = w_->currentVisibleColumn();
        // The grid stays out of the walk: a click there would move the cursor it reads.
        w_->setEnabled(false);
        w_->suspendDisplay();
        return true;
    }
    void endSearch(bool found, int column) override {
        if (!w_) return;
        w_->resumeDisplay();
        w_->setEnabled(true);
        w_->goToCell(w_->tblData.recNo(), found ? column : column_);
        w_->focusGrid();
    }

private:
    QPointer<TfmMDIChild> w_;
    int column_ = -1;
};

} // namespace

void TfmMain::createFindingDialogs() {
    columnSetup().settingsFile = SettingsFileName();
    fmCol_ = new TfmCol(columnSetup(), this);
    fmFilter_ = new TfmFilter(*refs_, *interaction_, this);
    fmSearch_ = new TfmSearch(this);
    fmSearch_->activeTarget = [this]() -> std::unique_ptr<SearchTarget> {
        TfmMDIChild* w = activeDocument();
        if (!w) return nullptr;
        return std::make_unique<WindowSearch>(w);
    };
}

void TfmMain::mnEditFindClick() {
    fmSearch_->showSearch();
}

void TfmMain::mnEditFindNextClick() {
    fmSearch_->findNext();
}

void TfmMain::mnViewGridColClick() {
    if (!fmCol_->execute()) return;
    for (TfmMDIChild* w : documents()) w->ApplyColumnLayout();
}

void TfmMain::ResetColumnLayout() {
    columnSetup().ResetColumnLayout();
    for (TfmMDIChild* w : documents()) w->ApplyColumnLayout();
}

void TfmMain::mnStandartClick() {
    ResetColumnLayout();
}

void TfmMain::mnSaveTuningClick() {
    const TfmMDIChild* w = activeDocument();
    columnSetup().CaptureColumnLayout(w ? w->currentColumns() : QVector<WindowColumn>());
}

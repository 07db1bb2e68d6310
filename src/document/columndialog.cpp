/*
 * Lets the user move column titles between an available and a shown list and reorder the shown
 * ones. execute() fills both lists from setup_, runs the dialog through runner and copies the
 * lists back. Changes of selection or current row lead to UpdateButtons(), which sets what the
 * buttons allow. updating_ silences it while code rearranges a list, so such code must call it
 * once at the end.
 */
#include "document/columndialog.h"

#include "document/dialogplace.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace talver;

namespace {

QStringList titlesOf(const QListWidget* list) {
    QStringList titles;
    for (int i = 0; i < list->count(); ++i) titles << list->item(i)->text();
    return titles;
}

void fill(QListWidget* list, const QStringList& titles) {
    list->clear();
    list->addItems(titles);
}

} // namespace

ColumnDialog::ColumnDialog(ColumnSetup& setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), setup_(setup) {
    setObjectName(QStringLiteral("columnDialog"));
    setWindowTitle(tr("Столбцы"));
    lbAvailable = new QListWidget(this);
    lbAvailable->setObjectName(QStringLiteral("lbAvailable"));
    lbShown = new QListWidget(this);
    lbShown->setObjectName(QStringLiteral("lbShown"));
    for (QListWidget* list : {lbAvailable, lbShown}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(150, 300); // all 17 titles in view
        // Both signals are needed: the current row can change while the selection stays, and the
        // arrow buttons depend on both.
        connect(list, &QListWidget::itemSelectionChanged, this, &ColumnDialog::UpdateButtons);
        connect(list, &QListWidget::currentRowChanged, this, &ColumnDialog::UpdateButtons);
    }
    btnAdd = new QPushButton(tr("Добавить"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    btnAdd->setLayoutDirection(Qt::RightToLeft); // the arrow to the right of the text
    btnRemove = new QPushButton(tr("Удалить"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnUp = new QPushButton(this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnDown = new QPushButton(this);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);
    connect(btnAdd, &QPushButton::clicked, this, &ColumnDialog::btnAddClick);
    connect(btnRemove, &QPushButton::clicked, this, &ColumnDialog::btnRemoveClick);
    connect(btnUp, &QPushButton::clicked, this, &ColumnDialog::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &ColumnDialog::btnDownClick);
    connect(btnOk, &QPushButton::clicked, this, &ColumnDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAdd);
    middle->addWidget(btnRemove);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(btnUp);
    arrows->addWidget(btnDown);
    middle->addLayout(arrows);
    middle->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(tr("Доступные"), this), 0, 0);
    lists->addWidget(new QLabel(tr("Отображаемые"), this), 0, 2);
    lists->addWidget(lbAvailable, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(lbShown, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // execute() calls this instead of exec() directly, so it can be replaced; a replacement must
    // return only when the dialog is finished, because the lists and the result are read right
    // after it.
    runner = [](ColumnDialog& dialog) { dialog.exec(); };
}

bool ColumnDialog::execute() {
    fill(lbAvailable, setup_.available);
    fill(lbShown, setup_.shown);
    // Clears the result of an earlier run, so a runner that ends without accept() counts as
    // cancelled.
    setResult(QDialog::Rejected);
    UpdateButtons();
    runner(*this);
    // Both lists are copied back after a cancel too; only the return value tells the outcomes
    // apart. After OK this runs later than AcceptShownTitles().
    setup_.available = titlesOf(lbAvailable);
    setup_.shown = titlesOf(lbShown);
    return result() == QDialog::Accepted;
}

void ColumnDialog::UpdateButtons() {
    // Selecting a row below emits the signals connected to this slot; the flag stops it from
    // re-entering itself.
    if (updating_) return;
    updating_ = true;
    for (QListWidget* list : {lbAvailable, lbShown})
        if (list->count() > 0 && list->selectedItems().isEmpty()) {
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
        }
    // At least two columns must be shown; btnOkClick() checks the same limit.
    btnOk->setEnabled(lbShown->count() > 1);
    btnAdd->setEnabled(!lbAvailable->selectedItems().isEmpty());
    btnRemove->setEnabled(!lbShown->selectedItems().isEmpty());
    // The arrows move one row, so several selected rows disable both. With three rows and row 2
    // current, Up is enabled and Down is not, as 2 < 2 fails.
    const bool single = lbShown->selectedItems().size() == 1;
    const int focused = lbShown->currentRow();
    btnUp->setEnabled(single && focused > 0);
    btnDown->setEnabled(single && focused >= 0 && focused < lbShown->count() - 1);
    updating_ = false;
}

// Appends the selected titles to the end of the other list in their present order, then selects a
// row near the old position so that repeated clicks go on from there.
void ColumnDialog::move(QListWidget* from, QListWidget* to) {
    // Read first, because taking items out shifts the current row.
    const int focused = from->currentRow();
    updating_ = true;
    for (int i = 0; i < from->count();) {
        if (from->item(i)->isSelected()) {
            // The next item slides into row i, so i advances only past items that stay. takeItem()
            // gives up ownership and addItem() passes it to the other list.
            QListWidgetItem* item = from->takeItem(i);
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++i;
        }
    }
    from->clearSelection();
    if (from->count() > 0) {
        // If the old row no longer exists, the last one is used: row 3 of five, with two taken
        // out, becomes row 2.
        const int row = focused >= 0 && focused < from->count() ? focused : from->count() - 1;
        from->setCurrentRow(row);
        from->item(row)->setSelected(true);
    }
    updating_ = false;
    UpdateButtons();
}

void ColumnDialog::btnAddClick() {
    move(lbAvailable, lbShown);
}

void ColumnDialog::btnRemoveClick() {
    move(lbShown, lbAvailable);
}

// The target index holds for the list after the removal: in A B C, moving row 1 by 1 takes out B
// and inserts it at 2, giving A C B.
void ColumnDialog::swapFocused(int step) {
    const int row = lbShown->currentRow();
    const int to = row + step;
    // Row -1 means no current item; a step past either end does nothing.
    if (row < 0 || to < 0 || to >= lbShown->count()) return;
    updating_ = true;
    QListWidgetItem* item = lbShown->takeItem(row);
    lbShown->insertItem(to, item);
    lbShown->clearSelection();
    lbShown->setCurrentRow(to);
    item->setSelected(true);
    updating_ = false;
    UpdateButtons();
}

void ColumnDialog::btnUpClick() {
    swapFocused(-1);
}

void ColumnDialog::btnDownClick() {
    swapFocused(1);
}

void ColumnDialog::btnOkClick() {
    if (lbShown->count() < 2) return;
    // The titles are handed over before accept(), which ends the modal loop and lets execute()
    // continue.
    setup_.AcceptShownTitles(titlesOf(lbShown));
    accept();
}

void ColumnDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
    UpdateButtons();
}

// ActivationChange arrives for gaining activation as well as losing it, hence the isActiveWindow()
// test.
void ColumnDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Losing activation closes the dialog as cancelled; not the activation it loses while it
    // closes, which would turn an OK into a cancel.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !closing_)
        reject();
}

// accept() and reject() both end here, so one flag covers each way of closing; it is cleared
// afterwards so that the next run reacts to lost activation again.
void ColumnDialog::done(int result) {
    closing_ = true;
    QDialog::done(result);
    closing_ = false;
}

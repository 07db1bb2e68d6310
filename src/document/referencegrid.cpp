/*
 * Shows a reference table as a grid in which records can be marked and, outside picker mode,
 * edited. Mouse presses are turned into marks kept by the model under record numbers, with anchor_
 * remembering where a Shift range starts. The delegate chooses an editor by field, passes values
 * between editor and model, and paints the marked rows. A row being added has its own handling:
 * once the current cell leaves it, the model is asked to drop it.
 */
#include "document/referencegrid.h"

#include "dbf/table.h"
#include "document/fieldentry.h"
#include "document/referencemodel.h"
#include "document/reportgrid.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace talver {

ReferenceGrid::ReferenceGrid(ReferenceModel* model, Marking marking, dbf::Table* benefits,
                             QWidget* parent)
    : QTableView(parent), model_(model), marking_(marking) {
    setModel(model);
    // The view does not take ownership of its delegate; the grid passed as parent is what deletes
    // it.
    setItemDelegate(new ReferenceDelegate(this, benefits));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(marking == Marking::Picker ? QAbstractItemView::SelectRows
                                                    : QAbstractItemView::SelectItems);
    setEditTriggers(marking == Marking::Picker
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font: a font height of 15 gives 18 pixels.
    verticalHeader()->setDefaultSectionSize(qRound(fontMetrics().height() * 1.2));
    verticalHeader()->setMinimumWidth(14);
    // Needed for sectionClicked, which feeds titleClicked below.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ReferenceGrid::titleClicked);
    // After a reset the remembered record may no longer be in the model; 0 means no anchor.
    connect(model, &ReferenceModel::modelReset, this, [this] { anchor_ = 0; });
    applyColumnWidths();
}

void ReferenceGrid::applyColumnWidths() {
    // The wider of the average character and the digit 0, so that columns of digits are not cut
    // short. A width of 10 characters at 7 pixels gives 10 * 7 + 12 = 82.
    const int charWidth = std::max(fontMetrics().averageCharWidth(),
                                   fontMetrics().horizontalAdvance(QLatin1Char('0')));
    for (int c = 0; c < model_->columns().size(); ++c)
        setColumnWidth(c, model_->columns()[c].width * charWidth + 12);
}

std::uint32_t ReferenceGrid::currentRecord() const {
    return model_->recordOfRow(currentIndex().row());
}

void ReferenceGrid::postEdit() {
    // For a cell being edited indexWidget gives its open editor; with none open nothing happens.
    if (QWidget* editor = indexWidget(currentIndex())) {
        // Must come before closeEditor, which lets the editor go together with the text typed in
        // it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The base class runs first because it may mark Enter as ignored, which would hand the key on to
// the dialog; accepting has to come after it.
void ReferenceGrid::keyPressEvent(QKeyEvent* e) {
    QTableView::keyPressEvent(e);
    // In a read-only picker Enter is the dialog's OK.
    if (marking_ == Marking::Editing && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        e->accept();
}

void ReferenceGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    // Gives the keyboard back to the grid after an edit, but not when the grid is already hidden.
    if (isVisible()) setFocus();
}

void ReferenceGrid::mousePressEvent(QMouseEvent* e) {
    // Returns before the base class sees the press, so a right click changes neither the current
    // cell nor the marks.
    if (e->button() == Qt::RightButton) {
        emit contextMenuAt(e->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex at = indexAt(e->position().toPoint());
    const std::uint32_t record = model_->recordOfRow(at.row());
    // Clicks beside the cells and rows without a record number leave marks and anchor alone.
    if (!at.isValid() || record == 0) return;
    // Other modifiers are masked out. Ctrl and Shift together equal neither test below and act
    // like a plain click.
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (mods == Qt::ControlModifier) {
        model_->setMarked(record, !model_->isMarked(record));
        anchor_ = record;
    } else if (mods == Qt::ShiftModifier) {
        // Marks are only added, and the anchor stays: from an anchor in row 3, Shift-clicking row
        // 6 marks 3 to 6, then row 1 marks 1 to 3 and leaves 4 to 6 marked. Without an anchor only
        // the clicked row is marked.
        const int from = anchor_ ? model_->rowOfRecord(anchor_) : at.row();
        for (int r = std::min(from, at.row()); r <= std::max(from, at.row()); ++r)
            model_->setMarked(model_->recordOfRow(r), true);
        if (!anchor_) anchor_ = record;
    } else if (marking_ == Marking::Picker) {
        // A copy, because setMarked changes the marks while the loop runs over them.
        const QList<std::uint32_t> others = model_->markedList();
        for (const std::uint32_t r : others)
            if (r != record) model_->setMarked(r, false);
        model_->setMarked(record, true);
        anchor_ = record;
    } else {
        // While editing, a plain click keeps the marks and only moves the start of the next range.
        anchor_ = record;
    }
}

void ReferenceGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Queued, because dropping a row here would change the model while the view is still handling
    // the move between cells.
    if (previous.isValid() && previous.row() == model_->newRow() && current.row() != previous.row())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again when the call arrives: the current cell may have returned to the
                // new row in the meantime.
                if (currentIndex().row() != model_->newRow()) model_->dropNewRow();
            },
            Qt::QueuedConnection);
}

// ---------------------------------------------------------------- ReferenceDelegate

ReferenceDelegate::ReferenceDelegate(ReferenceGrid* grid, dbf::Table* benefits)
    : QStyledItemDelegate(grid), grid_(grid), benefits_(benefits) {}

QWidget* ReferenceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    const QString field = index.data(ReferenceModel::FieldNameRole).toString();
    const dbf::Table& table = grid_->refModel()->table();
    // A field the table lacks gives -1 and skips the date test.
    const int i = table.fieldIndex(field.toStdString());
    if (i >= 0 && table.field(i).type == 'D') {
        auto* d = new DatePicker(parent);
        d->setObjectName(QStringLiteral("dtpDate"));
        return d;
    }
    if (field == u"OZN_PILG" && benefits_) {
        DropList* c = makeDropList(parent, QStringLiteral("cbLgt"), 2, 20);
        // A local copy, so that the callback, which runs long after this method returns, holds the
        // pointer itself and not the delegate.
        dbf::Table* benefits = benefits_;
        c->beforeDropDown = [c, benefits] {
            // clear() also empties the edit line, so the text is saved and put back. Signals stay
            // blocked throughout, so the refill does not look like a change by the user.
            const QString keep = c->currentText();
            const QSignalBlocker block(c);
            c->clear();
            const QStringList items = codedListItems(*benefits, "KOD_P", "NAME_P");
            int width = 0;
            for (const QString& item : items) {
                c->addItem(item);
                width = std::max(width, c->fontMetrics().horizontalAdvance(item) + 24);
            }
            c->view()->setMinimumWidth(width); // as wide as the widest item
            c->setEditText(keep);
        };
        keepOnlyCode(c);
        return c;
    }
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edtCustom"));
    // The limit comes from the model, so typing stops at the length it gives for this cell.
    e->setMaxLength(index.data(ReferenceModel::MaxLengthRole).toInt());
    return e;
}

void ReferenceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    setEditorValue(editor, index.data(Qt::EditRole));
}

void ReferenceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    // An untouched cell does not make the added row a record.
    writeEditorValue(editor, model, index);
}

void ReferenceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    const auto record = index.data(ReferenceModel::RecordNumberRole).toUInt();
    // Record 0 is a row that is not yet a record and is never painted as marked.
    if (record != 0 && grid_->refModel()->isMarked(record)) {
        painter->fillRect(opt.rect, QColor(0, 0, 128));
        opt.palette.setColor(QPalette::Text, Qt::white);
        // Set besides Text because a selected cell draws with this role; both must be readable on
        // the dark fill.
        opt.palette.setColor(QPalette::HighlightedText, Qt::white);
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

} // namespace talver

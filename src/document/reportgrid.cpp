/*
 * Moves values between the report's cells and their editors, and brings a refused value back for
 * correction. CellDelegate creates the editor for a field and leaves it in the owner window's
 * pointer for that kind; on commit it writes only a changed value and posts the record. When the
 * model refuses, the delegate notes the cell and the typed text in the grid, and closing the
 * editor then queues a reopening with that text. The grid also turns clicks into record marks and
 * offers keys to the window first. The free functions that load, read and write an editor do not
 * depend on the window.
 */
#include "document/reportgrid.h"

#include "document/documentwindow.h"
#include "document/fieldentry.h"
#include "document/frameservices.h"
#include "reference/reftables.h"
#include "reference/requisites.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTextCharFormat>
#include <QToolButton>
#include <algorithm>

using namespace talver;

namespace {

int textWidth(const QWidget* w, const QString& text) {
    return w->fontMetrics().horizontalAdvance(text) + 24;
}

const QColor kCurrentOnMarked(255, 240, 140);

void showRefusedText(QWidget* editor, const QString& text) {
    if (auto* d = qobject_cast<DatePicker*>(editor)) {
        d->showRefused(text);
    } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // keepOnlyCode listens to the list's text changes and would cut the refused text down to
        // its code.
        const QSignalBlocker block(c);
        c->setEditText(text);
        if (c->lineEdit()) c->lineEdit()->selectAll();
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        e->setText(text);
        e->selectAll();
    }
    editor->setFocus();
}

} // namespace

// ---------------------------------------------------------------- ReportGrid

ReportGrid::ReportGrid(DocumentWindow* owner) : QTableView(owner), owner_(owner) {}

int ReportGrid::rowHeight() const {
    return qRound(fontMetrics().height() * 1.2);
}

// True means no refused value is outstanding. A refusal whose cell still waits to be reopened
// gives false even though no editor is open.
bool ReportGrid::commitEditor() {
    if (state() != QAbstractItemView::EditingState) return !refusal_;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return !refusal_;
    commitData(editor);
    // Read before closing, since closing queues the reopening, and that clears the refusal.
    const bool refused = refusal_.has_value();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !refused;
}

// Writes the value but leaves the editor open, unlike commitEditor.
bool ReportGrid::storeEditorValue() {
    if (state() != QAbstractItemView::EditingState) return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return true;
    // The write changes the model, which can make the view load the open editor again;
    // CellDelegate::setEditorData sees this flag and does nothing.
    keepEditorText_ = true; // the text stays as typed, the caret where it was
    commitData(editor);
    keepEditorText_ = false;
    owner_->model()->postponeReload();
    if (!refusal_) return true;
    // Still open over its cell: the typed text stays, selected.
    showRefusedText(editor, refusal_->typed);
    // The editor never closed, so nothing needs reopening; a refusal left here would make the next
    // close reopen the cell.
    refusal_.reset();
    return false;
}

void ReportGrid::noteRefusal(const QModelIndex& cell, const QString& typed) {
    // The cell is kept as record number and field name, because its row may have moved by the time
    // it is reopened.
    refusal_ = Refusal{cell.data(ReportModel::RecordNumberRole).toUInt(),
                       cell.data(ReportModel::FieldNameRole).toString(), typed};
}

void ReportGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // This hint comes from Escape: the user gives the value up, so the cell must not open again.
    if (refusal_ && hint == QAbstractItemDelegate::RevertModelCache) refusal_.reset();
    // A refused value does not move the cursor on.
    if (refusal_ && (hint == QAbstractItemDelegate::EditNextItem ||
                     hint == QAbstractItemDelegate::EditPreviousItem))
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
    // One queued call is enough, even if several closes come before it runs.
    if (!refusal_ || reopenQueued_) return;
    // Reopened once the view is done with the closed editor.
    reopenQueued_ = true;
    QMetaObject::invokeMethod(this, &ReportGrid::reopenRefused, Qt::QueuedConnection);
}

void ReportGrid::reopenRefused() {
    reopenQueued_ = false;
    if (!refusal_) return;
    // Copied and cleared first: the calls below move the cursor and open an editor, and a close
    // among them would otherwise act on the old refusal.
    const Refusal r = *refusal_;
    refusal_.reset();
    ReportModel* m = owner_->model();
    // Record 0 stands for the new row. If the row or the column is gone by now, the typed text is
    // dropped.
    const int row = r.record == 0 ? m->newRow() : m->rowOfRecord(r.record);
    const int column = m->columnOfField(r.field);
    if (row < 0 || column < 0) return;
    const QModelIndex cell = m->index(row, column);
    setCurrentIndex(cell);
    scrollTo(cell);
    setFocus();
    edit(cell);
    // edit() has loaded the stored value, so the refused text is put over it afterwards.
    if (QWidget* editor = indexWidget(cell)) showRefusedText(editor, r.typed);
}

bool ReportGrid::event(QEvent* e) {
    // The popup's shortcuts win while the grid has the focus.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is removed so that a key on the numeric pad matches the same shortcut as
        // its twin. Accepting the override makes Qt deliver an ordinary key press to the grid
        // instead of triggering a shortcut.
        const QKeySequence seq(k->keyCombination().toCombined() & ~Qt::KeypadModifier);
        for (QAction* a : owner_->popupShortcutActions())
            if (a->isEnabled() && a->shortcut() == seq) {
                e->accept();
                return true;
            }
    }
    return QTableView::event(e);
}

void ReportGrid::keyPressEvent(QKeyEvent* e) {
    // The window sees the key first; when it reports the key as used, the view does not act on it.
    if (owner_->gridKey(e)) return;
    QTableView::keyPressEvent(e);
}

void ReportGrid::mousePressEvent(QMouseEvent* e) {
    owner_->grdDataMouseDown(e);
    // A right press stops before the view's own handling, so that handling does not move the
    // cursor or change the selection.
    if (e->button() == Qt::RightButton) return;
    QTableView::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex at = indexAt(e->position().toPoint());
    if (!at.isValid()) return;
    const std::uint32_t record = owner_->model()->recordOfRow(at.row());
    if (record == 0) return;
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The modifiers must match exactly, so Ctrl and Shift together change no marks. The new row
    // has record 0 and was left out above.
    if (mods == Qt::ControlModifier) {
        owner_->setRecordMarked(record, !owner_->isRecordMarked(record));
        owner_->anchor_ = record;
    } else if (mods == Qt::ShiftModifier) {
        // The clicked record is flipped first, then the range goes to markRows with the lower row
        // number first: an anchor in row 8 and a click in row 3 give rows 3 to 8. The anchor stays
        // put for the next Shift-click; if its record has no row, only the clicked record changes.
        owner_->setRecordMarked(record, !owner_->isRecordMarked(record));
        const int from = owner_->model()->rowOfRecord(owner_->anchor_);
        if (from >= 0) owner_->markRows(std::min(from, at.row()), std::max(from, at.row()), record);
    } else if (mods == Qt::NoModifier && owner_->frame().requisites().AutoUnselect) {
        // A click on a marked record keeps the whole set of marks. Otherwise the pending edit has
        // to be posted first; if that fails, the marks stay, though the anchor still moves.
        if (!owner_->isRecordMarked(record) && owner_->postPendingEdit()) {
            owner_->UnmarkAll();
            owner_->setRecordMarked(record, true);
        }
        owner_->anchor_ = record;
    }
}

void ReportGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    owner_->grdDataMouseUp(e);
}

void ReportGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Moving between columns of one row is not reported. An invalid previous index has row -1, so
    // the first cell entered is.
    if (current.isValid() && current.row() != previous.row())
        owner_->gridCurrentChanged(current.row());
}

void ReportGrid::updateGeometries() {
    QTableView::updateGeometries();
    // The view may lay itself out while the button does not exist. It fills the corner where the
    // two headers meet, at least 12 pixels each way.
    if (owner_->btnTop)
        owner_->btnTop->setGeometry(frameWidth(), frameWidth(),
                                    std::max(12, verticalHeader()->width()),
                                    std::max(12, horizontalHeader()->height()));
}

// ---------------------------------------------------------------- editors

void CellEdit::keyPressEvent(QKeyEvent* e) {
    // QLineEdit inserts the text an event carries, so a character that typedCharacter changes is
    // sent on in a new event. It goes straight to the base class and does not come back through
    // this handler.
    if (e->text().size() == 1 && typedCharacter(e->text()[0]) != e->text()[0]) {
        QKeyEvent comma(e->type(), Qt::Key_Comma, e->modifiers(),
                        QString(typedCharacter(e->text()[0])));
        QLineEdit::keyPressEvent(&comma);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

namespace {

// The keys that move the grid's cursor to another row.
bool isRowKey(const QKeyEvent* e) {
    const int key = e->key();
    // The keypad flag is not among the modifiers tested, so arrows on the numeric pad count too.
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
               Qt::NoModifier &&
           (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown);
}

} // namespace

void DropList::keyPressEvent(QKeyEvent* e) {
    // QComboBox would use these keys to step through its items, changing the value instead of the
    // row.
    if (isRowKey(e)) {
        e->ignore(); // to the grid
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DropList::showPopup() {
    // Runs before the popup is laid out, so that items and widths set by the callback take effect
    // in this opening.
    if (beforeDropDown) beforeDropDown();
    QComboBox::showPopup();
}

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    // QDateEdit cannot hold "no date", so its minimum plays that part, and at the minimum Qt shows
    // the special text, here a space. value() turns the minimum back into a null date.
    setMinimumDate(emptyDate());
    setSpecialValueText(QStringLiteral(" "));
    QCalendarWidget* calendar = calendarWidget();
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setDateTextFormat(QDate::currentDate(), QTextCharFormat());
}

void DatePicker::setValue(const QDate& date) {
    typed_.clear();
    setDate(date.isValid() ? date : emptyDate());
    // Makes the first digit typed start a new date instead of adding to the loaded one.
    fresh_ = true;
}

QDate DatePicker::value() const {
    // Typed text counts before the date held by the base class, which is not updated while typing
    // goes on.
    if (!typed_.isEmpty()) {
        const QDate d = parseDateText(typed_);
        if (d.isValid()) return d;
    }
    return date() == emptyDate() ? QDate() : date();
}

QVariant DatePicker::typedValue() const {
    // Text that is no date is returned as text, so the model can refuse it and the cell can be
    // reopened with just what was typed.
    if (!typed_.isEmpty() && !parseDateText(typed_).isValid()) return typed_;
    return value();
}

void DatePicker::showRefused(const QString& text) {
    typed_ = text;
    fresh_ = true;
    showTyped();
    lineEdit()->selectAll();
}

QValidator::State DatePicker::validate(QString& input, int& pos) const {
    // While typed, the text stays as typed ("1.3." is not made "1.03.").
    if (!typed_.isEmpty() && input == typed_) return QValidator::Intermediate;
    const QValidator::State s = QDateEdit::validate(input, pos);
    // The display format rejects some short forms that parseDateText can read. They pass as
    // unfinished input, and fixup writes them out in full.
    if (s == QValidator::Invalid && parseDateText(input).isValid()) return QValidator::Intermediate;
    return s;
}

void DatePicker::showTyped() {
    // Shown as typed; the spin box must not read it section by section meanwhile.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(typed_);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    if (isRowKey(event)) {
        event->ignore(); // to the grid, not a step of the date
        return;
    }
    const QString key = event->text();
    const bool dateKey = key.size() == 1 && (key.front().isDigit() || key == QLatin1String(".") ||
                                             key == QLatin1String(","));
    // Digits and separators are collected in typed_, not in the date's sections: 1, comma, 3 gives
    // "1.3". The cap of 10 characters is the length of dd.MM.yyyy.
    if (dateKey) {
        if (fresh_) typed_.clear();
        fresh_ = false;
        if (typed_.size() < 10) typed_ += key == QLatin1String(",") ? QStringLiteral(".") : key;
        showTyped();
        event->accept();
        return;
    }
    // Shortens the collected text only; when nothing has been typed, the key falls through to
    // QDateEdit.
    if (event->key() == Qt::Key_Backspace && !typed_.isEmpty()) {
        typed_.chop(1);
        showTyped();
        event->accept();
        return;
    }
    fresh_ = false;
    if (!typed_.isEmpty() && !event->text().isEmpty()) {
        event->accept(); // nothing else is typed into a date
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::fixup(QString& input) const {
    const QDate d = parseDateText(input);
    if (d.isValid()) {
        input = d.toString(QStringLiteral("dd.MM.yyyy"));
        return;
    }
    QDateEdit::fixup(input);
}

// Lets the base class read the same short forms as value(), so that both arrive at one date.
QDateTime DatePicker::dateTimeFromText(const QString& text) const {
    const QDate d = parseDateText(text);
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
    return QDateEdit::dateTimeFromText(text);
}

DropList* makeDropList(QWidget* parent, const QString& name, int maxLength, int rows) {
    auto* c = new DropList(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->lineEdit()->setMaxLength(maxLength);
    c->setMaxVisibleItems(rows);
    return c;
}

void keepOnlyCode(DropList* c) {
    QObject::connect(c, &QComboBox::currentTextChanged, c, [c](const QString& text) {
        // Picking an item puts the whole line, code and name, into the edit field. Setting the
        // code signals again, but by then the text equals its code and the handler stops.
        const QString code = codeOfListText(text);
        if (code != text) c->setEditText(code);
    });
}

CellDelegate::CellDelegate(DocumentWindow* owner) : QStyledItemDelegate(owner), owner_(owner) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const QString field = index.data(ReportModel::FieldNameRole).toString();
    QWidget* editor = nullptr;
    switch (editorKindOf(field)) {
    case EditorKind::Text: {
        auto* e = new CellEdit(parent);
        e->setObjectName(QStringLiteral("edtCustom"));
        e->setMaxLength(editorMaxLength(field));
        QPalette p = e->palette();
        // A read-only field still gets an editor, in the button colour; setModelData then skips
        // it.
        p.setColor(QPalette::Base, isReadOnlyField(field)
                                       ? owner_->grdData->palette().color(QPalette::Button)
                                       : owner_->grdData->palette().color(QPalette::Base));
        e->setPalette(p);
        e->setReadOnly(isReadOnlyField(field));
        // The record number takes digits only.
        if (field == u"NP")
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        owner_->edtCustom = e;
        editor = e;
        break;
    }
    case EditorKind::Quarter: {
        auto* c = makeDropList(parent, QStringLiteral("cbPeriod"), 2, 8);
        c->addItems(quarterItems());
        owner_->cbPeriod = c;
        editor = c;
        break;
    }
    case EditorKind::IncomeKind:
    case EditorKind::Benefit: {
        const bool income = editorKindOf(field) == EditorKind::IncomeKind;
        auto* c =
            makeDropList(parent, income ? QStringLiteral("cbDOX") : QStringLiteral("cbLgt"), 2, 20);
        c->view()->setMinimumWidth(income ? 455 : 470);
        // The default completer of an editable list would extend a typed code to the first item
        // that begins with it.
        if (income) c->setCompleter(nullptr);
        DocumentWindow* owner = owner_;
        // The items are read from the reference table at each opening, so changes to the table
        // show up. Clearing the list also clears the edit text, hence the copy in keep, and the
        // blocked signals hide the changes in between.
        c->beforeDropDown = [c, owner, income] {
            ReferenceTables& refs = owner->frame().referenceTables();
            const QString keep = c->currentText();
            const QSignalBlocker block(c);
            c->clear();
            const QStringList items = income ? codedListItems(refs.tblOzn, "OZN_DOX", "NAME_SHOT")
                                             : codedListItems(refs.tblLgt, "KOD_P", "NAME_P");
            // Starts from the present minimum, so the widest item so far decides: with 455 set, an
            // item measuring 500 gives 524 through textWidth.
            int width = c->view()->minimumWidth();
            for (const QString& item : items) {
                c->addItem(item);
                width = std::max(width, textWidth(c->view(), item));
            }
            c->view()->setMinimumWidth(width); // never shrinks
            c->setEditText(keep);
        };
        keepOnlyCode(c);
        (income ? owner_->cbDOX : owner_->cbLgt) = c;
        editor = c;
        break;
    }
    case EditorKind::DeletionSign: {
        auto* c = makeDropList(parent, QStringLiteral("cbOZNAKA"), 1, 8);
        c->addItems(deletionSignItems());
        c->beforeDropDown = [c] {
            c->view()->setMinimumWidth(c->fontMetrics().horizontalAdvance(c->itemText(1)) + 10);
        };
        keepOnlyCode(c);
        owner_->cbOZNAKA = c;
        editor = c;
        break;
    }
    case EditorKind::Date: {
        auto* d = new DatePicker(parent);
        d->setObjectName(QStringLiteral("dtpDate"));
        owner_->dtpDate = d;
        editor = d;
        break;
    }
    }
    // Called once the window's pointer for this kind of editor is set, so the window can already
    // use it.
    owner_->editorCreated(editor);
    return editor;
}

void setEditorValue(QWidget* editor, const QVariant& value) {
    if (auto* d = qobject_cast<DatePicker*>(editor)) {
        d->setValue(value.toDate());
    } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // Loading is not typing, so keepOnlyCode must not react to it.
        const QSignalBlocker block(c);
        c->setEditText(value.toString());
        // As in the text cells, the first key typed replaces the code instead of adding to it.
        if (c->lineEdit()) c->lineEdit()->selectAll();
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        e->setText(value.toString());
    }
}

QVariant editorValue(QWidget* editor) {
    if (auto* d = qobject_cast<DatePicker*>(editor)) return d->typedValue();
    if (auto* c = qobject_cast<QComboBox*>(editor)) return c->currentText().trimmed();
    if (auto* e = qobject_cast<QLineEdit*>(editor)) return e->text();
    return {};
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (owner_->grdData->keepsEditorText()) return;
    setEditorValue(editor, index.data(Qt::EditRole));
}

EditorWrite writeEditorValue(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
    const QVariant before = index.data(Qt::EditRole);
    const QVariant value = editorValue(editor);
    // Dates are compared as dates, anything else as text. An empty date cell left empty compares
    // null with null and counts as unchanged, so merely passing through a cell calls no setData
    // and posts nothing.
    if (value.typeId() == QMetaType::QDate ? value.toDate() == before.toDate()
                                           : value.toString() == before.toString())
        return EditorWrite::Unchanged;
    return model->setData(index, value, Qt::EditRole) ? EditorWrite::Written : EditorWrite::Refused;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* e = qobject_cast<QLineEdit*>(editor); e && e->isReadOnly()) return;
    ReportGrid* grid = owner_->grdData;
    // setData can show a message while it runs. The editor then loses the focus, the view commits
    // it again, and this nested call has to end here or the value would be refused twice.
    if (grid->committing()) return; // the refusal's message took the focus
    grid->setCommitting(true);
    const EditorWrite result = writeEditorValue(editor, model, index);
    grid->setCommitting(false);
    // The editor still holds what was typed, so its text can be kept for the reopening.
    if (result == EditorWrite::Refused) grid->noteRefusal(index, editorValue(editor).toString());
    // A confirmed cell reaches the working copy at once: the record is posted.
    if (result == EditorWrite::Written) owner_->model()->postPending(true);
}

bool CellDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const auto mods =
            k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // These keys go to confirmCell instead of the base class, which would commit, close and
        // choose the next cell by its own rules. With a modifier, as in Shift+Tab, the base class
        // still handles them.
        if (mods == Qt::NoModifier &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab)) {
            owner_->confirmCell();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    const auto record = index.data(ReportModel::RecordNumberRole).toUInt();
    // The new row has record 0 and is never painted as marked.
    const bool marked = record != 0 && owner_->isRecordMarked(record);
    if (marked) {
        // Filled before the base class paints, so that text and highlight land on top of the navy.
        painter->fillRect(opt.rect, QColor(0, 0, 128));
        opt.palette.setColor(QPalette::Text, Qt::white);
        // The current cell stands out from the navy of its marked row: light, with dark text.
        opt.palette.setColor(QPalette::HighlightedText, Qt::black);
        opt.palette.setColor(QPalette::Highlight, kCurrentOnMarked);
    }
    QStyledItemDelegate::paint(painter, opt, index);
    if (marked && (opt.state & QStyle::State_Selected)) {
        painter->save();
        painter->setPen(QPen(Qt::black, 1));
        // A one-pixel pen draws the right and bottom edges one pixel outside the given size, so a
        // 100 by 20 cell is drawn as 99 by 19 to keep the frame inside it.
        painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

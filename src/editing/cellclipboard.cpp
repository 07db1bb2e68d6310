/*
 * Everything here acts on the grid's current index: reads take the model's edit-role data, and
 * both writers first pass CurrentFieldWritable, one leaving the record pending, the other posting
 * it at once.
 */
#include "editing/cellclipboard.h"

#include "document/documentwindow.h"
#include "document/fieldentry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace talver {

QLineEdit* FocusedCellEditor() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) return edit;
    // Null for a combo box that is not editable, so callers must expect it here too.
    if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->lineEdit();
    // QAbstractSpinBox keeps its lineEdit() protected, hence the search among its children.
    if (qobject_cast<QAbstractSpinBox*>(focus)) return focus->findChild<QLineEdit*>();
    return nullptr;
}

QString CurrentFieldName(const DocumentWindow& window) {
    const QModelIndex current = window.grdData->currentIndex();
    return current.isValid() ? window.model()->fieldOfColumn(current.column()) : QString();
}

bool CurrentFieldWritable(const DocumentWindow& window) {
    const QString field = CurrentFieldName(window);
    // No current cell gives an empty name, so this one test covers that case too.
    return !field.isEmpty() && !isReadOnlyField(field);
}

QString CurrentCellText(const DocumentWindow& window) {
    const QModelIndex current = window.grdData->currentIndex();
    return current.isValid() ? window.model()->data(current, Qt::EditRole).toString() : QString();
}

void ClearCurrentCell(DocumentWindow& window) {
    if (!CurrentFieldWritable(window)) return;
    window.model()->setData(window.grdData->currentIndex(), QString());
}

bool WriteCellText(DocumentWindow& window, const QString& text) {
    if (!CurrentFieldWritable(window)) return false;
    ReportModel* model = window.model();
    const int column = window.grdData->currentIndex().column();
    bool written = false;
    {
        // Refusals stay silent here; the view is read afresh below.
        const QSignalBlocker quiet(model);
        // Posting is tried only once the text is accepted; either refusal leads to
        // cancelPending().
        written = model->setData(window.grdData->currentIndex(), text) && model->postPending();
        if (!written) model->cancelPending();
    }
    // Runs after the blocker's scope ends, so the model's signals reach the view again.
    model->reload();
    // The cursor stays in the cell written, as after typing.
    const int row = model->rowOfRecord(window.tblData.recNo());
    // The row is looked up by record number, not reused; a negative one leaves the cursor alone.
    if (row >= 0 && column >= 0) window.grdData->setCurrentIndex(model->index(row, column));
    return written;
}

} // namespace talver

// The text of one cell of a document window through the clipboard: the in-cell editor's text
// box, the current field and its text, emptying and writing it by the window's entry rules.
#pragma once

#include <QString>

class QLineEdit;
class TfmMDIChild;

namespace talver {

// The text box of the in-cell editor that has the focus, or nullptr.
QLineEdit* FocusedCellEditor();
QString CurrentFieldName(const TfmMDIChild& window);
// False for a read-only field (and when there is no current cell).
bool CurrentFieldWritable(const TfmMDIChild& window);
// The current cell's text as its editor would hold it.
QString CurrentCellText(const TfmMDIChild& window);
// Puts the current record in edit and empties the current field; the record is not posted.
void ClearCurrentCell(TfmMDIChild& window);
// Writes the text into the current field and posts the record; a refused text or post cancels
// the edit without a message. False when nothing was written.
bool WriteCellText(TfmMDIChild& window, const QString& text);

} // namespace talver

// The text of one cell of a document window through the clipboard: the in-cell editor's text
// box, the current field and its text, emptying and writing it by the window's entry rules.
#pragma once

#include <QString>

class QLineEdit;
class DocumentWindow;

namespace talver {

// The text box of the in-cell editor that has the focus, or nullptr.
QLineEdit* FocusedCellEditor();
QString CurrentFieldName(const DocumentWindow& window);
// False for a read-only field (and when there is no current cell).
bool CurrentFieldWritable(const DocumentWindow& window);
// The current cell's text as its editor would hold it.
QString CurrentCellText(const DocumentWindow& window);
// Puts the current record in edit and empties the current field; the record is not posted.
void ClearCurrentCell(DocumentWindow& window);
// Writes the text into the current field and posts the record; a refused text or post cancels
// the edit without a message. False when nothing was written.
bool WriteCellText(DocumentWindow& window, const QString& text);

} // namespace talver

// Where the program's own dialogs appear, and their OK and Cancel buttons.
#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace talver {

// Centred on the primary screen, once the window's frame and size are known.
void centreOnScreen(QWidget* window);

// "&OK" (the default button, btnOk) and "О&тмена" (btnCancel) at the right end of a new row; the
// caller connects them and may insert more at the row's start.
QHBoxLayout* okCancelRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel);

} // namespace talver

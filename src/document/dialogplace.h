// Where the program's own dialogs appear.
#pragma once

class QWidget;

namespace talver {

// Centred on the primary screen, once the window's frame and size are known.
void centreOnScreen(QWidget* window);

} // namespace talver

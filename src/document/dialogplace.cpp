#include "document/dialogplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace talver {

void centreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect r = window->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    window->move(r.topLeft());
}

} // namespace talver

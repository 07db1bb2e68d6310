// Small drivers for widgets in the forms tests: real events, delivered synchronously.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace talver::test {

inline void keyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

inline void mouseClick(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The mouse comes to rest over the widget.
inline void hover(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
}

// Lets the event loop run until `done` holds; false when it never did.
template <class Pred> bool waitUntil(Pred done, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The program that tests start as a real process: the build's, unless TALVER_EXE names another.
inline QString talverExe() {
    const QString named = qEnvironmentVariable("TALVER_EXE");
    if (!named.isEmpty()) return named;
    const QFileInfo built(QStringLiteral(TALVER_EXE_PATH));
    return built.isExecutable() ? built.canonicalFilePath() : QString();
}

} // namespace talver::test

// The program part of the kill tests' preload: once the frame shows a document window, its Save
// command runs (through the menu item, as the user would), with the kill armed.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

extern "C" void talverKillArm();

namespace {

void saveWhenReady() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return; // no windows here
    // Not from inside the start's own event processing (loading the report): from the main loop.
    if (QThread::currentThread()->loopLevel() != 1) {
        QTimer::singleShot(20, saveWhenReady);
        return;
    }
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* top : windows) {
        auto* area = top->findChild<QMdiArea*>();
        auto* save = top->findChild<QAction*>(QStringLiteral("mnFileSave"));
        if (!area || !save || area->subWindowList().isEmpty() || !save->isEnabled()) continue;
        talverKillArm();
        save->trigger();
        // Still alive: the save never reached the point it should have been killed at.
        std::_Exit(3);
        return;
    }
    QTimer::singleShot(20, saveWhenReady);
}

void startup() {
    // Runs while the application object is being made: the rest waits for its event loop.
    if (!qEnvironmentVariableIsSet("TALVER_KILL_SAVE")) return;
    QTimer::singleShot(0, saveWhenReady);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startup)

// The program part of the kill tests' preload: once the frame shows a document window, its Save
// command runs (through the menu item, as the user would), with the kill armed. With
// TALVER_KILL_COMMAND=delete the records failing the deletion-flag test (Ctrl+4) are marked and
// deleted instead, the question answered "Yes".
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

extern "C" void talverKillArm();

namespace {

bool commandIs(const char* name) {
    return qEnvironmentVariable("TALVER_KILL_COMMAND") == QLatin1String(name);
}

// Answers "Yes" to the question the command asks, once it shows.
void answerYes() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::YesRole) {
                button->click();
                return;
            }
    }
    QTimer::singleShot(20, answerYes);
}

QAction* shortcutAction(QWidget* window, const QKeySequence& keys) {
    for (QAction* action : window->findChildren<QAction*>())
        if (action->shortcut() == keys) return action;
    return nullptr;
}

void commandWhenReady() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return; // no windows here
    // Not from inside the start's own event processing (loading the report): from the main loop.
    if (QThread::currentThread()->loopLevel() != 1) {
        QTimer::singleShot(20, commandWhenReady);
        return;
    }
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* top : windows) {
        auto* area = top->findChild<QMdiArea*>();
        const bool deleting = commandIs("delete");
        auto* command =
            top->findChild<QAction*>(QLatin1String(deleting ? "mnEditDel" : "mnFileSave"));
        if (!area || !command || area->subWindowList().isEmpty() || !command->isEnabled()) continue;
        if (deleting) {
            QAction* mark =
                shortcutAction(area->subWindowList().first(), QKeySequence(Qt::CTRL | Qt::Key_4));
            if (!mark) continue;
            mark->trigger();
            QTimer::singleShot(0, answerYes);
        }
        talverKillArm();
        command->trigger();
        // Still alive: the command never reached the point it should have been killed at.
        std::_Exit(3);
        return;
    }
    QTimer::singleShot(20, commandWhenReady);
}

void startup() {
    // Runs while the application object is being made: the rest waits for its event loop.
    if (!qEnvironmentVariableIsSet("TALVER_KILL_SAVE")) return;
    QTimer::singleShot(0, commandWhenReady);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startup)

// The program's application object: every event, and so every command, event handler and timer,
// runs through one guard that shows what no command caught and lets the program go on.
#pragma once

#include "core/interaction.h"

#include <QApplication>

#include <exception>
#include <functional>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The general error message goes through this; without one, nothing is caught.
    void setInteraction(talver::Interaction* interaction) { interaction_ = interaction; }
    bool notify(QObject* receiver, QEvent* event) override;

    // The same guard for the work the start does before the event loop runs.
    template <class F> void guarded(F&& work) {
        try {
            work();
        } catch (...) {
            ShowError(std::current_exception());
        }
    }
    // `end` runs from the event loop once SIGTERM arrives (the desktop's logout, a shutdown) or
    // the session manager ends the session.
    void onSessionEnd(std::function<void()> end);

    // The error's text, the application title as caption, the error icon.
    void ShowError(std::exception_ptr error);
    static QString ErrorText(std::exception_ptr error);

private:
    talver::Interaction* interaction_ = nullptr;
    bool showing_ = false;
};

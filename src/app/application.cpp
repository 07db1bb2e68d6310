/*
 * Turns exceptions that escape event delivery into error messages, and a session's end or SIGTERM
 * into an ordinary callback. notify() catches only while an interaction is set; ShowError() takes
 * its text from ErrorText() and writes to stderr when no box can be opened. The signal handler
 * reaches the event loop through a file-scope pipe, so the callback runs as normal code.
 */
#include "app/application.h"

#include "core/apptitle.h"

#include "core/errors.h"

#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <unistd.h>

using namespace talver;

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {

int terminationPipe[2] = {-1, -1};

// Only what a signal handler may do: one byte into the pipe the event loop watches.
void onTerminate(int) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    (void)!::write(terminationPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void Application::onSessionEnd(std::function<void()> end) {
    connect(this, &QGuiApplication::commitDataRequest, this, [end](QSessionManager&) { end(); });
    // The pipe must exist before the handler is installed. Being non-blocking, it cannot stall the
    // handler when full, and the draining loop below ends once it is empty.
    if (terminationPipe[0] < 0 && ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [end] {
        char byte = 0;
        while (::read(terminationPipe[0], &byte, 1) > 0) {
        }
        end();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!interaction_) return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowError(std::current_exception());
    }
    return false;
}

QString Application::ErrorText(std::exception_ptr error) {
    try {
        // bad_alloc is itself a std::exception, so its handler has to come first.
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return tr("Недостаточно памяти для выполнения операции.");
    } catch (const ProgramError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return tr("Неизвестная ошибка.");
}

void Application::ShowError(std::exception_ptr error) {
    const QString text = ErrorText(error);
    // An error raised again while its box is up (a paint that fails) gets no second box.
    if (!interaction_ || showing_) {
        std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return;
    }
    showing_ = true;
    try {
        interaction_->message(talver::ApplicationTitle(), text, MsgIcon::Error);
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
    // Reached even when message() throws; left set, the flag would send every later error to
    // stderr.
    showing_ = false;
}

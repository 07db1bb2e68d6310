#include "app/application.h"

#include "core/apptitle.h"

#include "core/errors.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <new>

using namespace talver;

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Недостаточно памяти для выполнения операции.");
    } catch (const ProgramError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Неизвестная ошибка.");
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
    showing_ = false;
}

QTranslator* InstallQtTranslations(QCoreApplication& app) {
    auto* texts = new QTranslator(&app);
    if (!texts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return nullptr;
    }
    QCoreApplication::installTranslator(texts);
    return texts;
}

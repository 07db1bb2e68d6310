// talver-print: `talver-cli print`, run by talver-cli. Printing lays out text with fonts, which
// needs a GUI application; it never shows a window.
#include "cli/commands.h"
#include "cli/printcommand.h"
#include "core/folders.h"
#include "core/language.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>

namespace {

// Qt's own warnings (a missing XDG_RUNTIME_DIR under cron, fonts, ...) are no concern of the
// command's user: standard error carries the program's messages only.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "talver-cli: %s\n", qUtf8Printable(text));
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The command's arguments are the user's: none of them is taken as one of Qt's own options
    // (-platformpluginpath, -style, ...), so the application sees the program's name alone.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    talver::InstallLanguage(talver::readLanguage(talver::SettingsFileName()));
    return talver::cli::run(args, stdout, stderr, &talver::cli::printPdf);
}

// talver-print: `talver-cli print`, run by talver-cli. Printing lays out text with fonts, which
// needs a GUI application; it never shows a window.
#include "cli/commands.h"
#include "cli/printcommand.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return talver::cli::run(args, stdout, stderr, &talver::cli::printPdf);
}

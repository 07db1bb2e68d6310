// talver-cli: the program's logic from the command line.
#include "cli/commands.h"
#include "core/folders.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    // Printing lays out text with fonts, which needs a GUI application; it never shows a window.
    const bool printing = argc > 1 && std::strcmp(argv[1], "print") == 0;
    if (printing) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(printing ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    QStringList args = app->arguments();
    args.removeFirst();
    return talver::cli::run(args, stdout, stderr);
}

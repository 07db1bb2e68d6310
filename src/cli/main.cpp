// talver-cli: the program's logic from the command line.
#include "core/folders.h"
#include "cli/commands.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return talver::cli::run(args, stdout, stderr);
}

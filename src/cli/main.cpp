// talver-cli: the program's logic from the command line.
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/tempfolder.h"
#include "core/folders.h"
#include "core/language.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

class CliMain {
    Q_DECLARE_TR_FUNCTIONS(CliMain)
};

// `print` needs QtGui and is a program of its own, so that the other commands start without
// loading it: beside this one in a build folder, in the libexec folder when installed.
int runPrintProgram(char** argv) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path folder = fs::read_symlink("/proc/self/exe", failed).parent_path();
    int error = failed ? failed.value() : ENOENT;
    for (const fs::path& program :
         {folder / "talver-print", folder / ".." / TALVER_LIBEXECDIR / "talver-print"}) {
        if (failed) break; // never a program found from the current folder
        argv[0] = const_cast<char*>(program.c_str());
        ::execv(program.c_str(), argv); // returns only when it could not be run
        if (errno != ENOENT) error = errno;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    // The message in the program's language, which needs the application it was spared.
    int qtArgc = 1;
    char name[] = "talver-cli";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    talver::InstallLanguage(talver::readLanguage(talver::SettingsFileName()));
    talver::cli::print(
        stderr,
        CliMain::tr("talver-cli: print: не удается запустить talver-print: %1\n").arg(reason));
    return 2;
}

} // namespace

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
    // Before print's folder is made: what killed commands left goes first.
    talver::cli::RemoveStaleTempFolders();
    if (argc > 1 && std::strcmp(argv[1], "print") == 0) return runPrintProgram(argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talver-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALVER_VERSION));
    talver::InstallLanguage(talver::readLanguage(talver::SettingsFileName()));
    // The program's own options come before the command; what follows it is the command's.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("command"), QString());
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "talver-cli: %s\n", qUtf8Printable(parser.errorText()));
        return talver::cli::run({}, stdout, stderr); // the usage, with the failure's status
    }
    if (parser.isSet(version)) {
        std::printf("talver-cli %s\n", TALVER_VERSION);
        return 0;
    }
    if (parser.isSet(help)) return talver::cli::run({QStringLiteral("--help")}, stdout, stderr);
    return talver::cli::run(parser.positionalArguments(), stdout, stderr);
}

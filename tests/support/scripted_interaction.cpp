/*
 * Stands in for the user's dialogs: each request is appended to a list the test can inspect, and
 * replies are taken from the front of queues the test fills beforehand. A separate guard points
 * TALVER_HOME at a temporary folder and puts the old value back on destruction.
 */
#include "support/scripted_interaction.h"

#include <QDir>

namespace talver::test {

MsgResult ScriptedInteraction::message(const QString& caption, const QString& text, MsgIcon icon,
                                       MsgButtons buttons, bool stayOnTop) {
    messages.append({caption, text, icon, buttons, stayOnTop});
    // Scripted answers are returned as they stand, without a check that `buttons` offers them.
    if (!answers.isEmpty()) return answers.takeFirst();
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgResult::Yes;
    }
    return MsgResult::Ok;
}

QString ScriptedInteraction::nextFile() {
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedInteraction::openFile(const FileDialogRequest& request) {
    openRequests.append(request);
    return nextFile();
}

QString ScriptedInteraction::saveFile(const FileDialogRequest& request) {
    saveRequests.append(request);
    return nextFile();
}

PrinterSetupResult ScriptedInteraction::printerSetup(PrinterSetup& setup) {
    // Copied before the choice is filled in, so the record shows what the caller passed.
    printerRequests.append(setup);
    // Returns before the queue is touched: a scripted answer stays for the next call.
    if (printers.isEmpty()) return PrinterSetupResult::NoPrinter;
    const PrinterSetupResult answer =
        printerAnswers.isEmpty() ? PrinterSetupResult::Cancelled : printerAnswers.takeFirst();
    if (answer == PrinterSetupResult::Ok) {
        setup.printers = printers;
        setup.index = printerChoice.index;
        setup.landscape = printerChoice.landscape;
    }
    return answer;
}

QStringList ScriptedInteraction::texts() const {
    QStringList result;
    for (const RecordedMessage& m : messages) result << m.text;
    return result;
}

// `printers`, `defaultPrinterIndex` and `printerChoice` keep their values.
void ScriptedInteraction::clear() {
    answers.clear();
    files.clear();
    messages.clear();
    openRequests.clear();
    saveRequests.clear();
    printerAnswers.clear();
    printerRequests.clear();
}

TempHome::TempHome(const QString& parent)
    : dir_(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/talver-XXXXXX")
                            : parent + QStringLiteral("/talver-XXXXXX")) {
    // Kept apart from the value, since an unset and an empty variable both read as empty bytes.
    hadPrevious_ = qEnvironmentVariableIsSet("TALVER_HOME");
    previous_ = qgetenv("TALVER_HOME");
    if (dir_.isValid()) qputenv("TALVER_HOME", QDir(dir_.path()).absolutePath().toLocal8Bit());
}

// Guards that overlap must end in reverse order, or a stale folder is restored.
TempHome::~TempHome() {
    if (hadPrevious_)
        qputenv("TALVER_HOME", previous_);
    else
        qunsetenv("TALVER_HOME");
}

QString TempHome::path() const {
    return QDir(dir_.path()).absolutePath() + QLatin1Char('/');
}

} // namespace talver::test

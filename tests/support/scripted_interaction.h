// A user who answers from a script: every message is recorded, answers come from queues.
#pragma once

#include "core/interaction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace talver::test {

struct RecordedMessage {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    bool stayOnTop = false;
};

class ScriptedInteraction : public Interaction {
public:
    MsgResult message(const QString& caption, const QString& text, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok, bool stayOnTop = false) override;
    QString openFile(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QStringList printerNames() override { return printers; }
    int defaultPrinter() override { return printers.isEmpty() ? -1 : defaultPrinterIndex; }
    // With printers, the setup answers from `printerAnswers` (an empty queue is Cancel) and
    // copies the chosen printer and orientation from `printerChoice`.
    PrinterSetupResult printerSetup(PrinterSetup& setup) override;

    // With the queue empty a message gets its first button: Ok or Yes.
    QList<MsgResult> answers;
    // The system's printers; none by default, as on a machine without any.
    QStringList printers;
    int defaultPrinterIndex = 0;
    QList<PrinterSetupResult> printerAnswers;
    PrinterSetup printerChoice;
    QList<PrinterSetup> printerRequests;
    // File dialogs take the next path; an empty path or an empty queue is Cancel.
    QList<QString> files;

    QList<RecordedMessage> messages;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;

    QStringList texts() const;
    void clear();

private:
    QString nextFile();
};

// A fresh program folder: TALVER_HOME points at a new temporary folder (in `parent`, else in the
// temporary folder) while this lives.
class TempHome {
public:
    explicit TempHome(const QString& parent = QString());
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const; // with a trailing "/", like ProgramFolder
    QString filePath(const QString& name) const { return path() + name; }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

} // namespace talver::test

// The one seam through which the program talks to the user in dialogs: message boxes, questions,
// file and printer dialogs. The program plugs in the Qt implementation; tests plug in a script.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace talver {

// The caption of the document commands' messages.
inline const QString kDocumentCaption = QStringLiteral("Тальвер 1.0b");

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    QString title;
    QString folder;       // initial folder
    QString proposedName; // file name (or full path) proposed in the name field
    QString filter;       // entries "Text|patterns|Text|patterns" as the program words them
    QString defaultSuffix;
    bool mustExist = true;        // open: the file must exist
    bool confirmOverwrite = true; // save: ask before replacing
};

// The printer setup dialog: the printer chosen (a position in `printers`) and the orientation.
struct PrinterSetup {
    QStringList printers; // the system's printers, in its order
    int index = -1;       // the printer to start on and, after OK, the one chosen
    bool landscape = false;
};
enum class PrinterSetupResult { Ok, Cancelled, NoPrinter };

class Interaction {
public:
    virtual ~Interaction() = default;
    // `stayOnTop` is for the few boxes that must stay above every window. An empty caption is a
    // plain message box: the application title stands there. Texts keep the program's own line
    // breaks ("\r", "\r\n", "\n\r"); the implementation shows them as line breaks.
    virtual MsgResult message(const QString& caption, const QString& text, MsgIcon icon,
                              MsgButtons buttons = MsgButtons::Ok, bool stayOnTop = false) = 0;
    // Empty result: the user cancelled.
    virtual QString openFile(const FileDialogRequest& request) = 0;
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    // The system's printers and the position of the default one (-1: none).
    virtual QStringList printerNames() { return {}; }
    virtual int defaultPrinter() { return -1; }
    // Shows the printer setup on `setup`; NoPrinter when the system has no printer to set up.
    virtual PrinterSetupResult printerSetup(PrinterSetup& setup) {
        (void)setup;
        return PrinterSetupResult::NoPrinter;
    }
    // The printer dialog before printing; false: the user cancelled. Without a dialog the
    // printer is used as it is set.
    virtual bool choosePrinter(QPrinter& printer) {
        Q_UNUSED(printer);
        return true;
    }
};

// Turns the program's "Text|patterns|Text|patterns" filter into Qt's "Text (patterns);;..." form.
QStringList dialogFilters(const QString& filter);

} // namespace talver

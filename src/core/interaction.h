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

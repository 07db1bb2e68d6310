/*
 * Carries out the program's requests to the user with Qt's modal dialogs and translates between
 * the program's own types and Qt's. Each call builds its dialog on the stack, runs it and returns
 * the answer as a plain value, so the only state kept between calls is the parent widget. Opening
 * and saving files share one routine that differs by a flag. Cancelling is an ordinary result: an
 * empty file name, a Cancel value or false.
 */
#include "app/qtinteraction.h"

#include "core/apptitle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace talver;

namespace {

// There is no default label, so a compiler that checks enum switches can point out a new MsgIcon;
// a value without a case gets no icon.
QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Pairs a Qt button with its caption. The text is only marked for translation in the table and is
// translated when a box is shown.
struct ButtonText {
    QMessageBox::StandardButton button;
    const char* text;
};

// The buttons speak the program's language whatever translations are installed.
const ButtonText kButtonTexts[] = {
    {QMessageBox::Ok, QT_TRANSLATE_NOOP("QtInteraction", "ОК")},
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("QtInteraction", "Отмена")},
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("QtInteraction", "Да")},
    {QMessageBox::No, QT_TRANSLATE_NOOP("QtInteraction", "Нет")},
};

} // namespace

MsgResult QtInteraction::message(const QString& caption, const QString& text, MsgIcon icon,
                                 MsgButtons buttons, bool stayOnTop) {
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    // The button that Esc or closing the box stands for. It is the refusing one wherever there is
    // a choice, so closing a box never counts as agreement.
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok:
        break;
    case MsgButtons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    }
    // The program's texts break lines with "\r", "\r\n" or "\n\r"; Qt wants "\n".
    QString shown = text;
    // The pairs must be replaced before the single "\r". Otherwise "a\r\nb" would become "a\n\nb",
    // with an empty line between; in this order it becomes "a\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString title = caption.isEmpty() ? talver::ApplicationTitle() : caption;
    QMessageBox box(boxIcon(icon), title, shown, standard, parent_);
    if (stayOnTop) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The table lists every button used here, and box.button() returns null for those this box
    // does not have.
    for (const ButtonText& b : kButtonTexts)
        if (QAbstractButton* button = box.button(b.button))
            button->setText(QCoreApplication::translate("QtInteraction", b.text));
    box.setEscapeButton(escape);
    // Cancel has no case of its own and falls through to the return at the end.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        break;
    }
    // A box with only an OK button can end in nothing but Ok, so its callers never have to deal
    // with Cancel.
    return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

QString QtInteraction::runFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(parent_, request.title, request.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An existing file is demanded only when opening; for saving, mustExist is ignored because the
    // name may be new.
    dialog.setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    const QStringList filters = dialogFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (save && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.proposedName.isEmpty()) {
        const QFileInfo proposed(request.proposedName);
        // A proposed name with a full path overrides request.folder: "/docs/a.1" opens the dialog
        // in "/docs" with "a.1" selected. A bare name leaves the requested folder in place.
        if (proposed.isAbsolute()) dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) gives an empty string for an empty list, which callers read as cancelled.
    return dialog.selectedFiles().value(0);
}

QString QtInteraction::openFile(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

QString QtInteraction::saveFile(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

QStringList QtInteraction::printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

int QtInteraction::defaultPrinter() {
    // The position in the same list printerNames() returns, or -1 when there is no default
    // printer.
    return int(QPrinterInfo::availablePrinterNames().indexOf(QPrinterInfo::defaultPrinterName()));
}

PrinterSetupResult QtInteraction::printerSetup(PrinterSetup& setup) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) return PrinterSetupResult::NoPrinter;
    // An index outside the list, such as -1 or one saved when more printers were installed, falls
    // back to the default printer. With no default either, max(0, -1) picks the first; the list is
    // known not to be empty here.
    const int start = setup.index >= 0 && setup.index < printers.size()
                          ? setup.index
                          : std::max(0, defaultPrinter());
    QPrinter printer(printers[start]);
    if (!printer.isValid()) return PrinterSetupResult::NoPrinter;
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(QCoreApplication::translate("QtInteraction", "Настройка принтера"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return PrinterSetupResult::Cancelled;
    // setup is changed only from here on, so a cancelled dialog leaves the caller's values
    // untouched.
    setup.printers.clear();
    for (const QPrinterInfo& info : printers) setup.printers << info.printerName();
    // Looked up by name because the user may have switched printers in the dialog; -1 if the
    // chosen one is not in the list read above.
    setup.index = int(setup.printers.indexOf(printer.printerName()));
    setup.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return PrinterSetupResult::Ok;
}

bool QtInteraction::choosePrinter(QPrinter& printer) {
    // The dialog works directly on the caller's printer, so the user's choices are in it when this
    // returns true.
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

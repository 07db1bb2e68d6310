// The program's dialogs with the user, as Qt's message boxes and file dialogs.
#pragma once

#include "core/interaction.h"

#include <QPointer>
#include <QWidget>

// Implements the program's Interaction interface with widgets, so code that asks the user
// something depends on the interface and not on Qt's dialogs.
class QtInteraction : public talver::Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    QWidget* parentWidget() const { return parent_; }
    // Applies to dialogs opened afterwards. The widget is not owned.
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    talver::MsgResult message(const QString& caption, const QString& text, talver::MsgIcon icon,
                              talver::MsgButtons buttons = talver::MsgButtons::Ok,
                              bool stayOnTop = false) override;
    QString openFile(const talver::FileDialogRequest& request) override;
    QString saveFile(const talver::FileDialogRequest& request) override;
    QStringList printerNames() override;
    int defaultPrinter() override;
    talver::PrinterSetupResult printerSetup(talver::PrinterSetup& setup) override;
    bool choosePrinter(QPrinter& printer) override;

private:
    // Common part of openFile and saveFile; save selects the dialog's mode.
    QString runFileDialog(const talver::FileDialogRequest& request, bool save);
    // QPointer turns null when the widget is destroyed, so later dialogs open without a parent
    // instead of using a dangling one.
    QPointer<QWidget> parent_;
};

// The column dialog "Столбцы": which columns the grids show and in what order.
#pragma once

#include "document/columnlayout.h"

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

class ColumnDialog : public QDialog {
    Q_OBJECT
public:
    explicit ColumnDialog(talver::ColumnSetup& setup, QWidget* parent = nullptr);

    // Shows the lists as the last rebuild or the last edits left them; true after "&OK" (the
    // layout is then saved). The lists' edits are kept either way.
    bool execute();
    // How the dialog is run: modally, unless a test drives the controls.
    std::function<void(ColumnDialog&)> runner;

    QListWidget* lbAvailable = nullptr; // "Доступные"
    QListWidget* lbShown = nullptr;     // "Отображаемые"
    QPushButton *btnAdd = nullptr, *btnRemove = nullptr, *btnUp = nullptr, *btnDown = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

    void UpdateButtons();
    void btnAddClick();
    void btnRemoveClick();
    void btnUpClick();
    void btnDownClick();
    void btnOkClick();

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void move(QListWidget* from, QListWidget* to);
    void swapFocused(int step);

    talver::ColumnSetup& setup_;
    bool updating_ = false;
    bool closing_ = false;
};

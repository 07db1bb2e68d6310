// The question dialog that asks for one choice from a list (the year, the quarter).
#pragma once

#include "editing/stafftransfer.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class YearQuarterDialog : public QDialog, public talver::ChoiceAsker {
    Q_OBJECT
public:
    explicit YearQuarterDialog(QWidget* parent = nullptr);

    int AskChoice(const QString& caption, const QString& message, const QStringList& answers,
                  bool cancelAllowed, int defaultPosition) override;

    // How the dialog is shown: modally, unless a test answers through the controls.
    std::function<int(YearQuarterDialog&)> runner;

    QLabel* imgPicture = nullptr;
    QLabel* lblMessage = nullptr;
    QComboBox* cbAnswer = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    // Without "О&тмена" the question cannot be escaped.
    void reject() override;
};

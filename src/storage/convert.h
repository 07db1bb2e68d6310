// The question asked before an old-layout report is converted.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace talver {

class ConvertQuestionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConvertQuestionDialog(QWidget* parent = nullptr);

    // Resets the boxes ("Выплаченные суммы" ticked, "Начисленные суммы" not) before each use.
    void reset();

    QCheckBox* cbP;
    QCheckBox* cbN;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

// Asks through a dialog; the program shows the real one, tests answer through a script.
class ConvertChoice {
public:
    virtual ~ConvertChoice() = default;
    // False when the user cancels; else which columns get the old sums.
    virtual bool ask(bool& paid, bool& accrued) = 0;
};

class DialogConvertChoice : public ConvertChoice {
public:
    explicit DialogConvertChoice(ConvertQuestionDialog& dialog) : dialog_(dialog) {}
    bool ask(bool& paid, bool& accrued) override;

private:
    ConvertQuestionDialog& dialog_;
};

} // namespace talver

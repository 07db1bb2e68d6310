// The options dialog "Параметры": the requisites and options on two pages, the three reference
// tables in grids on three more.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <functional>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace talver {
class Interaction;
class ReferenceModel;
class ReferenceTables;
class ReferenceGrid;
struct Requisites;
} // namespace talver

// A field that takes the digits 0 to 9 only; Backspace and the editing keys work as usual.
class DigitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Digits and one decimal separator ("." and "," both become the decimal comma).
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { PageGeneral = 0, PageMore = 1, PageStaff = 2, PageIncome = 3, PageBenefit = 4 };

    // Created once at start: loads the requisites (with the printer members) and sets the
    // program title through `setTitle`.
    OptionsDialog(talver::Requisites& requisites, const QString& settingsFile,
                  talver::ReferenceTables& references, talver::Interaction& ui,
                  std::function<void(const QString&)> setTitle, QWidget* parent = nullptr);

    // Shows the dialog modally on `page`; OK stores the requisites, Cancel reads them back.
    // Returns QDialog::Accepted or Rejected.
    int ShowOptions(int page);
    // How the dialog is shown: modally, unless a test works the controls.
    std::function<int(OptionsDialog&)> runner;

    // Page "Общие".
    QLineEdit *edtNameNal = nullptr, *edtName = nullptr, *edtNameDir = nullptr,
              *edtNameBux = nullptr;
    DigitEdit *edtKodNal = nullptr, *edtRR = nullptr, *edtCC = nullptr, *edtKod = nullptr,
              *edtTinDir = nullptr, *edtTelDir = nullptr, *edtTinBux = nullptr,
              *edtTelBux = nullptr;
    NumberEdit *edtStat = nullptr, *edtSovm = nullptr;
    QComboBox *cbTyp = nullptr, *cbZeroes = nullptr, *cbLanguage = nullptr;
    // Page "Дополнительно".
    QRadioButton *rbTwoDigits = nullptr, *rbFourDigits = nullptr;
    QCheckBox *cbAutoUnselect = nullptr, *cbSit = nullptr, *cbBak = nullptr;
    QPushButton* btnAdjustPrinter = nullptr;
    // The grids.
    talver::ReferenceGrid *grdSpr = nullptr, *grdOzn = nullptr, *grdLgt = nullptr;
    talver::ReferenceModel *mdlSpr = nullptr, *mdlOzn = nullptr, *mdlLgt = nullptr;
    QTabWidget* pcMain = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;
    QMenu* pmInsDel = nullptr;
    QAction *miInsert = nullptr, *miDelete = nullptr;

    void btnOkClick();
    // A person's tax number that is not ten digits: the message, and the focus back in the field.
    bool refusedTaxNumber(QLineEdit* edit);
    void btnAdjustPrinterClick();
    void miInsertClick();
    void miDeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void loadControls();
    void storeControls();
    void postGridEdits();
    void opening();
    void closing();
    talver::ReferenceGrid* pageGrid() const;

    talver::Requisites& r_;
    QString file_;
    talver::ReferenceTables& refs_;
    talver::Interaction& ui_;
    bool refusing_ = false; // a tax number's message is being shown
    std::function<void(const QString&)> setTitle_;
    int zeroesInForce_ = 8;
};

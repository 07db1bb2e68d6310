// The filter dialog "Фильтр": bounds of the four sums and three codes, one dialog for all
// windows. Only numbers can be typed or pasted into it.
#pragma once

#include "document/filterconditions.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace talver {
class Interaction;
class ReferenceTables;
} // namespace talver

class FilterDialog : public QDialog {
    Q_OBJECT
public:
    FilterDialog(talver::ReferenceTables& references, talver::Interaction& ui,
                 QWidget* parent = nullptr);

    // Runs the dialog; true after "&OK" with texts that are all numbers or empty.
    bool execute();
    // How the dialog is run: modally, unless a test drives the controls.
    std::function<void(FilterDialog&)> runner;

    // The eleven texts as they stand, and put back.
    talver::FilterConditions conditions() const;
    void setConditions(const talver::FilterConditions& filter);
    void btnClearClick(); // "Очистить": all eleven texts emptied
    void btnOkClick();
    // On activation: the two coded lists refilled from the reference tables, texts kept.
    void FormActivate();

    // "с" and "по" of "Доход (начисл.)", "Налог (начисл.)", "Доход (выпл.)", "Налог (перечисл.)".
    QLineEdit *edtDoxSN = nullptr, *edtDoxPN = nullptr, *edtTaxSN = nullptr, *edtTaxPN = nullptr;
    QLineEdit *edtDoxSP = nullptr, *edtDoxPP = nullptr, *edtTaxSP = nullptr, *edtTaxPP = nullptr;
    QComboBox *cbOzn = nullptr, *cbLgt = nullptr, *cbDl = nullptr;
    QPushButton *btnClear = nullptr, *btnOk = nullptr, *btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLineEdit*, 11> editors() const;      // the eight boxes, then the lists' editors
    bool filterKey(QLineEdit* edit, QKeyEvent* key); // true: the key is dropped

    talver::ReferenceTables& references_;
    talver::Interaction& ui_;
};

// "Заполнение отмеченных" (FillDialog): which fields of the marked records get which value. Made
// once and reused: its boxes, texts and choices stay from one use to the next.
#pragma once

#include "editing/bulkfill.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace talver {
class Interaction;
class ReferenceTables;
struct Requisites;
} // namespace talver

class FillDialog : public QDialog {
    Q_OBJECT
public:
    FillDialog(const talver::Requisites& requisites, talver::ReferenceTables& references,
               talver::Interaction& ui, QWidget* parent = nullptr);

    // What the rows say now.
    talver::FillInput input() const;

    QCheckBox *cbOzn, *cbLgt, *cbDoxN, *cbTaxN, *cbDoxP, *cbTaxP, *cbDel, *cbPer, *cbYear, *cbKod,
        *cbType;
    QComboBox *cbOznD, *cbLgtD;
    QComboBox *cbOpDoxN, *cbOpTaxN, *cbOpDoxP, *cbOpTaxP;
    QComboBox *edtDoxN, *edtTaxN, *edtDoxP, *edtTaxP;
    QComboBox *cbDelD, *cbPeriod, *edtYear, *cbTyp;
    QLineEdit* edtKod;
    QPushButton *btnOk, *btnCancel;

    // Handlers.
    void FormActivate();
    // The year list from 2000 to the next year, starting on `year`.
    void setStartYear(int year);
    void FormShow();
    void cbOznClick(QCheckBox* box);
    void cbChange(QComboBox* control);
    void cbOpChange(int sum); // cbOpDoxNChange and its three twins
    void sbOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Per sum (by SumField): its box, operation list and value.
    struct SumRow {
        QCheckBox* box;
        QComboBox* operation;
        QComboBox* value;
    };
    std::array<SumRow, 4> sums() const;
    int sumOfValue(const QObject* control) const; // -1 when not a sum's value
    bool edtDoxNKeyPress(QComboBox* value, const QString& typed);
    bool cbLgtDKeyPress(QLineEdit* edit, const QString& typed);
    void setEnabledLook(QWidget* control, bool enabled);

    const talver::Requisites& requisites_;
    talver::ReferenceTables& references_;
    talver::Interaction& ui_;
    bool changing_ = false;
};

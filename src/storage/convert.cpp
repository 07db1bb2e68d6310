/*
 * Asks where the old sums go when a report in the old layout is opened. One dialog object serves
 * repeated questions: DialogConvertChoice resets it, runs it modally and reads the boxes after OK.
 */
#include "storage/convert.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talver {

ConvertQuestionDialog::ConvertQuestionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("convertQuestionDialog"));
    setWindowTitle(tr("Преобразование файла"));
    // No window buttons: the dialog is answered with its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* text = new QLabel(
        tr("Запрашиваемый файл был сохранен в старом формате, поэтому при открытии будет "
           "автоматически преобразован в новый."));
    text->setWordWrap(true);
    auto* label = new QLabel(tr("Поместить старые суммы дохода и налога в:"));
    cbP = new QCheckBox(tr("Выплаченные суммы"));
    cbP->setObjectName(QStringLiteral("cbP"));
    cbN = new QCheckBox(tr("Начисленные суммы"));
    cbN->setObjectName(QStringLiteral("cbN"));
    btnOk = new QPushButton(tr("&OK"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(tr("О&тмена"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    // Setting the layout on the dialog makes the dialog the parent of the widgets added to it, so
    // they are deleted with it and the public pointers are valid only as long as it lives.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(label);
    layout->addWidget(cbP);
    layout->addWidget(cbN);
    layout->addLayout(buttons);
    setFixedWidth(420);
    // Comes last because reset() uses the boxes and the OK button.
    reset();
}

void ConvertQuestionDialog::reset() {
    cbP->setChecked(true);
    cbN->setChecked(false);
    btnOk->setFocus();
}

// On cancel `paid` and `accrued` are left untouched, so they may be read only after true. Both can
// come back false, as OK is accepted with no box ticked.
bool DialogConvertChoice::ask(bool& paid, bool& accrued) {
    dialog_.reset();
    if (dialog_.exec() != QDialog::Accepted) return false;
    paid = dialog_.cbP->isChecked();
    accrued = dialog_.cbN->isChecked();
    return true;
}

} // namespace talver

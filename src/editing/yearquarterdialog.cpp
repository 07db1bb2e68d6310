/*
 * Asks the user to pick one item of a list and returns its position, or -1 when the question is
 * cancelled. The constructor builds the controls once, and AskChoice() refills them for each
 * question before showing the dialog. The enabled state of the cancel button doubles as the flag
 * that says whether the question may be left without an answer.
 */
#include "editing/yearquarterdialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

YearQuarterDialog::YearQuarterDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("yearQuarterDialog"));
    // A dialog border without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    imgPicture = new QLabel(this);
    imgPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    cbAnswer = new QComboBox(this);
    cbAnswer->setObjectName(QStringLiteral("cbAnswer"));
    cbAnswer->setEditable(false);
    QFont bold = cbAnswer->font();
    bold.setBold(true);
    cbAnswer->setFont(bold);
    btnOK = new QPushButton(tr("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("О&тмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblMessage);
    texts->addWidget(cbAnswer);
    auto* top = new QHBoxLayout;
    top->addWidget(imgPicture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(280);
}

int YearQuarterDialog::AskChoice(const QString& caption, const QString& message,
                                 const QStringList& answers, bool cancelAllowed,
                                 int defaultPosition) {
    setWindowTitle(caption);
    lblMessage->setText(message);
    cbAnswer->clear();
    cbAnswer->addItems(answers);
    // Must follow addItems(), since the position refers to the new list. With -1 nothing is
    // selected, and OK without a choice then returns -1, the same as cancelling.
    cbAnswer->setCurrentIndex(defaultPosition);
    // reject() reads this state, so it has to be set for each question before the dialog is shown.
    btnCancel->setEnabled(cancelAllowed);
    cbAnswer->setFocus();
    const int result = runner ? runner(*this) : exec();
    return result == QDialog::Accepted ? cbAnswer->currentIndex() : -1;
}

// QDialog sends Escape and the closing of the window here too, so the test covers those ways out
// as well as the button, and the dialog stays open while cancelling is not allowed.
void YearQuarterDialog::reject() {
    if (btnCancel->isEnabled()) QDialog::reject();
}

/*
 * Centres a window on the primary screen and builds a right-aligned row of OK and Cancel buttons
 * for a dialog.
 */
#include "document/dialogplace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace talver {

namespace {

class DialogPlace {
    Q_DECLARE_TR_FUNCTIONS(DialogPlace)
};

} // namespace

void centreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // QWidget::move positions the frame, so the frame's rectangle is centred rather than the
    // client area. The available geometry leaves out task bars and the like.
    QRect r = window->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    window->move(r.topLeft());
}

QHBoxLayout* okCancelRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(DialogPlace::tr("&OK"), dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    cancel = new QPushButton(DialogPlace::tr("О&тмена"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace talver

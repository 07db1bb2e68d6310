#include "app/qtinteraction.h"
#include "core/apptitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talver;

namespace {

// Shows the message and answers it, returning the caption the box had.
QString captionShown(const QString& caption) {
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle();
            box->done(QMessageBox::Ok);
        }
    });
    QtInteraction ui;
    ui.message(caption, QStringLiteral("Текст"), MsgIcon::Information);
    return shown;
}

} // namespace

TEST(QtInteraction, BoxesShowTheirOwnCaptionOrTheApplicationTitle) {
    const QString before = ApplicationTitle();
    SetApplicationTitle(QStringLiteral("ТОВ \"Вигадка\" - Тальвер"));
    EXPECT_EQ(captionShown(QStringLiteral("Проверка")), QStringLiteral("Проверка"));
    EXPECT_EQ(captionShown(QString()), QStringLiteral("ТОВ \"Вигадка\" - Тальвер"));
    SetApplicationTitle(before);
}

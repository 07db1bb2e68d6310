/*
 * Checks what a user would see in the real Qt boxes that QtInteraction opens. Each modal call
 * blocks until it is answered, so a zero timer is queued beforehand; it fires inside the box's own
 * event loop, reads the caption or the filters from the active modal widget and closes it. The
 * value read comes back through a variable captured by reference, which stays empty if no box of
 * the expected type was up.
 */
#include "app/qtinteraction.h"
#include "core/apptitle.h"

#include <QApplication>
#include <QFileDialog>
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
    // The title is shared by the whole program, so it is put back at the end for the tests that
    // follow.
    const QString before = ApplicationTitle();
    SetApplicationTitle(QStringLiteral("ТОВ \"Вигадка\" - Тальвер"));
    EXPECT_EQ(captionShown(QStringLiteral("Проверка")), QStringLiteral("Проверка"));
    EXPECT_EQ(captionShown(QString()), QStringLiteral("ТОВ \"Вигадка\" - Тальвер"));
    SetApplicationTitle(before);
}

// The file dialog shows each filter's caption with its patterns once, as Qt reads them.
TEST(QtInteraction, FileDialogsShowEachFiltersPatternsOnce) {
    // `filter` holds caption|patterns pairs. Brackets already in a caption give way to the real
    // patterns: "(noname*.*)" with noname*.dbf is shown as "(noname*.dbf)", while "Таблицы" has
    // none and gains "(*.dbf *.DBF)".
    const struct {
        const char* filter;
        QStringList shown;
    } cases[] = {
        {"Формы 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Файлы без имени (noname*.*)|noname*.dbf|"
         "Базы данных (*.dbf)|*.dbf|Все файлы (*.*)|*.*",
         {QStringLiteral("Формы 1ДФ (*.1 *.2 *.3 *.4)"),
          QStringLiteral("Файлы без имени (noname*.dbf)"), QStringLiteral("Базы данных (*.dbf)"),
          QStringLiteral("Все файлы (*.*)")}},
        {"Документ PDF (*.pdf)|*.pdf", {QStringLiteral("Документ PDF (*.pdf)")}},
        {"Таблицы|*.dbf;*.DBF", {QStringLiteral("Таблицы (*.dbf *.DBF)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList shown;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->nameFilters();
                dialog->reject();
            }
        });
        QtInteraction ui;
        FileDialogRequest request;
        request.title = QStringLiteral("Открыть");
        request.filter = QString::fromUtf8(c.filter);
        EXPECT_TRUE(ui.openFile(request).isEmpty());
        EXPECT_EQ(shown, c.shown);
    }
}

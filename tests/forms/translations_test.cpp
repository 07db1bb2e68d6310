// Qt's own dialogs speak the program's language.
#include "app/application.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

TEST(QtTranslations, QtsOwnButtonsAreInRussian) {
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "no Qt translations installed (Debian's qt6-translations-l10n)";
    QTranslator* texts = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_TRUE(texts);
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
    }
    QCoreApplication::removeTranslator(texts);
    delete texts;
}

// Qt's own dialogs speak the program's language.
#include "core/language.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>

#include <gtest/gtest.h>

using talver::Language;

// Switches the language and reads the texts of Qt's standard buttons, which come from Qt's own
// translation file, not from the program's.
TEST(QtTranslations, QtsOwnButtonsFollowTheLanguage) {
    struct Case {
        Language language;
        const char *file, *cancel, *save;
    };
    for (const Case& c : {Case{Language::Russian, "qtbase_ru.qm", "Отмена", "Сохранить"},
                          Case{Language::Ukrainian, "qtbase_uk.qm", "Скасувати", "Зберегти"}}) {
        const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1Char('/') +
                             QLatin1String(c.file);
        // Without the file the buttons could not change their texts, so the test is skipped, not
        // failed.
        if (!QFileInfo::exists(file))
            GTEST_SKIP() << "no Qt translations installed (Debian's qt6-translations-l10n)";
        talver::InstallLanguage(c.language);
        // A new box after each switch takes its texts from the language just installed.
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QString::fromUtf8(c.save));
    }
    // The language holds for the whole process, and other tests compare Russian texts.
    talver::InstallLanguage(Language::Russian);
}

/*
 * Checks how the interface language is settled: the stored choice is read from the settings file,
 * and LanguageInForce combines it with the system locale.
 */
#include "core/language.h"
#include "core/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using talver::Language;

TEST(Language, ChoiceAndSystemLocaleGiveTheLanguageInForce) {
    struct Case {
        Language choice;
        const char* system;
        Language expected;
    };
    // An explicit choice beats the locale. Under System, the language part of the locale decides,
    // so ru_UA gives Russian, and languages other than Ukrainian fall back to Russian.
    const Case cases[] = {
        {Language::System, "uk_UA", Language::Ukrainian},
        {Language::System, "ru_UA", Language::Russian},
        {Language::System, "ru_RU", Language::Russian},
        {Language::System, "en_US", Language::Russian}, // the source texts
        {Language::System, "C", Language::Russian},
        {Language::Ukrainian, "ru_RU", Language::Ukrainian},
        {Language::Ukrainian, "en_US", Language::Ukrainian},
        {Language::Russian, "uk_UA", Language::Russian},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talver::LanguageInForce(c.choice, QLocale(QLatin1String(c.system))), c.expected)
            << c.system;
}

TEST(Language, SettingIsReadLeniently) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("talver.ini"));
    EXPECT_EQ(talver::readLanguage(ini), Language::System); // no file yet
    // Case and surrounding blanks are ignored, so " RU " is Russian; an empty or unknown key
    // counts as System.
    for (const auto& [text, expected] :
         {std::pair{"uk", Language::Ukrainian}, std::pair{" RU ", Language::Russian},
          std::pair{"", Language::System}, std::pair{"de", Language::System}}) {
        talver::writeValue(ini, QStringLiteral("Turning"), QStringLiteral("Language"),
                           QString::fromLatin1(text));
        EXPECT_EQ(talver::readLanguage(ini), expected) << text;
    }
    // Writing a language as its key and reading it back must return the same language.
    for (Language l : {Language::System, Language::Ukrainian, Language::Russian})
        EXPECT_EQ(talver::languageOfKey(talver::languageKey(l)), l);
}

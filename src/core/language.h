// The interface's language: the program's texts are Russian at the source; a Ukrainian
// translation and the Russian plural forms come from translation files built into the program.
#pragma once

#include <QLocale>
#include <QSettings>
#include <QString>

class QCoreApplication;

namespace talver {

enum class Language { System, Ukrainian, Russian };

// "Language" of "Turning": "uk", "ru", anything else (or nothing) follows the system.
Language readLanguage(const QString& settingsFile);
Language readLanguage(const QSettings& ini);
void writeLanguage(QSettings& ini, Language language);
Language languageOfKey(const QString& value);
QString languageKey(Language language);

// What a choice means on a system whose locale is `system`: Ukrainian when chosen, or when
// following a system whose first interface language is Ukrainian; Russian otherwise.
Language LanguageInForce(Language choice, const QLocale& system = QLocale::system());

// Puts the program's texts and Qt's own (its dialogs, its command-line messages) into the
// language `choice` means, replacing those an earlier call put in. Returns the language in force.
Language InstallLanguage(Language choice);
// The language the last InstallLanguage put in force (Russian before any).
Language LanguageShown();

} // namespace talver

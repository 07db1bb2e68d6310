/*
 * Maps the stored language key to a choice, the choice to a language in force, and that to two
 * installed translators, the program's and Qt's. The translators and the language shown live in
 * one static object, which InstallLanguage replaces as a whole and LanguageShown reads.
 */
#include "core/language.h"

#include "core/settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace talver {
namespace {

struct Installed {
    std::unique_ptr<QTranslator> program, qt;
    Language language = Language::Russian;
};

Installed& installed() {
    static Installed i;
    return i;
}

std::unique_ptr<QTranslator> loaded(const QString& name, const QString& folder) {
    auto t = std::make_unique<QTranslator>();
    if (!t->load(name, folder)) return nullptr;
    // Qt does not take ownership of an installed translator. The caller has to keep the returned
    // pointer, or the texts fall back to the source at once.
    QCoreApplication::installTranslator(t.get());
    return t;
}

} // namespace

Language languageOfKey(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("uk")) return Language::Ukrainian;
    if (v == QLatin1String("ru")) return Language::Russian;
    return Language::System;
}

QString languageKey(Language language) {
    switch (language) {
    case Language::Ukrainian:
        return QStringLiteral("uk");
    case Language::Russian:
        return QStringLiteral("ru");
    case Language::System:
        break;
    }
    // System is stored as empty text, which languageOfKey turns back into System.
    return QString();
}

Language readLanguage(const QSettings& ini) {
    return languageOfKey(readString(ini, QStringLiteral("Turning"), QStringLiteral("Language")));
}

Language readLanguage(const QString& file) {
    return readLanguage(QSettings(SettingsPath(file), SettingsFormat()));
}

void writeLanguage(QSettings& ini, Language language) {
    ini.setValue(QStringLiteral("Turning/Language"), languageKey(language));
}

Language LanguageInForce(Language choice, const QLocale& system) {
    if (choice != Language::System) return choice;
    const QStringList ui = system.uiLanguages();
    // Only the first interface language counts: "uk-UA" first gives Ukrainian, while "en-US"
    // followed by "uk-UA" gives Russian.
    const QString first = ui.isEmpty() ? system.name() : ui.first();
    return QLocale(first).language() == QLocale::Ukrainian ? Language::Ukrainian
                                                           : Language::Russian;
}

Language InstallLanguage(Language choice) {
    Installed& i = installed();
    i.program.reset(); // a translator removes itself when it goes
    i.qt.reset();
    i.language = LanguageInForce(choice);
    const bool uk = i.language == Language::Ukrainian;
    // Russian needs its file too: the source texts give one form where Russian has three.
    i.program = loaded(uk ? QStringLiteral("talver_uk") : QStringLiteral("talver_ru"),
                       QStringLiteral(":/i18n"));
    i.qt = loaded(uk ? QStringLiteral("qtbase_uk") : QStringLiteral("qtbase_ru"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The language is returned even when a translation file could not be loaded; that translator
    // is then simply null.
    return i.language;
}

Language LanguageShown() {
    return installed().language;
}

} // namespace talver

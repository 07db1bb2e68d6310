#include "reference/requisites.h"

#include "core/settings.h"

#include <QSettings>

namespace talver {
namespace {

struct TextMember {
    const char* key;
    QString Requisites::*member;
};

const TextMember kTexts[] = {
    {"Name", &Requisites::Name},       {"NameNal", &Requisites::NameNal},
    {"KodNal", &Requisites::KodNal},   {"rr", &Requisites::rr},
    {"cc", &Requisites::cc},           {"NameDir", &Requisites::NameDir},
    {"TinDir", &Requisites::TinDir},   {"TelDir", &Requisites::TelDir},
    {"NameBux", &Requisites::NameBux}, {"TinBux", &Requisites::TinBux},
    {"TelBux", &Requisites::TelBux},   {"Stat", &Requisites::Stat},
    {"Sovm", &Requisites::Sovm},
};

struct BoolMember {
    const char* section;
    const char* key;
    bool Requisites::*member;
    bool fallback;
};

const BoolMember kBools[] = {
    {"Turning", "Backup", &Requisites::Backup, true},
    {"Turning", "Sit", &Requisites::Sit, false},
    {"Turning", "AutoUnselect", &Requisites::AutoUnselect, false},
    {"Printer", "TwoDigits", &Requisites::TwoDigits, true},
};

} // namespace

void LoadRequisites(Requisites& r, const QString& file, int currentPrinter) {
    const QString props = QStringLiteral("Properties");
    for (const auto& t : kTexts) r.*t.member = readString(file, props, QLatin1String(t.key));
    r.Zeroes = readString(file, props, QStringLiteral("Zeroes"), QStringLiteral("8"));
    for (const auto& b : kBools)
        r.*b.member = readBool(file, QLatin1String(b.section), QLatin1String(b.key), b.fallback);
    r.Orientation = readInt(file, QStringLiteral("Printer"), QStringLiteral("Orientation"), 0);
    r.Index = readInt(file, QStringLiteral("Printer"), QStringLiteral("Index"), currentPrinter);
}

void SaveRequisites(const Requisites& r, const QString& file) {
    QSettings ini(file, SettingsFormat());
    ini.beginGroup(QStringLiteral("Properties"));
    for (const auto& t : kTexts) ini.setValue(QLatin1String(t.key), r.*t.member);
    ini.setValue(QStringLiteral("Zeroes"), r.Zeroes);
    ini.endGroup();
    for (const auto& b : kBools)
        ini.setValue(QLatin1String(b.section) + '/' + QLatin1String(b.key), r.*b.member ? 1 : 0);
    ini.setValue(QStringLiteral("Printer/Orientation"), r.Orientation);
    ini.setValue(QStringLiteral("Printer/Index"), r.Index);
    ini.sync();
}

QString ProgramTitle(const QString& name) {
    return (name.isEmpty() ? QStringLiteral("<без названия>") : name) + QStringLiteral(" - ") +
           QStringLiteral("Тальвер");
}

void EstablishCompany(Requisites& r, const QString& file) {
    r.Kod = padCompanyCode(readCompanyCode(file), readZeroes(file));
    r.Typ = companyType(r.Kod);
}

} // namespace talver

/*
 * Moves the requisites and options between the settings file and their struct. Two tables pair
 * each settings key with a member, and reading and saving both walk them, so the two directions
 * stay in step. The printer members take a path of their own: they are read at loading and written
 * by the printer setup, not with the edited values. The company code and its type are set apart
 * from both.
 */
#include "reference/requisites.h"

#include "core/settings.h"

#include <QCoreApplication>

namespace talver {
namespace {

// The pointer to member lets one loop serve all the texts. An entry added to the table is both
// read and written from then on.
struct TextMember {
    const char* key;
    QString Requisites::*member;
    int maxLength; // that of the options dialog's field the value is edited in
};

// In the order the options dialog writes them.
const TextMember kTexts[] = {
    {"Name", &Requisites::Name, 130},
    {"TinDir", &Requisites::TinDir, 10},
    {"TelDir", &Requisites::TelDir, 10},
    {"TinBux", &Requisites::TinBux, 10},
    {"TelBux", &Requisites::TelBux, 10},
    {"NameDir", &Requisites::NameDir, 40},
    {"NameBux", &Requisites::NameBux, 40},
    {"NameNal", &Requisites::NameNal, 95},
    {"KodNal", &Requisites::KodNal, 10},
    {"Stat", &Requisites::Stat, 7},
    {"Sovm", &Requisites::Sovm, 7},
    {"cc", &Requisites::cc, 10},
    {"rr", &Requisites::rr, 2},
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
    {"Printer", "TwoDigits", &Requisites::TwoDigits, true},
    {"Turning", "AutoUnselect", &Requisites::AutoUnselect, false},
};

void readEdited(Requisites& r, const QSettings& ini) {
    const QString props = QStringLiteral("Properties");
    // A longer value in the file is cut: nine characters under "Stat" keep the first seven.
    // Shorter ones stay whole.
    for (const auto& t : kTexts)
        r.*t.member = readString(ini, props, QLatin1String(t.key)).left(t.maxLength);
    // Kept out of the table because it needs a default other than the empty text.
    r.Zeroes = readString(ini, props, QStringLiteral("Zeroes"), QStringLiteral("8")).left(2);
    for (const auto& b : kBools)
        r.*b.member = readBool(ini, QLatin1String(b.section), QLatin1String(b.key), b.fallback);
    r.InterfaceLanguage = readLanguage(ini);
}

} // namespace

// Orientation and Index are not touched, so a printer chosen meanwhile survives Cancel in the
// dialog.
void ReadEditedRequisites(Requisites& r, const QString& file) {
    readEdited(r, QSettings(SettingsPath(file), SettingsFormat()));
}

void LoadRequisites(Requisites& r, const QString& file, int currentPrinter) {
    const QSettings ini(SettingsPath(file), SettingsFormat());
    readEdited(r, ini);
    r.Orientation = readInt(ini, QStringLiteral("Printer"), QStringLiteral("Orientation"), 0);
    r.Index = readInt(ini, QStringLiteral("Printer"), QStringLiteral("Index"), currentPrinter);
}

void SaveRequisites(const Requisites& r, const QString& file) {
    QSettings ini(SettingsPath(file), SettingsFormat());
    ini.beginGroup(QStringLiteral("Properties"));
    for (const auto& t : kTexts) ini.setValue(QLatin1String(t.key), r.*t.member);
    ini.setValue(QStringLiteral("Zeroes"), r.Zeroes);
    // The group must end here: the keys below carry their own section and would otherwise land
    // inside "Properties".
    ini.endGroup();
    for (const auto& b : kBools)
        ini.setValue(QLatin1String(b.section) + '/' + QLatin1String(b.key), r.*b.member ? 1 : 0);
    writeLanguage(ini, r.InterfaceLanguage);
}

void ApplyPrinterMembers(Requisites& r, int printerCount, int currentPrinter) {
    // With three printers, 0 to 2 are kept, while -1 and 3 become the current printer.
    if (r.Index < 0 || r.Index >= printerCount) r.Index = currentPrinter;
}

void SavePrinterSetup(Requisites& r, const QString& file, int index, bool landscape) {
    r.Orientation = landscape ? 1 : 0;
    r.Index = index;
    writeValue(file, QStringLiteral("Printer"), QStringLiteral("Orientation"), r.Orientation);
    writeValue(file, QStringLiteral("Printer"), QStringLiteral("Index"), r.Index);
}

QString ProgramTitle(const QString& name) {
    // The program's name is the same in every language.
    return (name.isEmpty() ? QCoreApplication::translate("Requisites", "<без названия>") : name) +
           QStringLiteral(" - ") + QStringLiteral("Тальвер");
}

void EstablishCompany(Requisites& r, const QString& file, const QString& systemFile) {
    // The padding width is read from the user's file, not taken from r.Zeroes. Typ is derived from
    // the padded code, so it comes second.
    r.Kod = padCompanyCode(companyCode(file, systemFile), readZeroes(file));
    r.Typ = companyType(r.Kod);
}

} // namespace talver

#include "core/settings.h"

#include <QSettings>

namespace talver {
namespace {

QString keyPath(const QString& section, const QString& key) {
    return section + '/' + key;
}

} // namespace

bool readBool(const QString& file, const QString& section, const QString& key, bool fallback) {
    const QSettings ini(file, QSettings::IniFormat);
    const QVariant v = ini.value(keyPath(section, key));
    if (!v.isValid()) return fallback;
    const QString text = v.toString().trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok) return n != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return fallback;
}

QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& fallback) {
    const QSettings ini(file, QSettings::IniFormat);
    return ini.value(keyPath(section, key), fallback).toString();
}

int readInt(const QString& file, const QString& section, const QString& key, int fallback) {
    const QSettings ini(file, QSettings::IniFormat);
    bool ok = false;
    const int n = ini.value(keyPath(section, key)).toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

void writeValue(const QString& file, const QString& section, const QString& key,
                const QVariant& value) {
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(keyPath(section, key), value);
    ini.sync();
}

void writeBool(const QString& file, const QString& section, const QString& key, bool value) {
    writeValue(file, section, key, value ? 1 : 0);
}

int zeroesFromText(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 8;
}

int readZeroes(const QString& file) {
    return zeroesFromText(readString(file, QStringLiteral("Properties"), QStringLiteral("Zeroes"),
                                     QStringLiteral("8")));
}

FramePlacement readFramePlacement(const QString& file, int designedHeight, int designedWidth) {
    const QString s = QStringLiteral("MainWindow");
    FramePlacement p;
    p.top = readInt(file, s, QStringLiteral("Top"), FramePlacement::kCentred);
    p.left = readInt(file, s, QStringLiteral("Left"), 0);
    p.height = readInt(file, s, QStringLiteral("Height"), designedHeight);
    p.width = readInt(file, s, QStringLiteral("Width"), designedWidth);
    p.maximized = readBool(file, s, QStringLiteral("Maximized"), false);
    return p;
}

void writeFramePlacement(const QString& file, const QRect& g, bool maximized) {
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("MainWindow"));
    ini.setValue(QStringLiteral("Top"), g.top());
    ini.setValue(QStringLiteral("Left"), g.left());
    ini.setValue(QStringLiteral("Height"), g.height());
    ini.setValue(QStringLiteral("Width"), g.width());
    ini.setValue(QStringLiteral("Maximized"), maximized ? 1 : 0);
    ini.endGroup();
    ini.sync();
}

QString readWorkDir(const QString& file, const QString& fallback) {
    return readString(file, QStringLiteral("WorkDir"), QStringLiteral("Name"), fallback);
}

void writeWorkDir(const QString& file, const QString& folder) {
    writeValue(file, QStringLiteral("WorkDir"), QStringLiteral("Name"), folder);
}

QString readCompanyCode(const QString& file) {
    return readString(file, QStringLiteral("Company"), QStringLiteral("Kod")).trimmed();
}

void writeCompanyCode(const QString& file, const QString& code) {
    writeValue(file, QStringLiteral("Company"), QStringLiteral("Kod"), code);
}

QString validateCompanyCode(const QString& code) {
    if (code.size() < 8 || code.size() > 10)
        return QStringLiteral("Код предприятия должен содержать от 8 до 10 цифр.");
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("Код предприятия может содержать только цифры.");
    return {};
}

QString padCompanyCode(const QString& code, int zeroes) {
    if (code.size() >= 10) return code;
    // Padding to ten digits would turn a company into a natural person.
    const int target = qMin(zeroes, 9);
    QString padded = code;
    while (padded.size() < target) padded.prepend(QLatin1Char('0'));
    return padded;
}

int companyType(const QString& kod) {
    return kod.size() == 10 ? 1 : 0;
}

} // namespace talver

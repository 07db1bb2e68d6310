/*
 * Gives QSettings a plain text format of its own and wraps it in helpers that read or write single
 * values. Reading decodes the bytes, splits them into lines and fills a map under "section/key";
 * writing turns the map back into sections. Comments and lines without "=" never enter the map, so
 * they are gone once the file is rewritten. The helpers taking a file name open a QSettings for
 * each call, always through SettingsPath and SettingsFormat together.
 */
#include "core/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

namespace talver {
namespace {

// The context of the texts of this unit.
class Settings {
    // Gives the class a static tr() without Q_OBJECT. The class name is the translation context,
    // so renaming the class detaches the existing translations.
    Q_DECLARE_TR_FUNCTIONS(Settings)
};

// The slash is the group separator of QSettings, so these keys agree with those written through
// beginGroup.
QString keyPath(const QString& section, const QString& key) {
    return section + '/' + key;
}

// A file brought from a Windows installation is in Windows-1251; ours are UTF-8.
QString decodeSettings(const QByteArray& bytes) {
    QByteArray data = bytes;
    // Left in place, the byte order mark would stick to the first line, and a "[" there would not
    // be recognised.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the data an error too, instead of waiting
    // for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1251("windows-1251");
    // Whether this codec is available depends on how Qt was built. Latin-1 as the last resort
    // accepts any byte, so decoding always yields a text.
    if (cp1251.isValid()) return cp1251(data);
    return QString::fromLatin1(data);
}

// A value is the rest of its line; one pair of enclosing double quotes is dropped.
QString unquote(const QString& value) {
    // The length test keeps a lone quote, which is both the first and the last character, from
    // being taken for a pair.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

bool readPlainIni(QIODevice& device, QSettings::SettingsMap& map) {
    const QString text = decodeSettings(device.readAll());
    QString section;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Trimming also drops the "\r" of Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // For "[Main]" end is 5 and four characters are taken from position 1. Without a
            // closing bracket, -1 takes the rest of the line.
            section = line.mid(1, end < 0 ? -1 : end - 1).trimmed().toString();
            continue;
        }
        // The first "=" ends the key, so a value may contain more of them.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty()) continue;
        // A key given twice: the first counts, as Windows reads such a file.
        const QString path = section.isEmpty() ? key : keyPath(section, key);
        if (!map.contains(path))
            map.insert(path,
                       unquote(line.mid(eq + 1).trimmed().left(kMaxSettingsValue).toString()));
    }
    // Lines that make no sense are skipped, so reading never fails because of the content.
    return true;
}

// The text a value is written as, so that reading it back gives the same text: a line break
// would start a new key, and blanks at the ends or enclosing quotes would be lost on reading.
QString valueText(const QVariant& value) {
    // A bool is written as 1 or 0, the same form writeBool stores.
    QString text = value.typeId() == QMetaType::Bool ? QString::number(value.toBool() ? 1 : 0)
                                                     : value.toString();
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A text that is itself quoted gets a second pair, since unquote drops exactly one: "a" with
    // its quotes comes back with them.
    if (text != text.trimmed() || unquote(text) != text)
        text = QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

bool writePlainIni(QIODevice& device, const QSettings::SettingsMap& map) {
    QString text;
    // Keys outside any section first; the keys of one section are neighbours in the map.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!it.key().contains(QLatin1Char('/')))
            text += it.key() + QLatin1Char('=') + valueText(it.value()) + QLatin1Char('\n');
    QString section;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The first slash splits the key: "A/B/C" goes under [A] as "B/C" and reads back as the
        // same key.
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0) continue;
        if (const QString keySection = it.key().left(slash); keySection != section) {
            if (!text.isEmpty()) text += QLatin1Char('\n');
            text += QLatin1Char('[') + keySection + QStringLiteral("]\n");
            section = keySection;
        }
        text +=
            it.key().mid(slash + 1) + QLatin1Char('=') + valueText(it.value()) + QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();
    // A short write returns false, so QSettings takes the saving as failed.
    return device.write(bytes) == bytes.size();
}

} // namespace

QSettings::Format SettingsFormat() {
    // Registered once, on first use: each call of registerFormat would take another of the few
    // custom formats Qt allows.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), readPlainIni, writePlainIni);
    return format;
}

// A missing file passes unchanged, since it may be about to be created. An existing name that is
// not a regular file is not handed to QSettings itself: /dev/null becomes "/dev/null/-", which
// cannot be opened, so reading finds no values.
QString SettingsPath(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists() || info.isFile()) return file;
    return file + QStringLiteral("/-");
}

// A number is tried first, and any except 0 is true; then "true" and "false" in any case. Other
// text, such as "yes" or an empty value, gives the fallback.
bool readBool(const QSettings& ini, const QString& section, const QString& key, bool fallback) {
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

QString readString(const QSettings& ini, const QString& section, const QString& key,
                   const QString& fallback) {
    // The fallback stands in only for a missing key; a key present with an empty value gives empty
    // text.
    return ini.value(keyPath(section, key), fallback).toString();
}

int readInt(const QSettings& ini, const QString& section, const QString& key, int fallback) {
    bool ok = false;
    const int n = ini.value(keyPath(section, key)).toString().trimmed().toInt(&ok);
    // Text that is not a number and a number too large for an int both end here with the fallback.
    return ok ? n : fallback;
}

bool readBool(const QString& file, const QString& section, const QString& key, bool fallback) {
    return readBool(QSettings(SettingsPath(file), SettingsFormat()), section, key, fallback);
}

QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& fallback) {
    return readString(QSettings(SettingsPath(file), SettingsFormat()), section, key, fallback);
}

int readInt(const QString& file, const QString& section, const QString& key, int fallback) {
    return readInt(QSettings(SettingsPath(file), SettingsFormat()), section, key, fallback);
}

void writeValue(const QString& file, const QString& section, const QString& key,
                const QVariant& value) {
    QSettings ini(SettingsPath(file), SettingsFormat());
    ini.setValue(keyPath(section, key), value);
    // Written out before returning, so a later read through another QSettings object finds the
    // value. A failure is not reported.
    ini.sync();
}

void writeBool(const QString& file, const QString& section, const QString& key, bool value) {
    writeValue(file, section, key, value ? 1 : 0);
}

int zeroesFromText(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // The range is not checked: "abc" gives 8, but "-3" gives -3. padCompanyCode copes, as a
    // target below the code's length adds nothing.
    return ok ? n : 8;
}

int readZeroes(const QString& file) {
    return zeroesFromText(readString(file, QStringLiteral("Properties"), QStringLiteral("Zeroes"),
                                     QStringLiteral("8")));
}

// Each value has its own fallback, so one unreadable entry does not discard the others.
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
    QSettings ini(SettingsPath(file), SettingsFormat());
    // The group gives the same "MainWindow/..." keys that readFramePlacement asks for, and one
    // object writes all the values in one go.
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

QString companyCode(const QString& userFile, const QString& systemFile) {
    // The system file wins whenever it holds a code. A code of blanks only is trimmed to nothing
    // and leaves the choice to the user's file.
    if (!systemFile.isEmpty())
        if (const QString code = readCompanyCode(systemFile); !code.isEmpty()) return code;
    return readCompanyCode(userFile);
}

void writeCompanyCode(const QString& file, const QString& code) {
    writeValue(file, QStringLiteral("Company"), QStringLiteral("Kod"), code);
}

// An empty result means the code is valid. Length is checked first, so "12a" gets the message
// about length, not the one about digits.
QString validateCompanyCode(const QString& code) {
    if (code.size() < 8 || code.size() > 10)
        return Settings::tr("Код предприятия должен содержать от 8 до 10 цифр.");
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Settings::tr("Код предприятия может содержать только цифры.");
    return {};
}

QString padCompanyCode(const QString& code, int zeroes) {
    if (code.isEmpty() || code.size() >= 10) return code;
    // Padding to ten digits would turn a company into a natural person.
    const int target = qMin(zeroes, 9);
    // "12345" with zeroes 8 becomes "00012345"; with zeroes 12 the target is held at 9 and gives
    // "000012345".
    QString padded = code;
    while (padded.size() < target) padded.prepend(QLatin1Char('0'));
    return padded;
}

QString companyCodeNotice(const QString& kod) {
    if (!kod.isEmpty()) return {};
    return Settings::tr("Код предприятия не задан: в новые записи он не попадёт.\n"
                        "Его задаёт администратор командой\n\n"
                        "talver --set-company-code КОД\n\n"
                        "(код ЕГРПОУ или 10-значный идентификационный номер).");
}

// The length alone decides: ten characters give 1, the natural person, and anything else 0. It
// holds for padded codes too, because padCompanyCode stops at nine digits.
int companyType(const QString& kod) {
    return kod.size() == 10 ? 1 : 0;
}

} // namespace talver

/*
 * Answers the names a print template asks for, from the requisites and from the table being
 * printed. The report walks the rows itself, calling DataEnded before each, and value() tries its
 * rules in a fixed order until one fits. Table, order and current record are shared with that
 * walk: TotalsValue and CountPersons move them under a PositionGuard, while QuarterInWords leaves
 * the table at its first record. An empty string means a known name with nothing to print; no
 * value means that no rule knows the name.
 */
#include "report/reportvalues.h"

#include "core/formats.h"
#include "storage/codec.h"
#include "storage/saving.h"

#include <QHash>

namespace talver {
namespace {

// Restores the table's order and current record on every way out.
class PositionGuard {
public:
    explicit PositionGuard(dbf::Table& t) : t_(t), order_(t.order()), record_(t.recNo()) {}
    // Errors are swallowed because an exception leaving a destructor ends the program. A saved
    // record number outside 1 to recordCount() is not gone to; then only the order is put back.
    ~PositionGuard() {
        try {
            t_.setOrder(order_);
            if (record_ > 0 && record_ <= t_.recordCount()) t_.go(record_);
        } catch (const dbf::Error&) {
        }
    }
    PositionGuard(const PositionGuard&) = delete;
    PositionGuard& operator=(const PositionGuard&) = delete;

private:
    dbf::Table& t_;
    int order_;
    std::uint32_t record_;
};

const QString kMark = QStringLiteral("Х");

} // namespace

bool IsSpecialNp(long long np) {
    return np == 99991 || np == 99992 || np == 99999;
}

// Width 10 puts "И_3" at position 10 - 3 + 1 = 8, the eighth character of Kod, and "И_10" at the
// first. With a Kod of eight characters boxes 1 and 2 are therefore empty.
std::optional<QString> RequisiteCharacter(const Requisites& r, const QString& name) {
    if (name.size() < 2 || name[1] != QLatin1Char('_')) return std::nullopt;
    struct Box {
        char16_t letter;
        QString Requisites::*text;
        int width;
    };
    // The width is the number of boxes on the form, not the length of the text, which may be
    // shorter.
    static const Box boxes[] = {{u'Б', &Requisites::TinBux, 10}, {u'Д', &Requisites::TinDir, 10},
                                {u'И', &Requisites::Kod, 10},    {u'Н', &Requisites::KodNal, 8},
                                {u'С', &Requisites::Sovm, 7},    {u'Ш', &Requisites::Stat, 7}};
    const Box* box = nullptr;
    for (const Box& b : boxes)
        if (name[0] == QChar(b.letter)) box = &b;
    if (!box) return std::nullopt;
    const QString* text = &(r.*box->text);
    const int width = box->width;
    QString digits;
    // Anything but the digits 0 to 9 after the prefix is dropped; with no digit left the name is
    // not a box name, and value() tries its other rules.
    for (const QChar c : name.mid(2))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    if (digits.isEmpty()) return std::nullopt;
    bool ok = false;
    const long long n = digits.toLongLong(&ok);
    // A number too long for long long is still a box name, only one without a character.
    if (!ok) return QString();
    const long long position = width - n + 1;
    if (position < 1 || position > text->size()) return QString();
    return QString(text->at(qsizetype(position - 1)));
}

ReportValues::ReportValues(dbf::Table& data, const Requisites& requisites, int orderNp,
                           int orderTin)
    : data_(data), requisites_(requisites), orderNp_(orderNp), orderTin_(orderTin) {}

// The end of the table is tested first, as there is then no row to read NP from. The first special
// row ends the data whatever follows it in the current order. What is remembered is a record
// number, not a count.
bool ReportValues::DataEnded() {
    if (data_.eof()) return true;
    if (IsSpecialNp(data_.getInt("NP"))) return true;
    lastOrdinary_ = data_.recNo();
    return false;
}

QString ReportValues::dateText(const char* field) const {
    const dbf::Date d = data_.getDate(field);
    if (d.isNull()) return {};
    // Zero padding keeps the width fixed: 5 March 2005 gives "05.03.2005", or "05.03.05" with
    // TwoDigits.
    return QStringLiteral("%1.%2.%3")
        .arg(d.day, 2, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(requisites_.TwoDigits ? d.year % 100 : d.year, requisites_.TwoDigits ? 2 : 4, 10,
             QLatin1Char('0'));
}

QString ReportValues::TotalsValue(const char* field) {
    PositionGuard guard(data_);
    try {
        // seek() searches by the active order, so the NP order has to be set first. The returned
        // text is built before the guard's destructor moves the table back.
        data_.setOrder(orderNp_);
        if (orderNp_ > 0 && data_.seek("99999")) return formatMoney(data_.getDouble(field));
    } catch (const dbf::Error&) {
    }
    return QStringLiteral("???");
}

int ReportValues::CountPersons() {
    PositionGuard guard(data_);
    int persons = 0;
    try {
        // In TIN order equal numbers stand together, so comparing with the previous one is enough:
        // 111, 111, 222 count as two persons. Special rows and rows without a TIN are left out.
        data_.setOrder(orderTin_);
        QString last;
        for (data_.goTop(); !data_.eof(); data_.skip()) {
            if (IsSpecialNp(data_.getInt("NP"))) continue;
            const QString tin = fromDbfTrimmed(data_.getString("TIN"));
            if (tin.isEmpty() || tin == last) continue;
            ++persons;
            last = tin;
        }
    } catch (const dbf::Error&) {
    }
    return persons;
}

// Gives for example "другий квартал 2024 р." for the extension "2"; any other than "1" to "4", or
// a table error, leaves the default text. Called between data rows it loses the current row.
QString ReportValues::QuarterInWords() {
    static const QHash<QString, QString> words = {
        {QStringLiteral("1"), QStringLiteral("перший ")},
        {QStringLiteral("2"), QStringLiteral("другий ")},
        {QStringLiteral("3"), QStringLiteral("третій ")},
        {QStringLiteral("4"), QStringLiteral("четвертий ")}};
    QString text = QStringLiteral("Не визначен");
    try {
        data_.goTop();
        const Period p = ReportPeriod(data_);
        if (words.contains(p.extension)) {
            QString year = p.year;
            year.remove(QLatin1Char(' '));
            text = words.value(p.extension) + QStringLiteral("квартал ") + year +
                   QStringLiteral(" р.");
        }
        data_.goTop();
    } catch (const dbf::Error&) {
    }
    return text;
}

std::optional<QString> ReportValues::value(const QString& name) {
    // The QByteArray made here lives until the end of the full expression, long enough for the
    // call that gets its constData(); the pointer must not be stored.
    const auto field = [&name] { return name.toLatin1(); };
    try {
        // The prefix is a Latin S. The box names with a similar-looking Cyrillic letter are
        // handled by RequisiteCharacter below.
        if (name.startsWith(QLatin1String("S_"))) {
            if (data_.eof()) return QString();
            return formatMoney(data_.getDouble(field().constData()));
        }
        if (const auto c = RequisiteCharacter(requisites_, name)) return c;
        const Requisites& r = requisites_;
        const qsizetype kod = r.Kod.size();
        if (name == QStringLiteral("ЮРИДИЧЕСКОЕ") || name == QStringLiteral("ФИЗИЧЕСКОЕ")) {
            // A code of 10 characters marks a natural person, one of 8 or 9 a legal one. With 10,
            // "ФИЗИЧЕСКОЕ" gets the mark and "ЮРИДИЧЕСКОЕ" an empty string; other lengths give no
            // value for either.
            if (kod < 8 || kod > 10) return std::nullopt;
            const bool natural = kod == 10;
            return (natural == (name == QStringLiteral("ФИЗИЧЕСКОЕ"))) ? kMark : QString();
        }
        if (name == QLatin1String("D_PRIYN") || name == QLatin1String("D_ZVILN"))
            return data_.eof() ? QString() : dateText(field().constData());
        if (name == QLatin1String("TIN"))
            return data_.eof() ? QString() : fromDbfTrimmed(data_.getString("TIN"));
        static const std::pair<const char*, QString Requisites::*> texts[] = {
            {"Название", &Requisites::Name},       {"КодНал", &Requisites::KodNal},
            {"НазваниеНал", &Requisites::NameNal}, {"Штат", &Requisites::Stat},
            {"Совм", &Requisites::Sovm},           {"ФИОДир", &Requisites::NameDir},
            {"ФИОБух", &Requisites::NameBux},      {"ТелДир", &Requisites::TelDir},
            {"ТелБух", &Requisites::TelBux},       {"КодДир", &Requisites::TinDir},
            {"КодБух", &Requisites::TinBux}};
        for (const auto& [key, member] : texts)
            if (name == QString::fromUtf8(key)) return r.*member;
        if (name == QStringLiteral("Квартал")) return QuarterInWords();
        // Depends on how far DataEnded has walked the rows; it is 0 before the first ordinary row.
        if (name == QStringLiteral("Записей")) return QString::number(lastOrdinary_);
        if (name == QStringLiteral("Людей")) return QString::number(CountPersons());
        static const std::pair<const char*, const char*> totals[] = {{"СуммаДохН", "S_NAR"},
                                                                     {"СуммаДохП", "S_DOX"},
                                                                     {"СуммаНалН", "S_TAXN"},
                                                                     {"СуммаНалП", "S_TAXP"}};
        for (const auto& [key, column] : totals)
            if (name == QString::fromUtf8(key)) return TotalsValue(column);
    } catch (const dbf::Error&) {
        return QString(); // a name that is no field of the table
    }
    return std::nullopt;
}

} // namespace talver

#include "checking/checkrules.h"

#include "core/errors.h"
#include "core/progress.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "storage/documents.h"
#include "storage/undo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace talver {

namespace {

// The context of the texts of this unit (the rules' titles and hints are in it too).
class CheckText {
    Q_DECLARE_TR_FUNCTIONS(CheckRules)
};

} // namespace

RuleTable DefaultCheckRules() {
    auto rule = [](const char* title, bool countAll, int kind, const char* hint) {
        return Finding{QString::fromUtf8(title), countAll, kind, QString::fromUtf8(hint), 0};
    };
    return RuleTable{
        rule(QT_TRANSLATE_NOOP("CheckRules", "Ошибка итоговых записей"), false, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Эти ошибки относятся к незаполняемым полям\r\nитоговых записей. Некоторые поля "
                 "должны быть\r\nпустыми. При автоисправлении они очищаются.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Данные о руководителях неверны"), false, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Данные о главном бухгалтере и директоре отсутствуют\r\nв таблице или не "
                 "соответствуют настройкам\r\nпрограммы. При автоисправлении они будут "
                 "приведены\r\nв соответствие с этими настройками.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Итоговые суммы неверны"), false, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Итоговые суммы, указанные в итоговой записи\r\nтаблицы, не совпадают с "
                 "реальными.\r\nПри автоисправлении они будут пересчитаны.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Нарушена логика итоговой записи"), false, 3,
             QT_TRANSLATE_NOOP("CheckRules",
                               "Итоговая запись отсутствует, либо встречается\r\nнеоднократно. При "
                               "автоисправлении она будет\r\nсоздана заново.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Нарушена последовательность записей"), false, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Порядковые номера записей не совпадают с их\r\nфизическим расположением в "
                 "таблице. При\r\nавтоисправлении они будут пронумерованы заново.")),
        rule(
            QT_TRANSLATE_NOOP("CheckRules", "Нарушена последовательность итоговых записей"), false,
            3,
            QT_TRANSLATE_NOOP("CheckRules",
                              "Итоговые записи расположены не в порядке,\r\nзаданном в пункте "
                              "Сервис->Параметры. При\r\nавтоисправлении они будут переставлены.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Пара \"ИДЕН.КОД + ПРИЗНАК ДОХОДА\" не уникальна"),
             true, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Обнаружены записи с одинаковыми полями ИДЕН КОД\r\nи ПРИЗНАК ДОХОДА. При "
                 "автоисправлении они будут\r\nобъединены, а суммы - сложены.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значение \"ДАТА УВОЛЬНЕНИЯ\" не допустимо"), true, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Обнаружено некорректное заполнение даты.\r\nВ частности, дата увольнения должна "
                 "приходиться\r\nна текущий квартал, или же не заполняться вовсе.\r\nИсправляется "
                 "автоматически.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значение \"ДАТА ПРИЕМА\" не допустимо"), true, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Обнаружено некорректное заполнение даты.\r\nВ частности, дата приема должна "
                 "приходиться\r\nна текущий квартал, или же не заполняться вовсе.\r\nИсправляется "
                 "автоматически.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "\"ТИП ПРЕДПРИЯТИЯ\" не соответствует настройке"),
             true, 3,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Значение поля ТИП ПРЕДПРИЯТИЯ не соответствует\r\nтипу предприятия, заданному в "
                 "настройках\r\nпрограммы. При автоисправлении оно будет приведено\r\nв "
                 "соответствие с настройкой во всех записях.")),
        rule(
            QT_TRANSLATE_NOOP("CheckRules", "\"ЕГРПОУ\" не соответствует настройке"), true, 3,
            QT_TRANSLATE_NOOP(
                "CheckRules",
                "Значение поля ЕГРПОУ не соответствует коду\r\nпредприятия, заданному в настройках "
                "программы.\r\nПри автоисправлении оно будет приведено\r\nв соответствие с "
                "настройкой во всех записях.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значения \"ГОД\" не допустимы или разные"), false, 2,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Значение поля ГОД введено неверно или различается\r\nот записи к записи. "
                 "Автоматически эта ошибка\r\nне исправляется. Рекомендуется отметить все "
                 "записи\r\nи заполнить их требуемым значением.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значения \"КВАРТАЛ\" не допустимы или разные"), false,
             2,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Значение поля КВАРТАЛ введено неверно или\r\nразличается от записи к записи. "
                 "Автоматически эта\r\nошибка не исправляется. Рекомендуется отметить "
                 "все\r\nзаписи и заполнить их требуемым значением.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значение \"ПРИЗНАК УДАЛЕННОЙ ЗАПИСИ\" не допустимо"),
             true, 1,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Значение поля ПРИЗНАК УДАЛЕННОЙ ЗАПИСИ введено\r\nневерно. Эта ошибка исправима "
                 "только вручную.\r\nРекомендуется отметить все записи с ошибочным\r\nзначением "
                 "этого поля и заполнить их.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значение \"ВИД ЛЬГОТ\" не допустимо"), true, 1,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Указанный код льготы не найден в справочнике\r\nили срок действия льготы не "
                 "распространяется\r\nна отчетный квартал.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значение \"ВИД ДОХОДА\" не допустимо"), true, 1,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Указанный вид дохода не найден в справочнике\r\nили срок действия вида дохода не "
                 "распространяется\r\nна отчетный квартал.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Значение \"ИДЕН.КОД\" не допустимо"), true, 1,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Идентификационный код введен неверно. Он должен\r\nсостоять из десяти "
                 "цифр.\r\nЭта ошибка исправляется только вручную.")),
        rule(QT_TRANSLATE_NOOP("CheckRules", "Превышено допустимое количество записей"), false, 0,
             QT_TRANSLATE_NOOP(
                 "CheckRules",
                 "Превышено предельно допустимое для формы 1ДФ число\r\nзаписей. Эта ошибка "
                 "исправляется только вручную.\r\nРекомендуется воспользоваться операциями "
                 "копирования\r\nи вставки чтобы разбить эту таблицу на несколько.")),
    };
}

RuleTable CheckRules = DefaultCheckRules();

void HitRule(RuleTable& rules, int rule) {
    Finding& r = rules[std::size_t(rule)];
    if (r.CountAll || r.Count == 0) ++r.Count;
}

void ResetCounts(RuleTable& rules) {
    for (Finding& r : rules) r.Count = 0;
}

QString FindingCaption(const Finding& rule) {
    const QString title =
        QCoreApplication::translate("CheckRules", rule.Title.toUtf8().constData());
    if (rule.Count <= 1) return title;
    return title + QStringLiteral(" (") + QString::number(rule.Count) + QLatin1Char(')');
}

QString FindingHint(const Finding& rule) {
    return QCoreApplication::translate("CheckRules", rule.Hint.toUtf8().constData());
}

// ---------------------------------------------------------------- validity tests

bool IsValidTinText(long long np, std::string_view tin) {
    if (np == kTotalsNp) return true;
    int digits = 0;
    for (char c : tin)
        if (c >= '0' && c <= '9') ++digits;
    return digits == 10;
}

bool IsValidTin(const dbf::Table& record) {
    return IsValidTinText(record.getInt("NP"), record.getString("TIN"));
}

bool IsValidForQuarter(long long year, long long quarter, dbf::Date begin, dbf::Date end) {
    if (quarter < 1 || quarter > 4 || year < 1 || year > 9999)
        throw ProgramError(
            CheckText::tr("Из года %1 и квартала %2 нельзя составить дату").arg(year).arg(quarter));
    const dbf::Date first{int(year), int(3 * quarter - 2), 1};
    const dbf::Date next =
        quarter == 4 ? dbf::Date{int(year) + 1, 1, 1} : dbf::Date{int(year), first.month + 3, 1};
    const dbf::Date last = end.isNull() ? dbf::Date{2999, 12, 31} : end;
    // An empty D_BEGIN (year 0) is earlier than any date.
    return begin <= first && next < last;
}

namespace {

// One row of an income kinds or benefit codes table: what the tests need of it.
struct CodeRange {
    long long code;
    dbf::Date begin, end;
};

bool rowVisible(const dbf::Table& t) {
    return !(t.hideDeleted() && t.isDeleted());
}

// The first visible row in record order with the code; the table's position is restored.
bool isValidCode(dbf::Table& table, const char* codeField, long long code, long long year,
                 long long quarter) {
    const std::uint32_t saved = table.recNo();
    bool valid = false;
    try {
        for (std::uint32_t r = 1, n = table.recordCount(); r <= n; ++r) {
            table.go(r);
            if (!rowVisible(table) || table.getInt(codeField) != code) continue;
            valid =
                IsValidForQuarter(year, quarter, table.getDate("D_BEGIN"), table.getDate("D_END"));
            break;
        }
    } catch (...) {
        table.go(saved);
        throw;
    }
    table.go(saved);
    return valid;
}

// The rows are read once per check: nothing changes these tables while it runs.
std::vector<CodeRange> readCodes(dbf::Table& table, const char* codeField) {
    std::vector<CodeRange> rows;
    if (!table.isOpen()) return rows;
    const std::uint32_t saved = table.recNo();
    rows.reserve(table.recordCount());
    for (std::uint32_t r = 1, n = table.recordCount(); r <= n; ++r) {
        table.go(r);
        if (!rowVisible(table)) continue;
        rows.push_back({table.getInt(codeField), table.getDate("D_BEGIN"), table.getDate("D_END")});
    }
    table.go(saved);
    return rows;
}

bool isValidCode(const std::vector<CodeRange>& rows, long long code, long long year,
                 long long quarter) {
    for (const CodeRange& row : rows)
        if (row.code == code) return IsValidForQuarter(year, quarter, row.begin, row.end);
    return false;
}

// Room for two decimal numbers side by side: the period texts, compared once per record.
struct ShortText {
    char bytes[48];
    std::size_t size = 0;
    void add(long long value) {
        size = std::size_t(std::to_chars(bytes + size, bytes + sizeof bytes, value).ptr - bytes);
    }
    void push(char c) {
        if (size < sizeof bytes) bytes[size++] = c;
    }
    std::string_view view() const { return {bytes, size}; }
};

ShortText quarterText(dbf::Date date) {
    ShortText key;
    if (date.isNull()) return key;
    key.add(date.year);
    key.push(char('1' + (date.month - 1) / 3));
    return key;
}

ShortText periodShortText(long long year, long long quarter) {
    ShortText text;
    text.add(year);
    text.add(quarter);
    return text;
}

} // namespace

bool IsValidIncomeKind(dbf::Table& incomeKinds, long long code, long long year, long long quarter) {
    return isValidCode(incomeKinds, "OZN_DOX", code, year, quarter);
}

bool IsValidBenefitCode(dbf::Table& benefitCodes, long long code, long long year,
                        long long quarter) {
    return isValidCode(benefitCodes, "KOD_P", code, year, quarter);
}

QString QuarterKey(dbf::Date date) {
    const ShortText key = quarterText(date);
    return QString::fromLatin1(key.bytes, qsizetype(key.size));
}

QString PeriodText(long long year, long long quarter) {
    const ShortText text = periodShortText(year, quarter);
    return QString::fromLatin1(text.bytes, qsizetype(text.size));
}

// ---------------------------------------------------------------- the check

namespace {

const char* const kSums[4] = {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"};

std::string trimmed(std::string_view s) {
    return std::string(dbf::trimmedView(s));
}

// A field whose bytes are no value of its type: the getters would read it as 0 or empty and
// the check would pass what the file does not hold. The caller names the record.
class BadValue : public std::runtime_error {
public:
    explicit BadValue(const QString& text) : std::runtime_error("bad value"), text(text) {}
    QString text;
};

void requireValid(const dbf::Table& t, int field) {
    if (t.hasValidValue(field)) return;
    const dbf::FieldInfo& f = t.field(field);
    const QString text = f.type == 'D' ? CheckText::tr("поле %1 содержит невозможную дату «%2»")
                                       : CheckText::tr("поле %1 содержит не число «%2»");
    throw BadValue(text.arg(QString::fromLatin1(f.name.c_str()), fromDbf(t.getTrimmed(field))));
}

// A record read ahead, away from the cursor, gives up where only the table on the record can
// go on (a field that is no plain value): the pass reads that record again on it.
struct NeedsCursor {};

// The table on the record, for the reads that need it; `t` is null for a record read ahead.
const dbf::Table& onRecord(const dbf::Table* t) {
    if (!t) throw NeedsCursor();
    return *t;
}

// A date field; only blanks are the empty date.
dbf::Date dateValue(const dbf::Table* t, int field, std::string_view bytes) {
    const dbf::Date d = dbf::dateFromBytes(bytes);
    if (d.isNull() && !dbf::trimmedView(bytes).empty()) requireValid(onRecord(t), field);
    return d;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// [first, last) as from_chars reads a long long: an optional "-", then digits only.
bool wholeNumber(const char* first, const char* last, long long& value) {
    if (last - first > 18) { // might not fit: from_chars knows
        auto [end, ec] = std::from_chars(first, last, value);
        return ec == std::errc() && end == last;
    }
    const bool minus = *first == '-';
    const char* p = first + minus;
    if (p == last) return false;
    long long v = 0;
    for (; p < last; ++p) {
        if (!isDigit(*p)) return false;
        v = v * 10 + (*p - '0');
    }
    value = minus ? -v : v;
    return true;
}

// A number field as text: general format, up to 15 significant digits, whole numbers without
// decimals, empty for an empty field. `value` gets the field as an integer (0 when empty).
// The text is a view of `bytes` when they hold it already, else it is made in `own`.
// Fields go by index: the check reads some fifteen per record.
std::string_view numberText(const dbf::Table* table, int field, std::string_view bytes,
                            long long& value, std::string& own) {
    const std::string_view text = dbf::trimmedView(bytes);
    value = 0;
    if (text.empty()) return {};
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '-' || isDigit(*first)) {
        if (wholeNumber(first, last, value)) {
            // Already in the form to_string gives (no leading zero, no "-0"): the text itself.
            const char lead = *first == '-' ? (text.size() > 1 ? first[1] : '0') : *first;
            if (lead != '0' || text == "0") return text;
            own = std::to_string(value);
            return own;
        }
    }
    const dbf::Table& t = onRecord(table);
    requireValid(t, field);
    value = t.getInt(field);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", t.getDouble(field));
    own = buffer;
    for (char& c : own)
        if (c == '.') c = ','; // the program's decimal separator
    return own;
}

// A telephone as the number field stores it: its leading zeros do not count (0441234567 is kept
// as 441234567, and printed from the requisites with its zero).
std::string storedPhone(std::string tel) {
    const std::size_t digits = tel.find_first_not_of('0');
    if (digits == std::string::npos) return tel.empty() ? tel : std::string("0");
    return tel.substr(digits);
}

std::string numberText(const dbf::Table& t, int field) {
    long long value = 0;
    std::string own;
    return std::string(numberText(&t, field, t.rawField(field), value, own));
}

// An amount times 10000, to the nearest integer (halves away from zero). Plain decimal texts
// are taken digit by digit, so nothing is lost to binary fractions; anything else goes through
// the engine's number.
std::int64_t amountUnits(const dbf::Table* table, int field, std::string_view bytes) {
    const std::string_view text = dbf::trimmedView(bytes);
    if (text.empty()) return 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    const bool signOnly = p == end;
    // 14 + 4 digits fit in 64 bits: a fifteenth digit before "." makes the text no plain one.
    std::uint64_t digits = 0;
    const char* const first = p;
    for (; p < end && isDigit(*p); ++p) digits = digits * 10 + std::uint64_t(*p - '0');
    const bool tooLong = p - first > 14;
    std::int64_t whole = std::int64_t(digits); // unused when too long
    int decimals = 0, next = 0;
    if (!tooLong && p < end && *p == '.') { // the decimals after "."
        for (++p; p < end && isDigit(*p); ++p) {
            if (decimals < 4) {
                whole = whole * 10 + (*p - '0');
                ++decimals;
            } else if (decimals++ == 4)
                next = *p - '0';
        }
    }
    if (signOnly || tooLong || p != end) {
        const dbf::Table& t = onRecord(table);
        requireValid(t, field);
        return std::llround(t.getDouble(field) * 10000.0);
    }
    for (; decimals < 4; ++decimals) whole *= 10;
    if (next >= 5) ++whole;
    return negative ? -whole : whole;
}

// 1/10000 units as a decimal text with four decimals.
std::string unitsText(std::int64_t units) {
    const bool negative = units < 0;
    const std::uint64_t u = negative ? 0 - std::uint64_t(units) : std::uint64_t(units);
    std::string frac = std::to_string(u % 10000);
    frac.insert(0, 4 - frac.size(), '0');
    return (negative ? "-" : "") + std::to_string(u / 10000) + "." + frac;
}

// The corrected copy's fields written into its record bytes, as the engine's setters store
// them; false when the value does not fit, and the setter then says why.

// A whole number as setInt stores it: right-aligned, with `decimals` zeros after a point.
bool putWhole(char* field, std::size_t width, int decimals, long long value) {
    char text[48];
    char* end = std::to_chars(text, text + 24, value).ptr;
    if (decimals > 0) {
        if (decimals > 20) return false;
        *end++ = '.';
        end = std::fill_n(end, decimals, '0');
    }
    const std::size_t n = std::size_t(end - text);
    if (n > width) return false;
    std::memset(field, ' ', width - n);
    std::memcpy(field + width - n, text, n);
    return true;
}

// An amount in 1/10000 as setString(unitsText(units)) stores it: rounded to `decimals` places,
// halves away from zero, no sign on zero, right-aligned.
bool putUnits(char* field, std::size_t width, int decimals, std::int64_t units) {
    if (decimals < 0 || decimals > 4) return false;
    static constexpr std::uint64_t kTen[] = {1, 10, 100, 1000, 10000};
    const bool negative = units < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(units) : std::uint64_t(units);
    const std::uint64_t step = kTen[4 - decimals];
    const std::uint64_t q = magnitude / step + (magnitude % step >= (step + 1) / 2 && step > 1);
    char text[32];
    char* p = text + sizeof text;
    std::uint64_t rest = q;
    for (int i = 0; i < decimals; ++i, rest /= 10) *--p = char('0' + rest % 10);
    if (decimals > 0) *--p = '.';
    do {
        *--p = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative && q != 0) *--p = '-';
    const std::size_t n = std::size_t(text + sizeof text - p);
    if (n > width) return false;
    std::memset(field, ' ', width - n);
    std::memcpy(field + width - n, p, n);
    return true;
}

// A valid or empty date as setDate stores it; true when that changed the field's bytes.
bool putDate(char* field, dbf::Date d) {
    char bytes[8];
    if (d.isNull()) {
        std::memset(bytes, ' ', 8);
    } else {
        int v = d.year * 10000 + d.month * 100 + d.day;
        for (int i = 7; i >= 0; --i, v /= 10) bytes[i] = char('0' + v % 10);
    }
    if (std::memcmp(field, bytes, 8) == 0) return false;
    std::memcpy(field, bytes, 8);
    return true;
}

QString errorText(const std::exception& e) {
    if (const auto* p = dynamic_cast<const ProgramError*>(&e)) return p->text();
    return QString::fromUtf8(e.what());
}

// The working copy must have the working layout: records are copied into the check's copy as
// they are.
void requireWorkingLayout(const dbf::Table& t) {
    const TableLayout& layout = WorkingLayout();
    bool same = t.fieldCount() == int(layout.size());
    for (int i = 0; same && i < t.fieldCount(); ++i) {
        const dbf::FieldInfo& f = t.field(i);
        const FieldSpec& s = layout[std::size_t(i)];
        same = f.name == s.name && f.type == s.type && f.width == s.width;
    }
    if (!same)
        throw ProgramError(CheckText::tr("Структура проверяемой таблицы не соответствует "
                                         "рабочей копии отчета"));
}

class Checker {
public:
    explicit Checker(const CheckContext& c)
        : c_(c), data_(c.data), copy_(c.copy), spr_(c.refs.tblSpr), rules_(c.rules) {}

    CheckResult run();

private:
    void prepare();
    void createCopy();
    void pass();
    void special();
    void ordinary();
    void requisiteRules();
    void finish();
    void appendSpecial(long long np);
    void closeGroup();
    void cleanUp();
    void hit(int rule) {
        HitRule(rules_, rule);
        if (c_.hits) c_.hits->emplace_back(rule, inPass_ ? current_ : 0);
    }
    void fail(const QString& text) {
        if (result_.failure.isEmpty()) result_.failure = text;
    }
    bool staffFound();
    // The income kind or benefit code rule for a code, worked out once per code and check.
    bool validCode(const std::vector<CodeRange>& rows, std::vector<signed char>& known,
                   long long code);
    // The current record of the working copy by its position and NP, for failure texts.
    QString recordName() const;

    const CheckContext& c_;
    dbf::Table& data_;
    dbf::Table& copy_;
    dbf::Table& spr_;
    RuleTable& rules_;
    CheckResult result_;

    // Remembered for the clean-up.
    std::uint32_t sprRow_ = 0;
    int sprOrder_ = 0;
    int dataOrder_ = 0;
    bool copyWasOpen_ = false;
    bool inPass_ = false;       // on a record of the pass
    std::uint32_t current_ = 0; // that record
    std::string copyPath_;
    dbf::OpenMode copyMode_ = dbf::OpenMode::Exclusive;

    // The company's requisites as DBF bytes.
    std::string kod_, tinDir_, telDir_, tinBux_, telBux_;
    std::vector<CodeRange> incomeKinds_, benefitCodes_;
    std::vector<signed char> incomeKindKnown_, benefitCodeKnown_; // by code: -1 unknown, 0, 1

    long long year_ = 0, quarter_ = 0;
    QString periodRecord_; // the record the year and quarter come from
    std::int64_t ordinary_[4] = {}, totals_[4] = {};
    int directors_ = 0, accountants_ = 0, totalsCount_ = 0;
    std::uint32_t directorRec_ = 0, accountantRec_ = 0, totalsRec_ = 0;
    std::string previousKey_;
    bool newGroup_ = false;
    bool groupMerged_ = false;        // the copy's last record takes the group's sums
    std::int64_t groupUnits_[4] = {}; // the sums of the group in 1/10000
    long long copyCount_ = 0;

    // Indexes of the working layout's fields (the data and the copy have that layout),
    // resolved once per check instead of a look-up by name per read.
    struct Fields {
        int np = -1, typ = -1, period = -1, rik = -1, dox = -1, pilg = -1, oznaka = -1;
        int kod = -1, tin = -1, hired = -1, fired = -1, sums[4] = {-1, -1, -1, -1};
        struct Span {
            std::size_t offset, width;
            int decimals;
        };
        std::vector<Span> spans; // by field index, taken from the table once
        void resolve(const dbf::Table& t);
        // Field `index` of a record as rawRecordView() gives it.
        std::string_view in(std::string_view record, int index) const {
            const Span& f = spans[std::size_t(index)];
            return record.substr(f.offset, f.width);
        }
        // Field `index` in the bytes of a record.
        char* at(std::string& record, int index) const {
            return record.data() + spans[std::size_t(index)].offset;
        }
        bool putWhole(std::string& record, int index, long long value) const {
            const Span& f = spans[std::size_t(index)];
            return talver::putWhole(record.data() + f.offset, f.width, f.decimals, value);
        }
        bool putUnits(std::string& record, int index, std::int64_t units) const {
            const Span& f = spans[std::size_t(index)];
            return talver::putUnits(record.data() + f.offset, f.width, f.decimals, units);
        }
    } fields_, copyFields_;
    int sprHired_ = -1, sprFired_ = -1; // -1: absent, the read by name then says so
    // The copy's current record: the fields are set here and the whole record put into the
    // copy, instead of one setter per field.
    std::string raw_;
    std::string kodBytes_; // the company's code as the copy's KOD field stores it
    // Puts raw_ into the copy; then sets one field through the engine, which raises when the
    // value does not fit, and takes the record back from the copy.
    template <typename Set> void putThroughEngine(Set&& set) {
        copy_.setRawRecord(raw_);
        set();
        raw_.assign(copy_.rawRecordView());
    }

    // The record being checked, each field read once. The texts are views of the record's
    // bytes in the working copy, which the pass does not change.
    struct Values {
        long long np = 0, period = 0, rik = 0, dox = 0, pilg = 0, oznaka = 0, typ = 0;
        std::string_view kod, tin;
        dbf::Date hired, fired;
        std::int64_t units[4] = {}; // S_NAR, S_DOX, S_TAXN, S_TAXP in 1/10000
    };
    struct Record : Values {
        std::string key;
        std::string own[7]; // number texts made anew, by the order they are read in
        // `t` is the table on the record, or null for a record read ahead (NeedsCursor).
        void read(const dbf::Table* t, std::string_view record, const Fields& f);
    } rec_;
    // A record read ahead of the pass, its texts views of its copy; `ready` false: the pass
    // reads it itself.
    struct ReadAhead {
        static constexpr std::size_t kKeyRoom = 24;
        Values values;
        char key[kKeyRoom];
        std::uint8_t keySize;
        bool ready;
    };
    // On a large table helper threads copy the records out and read them ahead of the pass, in
    // its order, a block at a time: the pass then goes through them one after the other, where
    // the records themselves lie scattered over the table. It never waits for the helpers: a
    // block none of them has begun it reads ahead itself, and the records of a block one is
    // still on it reads one by one.
    class ReadAheads {
    public:
        ReadAheads(const Checker& checker, std::size_t processors);
        ~ReadAheads(); // the helpers stop and are joined
        ReadAheads(const ReadAheads&) = delete;
        ReadAheads& operator=(const ReadAheads&) = delete;
        std::size_t count() const { return records_.size(); }
        std::uint32_t record(std::size_t position) const { return records_[position]; }
        // The record at `position` in the pass's order, when read ahead; nullptr otherwise.
        const ReadAhead* at(std::size_t position);
        std::string_view bytes(std::size_t position) const;

    private:
        static constexpr std::size_t kBlock = 256;
        static constexpr std::uint8_t kFree = 0, kTaken = 1, kDone = 2; // a block's state
        bool take(std::size_t block);
        void fill(std::size_t block);
        void help();

        const Checker& checker_;
        const dbf::Table& data_;
        std::vector<std::uint32_t> records_; // record numbers in the pass's order
        std::size_t size_ = 0;               // the record size
        std::unique_ptr<char[]> copies_;     // the records' bytes, in the pass's order
        std::unique_ptr<unsigned char[]> room_;
        std::unique_ptr<std::atomic<std::uint8_t>[]> states_; // by block
        std::size_t blocks_ = 0;
        std::atomic<std::size_t> next_{0};    // the next block for a helper
        std::atomic<std::size_t> passing_{0}; // the block the pass is in
        std::vector<std::thread> helpers_;
    };
    std::string_view recordBytes_; // the bytes of the record being checked

    // The staff record of the current record, sought once per record; the records of one
    // person follow each other in TOP order, so the last seek's answer often serves again.
    bool sought_ = false, found_ = false, seekDone_ = false;
    std::string soughtTin_;
    // The found person's D_PRIYN and D_ZVILN, each read once per seek when first needed.
    std::optional<dbf::Date> staffHired_, staffFired_;
    dbf::Date staffDate(std::optional<dbf::Date>& known, int field, const char* name) {
        if (!known) known = field >= 0 ? spr_.getDate(field) : spr_.getDate(name);
        return *known;
    }
    // The report's period as text, for the date rules; rebuilt when RIK or PERIOD changes.
    long long periodRik_ = 0, periodQuarter_ = 0;
    ShortText period_;
};

CheckResult Checker::run() {
    try {
        prepare();
        createCopy();
        pass();
        finish();
    } catch (const std::exception& e) {
        fail(errorText(e));
    }
    cleanUp();
    for (int i = 0; i < kRuleCount; ++i)
        result_.counts[std::size_t(i)] = rules_[std::size_t(i)].Count;
    result_.year = year_;
    result_.quarter = quarter_;
    return result_;
}

void Checker::prepare() {
    ResetCounts(rules_);
    if (spr_.isOpen()) {
        sprRow_ = spr_.recNo();
        sprOrder_ = spr_.setOrder(c_.refs.sprOrders.kod);
    }
    dataOrder_ = data_.order();
    copyWasOpen_ = copy_.isOpen();
    if (copyWasOpen_) {
        copyPath_ = copy_.path();
        copyMode_ = copy_.mode();
    }
    const Requisites& r = c_.requisites;
    kod_ = trimmed(toDbf(r.Kod));
    tinDir_ = trimmed(toDbf(r.TinDir));
    telDir_ = storedPhone(trimmed(toDbf(r.TelDir)));
    tinBux_ = trimmed(toDbf(r.TinBux));
    telBux_ = storedPhone(trimmed(toDbf(r.TelBux)));
}

void Checker::createCopy() {
    try {
        copy_.close();
        // The corrected copy alone is no redo step: an older redo index would make Redo bring
        // back a correction the user did not choose.
        QFile::remove(WithExtension(c_.copyFile, QStringLiteral("rei")));
        if (!CreateTableFromLayout(c_.copyFile, WorkingLayout()))
            throw ProgramError(CheckText::tr("Ошибка создания временной таблицы"));
        copy_.open(c_.copyFile.toStdString(), dbf::OpenMode::Exclusive);
        copy_.zap();
        copy_.setCentury(true);
    } catch (const std::exception& e) {
        throw ProgramError(CheckText::tr("Произошла ошибка: %1").arg(errorText(e)));
    }
}

void Checker::pass() {
    requireWorkingLayout(data_);
    incomeKinds_ = readCodes(c_.refs.tblOzn, "OZN_DOX");
    benefitCodes_ = readCodes(c_.refs.tblLgt, "KOD_P");
    fields_.resolve(data_);
    copyFields_.resolve(copy_);
    {
        const std::size_t width = copyFields_.spans[std::size_t(copyFields_.kod)].width;
        kodBytes_.assign(std::string_view(kod_).substr(0, width));
        kodBytes_.resize(width, ' ');
    }
    if (data_.recordCount() > 0) {
        periodRecord_ = recordName();
        try {
            requireValid(data_, fields_.rik);
            requireValid(data_, fields_.period);
        } catch (const BadValue& e) {
            throw ProgramError(periodRecord_ + QStringLiteral(": ") + e.text);
        }
        year_ = data_.getInt(fields_.rik);
        quarter_ = data_.getInt(fields_.period);
    }
    if (spr_.isOpen()) {
        sprHired_ = spr_.fieldIndex("D_PRIYN");
        sprFired_ = spr_.fieldIndex("D_ZVILN");
    }
    data_.setOrder(c_.orderTop);
    const std::uint32_t total = data_.recordCount();
    c_.progress.ProgressStart(total);
    if (total > kMaxReportRecords) hit(RuleLimit);
    // The copy only grows during the pass: its records wait in memory for one block write.
    copy_.setFastMode(true);
    if (c_.copyRoomAtOnce) copy_.reserve(total + 3); // a record per record, and the special ones
    // On a small table the threads would cost more than they save.
    const std::size_t processors = std::min(8u, std::thread::hardware_concurrency());
    std::optional<ReadAheads> ahead;
    if (total >= c_.readAheadRecords && processors >= 2) ahead.emplace(*this, processors);
    long long done = 0;
    auto isSpecial = [this] {
        return rec_.np == kDirectorNp || rec_.np == kAccountantNp || rec_.np == kTotalsNp;
    };
    // The record read, its rules; false when the user stops the check.
    auto checkRecord = [&] {
        if (isSpecial())
            special();
        else
            ordinary();
        if (!c_.progress.ProgressStep(++done)) return true;
        result_.stopped = true;
        return false;
    };
    try {
        inPass_ = true;
        if (ahead) {
            // The cursor goes to a record only where a read needs the table on it.
            for (std::size_t next = 0; next < ahead->count(); ++next) {
                current_ = ahead->record(next);
                if (const ReadAhead* a = ahead->at(next); a && a->ready) {
                    static_cast<Values&>(rec_) = a->values;
                    rec_.key.assign(a->key, a->keySize);
                    recordBytes_ = ahead->bytes(next);
                } else {
                    recordBytes_ = data_.recordView(current_);
                    try {
                        rec_.read(nullptr, recordBytes_, fields_);
                    } catch (const NeedsCursor&) {
                        data_.go(current_);
                        rec_.read(&data_, recordBytes_, fields_);
                    }
                }
                if (isSpecial()) data_.go(current_); // its rules read the table on it
                if (!checkRecord()) break;
            }
        } else {
            for (data_.goTop(); !data_.eof(); data_.skip()) {
                current_ = data_.recNo();
                recordBytes_ = data_.rawRecordView();
                rec_.read(&data_, recordBytes_, fields_);
                if (!checkRecord()) break;
            }
        }
        inPass_ = false;
    } catch (const BadValue& e) {
        throw ProgramError(recordName() + QStringLiteral(": ") + e.text);
    } catch (const ProgramError& e) {
        // No date from the report's year and quarter: they come from the record named.
        throw ProgramError(CheckText::tr("%1, поля RIK и PERIOD: %2").arg(periodRecord_, e.text()));
    }
}

Checker::ReadAheads::ReadAheads(const Checker& checker, std::size_t processors)
    : checker_(checker), data_(checker.data_) {
    static_assert(std::is_trivially_destructible_v<ReadAhead>);
    dbf::Table& data = checker.data_;
    records_ = data.visibleRecords();
    blocks_ = (records_.size() + kBlock - 1) / kBlock;
    // Left for the blocks' readers to fill, each its own part.
    size_ = std::size_t(data.recordSize());
    copies_.reset(new char[records_.size() * size_]);
    room_.reset(new unsigned char[records_.size() * sizeof(ReadAhead)]);
    dbf::preferLargePages(copies_.get(), records_.size() * size_);
    dbf::preferLargePages(room_.get(), records_.size() * sizeof(ReadAhead));
    states_.reset(new std::atomic<std::uint8_t>[blocks_]);
    for (std::size_t b = 0; b < blocks_; ++b) states_[b].store(kFree, std::memory_order_relaxed);
    try {
        while (helpers_.size() + 1 < processors) helpers_.emplace_back([this] { help(); });
    } catch (...) { // no thread to be had: the pass reads the rest
    }
}

Checker::ReadAheads::~ReadAheads() {
    next_ = blocks_;
    for (std::thread& t : helpers_) t.join();
}

bool Checker::ReadAheads::take(std::size_t block) {
    std::uint8_t free = kFree;
    return states_[block].compare_exchange_strong(free, kTaken, std::memory_order_relaxed);
}

void Checker::ReadAheads::fill(std::size_t block) {
    auto* places = reinterpret_cast<ReadAhead*>(room_.get());
    Record r; // its texts' room serves every record of the block
    for (std::size_t i = block * kBlock; i < std::min(records_.size(), (block + 1) * kBlock); ++i) {
        ReadAhead* a = new (places + i) ReadAhead;
        a->ready = false;
        std::memcpy(copies_.get() + i * size_, data_.recordView(records_[i]).data(), size_);
        try {
            r.read(nullptr, bytes(i), checker_.fields_);
        } catch (...) { // NeedsCursor, or no memory: the pass reads it and says why
            continue;
        }
        if (r.key.size() > ReadAhead::kKeyRoom) continue;
        a->values = r;
        std::memcpy(a->key, r.key.data(), r.key.size());
        a->keySize = std::uint8_t(r.key.size());
        a->ready = true;
    }
    states_[block].store(kDone, std::memory_order_release);
}

void Checker::ReadAheads::help() {
    for (std::size_t block; (block = next_++) < blocks_;)
        if (block > passing_.load(std::memory_order_relaxed) && take(block)) fill(block);
}

const Checker::ReadAhead* Checker::ReadAheads::at(std::size_t position) {
    if (position >= records_.size()) return nullptr;
    const std::size_t block = position / kBlock;
    if (position % kBlock == 0) {
        passing_.store(block, std::memory_order_relaxed);
        if (take(block)) fill(block);
    }
    if (states_[block].load(std::memory_order_acquire) != kDone) return nullptr;
    return reinterpret_cast<const ReadAhead*>(room_.get()) + position;
}

std::string_view Checker::ReadAheads::bytes(std::size_t position) const {
    return {copies_.get() + position * size_, size_};
}

QString Checker::recordName() const {
    return CheckText::tr("Запись № %1 (NP %2)")
        .arg(data_.recNo())
        .arg(fromDbfTrimmed(data_.rawField(fields_.np)));
}

void Checker::Fields::resolve(const dbf::Table& t) {
    auto index = [&t](const char* name) {
        const int i = t.fieldIndex(name);
        if (i < 0) t.getString(name); // throws: no such field
        return i;
    };
    spans.clear();
    for (int i = 0; i < t.fieldCount(); ++i)
        spans.push_back(
            {std::size_t(t.field(i).offset), std::size_t(t.field(i).width), t.field(i).decimals});
    np = index("NP");
    typ = index("TYP");
    period = index("PERIOD");
    rik = index("RIK");
    dox = index("OZN_DOX");
    pilg = index("OZN_PILG");
    oznaka = index("OZNAKA");
    kod = index("KOD");
    tin = index("TIN");
    hired = index("D_PRIYN");
    fired = index("D_ZVILN");
    for (int i = 0; i < 4; ++i) sums[i] = index(kSums[i]);
}

void Checker::Record::read(const dbf::Table* t, std::string_view record, const Fields& f) {
    auto number = [&](int field, long long& value, int slot) {
        return numberText(t, field, f.in(record, field), value, own[slot]);
    };
    number(f.np, np, 0);
    number(f.typ, typ, 1);
    const std::string_view periodText = number(f.period, period, 2);
    const std::string_view rikText = number(f.rik, rik, 3);
    const std::string_view doxText = number(f.dox, dox, 4);
    const std::string_view pilgText = number(f.pilg, pilg, 5);
    const std::string_view oznakaText = number(f.oznaka, oznaka, 6);
    kod = dbf::trimmedView(f.in(record, f.kod));
    tin = f.in(record, f.tin);
    hired = dateValue(t, f.hired, f.in(record, f.hired));
    fired = dateValue(t, f.fired, f.in(record, f.fired));
    for (int i = 0; i < 4; ++i) units[i] = amountUnits(t, f.sums[i], f.in(record, f.sums[i]));
    // The key of the TOP tag's fields, each text padded to its width: made in place, as the
    // buffer keeps its size from record to record.
    const std::pair<std::string_view, std::size_t> parts[] = {
        {tin, 10}, {doxText, 2}, {pilgText, 2}, {rikText, 4}, {periodText, 1}, {oznakaText, 1}};
    std::size_t size = 0;
    for (const auto& [text, width] : parts) size += std::max(text.size(), width);
    key.resize(size);
    char* out = key.data();
    for (const auto& [text, width] : parts) {
        for (char c : text) *out++ = c;
        for (std::size_t n = text.size(); n < width; ++n) *out++ = ' ';
    }
}

void Checker::requisiteRules() {
    if (rec_.kod != kod_) hit(RuleCode);
    if (rec_.typ != c_.requisites.Typ) hit(RuleType);
    if (rec_.period != quarter_) hit(RuleQuarter);
    if (rec_.rik != year_) hit(RuleYear);
}

void Checker::special() {
    const long long np = rec_.np;
    const bool codesSet =
        rec_.dox != 0 || rec_.pilg != 0 || !rec_.hired.isNull() || !rec_.fired.isNull();
    if (np == kTotalsNp) {
        for (int i = 0; i < 4; ++i) totals_[i] += rec_.units[i];
        ++totalsCount_;
        totalsRec_ = current_;
        if (!trimmed(rec_.tin).empty() || codesSet) hit(RuleSpecialFields);
    } else {
        if (codesSet) hit(RuleSpecialFields);
        const bool director = np == kDirectorNp;
        if (director) {
            ++directors_;
            directorRec_ = current_;
        } else {
            ++accountants_;
            accountantRec_ = current_;
        }
        const std::string& tel = director ? telDir_ : telBux_;
        const std::string& tin = director ? tinDir_ : tinBux_;
        if ((!tel.empty() && tel != numberText(data_, fields_.sums[1])) ||
            (!tin.empty() && tin != trimmed(rec_.tin)))
            hit(RuleHeads);
    }
    requisiteRules();
}

bool Checker::staffFound() {
    if (!sought_) {
        sought_ = true;
        if (!spr_.isOpen()) {
            found_ = false;
        } else if (seekDone_ && soughtTin_ == rec_.tin) {
            found_ = spr_.found(); // nothing moved the staff list since that seek
        } else {
            found_ = spr_.seek(rec_.tin);
            soughtTin_.assign(rec_.tin);
            seekDone_ = true;
            staffHired_.reset();
            staffFired_.reset();
        }
    }
    return found_;
}

bool Checker::validCode(const std::vector<CodeRange>& rows, std::vector<signed char>& known,
                        long long code) {
    constexpr long long kKnownCodes = 100; // the codes' fields hold two digits
    if (code < 0 || code >= kKnownCodes) return isValidCode(rows, code, year_, quarter_);
    if (known.empty()) known.assign(std::size_t(kKnownCodes), -1);
    signed char& k = known[std::size_t(code)];
    if (k < 0) k = isValidCode(rows, code, year_, quarter_) ? 1 : 0;
    return k == 1;
}

void Checker::ordinary() {
    const Record& r = rec_;
    const bool first = r.key != previousKey_;
    if (first) {
        newGroup_ = true;
        closeGroup();
        copy_.append(); // posts the previous group's record
        ++copyCount_;
        raw_.assign(recordBytes_);
        raw_[0] = ' ';
        const Fields& f = copyFields_;
        if (!f.putWhole(raw_, f.np, copyCount_))
            putThroughEngine([&] { copy_.setInt(f.np, copyCount_); });
        std::memcpy(f.at(raw_, f.kod), kodBytes_.data(), kodBytes_.size());
        if (!f.putWhole(raw_, f.typ, c_.requisites.Typ))
            putThroughEngine([&] { copy_.setInt(f.typ, c_.requisites.Typ); });
    } else {
        groupMerged_ = true; // the sums are written when the group closes
        if (newGroup_) {
            hit(RuleDuplicate);
            newGroup_ = false;
        }
    }
    if (r.np != copyCount_) hit(RuleNumbering);
    requisiteRules();
    if (!IsValidTinText(r.np, r.tin)) hit(RuleTin);
    if (!validCode(incomeKinds_, incomeKindKnown_, r.dox)) hit(RuleIncome);
    if (!validCode(benefitCodes_, benefitCodeKnown_, r.pilg)) hit(RuleBenefit);
    if (r.oznaka > 1) hit(RuleMark);

    // Dates: a hire date must lie in the record's quarter, a dismissal date in it or before.
    sought_ = false;
    if (period_.size == 0 || r.rik != periodRik_ || r.period != periodQuarter_) {
        period_ = periodShortText(r.rik, r.period);
        periodRik_ = r.rik;
        periodQuarter_ = r.period;
    }
    const std::string_view period = period_.view();
    auto staffHire = [&]() -> dbf::Date {
        if (!staffFound()) return {};
        const dbf::Date d = staffDate(staffHired_, sprHired_, "D_PRIYN");
        return !d.isNull() && quarterText(d).view() == period ? d : dbf::Date{};
    };
    dbf::Date h = r.hired;
    if (r.hired.isNull()) {
        const dbf::Date d = staffHire();
        if (!d.isNull()) {
            hit(RuleHire);
            h = d;
        }
    } else if (quarterText(r.hired).view() != period) {
        hit(RuleHire);
        h = staffHire();
    }
    auto staffDismissal = [&]() -> dbf::Date {
        if (!staffFound()) return {};
        const dbf::Date d = staffDate(staffFired_, sprFired_, "D_ZVILN");
        return !d.isNull() && quarterText(d).view() <= period ? d : dbf::Date{};
    };
    dbf::Date z = r.fired;
    if (r.fired.isNull()) {
        const dbf::Date d = staffDismissal();
        if (!d.isNull()) {
            hit(RuleDismissal);
            z = d;
        }
    } else if (quarterText(r.fired).view() > period) {
        hit(RuleDismissal);
        z = staffDismissal();
    }
    // The group's later records mostly leave the dates as they were.
    const bool hiredSet = putDate(copyFields_.at(raw_, copyFields_.hired), h);
    const bool firedSet = putDate(copyFields_.at(raw_, copyFields_.fired), z);
    if (first || hiredSet || firedSet) copy_.setRawRecord(raw_);

    for (int i = 0; i < 4; ++i) {
        groupUnits_[i] = (first ? 0 : groupUnits_[i]) + r.units[i];
        ordinary_[i] += r.units[i];
    }
    previousKey_.swap(rec_.key); // the next read makes the key anew
}

void Checker::appendSpecial(long long np) {
    const Requisites& req = c_.requisites;
    copy_.append();
    copy_.setInt("NP", np);
    copy_.setString("KOD", kod_);
    copy_.setInt("TYP", req.Typ);
    copy_.setInt("PERIOD", quarter_);
    copy_.setInt("RIK", year_);
    copy_.setInt("OZN_DOX", 0);
    copy_.setInt("OZN_PILG", 0);
    copy_.setInt("OZNAKA", 0);
    if (np == kTotalsNp) {
        for (int i = 0; i < 4; ++i) copy_.setDouble(kSums[i], double(ordinary_[i]) / 10000.0);
    } else {
        const bool director = np == kDirectorNp;
        copy_.setString("FULLNAME", toDbf(director ? req.NameDir : req.NameBux));
        const std::string& tin = director ? tinDir_ : tinBux_;
        const std::string& tel = director ? telDir_ : telBux_;
        if (!tin.empty()) copy_.setString("TIN", tin);
        if (!tel.empty()) {
            bool ok = false;
            const double phone = QString::fromStdString(tel).toDouble(&ok);
            if (!ok)
                throw ProgramError(
                    CheckText::tr("Телефон в настройках не является числом: %1").arg(fromDbf(tel)));
            copy_.setDouble("S_DOX", phone);
        }
        copy_.setDouble("S_TAXN", 0);
        copy_.setDouble("S_TAXP", 0);
    }
    copy_.post();
}

// The merged group's amounts go into the copy's last record, exactly.
void Checker::closeGroup() {
    if (!groupMerged_) return;
    const Fields& f = copyFields_;
    for (int i = 0; i < 4; ++i)
        if (!f.putUnits(raw_, f.sums[i], groupUnits_[i]))
            putThroughEngine([&] { copy_.setString(f.sums[i], unitsText(groupUnits_[i])); });
    copy_.setRawRecord(raw_);
    groupMerged_ = false;
}

void Checker::finish() {
    closeGroup();
    if (copy_.state() != dbf::EditState::Browse) copy_.post();
    if (totalsCount_ != 1) hit(RuleTotalsCount);
    for (int i = 0; i < 4; ++i)
        if (ordinary_[i] != totals_[i]) {
            hit(RuleTotalsSums);
            break;
        }
    if (directors_ != 1 || accountants_ != 1) hit(RuleHeads);
    const bool headsAfter = c_.requisites.Sit;
    if (headsAfter) {
        appendSpecial(kTotalsNp);
        appendSpecial(kDirectorNp);
        appendSpecial(kAccountantNp);
    } else {
        appendSpecial(kDirectorNp);
        appendSpecial(kAccountantNp);
        appendSpecial(kTotalsNp);
    }
    const bool one = directors_ == 1 && accountants_ == 1 && totalsCount_ == 1;
    const bool inOrder = headsAfter
                             ? directorRec_ == totalsRec_ + 1 && accountantRec_ == totalsRec_ + 2
                             : accountantRec_ == directorRec_ + 1 && totalsRec_ == directorRec_ + 2;
    if (!(one && inOrder)) hit(RuleSpecialOrder);
    copy_.setFastMode(false); // the block write, so that its failure is the check's
    if (year_ < 2004) hit(RuleYear);
    if (quarter_ < 1 || quarter_ > 4) hit(RuleQuarter);
}

void Checker::cleanUp() {
    auto step = [this](auto&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            fail(errorText(e));
        }
    };
    step([this] {
        if (copy_.isOpen()) copy_.close();
    });
    c_.progress.ProgressEnd();
    step([this] {
        if (copyWasOpen_ && QFileInfo::exists(QString::fromStdString(copyPath_)))
            copy_.open(copyPath_, copyMode_);
    });
    step([this] {
        if (!data_.isOpen()) return;
        // The pass only reads the window's table: its tags are still right. Only their index
        // file is gone, taken by the corrected copy, whose name shares it.
        if (c_.keepIndexTags) result_.orders = KeepOrBuildIndexTags(data_);
        data_.setOrder(dataOrder_ <= data_.tagCount() ? dataOrder_ : 0);
        data_.goTop();
    });
    step([this] {
        if (!spr_.isOpen()) return;
        spr_.setOrder(sprOrder_ <= spr_.tagCount() ? sprOrder_ : 0);
        spr_.go(sprRow_);
    });
}

} // namespace

QString FirstInvalidValue(dbf::Table& table) {
    const std::uint32_t back = table.recNo();
    const int np = table.fieldIndex("NP");
    QString found;
    for (std::uint32_t r = 1; r <= table.recordCount() && found.isEmpty(); ++r) {
        table.go(r);
        try {
            for (int f = 0; f < table.fieldCount(); ++f) requireValid(table, f);
        } catch (const BadValue& e) {
            found = CheckText::tr("Запись № %1 (NP %2): ")
                        .arg(r)
                        .arg(np < 0 ? QString() : fromDbfTrimmed(table.rawField(np))) +
                    e.text;
        }
    }
    if (back > 0 && back <= table.recordCount()) table.go(back);
    return found;
}

CheckResult CheckTable(const CheckContext& context) {
    return Checker(context).run();
}

TagOrders ApplyCorrection(dbf::Table& working, bool& saved) {
    const int order = working.order();
    if (!RestoreRedoSnapshot(working, saved, true))
        throw ProgramError(
            CheckText::tr("Исправленная копия таблицы не найдена. Проверьте таблицу еще раз."));
    const TagOrders orders = BuildIndexTags(working);
    working.setOrder(order <= working.tagCount() ? order : 0);
    saved = false;
    return orders;
}

} // namespace talver

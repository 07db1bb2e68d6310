#include "editing/textsearch.h"

#include "core/formats.h"
#include "dbf/expr.h"
#include "storage/codec.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace talver {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Latin and Cyrillic letters alike, і/ї/є/ґ included.
void upper(std::string& s) {
    for (char& c : s) c = dbf::expr::upper1251(c);
}

// An amount is found with or without its thousands blanks: "1234" finds "1 234,00 ".
void dropBlanks(std::string& s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
}

std::string_view trimmedRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

bool onlyOf(std::string_view s, std::string_view allowed) {
    return s.find_first_not_of(allowed) == std::string_view::npos;
}

bool isMoney(const dbf::FieldInfo& f) {
    return f.name.size() >= 2 && (f.name[0] == 'S' || f.name[0] == 's') && f.name[1] == '_';
}

// The money text straight from a stored sum with two decimals ("-1234.50" gives
// "-1 234,50 ", or "-1234,50" without `grouped`): the digits are already rounded as the display
// rounds them. False for any other form, which then goes through the number.
bool moneyFromStored(std::string_view raw, std::string& out, bool grouped = true) {
    while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
    const bool negative = !raw.empty() && raw.front() == '-';
    if (negative) raw.remove_prefix(1);
    if (raw.size() < 4 || raw[raw.size() - 3] != '.') return false;
    const std::string_view whole = raw.substr(0, raw.size() - 3),
                           cents = raw.substr(raw.size() - 2);
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(cents)) return false;
    out.clear();
    if (negative && raw.find_first_not_of("0.") != std::string_view::npos) out += '-';
    if (grouped) {
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0) out += ' ';
            out += whole[i];
        }
    } else {
        out.append(whole);
    }
    out.append(1, ',').append(cents);
    if (grouped) out += ' ';
    return true;
}

// The text of a field that is no sum, from its bytes: see searchFieldText.
std::string_view plainText(const dbf::FieldInfo& f, std::string_view raw, std::string& date) {
    raw = trimmedRight(raw);
    if (f.type == 'D') {
        if (raw.size() != 8) return raw;
        date.clear();
        date.append(raw.substr(6, 2)).append(1, '.').append(raw.substr(4, 2)).append(1, '.');
        date.append(raw.substr(0, 4));
        return date;
    }
    if (f.type != 'C')
        while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
    return raw;
}

} // namespace

std::string searchFieldText(const dbf::Table& table, int field) {
    const dbf::FieldInfo& f = table.field(field);
    std::string text;
    if (isMoney(f)) {
        if (table.isBlank(field)) return "0,00 ";
        if (f.decimals == 2 && moneyFromStored(table.rawField(field), text)) return text;
        return formatMoney(table.getDouble(field)).toStdString();
    }
    return std::string(plainText(f, table.rawField(field), text));
}

FieldMatcher::FieldMatcher(const QString& text) {
    const std::string bytes = toDbf(text);
    if (fromDbf(bytes) != text) return; // a character the code page lacks occurs nowhere
    needle_ = bytes;
    upper(needle_);
    inMoney_ = onlyOf(needle_, "0123456789 ,-");
    moneyNeedle_ = needle_;
    dropBlanks(moneyNeedle_);
    if (moneyNeedle_.empty()) inMoney_ = false;
    inDate_ = onlyOf(needle_, "0123456789.");
    inNumber_ = onlyOf(needle_, "0123456789.-");
    // Where no needle byte is the capital of another byte, each matches only itself: the
    // cells are then searched as they are, without upper-casing them.
    folds_ = false;
    for (int c = 0; c < 256; ++c) {
        const char b = char(c);
        if (dbf::expr::upper1251(b) != b && needle_.find(dbf::expr::upper1251(b)) != npos)
            folds_ = true;
    }
}

bool FieldMatcher::canMatch(const dbf::FieldInfo& f) const {
    if (needle_.empty()) return false;
    return isMoney(f) ? inMoney_ : f.type == 'D' ? inDate_ : f.type == 'C' || inNumber_;
}

bool FieldMatcher::matches(const dbf::Table& table, int field) const {
    const dbf::FieldInfo& f = table.field(field);
    return canMatch(f) && matchesBytes(table, f, table.rawField(field));
}

bool FieldMatcher::matchesBytes(const dbf::Table& table, const dbf::FieldInfo& f,
                                std::string_view raw) const {
    if (isMoney(f)) {
        std::string_view hay = "0,00"; // an empty sum
        if (!std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; })) {
            if (f.decimals != 2 || !moneyFromStored(raw, hay_, false)) {
                hay_ = formatMoney(table.getDouble(f.name)).toStdString();
                dropBlanks(hay_);
            }
            hay = hay_;
        }
        return hay.find(moneyNeedle_) != npos;
    }
    std::string_view hay = plainText(f, raw, hay_);
    if (hay.size() < needle_.size()) return false;
    if (!folds_) return hay.find(needle_) != npos;
    if (hay.data() != hay_.data()) hay_.assign(hay);
    upper(hay_);
    return hay_.find(needle_) != npos;
}

bool FieldMatches(const dbf::Table& table, int field, const QString& text) {
    return FieldMatcher(text).matches(table, field);
}

SearchOutcome SearchNext(dbf::Table& table, const QStringList& fields, int startColumn,
                         const QString& text, const std::function<bool()>& stopped, bool backward) {
    SearchOutcome out;
    if (!table.isOpen() || table.eof() || table.recNo() == 0) return out;
    const FieldMatcher matcher(text);
    // Each column's field, none where the text cannot occur.
    std::vector<const dbf::FieldInfo*> columns;
    for (const QString& name : fields) {
        const int i = table.fieldIndex(name.toStdString());
        columns.push_back(i >= 0 && matcher.canMatch(table.field(i)) ? &table.field(i) : nullptr);
    }
    const std::uint32_t start = table.recNo();
    const int count = int(columns.size());
    // The first column looked at on this record, then every column of the next ones.
    int from = backward ? (startColumn < 0 ? count - 1 : startColumn - 1) : startColumn + 1;
    for (;;) {
        const int step = backward ? -1 : 1;
        const std::string_view record = table.rawRecordView();
        for (int c = std::clamp(from, -1, count); c >= 0 && c < count; c += step) {
            const dbf::FieldInfo* f = columns[std::size_t(c)];
            if (f && matcher.matchesBytes(
                         table, *f, record.substr(std::size_t(f->offset), std::size_t(f->width)))) {
                out.kind = SearchOutcome::Kind::Found;
                out.column = c;
                return out;
            }
        }
        table.skip(step);
        if (stopped && stopped()) {
            out.kind = SearchOutcome::Kind::Stopped;
            if (!table.isOpen()) return out; // the window went while events ran
            break;
        }
        if (backward ? table.bof() : table.eof()) break;
        from = backward ? count - 1 : 0;
    }
    table.go(start);
    return out;
}

std::function<bool()> PacedStop(std::function<bool()> processEventsAndAsk) {
    struct Pace {
        QElapsedTimer since;
        unsigned calls = 0;
    };
    auto pace = std::make_shared<Pace>();
    return [pace, ask = std::move(processEventsAndAsk)] {
        constexpr qint64 kPaceMs = 10;
        // The clock read on every 64th record only: a search goes through thousands of records
        // a millisecond, and reading the clock for each cost a fifth of the walk.
        constexpr unsigned kCallsPerLook = 64;
        if (pace->since.isValid() &&
            (++pace->calls % kCallsPerLook != 0 || pace->since.elapsed() < kPaceMs))
            return false;
        pace->since.start();
        return ask();
    };
}

} // namespace talver

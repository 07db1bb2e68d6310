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

bool onlyOf(const std::string& s, std::string_view allowed) {
    return s.find_first_not_of(allowed) == std::string::npos;
}

bool isMoney(const dbf::FieldInfo& f) {
    return f.name.size() >= 2 && (f.name[0] == 'S' || f.name[0] == 's') && f.name[1] == '_';
}

// The money text straight from a stored sum with two decimals ("-1234.50" gives
// "-1 234,50 "): the digits are already rounded as the display rounds them. False for any other
// form, which then goes through the number.
bool moneyFromStored(std::string_view raw, std::string& out) {
    while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
    const bool negative = !raw.empty() && raw.front() == '-';
    if (negative) raw.remove_prefix(1);
    if (raw.size() < 4 || raw[raw.size() - 3] != '.') return false;
    const std::string_view whole = raw.substr(0, raw.size() - 3),
                           cents = raw.substr(raw.size() - 2);
    if (!onlyOf(std::string(whole), "0123456789") || !onlyOf(std::string(cents), "0123456789"))
        return false;
    out.clear();
    if (negative && raw.find_first_not_of("0.") != std::string_view::npos) out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ' ';
        out += whole[i];
    }
    out.append(1, ',').append(cents).append(1, ' ');
    return true;
}

} // namespace

std::string searchFieldText(const dbf::Table& table, int field) {
    const dbf::FieldInfo& f = table.field(field);
    if (isMoney(f)) {
        if (table.isBlank(field)) return "0,00 ";
        std::string text;
        if (f.decimals == 2 && moneyFromStored(table.rawField(field), text)) return text;
        return formatMoney(table.getDouble(field)).toStdString();
    }
    std::string_view raw = trimmedRight(table.rawField(field));
    if (f.type == 'D') {
        if (raw.size() != 8) return std::string(raw);
        std::string d;
        d.reserve(10);
        d.append(raw.substr(6, 2)).append(1, '.').append(raw.substr(4, 2)).append(1, '.');
        d.append(raw.substr(0, 4));
        return d;
    }
    if (f.type != 'C')
        while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
    return std::string(raw);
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
}

bool FieldMatcher::matches(const dbf::Table& table, int field) const {
    if (needle_.empty()) return false;
    const dbf::FieldInfo& f = table.field(field);
    if (isMoney(f) ? !inMoney_ : f.type == 'D' ? !inDate_ : f.type != 'C' && !inNumber_)
        return false;
    hay_ = searchFieldText(table, field);
    if (isMoney(f)) {
        dropBlanks(hay_);
        return hay_.find(moneyNeedle_) != std::string::npos;
    }
    upper(hay_);
    return hay_.find(needle_) != std::string::npos;
}

bool FieldMatches(const dbf::Table& table, int field, const QString& text) {
    return FieldMatcher(text).matches(table, field);
}

SearchOutcome SearchNext(dbf::Table& table, const QStringList& fields, int startColumn,
                         const QString& text, const std::function<bool()>& stopped, bool backward) {
    SearchOutcome out;
    if (!table.isOpen() || table.eof() || table.recNo() == 0) return out;
    std::vector<int> indexes;
    for (const QString& name : fields) indexes.push_back(table.fieldIndex(name.toStdString()));
    const FieldMatcher matcher(text);
    const std::uint32_t start = table.recNo();
    const int count = int(indexes.size());
    // The first column looked at on this record, then every column of the next ones.
    int from = backward ? (startColumn < 0 ? count - 1 : startColumn - 1) : startColumn + 1;
    for (;;) {
        const int step = backward ? -1 : 1;
        for (int c = std::clamp(from, -1, count); c >= 0 && c < count; c += step)
            if (indexes[std::size_t(c)] >= 0 && matcher.matches(table, indexes[std::size_t(c)])) {
                out.kind = SearchOutcome::Kind::Found;
                out.column = c;
                return out;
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
    auto since = std::make_shared<QElapsedTimer>();
    return [since, ask = std::move(processEventsAndAsk)] {
        constexpr qint64 kPaceMs = 10;
        if (since->isValid() && since->elapsed() < kPaceMs) return false;
        since->start();
        return ask();
    };
}

} // namespace talver

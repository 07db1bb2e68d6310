#include "editing/textsearch.h"

#include "core/formats.h"
#include "storage/codec.h"

#include <vector>

namespace talver {

namespace {

void upperLatin(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

std::string_view trimmedRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

} // namespace

std::string searchFieldText(const dbf::Table& table, int field) {
    const dbf::FieldInfo& f = table.field(field);
    if (f.name.size() >= 2 && (f.name[0] == 'S' || f.name[0] == 's') && f.name[1] == '_')
        return formatMoney(table.isBlank(field) ? 0.0 : table.getDouble(field)).toStdString();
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
    upperLatin(needle_);
}

bool FieldMatcher::matches(const dbf::Table& table, int field) const {
    if (needle_.empty()) return false;
    std::string hay = searchFieldText(table, field);
    upperLatin(hay);
    return hay.find(needle_) != std::string::npos;
}

bool FieldMatches(const dbf::Table& table, int field, const QString& text) {
    return FieldMatcher(text).matches(table, field);
}

SearchOutcome SearchNext(dbf::Table& table, const QStringList& fields, int startColumn,
                         const QString& text, const std::function<bool()>& stopped) {
    SearchOutcome out;
    if (!table.isOpen() || table.eof() || table.recNo() == 0) return out;
    std::vector<int> indexes;
    for (const QString& name : fields) indexes.push_back(table.fieldIndex(name.toStdString()));
    const FieldMatcher matcher(text);
    const std::uint32_t start = table.recNo();
    int from = startColumn + 1;
    for (;;) {
        for (int c = std::max(from, 0); c < int(indexes.size()); ++c)
            if (indexes[std::size_t(c)] >= 0 && matcher.matches(table, indexes[std::size_t(c)])) {
                out.kind = SearchOutcome::Kind::Found;
                out.column = c;
                return out;
            }
        table.skip();
        if (stopped && stopped()) {
            out.kind = SearchOutcome::Kind::Stopped;
            if (!table.isOpen()) return out; // the window went while events ran
            break;
        }
        if (table.eof()) break;
        from = 0;
    }
    table.go(start);
    return out;
}

} // namespace talver

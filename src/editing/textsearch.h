// Search in a report: which cell holds a text, and the walk forward from the current cell.
#pragma once

#include "dbf/table.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>

namespace talver {

// A field's text as the search sees it: the sums (fields named S_...) in money form
// ("1 234,50 ", an empty sum as 0), dates as dd.mm.yyyy, other values as stored without
// trailing blanks. In the table's Windows-1251 bytes.
std::string searchFieldText(const dbf::Table& table, int field);

// The search text prepared once: letters (Latin and Cyrillic) are compared without regard to
// case, sums without their thousands blanks; an empty text, or one the table's code page cannot
// hold, matches nothing.
class FieldMatcher {
public:
    explicit FieldMatcher(const QString& text);
    bool matches(const dbf::Table& table, int field) const;
    // Whether the text can occur in such a field at all (most searches skip the sums, dates
    // or numbers without reading them).
    bool canMatch(const dbf::FieldInfo& field) const;
    // matches() of a field of `table` that canMatch() allows, read from `raw`, its bytes in the
    // record the table stands on: for a walk that takes each record's bytes once.
    bool matchesBytes(const dbf::Table& table, const dbf::FieldInfo& field,
                      std::string_view raw) const;

private:
    std::string needle_;
    std::string moneyNeedle_; // without blanks
    bool inMoney_ = false, inDate_ = false, inNumber_ = false;
    bool folds_ = false; // the cells must be upper-cased to be compared
    mutable std::string hay_;
};

bool FieldMatches(const dbf::Table& table, int field, const QString& text);

struct SearchOutcome {
    enum class Kind { Found, NotFound, Stopped };
    Kind kind = Kind::NotFound;
    int column = -1; // the found cell's place in `fields`
};

// From the record the table stands on, the fields after `startColumn` (-1: all), then each
// later record of the table's order and filter in all `fields`, to the end; no wrap-around.
// `stopped` runs after every record moved to (events may be processed there); true ends the
// walk. Found: the table stands on the record. Otherwise it is back on the record it started on.
// `backward`: the fields before `startColumn` (-1: all), then each earlier record in all
// `fields` from the last, to the first record.
SearchOutcome SearchNext(dbf::Table& table, const QStringList& fields, int startColumn,
                         const QString& text, const std::function<bool()>& stopped,
                         bool backward = false);

// A `stopped` for SearchNext that runs `processEventsAndAsk` (which processes the events and
// says whether to stop) after the first record and then once every 10 ms, not after every
// record: the window answers as soon, and a long walk does not spend its time on events.
std::function<bool()> PacedStop(std::function<bool()> processEventsAndAsk);

} // namespace talver

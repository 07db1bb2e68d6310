/*
 * Keeps the marked records of a table and the four totals that belong to them. The list holds the
 * marking order and the set answers look-ups, so every change to the marks has to touch both. Bulk
 * marking and summing share one helper that switches the table to its natural order, visits the
 * wanted records and puts order and cursor back. The mark tests instead judge whatever record the
 * table stands on, so their caller moves the cursor first.
 */
#include "document/marking.h"

#include "checking/checkrules.h"
#include "core/errors.h"
#include "core/progress.h"

#include <algorithm>
#include <string_view>

namespace talver {

namespace {
// Index i here is index i of MarkedAmounts; the loops rely on both keeping the same order.
const char* const kAmountFields[4] = {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"};

// Skips leading blanks and NUL bytes, then compares a prefix: "  99991" passes, "19999" does not,
// and a field of blanks alone is not special. The length 2 is spelled out because a plain literal
// would end at its NUL.
bool isSpecialNp(std::string_view np) {
    const std::size_t first = np.find_first_not_of(std::string_view(" \0", 2));
    return first != std::string_view::npos && np.substr(first).starts_with("9999");
}
} // namespace

void RecordMarks::add(std::uint32_t record) {
    if (set_.contains(record)) return;
    list_.append(record);
    set_.insert(record);
}

void RecordMarks::reserve(qsizetype count) {
    list_.reserve(count);
    set_.reserve(count);
}

void RecordMarks::remove(std::uint32_t record) {
    // The set answers first, so an unmarked record costs no scan of the list.
    if (!set_.remove(record)) return;
    list_.removeOne(record);
}

void RecordMarks::clear() {
    list_.clear();
    set_.clear();
}

void RecordMarks::dropBeyond(std::uint32_t recordCount) {
    if (list_.isEmpty()) return;
    list_.removeIf([&](std::uint32_t r) {
        if (r <= recordCount) return false;
        // Done inside the predicate to keep the set in step with the list: for a recordCount of
        // 10, record 10 stays and 11 leaves both.
        set_.remove(r);
        return true;
    });
}

void addRecordAmounts(MarkedAmounts& totals, const dbf::Table& table, int sign) {
    for (std::size_t i = 0; i < 4; ++i)
        totals[i] += sign * static_cast<long double>(table.getDouble(kAmountFields[i]));
}

namespace {

// Visits the given records in the natural order, where going to a record number is direct (in
// an index order it is a search), then puts the order and the cursor back.
template <typename Records, typename Visit>
void visitRecords(dbf::Table& table, const Records& records, Visit visit) {
    const std::uint32_t saved = table.recNo();
    const int order = table.setOrder(0);
    std::array<int, 4> fields{};
    for (std::size_t i = 0; i < 4; ++i) fields[i] = table.fieldIndex(kAmountFields[i]);
    if (std::find(fields.begin(), fields.end(), -1) != fields.end())
        table.getDouble(kAmountFields[0]); // the missing field throws as the look-up by name does
    try {
        for (std::uint32_t r : records) {
            // Record 0 and numbers past the end are passed over before the cursor moves.
            if (r == 0 || r > table.recordCount()) continue;
            table.go(r);
            visit(r, fields);
        }
    } catch (...) {
        table.setOrder(order);
        table.go(saved);
        throw;
    }
    table.setOrder(order);
    table.go(saved);
}

void addAmounts(MarkedAmounts& totals, const dbf::Table& table, const std::array<int, 4>& fields) {
    for (std::size_t i = 0; i < 4; ++i)
        totals[i] += static_cast<long double>(table.getDouble(fields[i]));
}

} // namespace

// A record number given twice is counted twice.
MarkedAmounts sumOfRecords(dbf::Table& table, const QList<std::uint32_t>& records) {
    MarkedAmounts totals{};
    visitRecords(table, records, [&](std::uint32_t, const std::array<int, 4>& fields) {
        addAmounts(totals, table, fields);
    });
    return totals;
}

void markRecords(RecordMarks& marks, MarkedAmounts& totals, dbf::Table& table,
                 const std::vector<std::uint32_t>& rows, bool excludeSpecial) {
    marks.reserve(marks.count() + qsizetype(rows.size()));
    const int np = table.fieldIndex("NP");
    visitRecords(table, rows, [&](std::uint32_t r, const std::array<int, 4>& fields) {
        // The marks grow during the pass, so a record listed twice in rows reaches the totals
        // once.
        if (marks.contains(r)) return;
        if (excludeSpecial && (np < 0 ? isSpecialRecord(table) : isSpecialNp(table.rawField(np))))
            return;
        addAmounts(totals, table, fields);
        marks.add(r);
    });
}

bool isSpecialRecord(const dbf::Table& table) {
    return isSpecialNp(table.getTrimmed("NP"));
}

bool failsMarkTest(int kind, const dbf::Table& record, dbf::Table& incomeKinds,
                   dbf::Table& benefitCodes) {
    const long long np = record.getInt("NP");
    const bool special = np == kTotalsNp || np == kDirectorNp || np == kAccountantNp;
    auto codeFails = [&](const char* field, dbf::Table& codes, bool income) {
        const long long code = record.getInt(field);
        // For these three rows any code but 0 fails, and the code tables are not consulted.
        if (special) return code != 0;
        try {
            const long long year = record.getInt("RIK"), quarter = record.getInt("PERIOD");
            return income ? !IsValidIncomeKind(codes, code, year, quarter)
                          : !IsValidBenefitCode(codes, code, year, quarter);
        } catch (const ProgramError&) {
            return true; // no quarter to test the code against
        }
    };
    switch (kind) {
    case 0:
        return !IsValidTin(record);
    case 1:
        return codeFails("OZN_DOX", incomeKinds, true);
    case 2:
        return codeFails("OZN_PILG", benefitCodes, false);
    case 3:
        // An ordinary record passes with 1 and fails with 2; a special one passes only with 0.
        return special ? record.getInt("OZNAKA") != 0 : record.getInt("OZNAKA") > 1;
    default:
        return false;
    }
}

QList<std::uint32_t> recordsFailingTest(int kind, dbf::Table& table,
                                        const std::vector<std::uint32_t>& rows,
                                        dbf::Table& incomeKinds, dbf::Table& benefitCodes,
                                        Progress& progress, bool* stopped) {
    QList<std::uint32_t> found;
    if (stopped) *stopped = false;
    long long step = 0;
    for (std::uint32_t r : rows) {
        // The step comes before the test: a stop at step 3 leaves two rows tested and the third
        // untouched.
        if (progress.ProgressStep(++step)) {
            if (stopped) *stopped = true;
            break;
        }
        table.go(r);
        if (failsMarkTest(kind, table, incomeKinds, benefitCodes)) found.append(r);
    }
    return found;
}

} // namespace talver

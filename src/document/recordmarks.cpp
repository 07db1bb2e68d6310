/*
 * Keeps the marked records of a window and their four totals, reading amounts in bulk. A mark
 * lives in two places, a list in marking order and a flag per record number, and both must change
 * together. Summing and marking first call readAmounts, which walks the table once from record 1
 * upwards and stores values by record number; addAmounts then sums them in the caller's order
 * without touching the table again. The mark tests work on the table itself, moving its cursor
 * from row to row.
 */
#include "document/recordmarks.h"

#include "checking/checkrules.h"
#include "core/errors.h"
#include "core/progress.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace talver {

namespace {
const char* const kAmountFields[4] = {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"};

// Only 99991, 99992 and 99999: a prefix "9999" would also take ordinary rows such as 9999 and
// 99990 of a large report.
bool isSpecialNp(std::string_view np) {
    // The explicit length keeps the NUL in the set of blanks; as a plain literal the string would
    // end before it.
    const std::string_view blanks(" \0", 2);
    const std::size_t first = np.find_first_not_of(blanks);
    if (first == std::string_view::npos) return false;
    // Trims both ends so that the whole value is compared: " 99991 " matches, while "999910" does
    // not.
    np = np.substr(first, np.find_last_not_of(blanks) - first + 1);
    return np == "99991" || np == "99992" || np == "99999";
}
} // namespace

void RecordMarks::add(std::uint32_t record) {
    if (contains(record)) return;
    // At least doubles the flags, so marking rising record numbers does not reallocate each time:
    // with 100 flags, record 100 gives max(101, 200) = 200. The new flags start at 0, unmarked.
    if (record >= marked_.size())
        marked_.resize(std::max<std::size_t>(record + 1, 2 * marked_.size()), 0);
    list_.append(record);
    marked_[record] = 1;
}

// Sizes the list alone; the flags depend on the highest record number, not on how many are marked,
// and grow in add.
void RecordMarks::reserve(qsizetype count) {
    list_.reserve(count);
}

void RecordMarks::remove(std::uint32_t record) {
    // The flag spares an unmarked record the linear search of the list.
    if (!contains(record)) return;
    marked_[record] = 0;
    list_.removeOne(record);
}

void RecordMarks::clear() {
    list_.clear();
    marked_.clear();
}

void RecordMarks::dropBeyond(std::uint32_t recordCount) {
    // An empty list means that no flag is set, so there is nothing to cut.
    if (list_.isEmpty()) return;
    list_.removeIf([&](std::uint32_t r) { return r > recordCount; });
    // One more than recordCount because flags are indexed from 0 while records count from 1: for
    // 10 records, flags 0 to 10 remain.
    if (marked_.size() > std::size_t(recordCount) + 1) marked_.resize(std::size_t(recordCount) + 1);
}

void addRecordAmounts(MarkedAmounts& totals, const dbf::Table& table, int sign) {
    for (std::size_t i = 0; i < 4; ++i)
        totals[i] += sign * static_cast<long double>(table.getDouble(kAmountFields[i]));
}

namespace {

// The four amounts (and whether it is a special record) of each of `records` that exists, by
// record number, read in the natural order: one pass through memory rather than a jump per
// record of an index order. The order and the cursor are put back.
struct RecordAmounts {
    std::vector<char> read; // by record number
    std::vector<std::array<double, 4>> amounts;
    std::vector<char> special;
    // The size check comes first, so a number past the end of the table is simply not there.
    bool has(std::uint32_t record) const { return record < read.size() && read[record]; }
};

template <typename Records>
RecordAmounts readAmounts(dbf::Table& table, const Records& records, bool withSpecial) {
    RecordAmounts out;
    const std::uint32_t count = table.recordCount();
    // First used as a request list: the wanted records are flagged here, duplicates fall together,
    // and slot 0 stays unset.
    out.read.assign(std::size_t(count) + 1, 0);
    for (std::uint32_t r : records)
        if (r >= 1 && r <= count) out.read[r] = 1;
    out.amounts.resize(out.read.size());
    out.special.resize(out.read.size());
    std::array<int, 4> fields{};
    for (std::size_t i = 0; i < 4; ++i) fields[i] = table.fieldIndex(kAmountFields[i]);
    if (std::find(fields.begin(), fields.end(), -1) != fields.end())
        table.getDouble(kAmountFields[0]); // the missing field throws as the look-up by name does
    // Numeric fields are read from the record's bytes: no look-up or type test per value.
    bool numeric = true;
    std::array<std::pair<std::size_t, std::size_t>, 4> spans{};
    for (std::size_t i = 0; i < 4; ++i) {
        const dbf::FieldInfo& f = table.field(fields[i]);
        // One field of another type sends all four amounts through getDouble, since the flag
        // covers the record as a whole.
        numeric = numeric && (f.type == 'N' || f.type == 'F');
        spans[i] = {std::size_t(f.offset), std::size_t(f.width)};
    }
    const int np = table.fieldIndex("NP");
    const std::uint32_t saved = table.recNo();
    const int order = table.setOrder(0);
    try {
        // Runs over record numbers, not over `records`, so the caller's order does not affect the
        // order of reading.
        for (std::uint32_t r = 1; r <= count; ++r) {
            if (!out.read[r]) continue;
            table.go(r);
            // Taken anew after each go, since the view shows the record the table stands on.
            const std::string_view record = table.rawRecordView();
            for (std::size_t i = 0; i < 4; ++i)
                out.amounts[r][i] =
                    numeric ? dbf::numberValue(record.substr(spans[i].first, spans[i].second))
                            : table.getDouble(fields[i]);
            // Without withSpecial the entries of special stay 0 and say nothing about the record.
            if (withSpecial)
                out.special[r] = np < 0 ? isSpecialRecord(table) : isSpecialNp(table.rawField(np));
        }
    } catch (...) {
        // A failed read must also leave the caller's order and cursor as they were before it goes
        // on up.
        table.setOrder(order);
        table.go(saved);
        throw;
    }
    table.setOrder(order);
    table.go(saved);
    return out;
}

// Adds the amounts of `records` that were read to `totals`, one record after the other in the
// order given. Four running sums apart from the array, so that they stay in registers.
template <typename Records>
void addAmounts(MarkedAmounts& totals, const RecordAmounts& read, const Records& records) {
    long double nar = totals[0], dox = totals[1], taxn = totals[2], taxp = totals[3];
    for (std::uint32_t r : records) {
        // Numbers that were not read are skipped; one that occurs twice in `records` is added
        // twice.
        if (!read.has(r)) continue;
        const std::array<double, 4>& amounts = read.amounts[r];
        nar += static_cast<long double>(amounts[0]);
        dox += static_cast<long double>(amounts[1]);
        taxn += static_cast<long double>(amounts[2]);
        taxp += static_cast<long double>(amounts[3]);
    }
    totals = {nar, dox, taxn, taxp};
}

} // namespace

MarkedAmounts sumOfRecords(dbf::Table& table, const QList<std::uint32_t>& records) {
    MarkedAmounts totals{};
    addAmounts(totals, readAmounts(table, records, false), records);
    return totals;
}

void markRecords(RecordMarks& marks, MarkedAmounts& totals, dbf::Table& table,
                 const std::vector<std::uint32_t>& rows, bool excludeSpecial) {
    const RecordAmounts read = readAmounts(table, rows, excludeSpecial);
    // Marks made earlier end here; what is added behind this position is what the totals still
    // lack.
    const qsizetype before = marks.count();
    marks.reserve(before + qsizetype(rows.size()));
    for (std::uint32_t r : rows) {
        // Since marks grow within the loop, a row listed twice is marked and summed once.
        if (!read.has(r) || marks.contains(r) || (excludeSpecial && read.special[r])) continue;
        marks.add(r);
    }
    // Formed after the last add, because an append may move the list's storage. With 5 marks
    // before and 8 now, it covers the entries at 5, 6 and 7.
    const std::span<const std::uint32_t> added(marks.list().constData() + before,
                                               std::size_t(marks.count() - before));
    addAmounts(totals, read, added);
}

bool isSpecialRecord(const dbf::Table& table) {
    return isSpecialNp(table.getTrimmed("NP"));
}

bool failsMarkTest(int kind, const dbf::Table& record, dbf::Table& incomeKinds,
                   dbf::Table& benefitCodes) {
    const long long np = record.getInt("NP");
    const bool special = np == kTotalsNp || np == kDirectorNp || np == kAccountantNp;
    auto codeFails = [&](const char* field, dbf::Table& codes, bool income) {
        // Read outside the try: an error from this field is passed on, not counted as a failed
        // test.
        const long long code = record.getInt(field);
        // The special rows must carry code 0; year and quarter play no part for them.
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
        return special ? record.getInt("OZNAKA") != 0 : record.getInt("OZNAKA") > 1;
    default:
        // An unknown kind fails no record, so recordsFailingTest returns an empty list for it.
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
        // Asked before the record is tested, so the row at which the user stops is not among those
        // judged.
        if (progress.ProgressStep(++step)) {
            if (stopped) *stopped = true;
            break;
        }
        // The cursor is not put back afterwards; a caller that needs its position has to save it.
        table.go(r);
        if (failsMarkTest(kind, table, incomeKinds, benefitCodes)) found.append(r);
    }
    return found;
}

} // namespace talver

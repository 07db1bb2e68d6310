#include "document/marking.h"

namespace talver {

namespace {
const char* const kAmountFields[4] = {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"};
}

void RecordMarks::add(std::uint32_t record) {
    if (set_.contains(record)) return;
    list_.append(record);
    set_.insert(record);
}

void RecordMarks::remove(std::uint32_t record) {
    if (!set_.remove(record)) return;
    list_.removeOne(record);
}

void RecordMarks::clear() {
    list_.clear();
    set_.clear();
}

void addRecordAmounts(MarkedAmounts& totals, const dbf::Table& table, int sign) {
    for (std::size_t i = 0; i < 4; ++i)
        totals[i] += sign * static_cast<long double>(table.getDouble(kAmountFields[i]));
}

MarkedAmounts sumOfRecords(dbf::Table& table, const QList<std::uint32_t>& records) {
    MarkedAmounts totals{};
    const std::uint32_t saved = table.recNo();
    for (std::uint32_t r : records) {
        if (r == 0 || r > table.recordCount()) continue;
        table.go(r);
        addRecordAmounts(totals, table, 1);
    }
    table.go(saved);
    return totals;
}

bool isSpecialRecord(const dbf::Table& table) {
    return table.getTrimmed("NP").starts_with("9999");
}

} // namespace talver

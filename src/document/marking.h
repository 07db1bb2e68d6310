// The marked records of one report window: their order (marking order decides the order of a
// paste or a fill), a set for quick look-ups, and the four marked totals. No widgets here.
#pragma once

#include "dbf/table.h"

#include <QList>
#include <QSet>
#include <array>
#include <cstdint>

namespace talver {

// S_NAR, S_DOX, S_TAXN, S_TAXP
using MarkedAmounts = std::array<long double, 4>;

class RecordMarks {
public:
    bool contains(std::uint32_t record) const { return set_.contains(record); }
    const QList<std::uint32_t>& list() const { return list_; }
    int count() const { return int(list_.size()); }
    bool isEmpty() const { return list_.isEmpty(); }
    void add(std::uint32_t record);
    void remove(std::uint32_t record);
    void clear();

private:
    QList<std::uint32_t> list_;
    QSet<std::uint32_t> set_;
};

// Adds (sign 1) or takes away (sign -1) the current record's four amounts.
void addRecordAmounts(MarkedAmounts& totals, const dbf::Table& table, int sign);
// The totals of the given records; records past the end are skipped, the cursor is kept.
MarkedAmounts sumOfRecords(dbf::Table& table, const QList<std::uint32_t>& records);
// The director, the chief accountant and the totals record (NP 9999x).
bool isSpecialRecord(const dbf::Table& table);

} // namespace talver

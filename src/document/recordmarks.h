// The marked records of one report window: their order (marking order decides the order of a
// paste or a fill), a set for quick look-ups, and the four marked totals. No widgets here.
#pragma once

#include "dbf/table.h"

#include <QList>
#include <array>
#include <cstdint>
#include <vector>

namespace talver {

class Progress;

// S_NAR, S_DOX, S_TAXN, S_TAXP
using MarkedAmounts = std::array<long double, 4>;

class RecordMarks {
public:
    bool contains(std::uint32_t record) const { return record < marked_.size() && marked_[record]; }
    const QList<std::uint32_t>& list() const { return list_; }
    int count() const { return int(list_.size()); }
    bool isEmpty() const { return list_.isEmpty(); }
    void add(std::uint32_t record);
    void reserve(qsizetype count);
    void remove(std::uint32_t record);
    void clear();
    // Forgets the records past `recordCount` (a table restored from a snapshot is shorter).
    void dropBeyond(std::uint32_t recordCount);

private:
    QList<std::uint32_t> list_;
    std::vector<char> marked_; // by record number: a look-up per painted row and per mark
};

// Adds (sign 1) or takes away (sign -1) the current record's four amounts.
void addRecordAmounts(MarkedAmounts& totals, const dbf::Table& table, int sign);
// The totals of the given records; records past the end are skipped, the cursor is kept.
MarkedAmounts sumOfRecords(dbf::Table& table, const QList<std::uint32_t>& records);
// Marks `rows` in their order (without the special records when `excludeSpecial`), adding their
// amounts to `totals`; the cursor is kept. Reads each record once in the natural order.
void markRecords(RecordMarks& marks, MarkedAmounts& totals, dbf::Table& table,
                 const std::vector<std::uint32_t>& rows, bool excludeSpecial);
// The director, the chief accountant and the totals record (NP 99991, 99992, 99999).
bool isSpecialRecord(const dbf::Table& table);

// The four tests of "Отметить записи": 0 identification number, 1 income kind, 2 benefit code,
// 3 deletion sign. True when the current record fails test `kind`. A record whose year and
// quarter give no quarter to look the code up in fails tests 1 and 2.
bool failsMarkTest(int kind, const dbf::Table& record, dbf::Table& incomeKinds,
                   dbf::Table& benefitCodes);
// The records among `rows` (in that order) that fail test `kind`, one progress step per record
// counted from 1; `stopped` is set when the user asked to stop (the records found so far stay).
QList<std::uint32_t> recordsFailingTest(int kind, dbf::Table& table,
                                        const std::vector<std::uint32_t>& rows,
                                        dbf::Table& incomeKinds, dbf::Table& benefitCodes,
                                        Progress& progress, bool* stopped = nullptr);

} // namespace talver

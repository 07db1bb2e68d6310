// A working copy of many made-up records, as the record and grid benchmarks use it.
#pragma once

#include "dbf/table.h"

#include <string>

namespace talver::bench {

// Appends `count` records to the open working copy `t` in one block (fast mode).
inline void FillWorkingCopy(dbf::Table& t, int count) {
    t.setFastMode(true);
    t.reserve(t.recordCount() + std::uint32_t(count));
    for (int i = 0; i < count; ++i) {
        t.append();
        t.setInt("NP", i + 1);
        t.setInt("PERIOD", 1);
        t.setInt("RIK", 2026);
        t.setString("KOD", "12345678");
        t.setString("TIN", std::to_string(1000000000 + i));
        t.setString("FULLNAME", "Person " + std::to_string(i % 12000));
        t.setDouble("S_NAR", 1000 + (i % 500) * 1.25);
        t.setDouble("S_DOX", 900 + (i % 300) * 1.5);
        t.setDouble("S_TAXN", 150.10);
        t.setDouble("S_TAXP", 150.10);
        t.setInt("OZN_DOX", 1 + i % 60);
        t.post();
    }
    t.setFastMode(false);
}

} // namespace talver::bench

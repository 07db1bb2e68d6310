// Report files for the check: every record in the company's code, quarter 1 of a year, income
// kind and benefit code as given; the heads carry no amounts.
#pragma once

#include "dbf/table.h"
#include "storage/layouts.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace talver::test {

struct CheckRow {
    int np;
    const char* tin = "";
    double amount = 0; // S_NAR and S_DOX; a tenth of it S_TAXN and S_TAXP
    int kind = 1;      // OZN_DOX of an ordinary record
};

inline QString writeCheckReport(const QString& path, const std::vector<CheckRow>& rows, int year) {
    EXPECT_TRUE(CreateTableFromLayout(path, ReportLayout()));
    dbf::Table t;
    t.open(path.toStdString());
    for (const CheckRow& r : rows) {
        const bool head = r.np == 99991 || r.np == 99992;
        t.append();
        t.setInt("NP", r.np);
        t.setInt("PERIOD", 1);
        t.setInt("RIK", year);
        t.setString("KOD", "12345678");
        t.setInt("TYP", 0);
        t.setString("TIN", r.tin);
        t.setInt("OZN_DOX", r.np >= 99991 ? 0 : r.kind);
        t.setInt("OZN_PILG", 0);
        t.setInt("OZNAKA", 0);
        if (!head) {
            t.setDouble("S_NAR", r.amount);
            t.setDouble("S_DOX", r.amount);
            t.setDouble("S_TAXN", r.amount / 10);
            t.setDouble("S_TAXP", r.amount / 10);
        }
        t.post();
    }
    return path;
}

// Overwrites the bytes of one field of one record, as another program might have written them.
inline void putRawField(const QString& path, std::uint32_t recno, const char* field,
                        const std::string& bytes) {
    dbf::Table t;
    t.open(path.toStdString());
    t.go(recno);
    std::string raw = t.rawRecord();
    const dbf::FieldInfo& f = t.field(t.fieldIndex(field));
    ASSERT_EQ(int(bytes.size()), f.width) << field;
    raw.replace(std::size_t(f.offset), bytes.size(), bytes);
    t.setRawRecord(raw);
    t.post();
}

} // namespace talver::test

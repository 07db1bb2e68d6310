// A table made from a layout and filled with records given as field/value lists, for tests that
// need a few records with some fields set.
#pragma once

#include "dbf/table.h"
#include "storage/layouts.h"

#include <QString>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace talver::test {

using FieldValue = std::pair<const char*, std::variant<int, double, std::string, dbf::Date>>;
using RecordValues = std::vector<FieldValue>;

// Fields not named stay blank.
inline void appendRecords(dbf::Table& t, const std::vector<RecordValues>& records) {
    for (const RecordValues& rec : records) {
        t.append();
        for (const auto& [field, value] : rec) {
            if (const int* i = std::get_if<int>(&value))
                t.setInt(field, *i);
            else if (const double* d = std::get_if<double>(&value))
                t.setDouble(field, *d);
            else if (const std::string* s = std::get_if<std::string>(&value))
                t.setString(field, *s);
            else
                t.setDate(field, std::get<dbf::Date>(value));
        }
        t.post();
    }
}

// False when the table cannot be created.
inline bool writeTable(const QString& path, const TableLayout& layout,
                       const std::vector<RecordValues>& records) {
    if (!CreateTableFromLayout(path, layout)) return false;
    dbf::Table t;
    t.open(path.toStdString());
    appendRecords(t, records);
    return true;
}

} // namespace talver::test

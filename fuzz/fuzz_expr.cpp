// Parses arbitrary text as an expression over the working copy's fields and, when it parses,
// evaluates it on a plain record and on a record of garbage bytes.
#include "dbf/expr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lays the fields out one after another, the way they sit in a DBF record, so the parser and both
// test records share the same offsets.
std::vector<dbf::FieldInfo> workingFields() {
    const dbf::FieldDef defs[] = {
        {"NP", 'N', 5, 0},       {"PERIOD", 'N', 1, 0},    {"RIK", 'N', 4, 0},
        {"KOD", 'C', 10, 0},     {"TYP", 'N', 1, 0},       {"TABN", 'C', 6, 0},
        {"TIN", 'C', 10, 0},     {"FULLNAME", 'C', 30, 0}, {"S_NAR", 'N', 12, 2},
        {"S_DOX", 'N', 12, 2},   {"S_TAXN", 'N', 12, 2},   {"S_TAXP", 'N', 12, 2},
        {"OZN_DOX", 'N', 2, 0},  {"D_PRIYN", 'D', 8, 0},   {"D_ZVILN", 'D', 8, 0},
        {"OZN_PILG", 'N', 2, 0}, {"OZNAKA", 'N', 1, 0},
    };
    std::vector<dbf::FieldInfo> fields;
    // Byte 0 of a DBF record is the deletion mark, so NP starts at 1, PERIOD at 6 and RIK at 7.
    int offset = 1;
    for (const dbf::FieldDef& d : defs) {
        dbf::FieldInfo f;
        // Copies only the base part, the definition; the offset is set separately.
        static_cast<dbf::FieldDef&>(f) = d;
        f.offset = offset;
        offset += d.width;
        fields.push_back(f);
    }
    return fields;
}

const std::vector<dbf::FieldInfo>& fields() {
    static const std::vector<dbf::FieldInfo> f = workingFields();
    return f;
}

// The end of the last field, deletion mark included: OZNAKA lies at 136 with width 1, which gives
// 137.
int recordSize() {
    return fields().back().offset + fields().back().width;
}

// One ordinary record: every field holds a value of its kind, numbers right-aligned.
std::string plainRecord() {
    // Blank numbers and a blank date are here on purpose, as is a field of asterisks, the usual
    // DBF sign of a number too wide for its field.
    const std::pair<const char*, const char*> values[] = {
        {"NP", "1"},           {"PERIOD", "3"},
        {"RIK", "2004"},       {"KOD", "1234567890"},
        {"TYP", "0"},          {"TABN", "12"},
        {"TIN", "0123456789"}, {"FULLNAME", "\xCF\xE5\xF2\xF0\xE5\xED\xEA\xEE \xB2.\xCF."},
        {"S_NAR", "250.50"},   {"S_DOX", "-12.00"},
        {"S_TAXN", ""},        {"S_TAXP", "************"},
        {"OZN_DOX", "1"},      {"D_PRIYN", "20040115"},
        {"D_ZVILN", ""},       {"OZN_PILG", "3"},
        {"OZNAKA", "0"},
    };
    std::string rec(static_cast<std::size_t>(recordSize()), ' ');
    for (const auto& [name, value] : values) {
        for (const dbf::FieldInfo& f : fields()) {
            if (f.name != name) continue;
            std::string v(value);
            // Cutting to the field's width keeps the subtraction below from wrapping and the
            // record from growing.
            v.resize(std::min<std::size_t>(v.size(), static_cast<std::size_t>(f.width)));
            // "250.50" in a field of 12 gets 6 spaces before it; text and dates start at the
            // field's first byte.
            std::size_t pad = f.type == 'N' ? f.width - v.size() : 0;
            rec.replace(static_cast<std::size_t>(f.offset) + pad, v.size(), v);
        }
    }
    return rec;
}

std::string garbageRecord(const std::uint8_t* data, std::size_t size) {
    std::string rec(static_cast<std::size_t>(recordSize()), '\0');
    // Depends on the input alone, so a failing input fails again when replayed. An empty input
    // takes the i * 29 branch, which avoids a remainder by zero.
    for (std::size_t i = 0; i < rec.size(); ++i)
        rec[i] = static_cast<char>(size ? data[(i * 31) % size] ^ (i * 17) : i * 29);
    return rec;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string plain = plainRecord();
    // Built with an explicit length, so zero bytes inside the input reach the parser too.
    std::string text(reinterpret_cast<const char*>(data), size);
    // dbf::Error from parsing or evaluating is an accepted result; any other exception leaves the
    // function and counts as a crash.
    try {
        dbf::expr::Expression e = dbf::expr::Expression::parse(text, fields());
        const std::string garbage = garbageRecord(data, size);
        for (const std::string* rec : {&plain, &garbage}) {
            // The three calls must get the same record and number, or the comparison below would
            // mean nothing.
            dbf::expr::Value v = e.eval(rec->data(), 7);
            std::string key = e.sortKey(rec->data(), 7);
            if (e.type() == dbf::expr::Type::Bool && e.test(rec->data(), 7) != v.flag)
                __builtin_trap(); // test() and eval() must agree
            (void)key;
        }
    } catch (const dbf::Error&) {
    }
    return 0;
}

// xBase key and filter expressions: parsed once into a tree, evaluated per record.
#pragma once

#include "table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbf::expr {

enum class Type { String, Number, Date, Bool };

struct Value {
    Type type = Type::Bool;
    std::string text;  // String
    double number = 0; // Number
    Date date;         // Date
    bool flag = false; // Bool
};

struct Node;

// Grammar: or-expr of .and./.or./.not., comparisons = == <> # != < > <= >= $, "+" and "-",
// literals "..." '...' numbers .T. .F., field names, functions UPPER, STR, EMPTY, TRIM, RTRIM,
// LTRIM, ALLTRIM, DTOS, VAL, SUBSTR, LEFT, RIGHT, IIF, DELETED, RECNO.
class Expression {
public:
    // Throws Error(Code::Expression) with a clear text when the text does not parse or does not
    // fit the fields (unknown field, type mismatch, a non-number where a number is compared).
    static Expression parse(const std::string& text, const std::vector<FieldInfo>& fields);

    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    Type type() const;
    const std::string& text() const;

    // `record` points at recordSize bytes, deletion flag first. `recno` serves RECNO().
    Value eval(const char* record, std::uint32_t recno = 0) const;
    bool test(const char* record, std::uint32_t recno = 0) const; // Bool expressions
    // Bytes that compare (memcmp, then length) in the order of the values: strings by the sort
    // weight of each byte (keyOfText), dates as YYYYMMDD, numbers in an order-preserving fixed
    // encoding, booleans "F"/"T".
    std::string sortKey(const char* record, std::uint32_t recno = 0) const;

    // True, with the length, when sortKey() has one length for every record: fields, literals,
    // UPPER/LOWER of those, STR with literal width, DTOS, concatenations of those, and every
    // number, date or condition. Lets a tag keep all its keys in one flat buffer.
    bool fixedWidth(std::size_t& width) const;
    // sortKey() written into `out` (fixedWidth() bytes) without allocating; Expression error
    // when the width is not fixed.
    void writeKey(const char* record, char* out, std::uint32_t recno = 0) const;
    // writeKey() for `count` records one after the other, `recordLength` bytes apart and
    // numbered from `recno`, their keys one after the other in `out`: the same bytes, written
    // a step of the expression at a time over many records.
    void writeKeys(const char* records, std::size_t recordLength, std::size_t count, char* out,
                   std::uint32_t recno) const;
    // Whether the value reads a record byte whose flag in `bytes` is set (one flag a byte of the
    // record, the deletion flag first): when it reads none of the bytes that changed, it is the
    // same as before.
    bool readsAny(const std::vector<char>& bytes) const;

private:
    std::shared_ptr<const Node> root_;
    std::string text_;
    Type type_ = Type::Bool;
    int keyWidth_ = -1;
};

// A string key: each Windows-1251 byte by its place in the alphabetical order (Ukrainian, with
// the Russian letters in their places); ASCII stays as it is. textOfKey() undoes it.
std::string keyOfText(std::string_view text);
std::string textOfKey(std::string_view key);

// Upper-casing of Windows-1251 bytes (Latin and Cyrillic letters, Ё/ё, Ukrainian letters).
char upper1251(char c);
std::string upper1251(std::string_view s);

} // namespace dbf::expr

#include "storage/csvexport.h"

#include "storage/codec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace talver {

CsvFormat SpreadsheetCsvFormat() {
    CsvFormat f;
    f.delimiter = ';';
    f.crlf = true;
    f.bom = true;
    f.keepCodes = true;
    f.decimalComma = true;
    return f;
}

namespace {

// What a byte asks of a CSV field: 1 a Windows-1251 letter to convert, 2 quotes around the field
// (the delimiter, a quote or a line break; those bytes are the ASCII characters in Windows-1251).
using ByteKinds = std::array<unsigned char, 256>;

ByteKinds byteKindsFor(const CsvFormat& format) {
    ByteKinds kinds{};
    if (!format.windows1251)
        for (int b = 0x80; b < 0x100; ++b) kinds[std::size_t(b)] = 1;
    for (const char c : {format.delimiter, '"', '\n', '\r'}) kinds[std::size_t(c)] = 2;
    return kinds;
}

unsigned kindsOf(const ByteKinds& table, std::string_view bytes) {
    unsigned kinds = 0;
    for (const char c : bytes) kinds |= table[static_cast<unsigned char>(c)];
    return kinds;
}

void appendText(std::string& out, std::string_view bytes, bool convert) {
    if (convert)
        appendDbfAsUtf8(out, bytes);
    else
        out.append(bytes);
}

// A CSV field: quoted, with its quotes doubled, when it holds the delimiter, a quote or a line
// break.
void appendCsvField(std::string& out, std::string_view bytes, const ByteKinds& table,
                    bool convert) {
    const unsigned kinds = kindsOf(table, bytes);
    if ((kinds & 2) == 0) {
        appendText(out, bytes, kinds != 0 && convert);
        return;
    }
    out.push_back('"');
    for (std::size_t at = 0;;) {
        const std::size_t quote = bytes.find('"', at);
        appendText(out, bytes.substr(at, quote - at), convert);
        if (quote == std::string_view::npos) break;
        out += "\"\"";
        at = quote + 1;
    }
    out.push_back('"');
}

bool blankByte(char c) {
    return c == ' ' || c == '\0';
}

// The digits of `value`, `digits` of them with leading zeros.
char* writeDigits(char* to, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) to[i] = char('0' + value % 10);
    return to + digits;
}

// dd.mm.yyyy of a calendar date (the engine gives only those, or the empty date: nothing).
char* writeDate(char* to, const dbf::Date& d) {
    if (d.isNull()) return to;
    to = writeDigits(to, d.day, 2);
    *to++ = '.';
    to = writeDigits(to, d.month, 2);
    *to++ = '.';
    return writeDigits(to, d.year, 4);
}

bool allDigits(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void WriteCsv(dbf::Table& table, const std::vector<std::uint32_t>* records, const CsvFormat& format,
              const std::function<void(std::string_view)>& write) {
    const ByteKinds kindsTable = byteKindsFor(format);
    const bool convert = !format.windows1251;
    // A decimal comma in a comma-delimited file would split the number.
    const bool decimalComma = format.decimalComma && format.delimiter != ',';
    const std::string_view lineEnd = format.crlf ? "\r\n" : "\n";
    std::string text;
    if (format.bom && convert) text = "\xEF\xBB\xBF";
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (i > 0) text.push_back(format.delimiter);
        appendCsvField(text, table.field(i).name, kindsTable, convert);
    }
    text.append(lineEnd);
    write(text);
    // The lines are written straight into a buffer with room for the longest line past its
    // mark: a byte becomes at most three of UTF-8, a quote two, plus the quotes, ="", a
    // delimiter.
    std::vector<dbf::FieldInfo> fields;
    std::size_t longest = 2;
    for (int i = 0; i < table.fieldCount(); ++i) {
        fields.push_back(table.field(i));
        longest += 3 * std::size_t(fields.back().width) + 6;
    }
    const std::size_t count = records ? records->size() : table.recordCount();
    // A block of 1 MiB, or less when the whole output is smaller.
    const std::size_t block = std::min<std::size_t>(1 << 20, count * longest);
    constexpr std::size_t kShort = 16; // fields copied as that many bytes, with room after
    std::vector<char> chunk(block + longest + kShort);
    char* const begin = chunk.data();
    char* to = begin;
    for (std::size_t n = 0; n < count; ++n) {
        table.go(records ? (*records)[n] : std::uint32_t(n + 1));
        const std::string_view view = table.rawRecordView();
        const char* const record = view.data();
        const char* const recordEnd = record + view.size();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const dbf::FieldInfo& f = fields[i];
            if (i > 0) *to++ = format.delimiter;
            const char* from = record + f.offset;
            const char* end = from + f.width;
            while (from < end && blankByte(*from)) ++from;
            while (end > from && blankByte(end[-1])) --end;
            if (from == end) continue;
            if (f.type == 'D') {
                to = writeDate(to, dbf::dateFromBytes({record + f.offset, std::size_t(f.width)}));
                continue;
            }
            const std::string_view bytes(from, std::size_t(end - from));
            if (kindsOf(kindsTable, bytes) == 0) { // numbers, codes and dates: most fields
                const bool code = format.keepCodes && f.type == 'C' && allDigits(bytes);
                if (code) {
                    *to++ = '=';
                    *to++ = '"';
                }
                char* const at = to;
                if (end - from <= std::ptrdiff_t(kShort) &&
                    recordEnd - from >= std::ptrdiff_t(kShort))
                    std::memcpy(to, from, kShort); // no call per field
                else
                    std::copy(from, end, to);
                to += end - from;
                if (code) *to++ = '"';
                if (decimalComma && f.type == 'N') std::replace(at, to, '.', ',');
            } else {
                text.clear();
                appendCsvField(text, bytes, kindsTable, convert);
                to = std::copy(text.begin(), text.end(), to);
            }
        }
        to = std::copy(lineEnd.begin(), lineEnd.end(), to);
        if (std::size_t(to - begin) >= block) {
            write({begin, std::size_t(to - begin)});
            to = begin;
        }
    }
    write({begin, std::size_t(to - begin)});
}

} // namespace talver

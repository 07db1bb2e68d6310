// A DBF table as CSV: a header line of field names, then one line per record (text trimmed,
// numbers as stored, dates as dd.mm.yyyy). The default is plain UTF-8 with commas; the
// spreadsheet form is what a spreadsheet in a Ukrainian or Russian locale reads as it is.
#pragma once

#include "dbf/table.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace talver {

struct CsvFormat {
    char delimiter = ',';
    bool crlf = false;        // Windows line ends
    bool bom = false;         // UTF-8 with its byte order mark
    bool windows1251 = false; // text as the table holds it, else UTF-8
    bool keepCodes = false;   // a text of digits as ="0123", so that its leading zeros stay
    bool decimalComma = false;
};
// Semicolons, Windows line ends, UTF-8 with BOM, codes kept, decimal commas.
CsvFormat SpreadsheetCsvFormat();

// Writes the table through `write` in blocks: the records given by their physical numbers, or
// with `records` null every record in natural order (records marked deleted included, as the
// file holds them). Raises dbf::Error.
void WriteCsv(dbf::Table& table, const std::vector<std::uint32_t>* records, const CsvFormat& format,
              const std::function<void(std::string_view)>& write);

} // namespace talver

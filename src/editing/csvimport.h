// Records of a report read from a CSV file that a spreadsheet or a payroll program wrote: its
// delimiter and encoding found by themselves, its columns matched by their headers, every row
// that cannot be taken told with its line and reason. No widgets here.
#pragma once

#include "dbf/table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talver {

struct Requisites;

enum class CsvEncoding { Utf8, Utf8Bom, Windows1251 };
QString csvEncodingName(CsvEncoding encoding); // "UTF-8", "UTF-8 с BOM", "Windows-1251"

struct CsvDialect {
    CsvEncoding encoding = CsvEncoding::Utf8;
    char delimiter = ',';
};
// From the first bytes of the file: a BOM, else UTF-8 when the bytes are valid UTF-8, else
// Windows-1251; the delimiter (";", tab or ",") that splits the first lines most evenly.
CsvDialect DetectCsvDialect(std::string_view head);

// Rows of a CSV file read a block at a time, cells unquoted. Raises ProgramError when the file
// cannot be read.
class CsvReader {
public:
    explicit CsvReader(const QString& file);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    const CsvDialect& dialect() const { return dialect_; }
    // The next row's cells as bytes of the file's encoding, valid until the next call, and the
    // line the row begins on (from 1). False at the end. `unclosed` is set for a row whose
    // quotes are not closed before the end of the file.
    bool next(std::vector<std::string_view>& cells, qint64& line, bool& unclosed);
    // The line the next row begins on (from 1).
    qint64 nextLine() const { return line_; }
    // The next whole rows, their bytes as the file holds them, into `rows`: at least `bytes` of
    // them unless the file ends first. False at the end. For the rest of a large file read a
    // piece at a time, split elsewhere: their lines are not counted, nextLine() and next() are
    // not to be used after it.
    bool nextRows(std::size_t bytes, std::string& rows);
    qint64 bytesRead() const { return consumed_; }
    qint64 size() const { return size_; }
    // A cell as text, decoded from the file's encoding.
    QString text(std::string_view cell) const;

private:
    bool fill(std::size_t bytes);

    struct File;
    std::unique_ptr<File> file_;
    CsvDialect dialect_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool end_ = false;
    qint64 line_ = 1, consumed_ = 0, size_ = 0;
};

// The report field a column header names: a field name ("S_NAR"), the grid's title
// ("Доход (Н)"), the printed form's title ("Сума нарахованого доходу") or its number ("3а").
// Case, blanks and line breaks do not count. Empty when none; TABN and FULLNAME are never
// matched, as they come from the staff list.
QString FieldOfHeader(const QString& header);
// The fields a column may be matched to, in the report's order.
QStringList ImportableFields();

// The first rows of a file as the preview shows them.
struct CsvPreview {
    CsvDialect dialect;
    QStringList headers;
    QStringList fields; // per column: the matched field, or empty (left out)
    QList<QStringList> rows;
    qint64 size = 0;
};
// Raises ProgramError for a file that cannot be read or has no header line.
CsvPreview ReadCsvPreview(const QString& file, int rows = 20);

struct CsvRefusal {
    qint64 line = 0;
    QString reason;
};
QString refusalText(const CsvRefusal& refusal); // "Строка 7: ..."

// What a record gets where the sheet has no value: the year and quarter, the company's code
// and type (as a typed record gets them).
struct CsvDefaults {
    int year = 0, quarter = 0;
    QString kod;
    int typ = 0;
};
// The quarter before the one of `today`, with its year: the quarter being reported.
void PreviousQuarter(int todayYear, int todayMonth, int& year, int& quarter);

struct CsvImportResult {
    qint64 taken = 0;
    QList<CsvRefusal> refused;
    QList<std::uint32_t> records; // the records appended, in the file's order
    bool stopped = false;
};

// Reads every row after the header with the columns matched to `fields` (one per column,
// empty: left out). Each row that can be taken becomes a record appended to `target` (a table
// in the report or the working layout, posted one by one), unless `target` is nullptr: then the
// rows are only tested. With a staff list, TABN and FULLNAME are looked up by TIN. Empty rows
// are passed over. `step` gets the bytes read and returns true to stop. Raises ProgramError when
// the file cannot be read, dbf::Error when the table refuses a record.
CsvImportResult ImportCsv(const QString& file, const QStringList& fields,
                          const CsvDefaults& defaults, dbf::Table* target,
                          dbf::Table* staff = nullptr, int staffTinOrder = 0,
                          const std::function<bool(qint64)>& step = {});

} // namespace talver

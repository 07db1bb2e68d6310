#include "editing/csvimport.h"

#include "core/errors.h"
#include "document/columnlayout.h"
#include "document/fieldentry.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <thread>

namespace talver {

namespace {

class CsvImport {
    Q_DECLARE_TR_FUNCTIONS(CsvImport)
};

} // namespace

QString csvEncodingName(CsvEncoding encoding) {
    switch (encoding) {
    case CsvEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case CsvEncoding::Utf8Bom:
        return CsvImport::tr("UTF-8 с BOM");
    case CsvEncoding::Windows1251:
        return QStringLiteral("Windows-1251");
    }
    return {};
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kBlock = 1 << 16;

// Valid UTF-8, a sequence cut by the end of `head` allowed.
bool validUtf8(std::string_view head) {
    std::size_t i = 0;
    const std::size_t n = head.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(head[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
        if (b >= 0xF5 || more < 0) return false;
        for (int k = 1; k <= more; ++k) {
            if (i + std::size_t(k) >= n) return true; // cut by the end of the sample
            if ((static_cast<unsigned char>(head[i + std::size_t(k)]) & 0xC0) != 0x80) return false;
        }
        i += std::size_t(more) + 1;
    }
    return true;
}

// The cells of one line outside quotes for a delimiter, and where the line ends.
int countOutsideQuotes(std::string_view line, char delimiter) {
    int count = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            ++count;
    }
    return count;
}

// The cells of a row without quotes: eight bytes at a time, each delimiter found by a bit of a
// mask rather than by a branch per byte.
void splitAt(std::string_view row, char delimiter, std::vector<std::string_view>& cells) {
    const char* data = row.data();
    const std::size_t size = row.size();
    std::size_t from = 0, k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        const std::uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(delimiter);
        for (; k + 8 <= size; k += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + k, 8);
            const std::uint64_t x = word ^ pattern; // a zero byte where the delimiter is
            std::uint64_t hits = ~(((x & kLow7) + kLow7) | x | kLow7);
            for (; hits != 0; hits &= hits - 1) {
                const std::size_t at = k + std::size_t(std::countr_zero(hits)) / 8;
                cells.emplace_back(data + from, at - from);
                from = at + 1;
            }
        }
    }
    for (; k < size; ++k)
        if (data[k] == delimiter) {
            cells.emplace_back(data + from, k - from);
            from = k + 1;
        }
    cells.emplace_back(data + from, size - from);
}

// How often `c` is in `bytes`: sixteen bytes at a time, as a large file's pieces are counted.
std::size_t countOf(std::string_view bytes, char c) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t count = 0, k = 0;
    Bytes pattern;
    for (int i = 0; i < 16; ++i) pattern[i] = static_cast<unsigned char>(c);
    while (k + 16 <= n) {
        // Each lane counts its matches, 255 rounds at most before they are added up.
        Bytes lanes{};
        for (int round = 0; round < 255 && k + 16 <= n; ++round, k += 16) {
            Bytes word;
            std::memcpy(&word, data + k, 16);
            lanes += reinterpret_cast<Bytes>(word == pattern) & 1;
        }
        for (int i = 0; i < 16; ++i) count += lanes[i];
    }
    for (; k < n; ++k) count += data[k] == c;
    return count;
}

} // namespace

CsvDialect DetectCsvDialect(std::string_view head) {
    CsvDialect dialect;
    if (head.substr(0, kBom.size()) == kBom) {
        dialect.encoding = CsvEncoding::Utf8Bom;
        head.remove_prefix(kBom.size());
    } else {
        dialect.encoding = validUtf8(head) ? CsvEncoding::Utf8 : CsvEncoding::Windows1251;
    }
    // Up to ten whole lines (a quoted line break does not end a line).
    std::vector<std::string_view> lines;
    bool quoted = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < head.size() && lines.size() < 10; ++i) {
        if (head[i] == '"') quoted = !quoted;
        if (head[i] == '\n' && !quoted) {
            lines.push_back(head.substr(from, i - from));
            from = i + 1;
        }
    }
    if (lines.empty()) lines.push_back(head.substr(from));
    // The delimiter found in the header that every line has as often; a tie goes to the
    // first of ";", tab, "," (a decimal comma makes "," the least telling).
    int best = -1;
    for (const char delimiter : {';', '\t', ','}) {
        const int inHeader = countOutsideQuotes(lines.front(), delimiter);
        if (inHeader == 0) continue;
        const bool even = std::all_of(lines.begin(), lines.end(), [&](std::string_view l) {
            return l.find_first_not_of(" \r\t") == std::string_view::npos ||
                   countOutsideQuotes(l, delimiter) == inHeader;
        });
        const int score = inHeader + (even ? 1000 : 0);
        if (score > best) {
            best = score;
            dialect.delimiter = delimiter;
        }
    }
    return dialect;
}

struct CsvReader::File {
    QFile file;
};

CsvReader::CsvReader(const QString& file) : file_(std::make_unique<File>()) {
    file_->file.setFileName(file);
    if (!file_->file.open(QIODevice::ReadOnly))
        throw ProgramError(
            CsvImport::tr("Не удается прочитать файл %1: %2").arg(file, file_->file.errorString()));
    size_ = file_->file.size();
    fill(kBlock);
    dialect_ = DetectCsvDialect(std::string_view(buffer_).substr(0, 1 << 16));
    if (dialect_.encoding == CsvEncoding::Utf8Bom) at_ = kBom.size();
    consumed_ = qint64(at_);
}

CsvReader::~CsvReader() = default;

// Appends the next `bytes` of the file, or what is left of it; false at the end of the file.
bool CsvReader::fill(std::size_t bytes) {
    if (end_) return false;
    if (at_ > 0) {
        buffer_.erase(0, at_);
        at_ = 0;
    }
    const std::size_t had = buffer_.size();
    buffer_.resize(had + bytes);
    const qint64 got = file_->file.read(buffer_.data() + had, qint64(bytes));
    if (got < 0)
        throw ProgramError(CsvImport::tr("Не удается прочитать файл %1: %2")
                               .arg(file_->file.fileName(), file_->file.errorString()));
    buffer_.resize(had + std::size_t(got));
    if (got == 0) end_ = true;
    return got > 0;
}

namespace {

// A row's scan for its end, which may go on after more bytes came: the first line feed outside
// quotes from the row's start (quotes counted up to `end`), the line feeds inside quotes passed.
struct RowScan {
    std::size_t end = 0;
    bool quoted = false, anyQuote = false;
    int breaks = 0;
};

// The scan taken on up to `n`; true when the row's line feed is at `s.end`.
bool scanRow(const char* data, std::size_t n, RowScan& s) {
    // Line by line, the quotes of each counted: most rows have none.
    while (s.end < n) {
        const auto* feed = static_cast<const char*>(std::memchr(data + s.end, '\n', n - s.end));
        const std::size_t lineEnd = feed ? std::size_t(feed - data) : n;
        for (auto* q = static_cast<const char*>(std::memchr(data + s.end, '"', lineEnd - s.end)); q;
             q = static_cast<const char*>(
                 std::memchr(q + 1, '"', std::size_t(data + lineEnd - (q + 1))))) {
            s.quoted = !s.quoted;
            s.anyQuote = true;
        }
        s.end = lineEnd;
        if (s.end == n) return false;
        if (!s.quoted) return true;
        ++s.breaks;
        ++s.end;
    }
    return false;
}

// The cells of the row data[from, stop), unquoted in place when it has quotes: a quoted cell's
// text is never longer than its bytes.
void splitRow(char* data, std::size_t from, std::size_t stop, bool anyQuote, char delimiter,
              std::vector<std::string_view>& cells) {
    if (!anyQuote) {
        splitAt(std::string_view(data + from, stop - from), delimiter, cells);
        return;
    }
    std::size_t i = from;
    for (;;) {
        if (i < stop && data[i] == '"') {
            std::size_t out = i, in = i + 1;
            while (in < stop) {
                if (data[in] == '"') {
                    if (in + 1 < stop && data[in + 1] == '"') {
                        data[out++] = '"';
                        in += 2;
                        continue;
                    }
                    ++in;
                    break;
                }
                data[out++] = data[in++];
            }
            // Anything after the closing quote up to the delimiter belongs to the cell too.
            while (in < stop && data[in] != delimiter) data[out++] = data[in++];
            cells.emplace_back(data + i, out - i);
            i = in;
        } else {
            // Cells are short: a plain loop beats a memchr call per cell.
            std::size_t cellEnd = i;
            while (cellEnd < stop && data[cellEnd] != delimiter) ++cellEnd;
            cells.emplace_back(data + i, cellEnd - i);
            i = cellEnd;
        }
        if (i >= stop) break;
        ++i; // the delimiter
        if (i == stop) {
            cells.emplace_back(data + i, 0);
            break;
        }
    }
}

// Where the row found by `s` stops (before its line feed and a carriage return before that),
// and where the next one begins.
void rowBounds(const std::string& buffer, std::size_t from, const RowScan& s, std::size_t& stop,
               std::size_t& next) {
    next = s.end < buffer.size() ? s.end + 1 : s.end;
    stop = s.end;
    if (stop > from && buffer[stop - 1] == '\r') --stop;
}

// Each row of `rows` (whole rows, as CsvReader::nextRows gives them) split into its cells, as
// CsvReader::next splits them: `row(cells, unclosed, end, lines)` gets where its bytes end (its
// line feed included) and how many lines it takes.
template <typename Row>
void eachRow(std::string& rows, char delimiter, std::vector<std::string_view>& cells,
             const Row& row) {
    std::size_t at = 0;
    const std::size_t n = rows.size();
    while (at < n) {
        RowScan s;
        s.end = at;
        scanRow(rows.data(), n, s);
        std::size_t stop = 0, next = 0;
        rowBounds(rows, at, s, stop, next);
        cells.clear();
        splitRow(rows.data(), at, stop, s.anyQuote, delimiter, cells);
        row(cells, s.quoted, next, s.breaks + 1);
        at = next;
    }
}

} // namespace

bool CsvReader::next(std::vector<std::string_view>& cells, qint64& line, bool& unclosed) {
    cells.clear();
    RowScan s;
    s.end = at_;
    while (!scanRow(buffer_.data(), buffer_.size(), s)) {
        const std::size_t offset = s.end - at_;
        const bool more = fill(kBlock);
        s.end = at_ + offset; // the buffer moved its rest to the front
        if (!more) break;
    }
    if (s.end >= buffer_.size() && at_ >= buffer_.size()) return false;
    unclosed = s.quoted;
    line = line_;
    line_ += s.breaks + 1;
    std::size_t stop = 0, next = 0;
    rowBounds(buffer_, at_, s, stop, next);
    consumed_ += qint64(next - at_);
    splitRow(buffer_.data(), at_, stop, s.anyQuote, dialect_.delimiter, cells);
    at_ = next;
    return true;
}

bool CsvReader::nextRows(std::size_t bytes, std::string& rows) {
    // A little more than asked for, where the last row most likely ends.
    constexpr std::size_t kSlack = 1 << 12;
    if (buffer_.size() - at_ < bytes + kSlack) fill(bytes + kSlack - (buffer_.size() - at_));
    if (at_ >= buffer_.size()) return false;
    // The first line feed outside quotes from `bytes` on ends the rows: the quotes before it
    // tell whether it is outside.
    RowScan s;
    s.end = std::min(buffer_.size(), at_ + bytes);
    const std::string_view before = std::string_view(buffer_).substr(at_, s.end - at_);
    s.quoted = before.find('"') != std::string_view::npos && countOf(before, '"') % 2 != 0;
    std::size_t cut = 0;
    for (;;) {
        if (scanRow(buffer_.data(), buffer_.size(), s)) {
            cut = s.end + 1;
            break;
        }
        const std::size_t offset = s.end - at_;
        // A row longer than the rows asked for: more of the file at a time, as much as is there.
        const bool more = fill(std::max(kBlock, buffer_.size() - at_));
        s.end = at_ + offset;
        if (!more) {
            cut = buffer_.size();
            break;
        }
    }
    if (at_ == 0) {
        // The buffer itself is handed over, the bytes after the rows kept.
        rows.swap(buffer_);
        buffer_.assign(rows, cut);
        rows.resize(cut);
    } else {
        rows.assign(buffer_, at_, cut - at_);
        at_ = cut;
    }
    consumed_ += qint64(rows.size());
    return true;
}

QString CsvReader::text(std::string_view cell) const {
    if (dialect_.encoding == CsvEncoding::Windows1251) return fromDbf(cell);
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

namespace {

// A header as it is compared: lower case, line breaks and runs of blanks as one blank, a
// hyphen that breaks a word across lines dropped, the Latin "a" of "3a" read as the Cyrillic.
QString headerKey(const QString& header) {
    QString t = header;
    t.replace(QRegularExpression(QStringLiteral("-\\s*[\\r\\n]+\\s*")), QString());
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    t = t.simplified().toLower();
    t.replace(QChar(0x0451), QChar(0x0435)); // ё
    if (t.size() == 2 && t[0].isDigit() && t[1] == QLatin1Char('a')) t[1] = QChar(0x0430);
    return t;
}

const QHash<QString, QString>& headerFields() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const FieldSpec& f : ReportLayout())
            t.insert(headerKey(QString::fromLatin1(f.name)), QString::fromLatin1(f.name));
        // The grid's titles in either language: a sheet may come from a user of the other.
        QTranslator ukrainian;
        const bool haveUkrainian =
            ukrainian.load(QStringLiteral("talver_uk"), QStringLiteral(":/i18n"));
        for (const ColumnInfo& c : StandardColumnLayout(ColumnTitles::Source)) {
            if (c.FieldName == u"TABN" || c.FieldName == u"FULLNAME") continue;
            t.insert(headerKey(c.Title), c.FieldName);
            const QString translated =
                haveUkrainian ? ukrainian.translate("ColumnLayout", c.Title.toUtf8().constData())
                              : QString();
            if (!translated.isEmpty()) t.insert(headerKey(translated), c.FieldName);
        }
        // The printed form's column titles and numbers.
        const std::pair<const char*, const char*> printed[] = {
            {"№ з/п", "NP"},
            {"Ідентифікаційний номер", "TIN"},
            {"Сума нарахованого доходу", "S_NAR"},
            {"Сума виплаченого доходу", "S_DOX"},
            {"Сума нарахованого податку", "S_TAXN"},
            {"Сума перерахованого податку", "S_TAXP"},
            {"Ознака доходу", "OZN_DOX"},
            {"Дата прийняття на роботу", "D_PRIYN"},
            {"Дата звільнення з роботи", "D_ZVILN"},
            {"Ознака податкової пільги", "OZN_PILG"},
            {"Ознака (0,1)", "OZNAKA"},
            {"2", "TIN"},
            {"3а", "S_NAR"},
            {"3", "S_DOX"},
            {"4а", "S_TAXN"},
            {"4", "S_TAXP"},
            {"5", "OZN_DOX"},
            {"6", "D_PRIYN"},
            {"7", "D_ZVILN"},
            {"8", "OZN_PILG"},
            {"9", "OZNAKA"},
        };
        for (const auto& [title, field] : printed)
            t.insert(headerKey(QString::fromUtf8(title)), QString::fromLatin1(field));
        return t;
    }();
    return table;
}

} // namespace

QString FieldOfHeader(const QString& header) {
    return headerFields().value(headerKey(header));
}

QStringList ImportableFields() {
    QStringList fields;
    for (const FieldSpec& f : ReportLayout()) fields << QString::fromLatin1(f.name);
    return fields;
}

CsvPreview ReadCsvPreview(const QString& file, int rows) {
    CsvReader reader(file);
    CsvPreview preview;
    preview.dialect = reader.dialect();
    preview.size = reader.size();
    std::vector<std::string_view> cells;
    qint64 line = 0;
    bool unclosed = false;
    if (!reader.next(cells, line, unclosed))
        throw ProgramError(CsvImport::tr("В файле нет строки заголовков."));
    for (const std::string_view cell : cells) {
        const QString header = reader.text(cell).trimmed();
        const QString field = FieldOfHeader(header);
        preview.headers << header;
        // A field matched twice goes to its first column only.
        preview.fields << (preview.fields.contains(field) ? QString() : field);
    }
    while (preview.rows.size() < rows && reader.next(cells, line, unclosed)) {
        QStringList row;
        for (const std::string_view cell : cells) row << reader.text(cell);
        preview.rows << row;
    }
    return preview;
}

QString refusalText(const CsvRefusal& refusal) {
    return CsvImport::tr("Строка %1: %2").arg(QString::number(refusal.line), refusal.reason);
}

void PreviousQuarter(int todayYear, int todayMonth, int& year, int& quarter) {
    quarter = (todayMonth - 1) / 3; // the current one less one
    year = todayYear;
    if (quarter == 0) {
        quarter = 4;
        --year;
    }
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of a no-break blank (U+00A0, U+202F) at the start of `s`, 0 when none.
std::size_t noBreakAt(std::string_view s, std::size_t i, CsvEncoding encoding) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (encoding == CsvEncoding::Windows1251) return b == 0xA0 ? 1 : 0;
    if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) return 2;
    if (b == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        static_cast<unsigned char>(s[i + 2]) == 0xAF)
        return 3;
    return 0;
}

// The length of a no-break blank that ends at `end` (exclusive), 0 when none.
std::size_t noBreakBefore(std::string_view s, std::size_t end, CsvEncoding encoding) {
    const auto last = static_cast<unsigned char>(s[end - 1]);
    if (encoding == CsvEncoding::Windows1251) return last == 0xA0 ? 1 : 0;
    if (last == 0xA0 && end >= 2 && noBreakAt(s, end - 2, encoding) == 2) return 2;
    if (last == 0xAF && end >= 3 && noBreakAt(s, end - 3, encoding) == 3) return 3;
    return 0;
}

// The cell without its blanks (also the no-break ones of either encoding) at either end, and
// without the ="..." a spreadsheet is given to keep a code's leading zeros.
std::string_view trimmed(std::string_view s, CsvEncoding encoding) {
    std::size_t from = 0, to = s.size();
    while (from < to) {
        if (isBlank(s[from]))
            ++from;
        else if (const std::size_t n =
                     static_cast<unsigned char>(s[from]) >= 0x80 ? noBreakAt(s, from, encoding) : 0)
            from += n;
        else
            break;
    }
    while (to > from) {
        if (isBlank(s[to - 1]))
            --to;
        else if (const std::size_t n = static_cast<unsigned char>(s[to - 1]) >= 0x80
                                           ? noBreakBefore(s, to, encoding)
                                           : 0)
            to -= n;
        else
            break;
    }
    s = s.substr(from, to - from);
    if (s.size() >= 3 && s[0] == '=' && s[1] == '"' && s.back() == '"')
        s = s.substr(2, s.size() - 3);
    return s;
}

// Why a cell cannot be put into its field.
enum class CellFault { None, NotNumber, NotWhole, TooWide, NotDate, TooLong };

// The form most cells have, written without the general parse: an optional "-", digits without
// a leading zero, at most `decimals` places; false leaves anything else to numberBytes, which
// writes the field again. The field holds blanks already: only the figures are written.
[[gnu::always_inline]] inline bool plainNumberBytes(std::string_view s, int decimals, int width,
                                                    char* to) {
    const std::size_t n = s.size();
    if (n == 0 || n > std::size_t(width)) return false;
    // The cell copied to the field's end as it stands (its form when it has all the places) and
    // checked in the same loop, without a branch per byte: digits and at most one point.
    char* out = to + width - n;
    const std::size_t from = s[0] == '-' ? 1 : 0;
    out[0] = s[0];
    // Per byte: 0 a digit, 1 a point, 16 anything else; their sum tells both counts (sixteen
    // points or more read as another byte: the general parse then decides).
    static constexpr auto kKind = [] {
        std::array<unsigned char, 256> kind{};
        kind.fill(16);
        for (int c = '0'; c <= '9'; ++c) kind[std::size_t(c)] = 0;
        kind[','] = kind['.'] = 1;
        return kind;
    }();
    unsigned kinds = 0;
    for (std::size_t k = from; k < n; ++k) {
        const char c = s[k];
        kinds += kKind[static_cast<unsigned char>(c)];
        out[k] = c;
    }
    const unsigned points = kinds & 15, notDigit = kinds >> 4;
    std::size_t point = n;
    if (points == 1)
        for (point = n - 1; kKind[static_cast<unsigned char>(s[point])] != 1;) --point;
    const std::size_t wholeDigits = point - from;
    if (notDigit != 0 || points > 1 || wholeDigits == 0 ||
        (s[from] == '0' && (wholeDigits > 1 || from > 0)))
        return false;
    const std::size_t places = point < n ? n - point - 1 : 0;
    if (point < n) {
        if (places == 0 || places > std::size_t(decimals)) return false;
        if (places == std::size_t(decimals)) {
            out[point] = '.';
            return true;
        }
    } else if (decimals == 0) {
        return true;
    }
    // Places missing: the figures moved to the left, the point and zeros after them.
    const std::size_t length = point + 1 + std::size_t(decimals);
    if (length > std::size_t(width)) return false;
    char* moved = to + width - length;
    for (std::size_t k = 0; k < point; ++k) moved[k] = s[k];
    moved[point] = '.';
    for (std::size_t p = 1; p <= std::size_t(decimals); ++p)
        moved[point + p] = p <= places ? s[point + p] : '0';
    return true;
}

// The number in the bytes a table stores for a field of `decimals` places and `width`: "," or
// "." before the decimals, blanks or no-break blanks between groups of three digits; more places
// are rounded half away from zero.
[[gnu::noinline]] CellFault numberBytes(std::string_view s, int decimals, int width, bool whole,
                                        CsvEncoding encoding, char* to) {
    constexpr int kMost = 40; // more digits than any field holds
    char units[kMost + 4];    // with the places filled up and a carry
    int count = 0;            // digits in `units`
    bool overflow = false;
    bool negative = false;
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int group = -1; // digits since the last group separator, -1 before any
    int wholeDigits = 0;
    auto put = [&](char c) {
        if (count == 0 && c == '0') return; // leading zeros count for nothing
        if (count < kMost)
            units[count++] = c;
        else
            overflow = true;
    };
    while (i < n) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            put(c);
            ++wholeDigits;
            if (group >= 0) ++group;
            ++i;
            continue;
        }
        std::size_t sep = c == ' '                                ? 1
                          : static_cast<unsigned char>(c) >= 0x80 ? noBreakAt(s, i, encoding)
                                                                  : 0;
        if (sep == 0) break;
        if (wholeDigits == 0 || (group >= 0 && group != 3) || (group < 0 && wholeDigits > 3))
            return CellFault::NotNumber;
        group = 0;
        i += sep;
    }
    if (group >= 0 && group != 3) return CellFault::NotNumber;
    int places = 0;
    bool up = false, fraction = false;
    if (i < n && (s[i] == ',' || s[i] == '.')) {
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, fraction = true) {
            if (whole && s[i] != '0') return CellFault::NotWhole;
            if (places < decimals) {
                if (count < kMost)
                    units[count++] = s[i];
                else
                    overflow = true;
                ++places;
            } else if (places == decimals) {
                up = s[i] >= '5';
                ++places;
            }
        }
    }
    if (i != n || (wholeDigits == 0 && !fraction)) return CellFault::NotNumber;
    if (overflow) return CellFault::TooWide;
    for (int p = std::min(places, decimals); p < decimals && count < kMost + 2; ++p)
        units[count++] = '0';
    if (up) {
        std::size_t j = std::size_t(count);
        while (j > 0 && units[j - 1] == '9') units[--j] = '0';
        if (j == 0) {
            if (count > kMost + 2) return CellFault::TooWide;
            std::memmove(units + 1, units, std::size_t(count));
            units[0] = '1';
            ++count;
        } else {
            ++units[j - 1];
        }
    }
    // Leading zeros of the places that came after a whole part of zero.
    int lead = 0;
    while (lead < count && units[lead] == '0') ++lead;
    const bool zero = lead == count;
    const int digits = std::max(count - lead, decimals + 1);
    const int length = digits + (decimals > 0 ? 1 : 0) + (negative && !zero ? 1 : 0);
    if (length > width) return CellFault::TooWide;
    char* out = to + width;
    for (int k = 0; k < digits; ++k) {
        if (decimals > 0 && k == decimals) *--out = '.';
        const int from = count - 1 - k;
        *--out = from >= lead ? units[from] : '0';
    }
    if (negative && !zero) *--out = '-';
    std::memset(to, ' ', std::size_t(out - to));
    return CellFault::None;
}

int digitsOf(std::string_view s, std::size_t from, std::size_t count, bool& ok) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

// dd.mm.yyyy, dd.mm.yy (day and month also of one digit) or yyyy-mm-dd.
bool dateOf(std::string_view s, dbf::Date& date) {
    bool ok = true;
    int day = 0, month = 0, year = 0;
    if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        year = digitsOf(s, 0, 4, ok);
        month = digitsOf(s, 5, 2, ok);
        day = digitsOf(s, 8, 2, ok);
    } else {
        const std::size_t first = s.find('.');
        const std::size_t second = first == std::string_view::npos ? first : s.find('.', first + 1);
        if (second == std::string_view::npos || first < 1 || first > 2 || second - first < 2 ||
            second - first > 3)
            return false;
        day = digitsOf(s, 0, first, ok);
        month = digitsOf(s, first + 1, second - first - 1, ok);
        const std::size_t yearDigits = s.size() - second - 1;
        if (yearDigits != 2 && yearDigits != 4) return false;
        year = digitsOf(s, second + 1, yearDigits, ok);
        if (yearDigits == 2) year = expandTwoDigitYear(year);
    }
    if (!ok || !QDate::isValid(year, month, day)) return false;
    date = {year, month, day};
    return true;
}

struct Column {
    int field = -1; // index in the target, -1 left out
    QString header;
    dbf::FieldInfo info; // the field's type and place in the record bytes
    bool given = false;  // the field has a value in a new record (a default)
};

// The cell without its blanks and ="...": most cells have neither, and are told at a glance.
std::string_view trimmedCell(std::string_view s, CsvEncoding encoding) {
    if (s.empty()) return s;
    const auto first = static_cast<unsigned char>(s.front());
    const auto last = static_cast<unsigned char>(s.back());
    if (first > ' ' && first < 0x80 && first != '=' && last > ' ' && last < 0x80) return s;
    return trimmed(s, encoding);
}

bool isAscii(std::string_view s) {
    unsigned char high = 0;
    for (const char c : s) high |= static_cast<unsigned char>(c);
    return high < 0x80;
}

// A cell of UTF-8 text in the table's encoding, kept in `bytes`. Out of line: the ASCII cells
// that most sheets have never come here.
[[gnu::noinline]] std::string_view dbfBytes(std::string_view cell, std::string& bytes,
                                            const CsvReader& reader) {
    bytes = toDbf(reader.text(cell));
    return bytes;
}

// A trimmed, non-empty cell put into its field's bytes at `to`, which are blanks; nothing
// sensible is left there on a fault. A text cell in UTF-8 is decoded by `reader` unless it is
// plain ASCII.
[[gnu::always_inline]] inline CellFault putCell(std::string_view cell, const dbf::FieldInfo& f,
                                                CsvEncoding encoding, char* to,
                                                std::string& textBytes, const CsvReader& reader) {
    if (f.type == 'N') {
        if (plainNumberBytes(cell, f.decimals, f.width, to)) return CellFault::None;
        return numberBytes(cell, f.decimals, f.width, f.decimals == 0, encoding, to);
    }
    if (f.type == 'D') {
        dbf::Date date;
        if (!dateOf(cell, date)) return CellFault::NotDate;
        // yyyymmdd: the year was read from at most four digits.
        int digits = date.year * 10000 + date.month * 100 + date.day;
        for (int k = 7; k >= 0; --k, digits /= 10) to[k] = char('0' + digits % 10);
        return CellFault::None;
    }
    const auto width = std::size_t(f.width);
    if (cell.size() <= width) {
        // Copied and told ASCII in the same loop: most cells are.
        unsigned char high = 0;
        for (std::size_t k = 0; k < cell.size(); ++k) {
            to[k] = cell[k];
            high |= static_cast<unsigned char>(cell[k]);
        }
        if (high < 0x80 || encoding == CsvEncoding::Windows1251) return CellFault::None;
    } else if (encoding == CsvEncoding::Windows1251 || isAscii(cell)) {
        return CellFault::TooLong;
    }
    const std::string_view bytes = dbfBytes(cell, textBytes, reader);
    if (bytes.size() > width) return CellFault::TooLong;
    for (std::size_t k = 0; k < width; ++k) to[k] = k < bytes.size() ? bytes[k] : ' ';
    return CellFault::None;
}

// Why a row is refused, put in words once its piece is taken in.
struct RowRefusal {
    enum class Why { Unclosed, MoreValues, Cell };
    qint64 line = 0; // counted from its piece's first line, 0
    Why why = Why::Cell;
    CellFault fault = CellFault::None;
    std::size_t column = 0;
    std::string_view cell; // in the piece's bytes
};

// Whole rows of the file, split and converted on their own (side by side with other pieces in
// a large file), then taken in in the file's order.
struct Piece {
    std::string rows;
    qint64 offset = 0;   // the file's bytes before it
    qint64 lines = 0;    // the lines its rows take
    std::string records; // of the rows taken, one after the other
    struct Row {
        std::uint32_t end; // where its bytes end in `rows`
        bool taken, refused;
    };
    std::vector<Row> outcomes; // per row, empty rows too
    std::vector<RowRefusal> refused;
    std::exception_ptr failed;
    bool done = false;
};

// Rows into the bytes of records in the target's layout: what does not change from row to row.
struct RowConversion {
    std::vector<Column> columns;
    std::string blankRecord; // a new record: the defaults, blanks elsewhere
    std::string rowRecord;   // where each row starts: the fields its columns feed blank
    CsvEncoding encoding = CsvEncoding::Utf8;
    char delimiter = ',';
    bool keep = true; // the records are kept (false: the rows are only tested)
    const CsvReader* reader = nullptr;

    // Reads nothing but `piece` and itself: pieces are converted side by side.
    void convert(Piece& piece, std::vector<std::string_view>& cells, std::string& textBytes) const {
        piece.records.reserve(keep ? piece.rows.size() * 2 : rowRecord.size());
        qint64& line = piece.lines;
        eachRow(piece.rows, delimiter, cells,
                [&](std::vector<std::string_view>& cells, bool unclosed, std::size_t end,
                    qint64 lines) {
                    const qint64 rowLine = line;
                    line += lines;
                    Piece::Row outcome{std::uint32_t(end), false, false};
                    const std::size_t at = piece.records.size();
                    piece.records += rowRecord;
                    // Each cell trimmed and put into its field in one pass; the first that does
                    // not fit refuses the row.
                    bool empty = true;
                    CellFault fault = CellFault::None;
                    std::size_t faulty = 0;
                    const std::size_t given = std::min(columns.size(), cells.size());
                    for (std::size_t c = 0; c < given; ++c) {
                        const Column& column = columns[c];
                        if (column.field < 0) continue;
                        const std::string_view cell = cells[c] = trimmedCell(cells[c], encoding);
                        char* to = piece.records.data() + at + column.info.offset;
                        if (cell.empty()) { // as a typed record: the default stays
                            if (column.given)
                                std::memcpy(to, blankRecord.data() + column.info.offset,
                                            std::size_t(column.info.width));
                            continue;
                        }
                        empty = false;
                        fault = putCell(cell, column.info, encoding, to, textBytes, *reader);
                        if (fault != CellFault::None) {
                            faulty = c;
                            break;
                        }
                    }
                    auto blankFrom = [&](std::size_t from) {
                        for (std::size_t c = from; c < cells.size(); ++c)
                            if ((c >= columns.size() || columns[c].field < 0) &&
                                !trimmed(cells[c], encoding).empty())
                                return false;
                        return true;
                    };
                    RowRefusal refusal;
                    refusal.line = rowLine;
                    if (empty && blankFrom(0) && !unclosed) {
                        piece.records.resize(at);
                    } else if (unclosed || !blankFrom(columns.size()) || fault != CellFault::None) {
                        refusal.why = unclosed                     ? RowRefusal::Why::Unclosed
                                      : !blankFrom(columns.size()) ? RowRefusal::Why::MoreValues
                                                                   : RowRefusal::Why::Cell;
                        if (refusal.why == RowRefusal::Why::Cell) {
                            refusal.fault = fault;
                            refusal.column = faulty;
                            refusal.cell = cells[faulty];
                        }
                        piece.refused.push_back(refusal);
                        outcome.refused = true;
                        piece.records.resize(at);
                    } else {
                        outcome.taken = true;
                        if (!keep) piece.records.resize(at);
                    }
                    piece.outcomes.push_back(outcome);
                });
    }
};

// The pieces of a large file go side by side on up to this many processors: more of them
// gained little, and on a busy machine their threads waited on one another more than that.
constexpr std::size_t kPieceBytes = 1 << 16;
constexpr unsigned kMostProcessors = 4;

} // namespace

CsvImportResult ImportCsv(const QString& file, const QStringList& fields,
                          const CsvDefaults& defaults, dbf::Table* target, dbf::Table* staff,
                          int staffTinOrder, const std::function<bool(qint64)>& step) {
    CsvReader reader(file);
    const CsvEncoding encoding = reader.dialect().encoding;
    std::vector<std::string_view> cells;
    qint64 line = 0;
    bool unclosed = false;
    if (!reader.next(cells, line, unclosed))
        throw ProgramError(CsvImport::tr("В файле нет строки заголовков."));
    QStringList headers;
    for (const std::string_view cell : cells) headers << reader.text(cell).trimmed();

    // The layout the records are built in: the target's, or the report's when only testing.
    std::vector<dbf::FieldInfo> layout;
    if (target) {
        for (int i = 0; i < target->fieldCount(); ++i) layout.push_back(target->field(i));
    } else {
        int offset = 1;
        for (const FieldSpec& f : ReportLayout()) {
            dbf::FieldInfo info;
            info.name = f.name;
            info.type = f.type;
            info.width = f.width;
            info.decimals = f.decimals();
            info.offset = offset;
            offset += f.width;
            layout.push_back(info);
        }
    }
    const int recordSize = layout.empty() ? 1 : layout.back().offset + layout.back().width;
    auto fieldIndex = [&](std::string_view name) {
        for (std::size_t i = 0; i < layout.size(); ++i)
            if (layout[i].name == name) return int(i);
        return -1;
    };
    std::vector<Column> columns(std::size_t(headers.size()));
    std::vector<bool> fed(layout.size(), false);
    for (qsizetype c = 0; c < headers.size(); ++c) {
        columns[std::size_t(c)].header = headers[c];
        const QString field = c < fields.size() ? fields[c] : QString();
        if (field.isEmpty() || field == u"TABN" || field == u"FULLNAME") continue;
        const int index = fieldIndex(field.toLatin1().constData());
        if (index < 0 || fed[std::size_t(index)]) continue;
        columns[std::size_t(c)].field = index;
        columns[std::size_t(c)].info = layout[std::size_t(index)];
        fed[std::size_t(index)] = true;
    }
    if (std::none_of(columns.begin(), columns.end(), [](const Column& c) { return c.field >= 0; }))
        throw ProgramError(CsvImport::tr(
            "Ни один столбец файла не сопоставлен с полем отчета: в первой строке нужны "
            "заголовки столбцов (например, TIN, S_NAR или \"Иден. код\", \"Доход (Н)\")."));

    // What a field gets when the sheet leaves it empty: the company's code and type as a typed
    // record gets them, the year and quarter given; the other fields stay blank (read as 0).
    const std::string kod = toDbf(defaults.kod);
    std::string blankRecord(std::size_t(recordSize), ' ');
    for (const dbf::FieldInfo& f : layout) {
        std::string value;
        if (f.name == "KOD")
            value = kod;
        else if (f.name == "TYP")
            value = std::to_string(defaults.typ);
        else if (f.name == "RIK")
            value = std::to_string(defaults.year);
        else if (f.name == "PERIOD")
            value = std::to_string(defaults.quarter);
        else
            continue;
        value = value.substr(0, std::size_t(f.width));
        char* to = blankRecord.data() + f.offset;
        if (f.type == 'N')
            std::memcpy(to + f.width - int(value.size()), value.data(), value.size());
        else
            std::memcpy(to, value.data(), value.size());
    }
    // Each row starts with the fields its columns feed blank, the others as in a new record; a
    // column's empty cell puts the default back.
    std::string rowRecord = blankRecord;
    for (Column& column : columns) {
        if (column.field < 0) continue;
        char* to = rowRecord.data() + column.info.offset;
        column.given =
            std::string_view(to, std::size_t(column.info.width)).find_first_not_of(' ') !=
            std::string_view::npos;
        std::memset(to, ' ', std::size_t(column.info.width));
    }
    const bool lookUp = target && staff && staff->isOpen() && fieldIndex("TIN") >= 0 &&
                        fieldIndex("TABN") >= 0 && fieldIndex("FULLNAME") >= 0;

    RowConversion conversion;
    conversion.columns = std::move(columns);
    conversion.blankRecord = std::move(blankRecord);
    conversion.rowRecord = std::move(rowRecord);
    conversion.encoding = encoding;
    conversion.delimiter = reader.dialect().delimiter;
    conversion.keep = target != nullptr;
    conversion.reader = &reader;

    CsvImportResult result;
    auto quotedCell = [&](std::string_view cell) {
        QString t = reader.text(cell);
        if (t.size() > 40) t = t.left(40) + QStringLiteral("…");
        return QStringLiteral("«") + t + QStringLiteral("»");
    };
    auto faultText = [&](CellFault fault, std::string_view cell, const Column& column) {
        const dbf::FieldInfo& f = column.info;
        const bool money = f.decimals > 0;
        // One pass of arg(): a cell's own "%1" stays as it is.
        switch (fault) {
        case CellFault::NotNumber:
            return (money ? CsvImport::tr("сумма %1 в столбце «%2» не число")
                          : CsvImport::tr("значение %1 в столбце «%2» не число"))
                .arg(quotedCell(cell), column.header);
        case CellFault::NotWhole:
            return CsvImport::tr("значение %1 в столбце «%2» не целое число")
                .arg(quotedCell(cell), column.header);
        case CellFault::TooWide:
            return (money ? CsvImport::tr(
                                "сумма %1 в столбце «%2» не помещается в поле %3 (%4 знаков)")
                          : CsvImport::tr("значение %1 в столбце «%2» не помещается в поле "
                                          "%3 (%4 знаков)"))
                .arg(quotedCell(cell), column.header, QString::fromStdString(f.name),
                     QString::number(f.width));
        case CellFault::NotDate:
            return CsvImport::tr("дата %1 в столбце «%2» не дата вида дд.мм.гггг, "
                                 "дд.мм.гг или гггг-мм-дд")
                .arg(quotedCell(cell), column.header);
        case CellFault::TooLong:
            return CsvImport::tr("текст %1 в столбце «%2» длиннее %3 знаков")
                .arg(quotedCell(cell), column.header, QString::number(f.width));
        case CellFault::None:
            break;
        }
        return QString();
    };
    auto reasonOf = [&](const RowRefusal& r) {
        switch (r.why) {
        case RowRefusal::Why::Unclosed:
            return CsvImport::tr("кавычки не закрыты до конца файла");
        case RowRefusal::Why::MoreValues:
            return CsvImport::tr("значений больше, чем столбцов в строке заголовков");
        case RowRefusal::Why::Cell:
            break;
        }
        return faultText(r.fault, r.cell, conversion.columns[r.column]);
    };

    // A piece's rows taken in, in the file's order: `step` before each of them, the refused
    // ones told, the records appended (one engine call per piece, unless each record needs its
    // staff look-up). False when `step` stopped it: only the rows before the stop count.
    bool reserved = false;
    qint64 firstLine = reader.nextLine(); // of the piece taken in next
    auto takeIn = [&](Piece& piece) {
        std::size_t rows = piece.outcomes.size();
        if (step)
            for (std::size_t i = 0; i < piece.outcomes.size(); ++i)
                if (step(piece.offset + piece.outcomes[i].end)) {
                    result.stopped = true;
                    rows = i;
                    break;
                }
        std::size_t taken = 0, refused = 0;
        if (rows == piece.outcomes.size()) {
            refused = piece.refused.size();
            taken = piece.outcomes.size() - refused;
            for (const Piece::Row& r : piece.outcomes) taken -= !r.taken && !r.refused;
        } else {
            for (std::size_t i = 0; i < rows; ++i) {
                taken += piece.outcomes[i].taken;
                refused += piece.outcomes[i].refused;
            }
        }
        for (std::size_t i = 0; i < refused; ++i)
            result.refused << CsvRefusal{firstLine + piece.refused[i].line,
                                         reasonOf(piece.refused[i])};
        firstLine += piece.lines;
        result.taken += qint64(taken);
        if (!target || taken == 0) return !result.stopped;
        const auto n = std::uint32_t(taken);
        const std::string_view records(piece.records.data(),
                                       std::size_t(taken) * std::size_t(recordSize));
        if (!reserved) {
            // Room for as many records as this piece promises for the rest of the file (a
            // report's most at most), so that the table's memory is not moved as it grows.
            reserved = true;
            const double expected = double(n) * double(reader.size() - piece.offset) /
                                    double(std::max<std::size_t>(piece.rows.size(), 1));
            const auto most =
                std::uint32_t(std::min(expected * 1.02 + 1, double(kMaxReportRecords)));
            target->reserve(target->recordCount() + most);
            result.records.reserve(qsizetype(most));
        }
        if (lookUp) {
            for (std::uint32_t k = 0; k < n; ++k) {
                target->append();
                target->setRawRecord(records.substr(std::size_t(k) * std::size_t(recordSize),
                                                    std::size_t(recordSize)));
                LookupStaff(*target, *staff, staffTinOrder);
                target->post();
                result.records << target->recNo();
            }
        } else {
            target->appendRecords(records);
            const std::uint32_t last = target->recordCount();
            for (std::uint32_t r = last - n + 1; r <= last; ++r) result.records << r;
        }
        return !result.stopped;
    };

    // The pieces in the file's order: each read by whichever thread is free (one at a time, so
    // that they come in order) and converted by it, then taken in here in order. A few pieces
    // ahead at most, so that little memory waits; their room serves the pieces after them.
    const qint64 rest = reader.size() - reader.bytesRead();
    std::size_t helpers = 0;
    if (rest >= qint64(4 * kPieceBytes))
        helpers =
            std::min<std::size_t>(std::min(kMostProcessors, std::thread::hardware_concurrency()),
                                  std::size_t(rest / qint64(kPieceBytes))) -
            1;
    std::mutex mutex;   // the pieces and the flags below
    std::mutex reading; // the reader, and the order in which pieces are put in
    std::condition_variable room, converted;
    std::deque<Piece> pieces; // from the next one to take in on
    std::vector<Piece> spare; // taken in, their room kept
    std::exception_ptr readFailed;
    bool readAll = false, quit = false;
    std::size_t ahead = 1;
    // False when there is nothing more to read, or no room for it yet.
    auto readAndConvert = [&](std::vector<std::string_view>& cells, std::string& textBytes) {
        Piece* piece = nullptr;
        {
            std::lock_guard order(reading);
            Piece next;
            {
                std::lock_guard lock(mutex);
                if (readAll || quit || pieces.size() >= ahead) return false;
                if (!spare.empty()) {
                    next.rows = std::move(spare.back().rows);
                    next.records = std::move(spare.back().records);
                    next.outcomes = std::move(spare.back().outcomes);
                    next.records.clear();
                    next.outcomes.clear();
                    spare.pop_back();
                }
            }
            next.offset = reader.bytesRead();
            bool got = false;
            std::exception_ptr failed;
            try {
                got = reader.nextRows(kPieceBytes, next.rows);
            } catch (...) {
                failed = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (!got) {
                readAll = true;
                readFailed = failed;
                converted.notify_all();
                room.notify_all(); // the helpers waiting for room end
                return false;
            }
            pieces.push_back(std::move(next));
            piece = &pieces.back();
        }
        try {
            conversion.convert(*piece, cells, textBytes);
        } catch (...) {
            piece->failed = std::current_exception();
        }
        std::lock_guard lock(mutex);
        piece->done = true;
        converted.notify_one();
        return true;
    };
    auto help = [&] {
        std::vector<std::string_view> cells;
        std::string textBytes;
        for (;;) {
            if (readAndConvert(cells, textBytes)) continue;
            std::unique_lock lock(mutex);
            room.wait(lock, [&] { return quit || readAll || pieces.size() < ahead; });
            if (quit || readAll) return;
        }
    };
    std::vector<std::thread> threads;
    struct Join {
        std::mutex& mutex;
        bool& quit;
        std::condition_variable& room;
        std::vector<std::thread>& threads;
        ~Join() {
            {
                std::lock_guard lock(mutex);
                quit = true;
            }
            room.notify_all();
            for (std::thread& t : threads) t.join();
        }
    } join{mutex, quit, room, threads};
    {
        std::lock_guard lock(mutex); // the helpers read it
        ahead = helpers + 3;
    }
    try {
        while (threads.size() < helpers) threads.emplace_back(help);
    } catch (...) { // no thread to be had: this one does the rest
    }
    std::string textBytes;
    for (;;) {
        Piece* front = nullptr;
        {
            std::lock_guard lock(mutex);
            if (readFailed) std::rethrow_exception(readFailed);
            if (!pieces.empty() && pieces.front().done)
                front = &pieces.front();
            else if (pieces.empty() && readAll)
                break;
        }
        if (!front) {
            // The next piece to take in is being converted: another one meanwhile.
            if (readAndConvert(cells, textBytes)) continue;
            std::unique_lock lock(mutex);
            converted.wait(lock, [&] {
                return readFailed || (!pieces.empty() && pieces.front().done) ||
                       (pieces.empty() && readAll);
            });
            continue;
        }
        if (front->failed) std::rethrow_exception(front->failed);
        const bool goOn = takeIn(*front);
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            spare.push_back(std::move(*front));
            pieces.pop_front();
            // The helpers waiting for room woken once half of it is free, not at every piece:
            // each waking costs more than a piece taken in.
            wake = pieces.size() == ahead / 2;
        }
        if (wake) room.notify_all();
        if (!goOn) break;
    }
    return result;
}

} // namespace talver

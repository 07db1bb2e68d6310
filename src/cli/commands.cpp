#include "cli/commands.h"

#include "cli/checkcommands.h"
#include "cli/importcommand.h"
#include "cli/output.h"

#include "dbf/table.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace talver::cli {
namespace {

const char kUsage[] =
    "Usage: talver-cli COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  export FILE      print a DBF file as UTF-8 CSV: a header line of field names, then one\n"
    "                   line per record (text trimmed, numbers as stored, dates as dd.mm.yyyy)\n"
    "  layout FILE      print which table layout the file matches, or how it differs from the\n"
    "                   report layout\n"
    "  check FILE...    check each report as the program's \"Проверка\" does, with the\n"
    "                   requisites and reference tables of the program folder (TALVER_HOME\n"
    "                   or the folder of the program); print the file name, then each finding\n"
    "  fix FILE -o OUT [--force]\n"
    "                   apply the automatic correction and save the result to OUT as the\n"
    "                   program saves a report; print the findings only the user can repair.\n"
    "                   FILE is never changed; an existing OUT is replaced only with --force\n"
    "  import FILE.csv -o REPORT [--append] [--force] [--skip-bad] [--year Y] [--quarter Q]\n"
    "                   read the records of a CSV file (\",\" \";\" or tab, UTF-8 or\n"
    "                   Windows-1251, a header line naming the fields) into a new report, or\n"
    "                   added to REPORT with --append; year and quarter from the file, else\n"
    "                   --year/--quarter (default: the quarter before today's). Any row that\n"
    "                   cannot be taken is listed with its line and nothing is written, unless\n"
    "                   --skip-bad; exit status 1 when rows were refused\n"
    "  print FILE -o OUT.pdf [--landscape] [--type zvitnyi|novyi|utochniuiuchyi] [--force]\n"
    "                   render the report in its natural order through the print template\n"
    "                   of the program folder (Portrait.frf, or Landscap.frf) into a PDF file\n"
    "                   with the requisites of the program folder, marked as \"Звітний\"\n"
    "                   (the default), \"Звітний новий\" or \"Уточнюючий\"; FILE is never changed\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "Exit status: 0 success (no findings), 1 findings (check, fix), 2 failure (the reason on\n"
    "standard error; check goes on with the other files).\n";

// What a byte asks of a CSV field: 1 a Windows-1251 letter to convert, 2 quotes around the field
// (a comma, a quote or a line break; those bytes are the ASCII characters in Windows-1251).
constexpr std::array<unsigned char, 256> kCsvByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (int b = 0x80; b < 0x100; ++b) kinds[std::size_t(b)] = 1;
    for (const char c : {',', '"', '\n', '\r'}) kinds[std::size_t(c)] = 2;
    return kinds;
}();

unsigned byteKinds(std::string_view bytes) {
    unsigned kinds = 0;
    for (const char c : bytes) kinds |= kCsvByteKinds[static_cast<unsigned char>(c)];
    return kinds;
}

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
void appendCsvField(std::string& out, std::string_view bytes) {
    const unsigned kinds = byteKinds(bytes);
    if (kinds == 0) {
        out.append(bytes); // numbers, codes and dates: most fields
        return;
    }
    if (kinds == 1) {
        appendDbfAsUtf8(out, bytes);
        return;
    }
    out.push_back('"');
    for (std::size_t at = 0;;) {
        const std::size_t quote = bytes.find('"', at);
        appendDbfAsUtf8(out, bytes.substr(at, quote - at));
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

// Engine errors become the reason shown to the user; the file stays untouched.
int failure(FILE* err, const QString& file, const QString& reason) {
    print(err, QStringLiteral("talver-cli: %1: %2\n").arg(file, reason));
    return 2;
}

int exportCsv(const QString& file, FILE* out, FILE* err) {
    dbf::Table table;
    try {
        table.open(file.toStdString(), dbf::OpenMode::Shared);
        std::string text;
        for (int i = 0; i < table.fieldCount(); ++i) {
            if (i > 0) text.push_back(',');
            appendCsvField(text, table.field(i).name);
        }
        text.push_back('\n');
        std::fwrite(text.data(), 1, text.size(), out);
        // The lines are written straight into a buffer with room for the longest line past its
        // mark: a byte becomes at most three of UTF-8, a quote two, plus the quotes and a comma.
        std::vector<dbf::FieldInfo> fields;
        std::size_t longest = 1;
        for (int i = 0; i < table.fieldCount(); ++i) {
            fields.push_back(table.field(i));
            longest += 3 * std::size_t(fields.back().width) + 3;
        }
        // A block of 1 MiB, or less when the whole output is smaller.
        const std::size_t block = std::min<std::size_t>(1 << 20, table.recordCount() * longest);
        constexpr std::size_t kShort = 16; // fields copied as that many bytes, with room after
        std::vector<char> chunk(block + longest + kShort);
        char* const begin = chunk.data();
        char* to = begin;
        for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
            table.go(r);
            const std::string_view view = table.rawRecordView();
            const char* const record = view.data();
            const char* const recordEnd = record + view.size();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const dbf::FieldInfo& f = fields[i];
                if (i > 0) *to++ = ',';
                const char* from = record + f.offset;
                const char* end = from + f.width;
                while (from < end && blankByte(*from)) ++from;
                while (end > from && blankByte(end[-1])) --end;
                if (from == end) continue;
                if (f.type == 'D') {
                    to = writeDate(to,
                                   dbf::dateFromBytes({record + f.offset, std::size_t(f.width)}));
                    continue;
                }
                const std::string_view bytes(from, std::size_t(end - from));
                if (byteKinds(bytes) == 0) { // numbers, codes and dates: most fields
                    if (end - from <= std::ptrdiff_t(kShort) &&
                        recordEnd - from >= std::ptrdiff_t(kShort))
                        std::memcpy(to, from, kShort); // no call per field
                    else
                        std::copy(from, end, to);
                    to += end - from;
                } else {
                    text.clear();
                    appendCsvField(text, bytes);
                    to = std::copy(text.begin(), text.end(), to);
                }
            }
            *to++ = '\n';
            if (std::size_t(to - begin) >= block) {
                std::fwrite(begin, 1, std::size_t(to - begin), out);
                to = begin;
            }
        }
        std::fwrite(begin, 1, std::size_t(to - begin), out);
    } catch (const dbf::Error& e) {
        return failure(err, file, QString::fromUtf8(e.what()));
    }
    return 0;
}

int layout(const QString& file, FILE* out, FILE* err) {
    try { // the reason a file cannot be read at all, from its header alone
        dbf::Table::structure(file.toStdString());
    } catch (const dbf::Error& e) {
        return failure(err, file, QString::fromUtf8(e.what()));
    }
    QString reportDifferences;
    for (const auto& named : AllLayouts()) {
        QString differences;
        if (CheckTableLayout(file, named.layout, differences)) {
            print(out, QString::fromLatin1(named.name) + QLatin1Char('\n'));
            return 0;
        }
        if (&named.layout == &ReportLayout()) reportDifferences = differences;
    }
    reportDifferences.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    if (!reportDifferences.endsWith(QLatin1Char('\n'))) reportDifferences += QLatin1Char('\n');
    print(out, QStringLiteral("no layout matches; differences from ReportLayout:\n") +
                   reportDifferences);
    return 0;
}

} // namespace

namespace {

int runCommand(const QStringList& args, FILE* out, FILE* err, PrintCommand printCommand);

} // namespace

int run(const QStringList& args, FILE* out, FILE* err, PrintCommand printCommand) {
    const int status = runCommand(args, out, err, printCommand);
    // Every write went through the stream: one that failed left its flag, the last ones show at
    // the flush. An output cut short is no success.
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    if (flushed && !std::ferror(out)) return status;
    const int error = errno;
    print(err, QStringLiteral("talver-cli: cannot write the output: %1\n")
                   .arg(error ? QString::fromLocal8Bit(std::strerror(error))
                              : QStringLiteral("write error")));
    return 2;
}

namespace {

int runCommand(const QStringList& args, FILE* out, FILE* err, PrintCommand printCommand) {
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        print(args.isEmpty() ? err : out, QString::fromUtf8(kUsage));
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args[0];
    if (command == QLatin1String("check") && args.size() >= 2) return check(args.mid(1), out, err);
    if (command == QLatin1String("import")) return importCsv(args.mid(1), out, err);
    if (command == QLatin1String("fix") || (printCommand && command == QLatin1String("print"))) {
        const bool printing = command == QLatin1String("print");
        QString input, output, type;
        bool force = false, landscape = false, ok = true;
        for (qsizetype i = 1; i < args.size(); ++i) {
            if (args[i] == QLatin1String("-o") && i + 1 < args.size())
                output = args[++i];
            else if (args[i] == QLatin1String("--force"))
                force = true;
            else if (printing && args[i] == QLatin1String("--landscape"))
                landscape = true;
            else if (printing && args[i] == QLatin1String("--type") && i + 1 < args.size())
                type = args[++i];
            else if (input.isEmpty())
                input = args[i];
            else
                ok = false;
        }
        if (ok && !input.isEmpty() && !output.isEmpty())
            return printing ? printCommand(input, output, landscape, type, force, err)
                            : fix(input, output, force, out, err);
    }
    if ((command == QLatin1String("export") || command == QLatin1String("layout")) &&
        args.size() == 2) {
        return command == QLatin1String("export") ? exportCsv(args[1], out, err)
                                                  : layout(args[1], out, err);
    }
    print(err, QStringLiteral("talver-cli: unknown command or wrong arguments\n\n") +
                   QString::fromUtf8(kUsage));
    return 2;
}

} // namespace

} // namespace talver::cli

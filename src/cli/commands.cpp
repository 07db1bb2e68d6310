#include "cli/commands.h"

#include "cli/checkcommands.h"
#include "cli/output.h"
#include "cli/printcommand.h"

#include "dbf/table.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QByteArray>
#include <cstdio>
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
    "  print FILE -o OUT.pdf [--landscape] [--force]\n"
    "                   render the report in its natural order through the print template\n"
    "                   of the program folder (Portrait.frf, or Landscap.frf) into a PDF file\n"
    "                   with the requisites of the program folder; FILE is never changed\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 success (no findings), 1 findings (check, fix), 2 failure (the reason on\n"
    "standard error; check goes on with the other files).\n";

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
// Windows-1251 bytes of those characters are the ASCII ones, so the bytes decide.
void appendCsvField(std::string& out, std::string_view bytes) {
    bool ascii = true, plain = true;
    for (const char c : bytes) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        plain = plain && c != ',' && c != '"' && c != '\n' && c != '\r';
    }
    if (plain) {
        if (ascii)
            out.append(bytes); // numbers, codes and dates: most fields
        else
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

std::string_view trimmed(std::string_view bytes) {
    auto blank = [](char c) { return c == ' ' || c == '\0'; };
    std::size_t begin = 0, end = bytes.size();
    while (begin < end && blank(bytes[begin])) ++begin;
    while (end > begin && blank(bytes[end - 1])) --end;
    return bytes.substr(begin, end - begin);
}

void appendDate(std::string& out, const dbf::Date& d) {
    if (d.isNull()) return;
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    out.append(text, std::size_t(n));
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
        std::vector<dbf::FieldInfo> fields;
        for (int i = 0; i < table.fieldCount(); ++i) fields.push_back(table.field(i));
        for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
            table.go(r);
            const std::string_view record = table.rawRecordView();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const dbf::FieldInfo& f = fields[i];
                if (i > 0) text.push_back(',');
                if (f.type == 'D')
                    appendDate(text, table.getDate(int(i)));
                else
                    appendCsvField(
                        text, trimmed(record.substr(std::size_t(f.offset), std::size_t(f.width))));
            }
            text.push_back('\n');
            if (text.size() > (1 << 20)) {
                std::fwrite(text.data(), 1, text.size(), out);
                text.clear();
            }
        }
        std::fwrite(text.data(), 1, text.size(), out);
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

int run(const QStringList& args, FILE* out, FILE* err) {
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        print(args.isEmpty() ? err : out, QString::fromUtf8(kUsage));
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args[0];
    if (command == QLatin1String("check") && args.size() >= 2) return check(args.mid(1), out, err);
    if (command == QLatin1String("fix") || command == QLatin1String("print")) {
        const bool printing = command == QLatin1String("print");
        QString input, output;
        bool force = false, landscape = false, ok = true;
        for (qsizetype i = 1; i < args.size(); ++i) {
            if (args[i] == QLatin1String("-o") && i + 1 < args.size())
                output = args[++i];
            else if (args[i] == QLatin1String("--force"))
                force = true;
            else if (printing && args[i] == QLatin1String("--landscape"))
                landscape = true;
            else if (input.isEmpty())
                input = args[i];
            else
                ok = false;
        }
        if (ok && !input.isEmpty() && !output.isEmpty())
            return printing ? printPdf(input, output, landscape, force, err)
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

} // namespace talver::cli

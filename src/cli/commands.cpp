/*
 * Reads the command line, runs the command it names and turns the outcome into the exit status.
 * `run` is the way in: where an argument is "-", it lets StandardStreams put a temporary file in
 * its place, so that the commands deal with named files only. `runCommand` then chooses by the
 * first argument, handling export and layout here and passing the other commands on. Back in
 * `run`, gathered messages and a spooled output are passed on, and a final flush decides whether
 * the status may stand.
 */
#include "cli/commands.h"
#include "cli/tempfolder.h"

#include "cli/checkcommands.h"
#include "cli/importcommand.h"
#include "cli/output.h"

#include "dbf/table.h"
#include "storage/codec.h"
#include "storage/csvexport.h"
#include "storage/layouts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace talver::cli {
namespace {

// The program's own texts on the command line.
class CliCommands {
    Q_DECLARE_TR_FUNCTIONS(CliCommands)
};

// Printed on `out` when help was asked for and on `err` when the arguments are missing or wrong,
// so that piped output does not get mixed with it.
QString usage() {
    return CliCommands::tr(
        "Использование: talver-cli КОМАНДА АРГУМЕНТЫ\n"
        "\n"
        "Команды:\n"
        "  export FILE [--excel] [--delimiter D] [--encoding E]\n"
        "                   вывести файл DBF как CSV в UTF-8: строка имен полей, затем по\n"
        "                   строке на запись (текст без концевых пробелов, числа как записаны,\n"
        "                   даты как дд.мм.гггг).\n"
        "                   --excel: для электронной таблицы (\";\", концы строк Windows, UTF-8\n"
        "                   с BOM, десятичная запятая, коды как =\"0123\", чтобы сохранить\n"
        "                   ведущие нули); --delimiter \";\", \",\", \"|\" или tab; --encoding\n"
        "                   utf-8, utf-8-bom или windows-1251\n"
        "  layout FILE      вывести, какой структуре таблицы отвечает файл, или чем он\n"
        "                   отличается от структуры отчета\n"
        "  check [--json] FILE...\n"
        "                   проверить каждый отчет, как это делает \"Проверка\" программы, с\n"
        "                   реквизитами и справочниками папки программы (TALVER_HOME или папка\n"
        "                   самой программы); вывести имя файла, затем каждую найденную ошибку.\n"
        "                   --json: один документ JSON, по каждому файлу каждая ошибка с ее\n"
        "                   правилом, видом, сообщением и числом и записями, к которым она\n"
        "                   относится (место в файле, NP, TIN, поле)\n"
        "  fix FILE -o OUT [--force]\n"
        "                   исправить автоматически и сохранить результат в OUT, как программа\n"
        "                   сохраняет отчет; вывести ошибки, которые может исправить только\n"
        "                   пользователь. FILE никогда не меняется; существующий OUT\n"
        "                   заменяется только с --force\n"
        "  import FILE.csv -o REPORT [--append] [--force] [--skip-bad] [--year Y] [--quarter Q]\n"
        "                   прочитать записи файла CSV (\",\" \";\" или tab, UTF-8 или\n"
        "                   Windows-1251, строка заголовка с именами полей) в новый отчет или,\n"
        "                   с --append, добавить их в REPORT; год и квартал из файла, иначе\n"
        "                   --year/--quarter (по умолчанию квартал перед текущим). Каждая строка,\n"
        "                   которую нельзя принять, выводится с ее номером, и ничего не\n"
        "                   записывается, если не задан --skip-bad; код завершения 1, когда\n"
        "                   есть отказанные строки\n"
        "  print FILE -o OUT.pdf [--landscape] [--type zvitnyi|novyi|utochniuiuchyi] [--force]\n"
        "                   напечатать отчет в его естественном порядке по шаблону печати папки\n"
        "                   программы (Portrait.frf или Landscap.frf) в файл PDF с реквизитами\n"
        "                   папки программы, с отметкой \"Звітний\" (по умолчанию), \"Звітний\n"
        "                   новий\" или \"Уточнюючий\"; FILE никогда не меняется\n"
        "  --help           этот текст\n"
        "  --version        версия программы\n"
        "\n"
        "Код завершения: 0 успех (ошибок нет), 1 найдены ошибки (check, fix), 2 сбой (причина\n"
        "в стандартном потоке ошибок; check продолжает с остальными файлами).\n");
}

// Engine errors become the reason shown to the user; the file stays untouched.
int failure(FILE* err, const QString& file, const QString& reason) {
    // Both values go into one arg() call, so a "%2" within a file name is not taken for a
    // placeholder. The result is the exit status for a failure, which lets callers return it
    // directly.
    print(err, QStringLiteral("talver-cli: %1: %2\n").arg(file, reason));
    return 2;
}

// `export FILE [--excel] [--delimiter D] [--encoding E]`; false with the reason for arguments
// that make no export.
bool readExportArguments(const QStringList& args, QString& file, CsvFormat& format,
                         QString& reason) {
    // Options may stand before or after FILE and are applied from left to right, so a later one
    // overrides an earlier one.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Empty after the last argument. The options with a value also test that one follows, so a
        // closing "--delimiter" drops through to the refusal at the end of the chain.
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (arg == u"--excel") {
            // The spreadsheet format replaces all settings so far, and only a delimiter other than
            // a comma is carried over: "--delimiter | --excel" keeps "|". An encoding has to
            // follow --excel to take effect.
            const CsvFormat given = format;
            format = SpreadsheetCsvFormat();
            if (given.delimiter != ',') format.delimiter = given.delimiter;
        } else if (arg == u"--delimiter" && i + 1 < args.size()) {
            ++i;
            // A tab can be given as the word, as a backslash and a "t", or as the character
            // itself, since shells differ in what is easy to type.
            if (value == u"tab" || value == u"\\t" || value == u"\t")
                format.delimiter = '\t';
            else if (value == u";" || value == u"," || value == u"|")
                format.delimiter = value[0].toLatin1();
            else {
                reason = CliCommands::tr("--delimiter: \";\", \",\", \"|\" или tab");
                return false;
            }
        } else if (arg == u"--encoding" && i + 1 < args.size()) {
            ++i;
            const QString e = value.toLower();
            if (e == u"utf-8" || e == u"utf8") {
                // Each encoding sets both flags, so nothing remains from --excel or from an
                // earlier --encoding. The byte order mark belongs to UTF-8 and is therefore off
                // for windows-1251.
                format.windows1251 = format.bom = false;
            } else if (e == u"utf-8-bom" || e == u"utf8-bom") {
                format.windows1251 = false;
                format.bom = true;
            } else if (e == u"windows-1251" || e == u"cp1251") {
                format.windows1251 = true;
                format.bom = false;
            } else {
                reason = CliCommands::tr("--encoding: utf-8, utf-8-bom или windows-1251");
                return false;
            }
        } else if (file.isEmpty() && (!arg.startsWith(u'-') || arg == u"-")) {
            // The first argument that is no option becomes FILE. A second one, or an unknown
            // option, ends in the branch below and is refused.
            file = arg;
        } else {
            reason = CliCommands::tr("лишний аргумент %1").arg(arg);
            return false;
        }
    }
    if (file.isEmpty()) reason = CliCommands::tr("нужен FILE");
    return !file.isEmpty();
}

int exportCsv(const QStringList& args, FILE* out, FILE* err) {
    QString file, reason;
    CsvFormat format;
    if (!readExportArguments(args, file, format, reason)) {
        print(err, QStringLiteral("talver-cli: export: ") + reason + QLatin1Char('\n'));
        return 2;
    }
    dbf::Table table;
    table.setIndexFile(dbf::IndexFile::None); // the user's file: nothing beside it is read
    try {
        table.open(file.toStdString(), dbf::OpenMode::Shared);
        // The text is written piece by piece as WriteCsv delivers it. The result of fwrite is not
        // tested here because the stream keeps its error flag, which `run` looks at in the end.
        WriteCsv(table, nullptr, format, [out](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        });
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
    // The first layout that fits is printed, so the order of AllLayouts decides if a file should
    // match several.
    for (const auto& named : AllLayouts()) {
        QString differences;
        if (CheckTableLayout(file, named.layout, differences)) {
            print(out, QString::fromLatin1(named.name) + QLatin1Char('\n'));
            return 0;
        }
        // The layout is recognized by its address, not its content. Only the differences from the
        // report layout are kept, since they alone are shown when nothing fits.
        if (&named.layout == &ReportLayout()) reportDifferences = differences;
    }
    // The differences may separate their lines with "\n\r"; on a terminal or in a pipe plain line
    // ends are wanted, with one at the very end.
    reportDifferences.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    if (!reportDifferences.endsWith(QLatin1Char('\n'))) reportDifferences += QLatin1Char('\n');
    print(out, CliCommands::tr("ни одна структура не подходит; отличия от ReportLayout:\n") +
                   reportDifferences);
    // A file that fits no layout is still an answer, so the status is that of success.
    return 0;
}

} // namespace

namespace {

// Declared ahead because `run` calls it before its definition. Reopened unnamed namespaces in one
// source file are the same namespace, so both refer to one function.
int runCommand(const QStringList& args, FILE* out, FILE* err, PrintCommand printCommand);

} // namespace

namespace {

// "-" for a file: standard input spooled into a temporary file, standard output written from
// one when the command is done.
class StandardStreams {
public:
    // The arguments with "-" replaced; false with a message on `err` when that cannot be done.
    bool prepare(const QStringList& args, FILE* in, FILE* err, QStringList& replaced) {
        replaced = args;
        // Starts behind the command name, which also makes the look at the preceding argument
        // valid.
        for (qsizetype i = 1; i < replaced.size(); ++i) {
            if (replaced[i] != u"-") continue;
            // Only a "-" directly after "-o" means standard output; anywhere else it means
            // standard input.
            const bool output = replaced[i - 1] == u"-o";
            if (!dir_.isValid()) {
                print(err, CliCommands::tr("talver-cli: не удается создать временную папку\n"));
                return false;
            }
            if (output) {
                // Only the path is set here; the command creates the file, and copyOutput reads it
                // afterwards.
                output_ = dir_.filePath(QStringLiteral("stdout"));
                replaced[i] = output_;
                continue;
            }
            // Standard input can be read only once, so a second "-" as an input gets the file
            // already spooled.
            if (input_.isEmpty()) {
                input_ = dir_.filePath(args[0] == u"import" ? QStringLiteral("stdin.csv")
                                                            : QStringLiteral("stdin"));
                // Closed at the end of this block, which puts its last buffered bytes in the file
                // before the command opens it.
                QFile file(input_);
                bool ok = file.open(QIODevice::WriteOnly);
                char buffer[1 << 16];
                // Ends at the end of input, on a read error or on a short write. `ok` shows the
                // write failure, and ferror below tells a read error from the plain end.
                for (std::size_t n; ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
                    ok = file.write(buffer, qint64(n)) == qint64(n);
                if (!ok || std::ferror(in)) {
                    print(err,
                          CliCommands::tr("talver-cli: не удается прочитать стандартный ввод\n"));
                    return false;
                }
            }
            replaced[i] = input_;
        }
        return true;
    }
    bool writesOutput() const { return !output_.isEmpty(); }
    // The output file's bytes on `out`; false when they cannot be read.
    bool copyOutput(FILE* out) const {
        QFile file(output_);
        if (!file.exists()) return true; // the command wrote nothing
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = file.readAll();
        return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out) ==
               std::size_t(bytes.size());
    }
    // A message as the user named the files.
    QString shown(QString text) const {
        // An unused path is empty and must be skipped: replacing an empty string would put a "-"
        // between all the characters of the text.
        if (!input_.isEmpty()) text.replace(input_, QStringLiteral("-"));
        if (!output_.isEmpty()) text.replace(output_, QStringLiteral("-"));
        return text;
    }

private:
    TempFolder dir_;
    QString input_, output_;
};

} // namespace

// Returns the exit status. A null `in` means the process's own standard input.
int run(const QStringList& args, FILE* out, FILE* err, PrintCommand printCommand, FILE* in) {
    // Stands when the standard streams cannot be prepared, as no command runs then.
    int status = 2;
    if (!args.contains(QStringLiteral("-"))) {
        status = runCommand(args, out, err, printCommand);
    } else {
        // Owns the temporary folder, so it has to live until the output has been copied.
        StandardStreams streams;
        QStringList replaced;
        if (streams.prepare(args, in ? in : stdin, err, replaced)) {
            // The command's messages gathered, to name the files as the user did.
            char* text = nullptr;
            std::size_t size = 0;
            // The buffer grows with what is written to it. `text` and `size` are dependable only
            // after a flush or close, and the buffer has to be released with free().
            FILE* messages = open_memstream(&text, &size);
            if (!messages) {
                // Without the buffer the command still runs, but its messages then show the
                // temporary paths.
                status =
                    runCommand(replaced, streams.writesOutput() ? err : out, err, printCommand);
            } else {
                // When the document itself goes to standard output, what the command prints on
                // `out` is sent along with the messages to `err`. For "fix - -o -" the findings
                // thus stay apart from the bytes of the report.
                status = runCommand(replaced, streams.writesOutput() ? messages : out, messages,
                                    printCommand);
                std::fclose(messages);
                print(err, streams.shown(QString::fromUtf8(text, qsizetype(size))));
                std::free(text);
            }
            // Status 1 still delivers the output, because "fix" returns it for a report that was
            // written but has findings left. Only a failure holds it back.
            if (streams.writesOutput() && status != 2 && !streams.copyOutput(out)) status = 2;
        }
    }
    // Every write went through the stream: one that failed left its flag, the last ones show at
    // the flush. An output cut short is no success.
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    if (flushed && !std::ferror(out)) return status;
    // Saved before printing, which may change errno. It can be 0 when an earlier write failed and
    // the flush did not; the general text is used then.
    const int error = errno;
    print(err, CliCommands::tr("talver-cli: не удается записать вывод: %1\n")
                   .arg(error ? QString::fromLocal8Bit(std::strerror(error))
                              : CliCommands::tr("ошибка записи")));
    return 2;
}

namespace {

int runCommand(const QStringList& args, FILE* out, FILE* err, PrintCommand printCommand) {
    // The test for an empty list comes first because the others read args[0]. Help that was asked
    // for is a success, while a call without arguments is a failure.
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        print(args.isEmpty() ? err : out, usage());
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args[0];
    if (command == QLatin1String("check")) {
        QStringList files = args.mid(1);
        // The option is accepted at any place and taken out, so that what remains is the list of
        // files. With no file left, control goes on to the usage message at the end.
        const bool json = files.removeAll(QStringLiteral("--json")) > 0;
        if (!files.isEmpty()) return check(files, out, err, json);
    }
    if (command == QLatin1String("import")) return importCsv(args.mid(1), out, err);
    // "print" exists only when the caller supplies a function for it; without one it is treated as
    // an unknown command. Both commands share the parsing because each needs an input and "-o"
    // with an output.
    if (command == QLatin1String("fix") || (printCommand && command == QLatin1String("print"))) {
        const bool printing = command == QLatin1String("print");
        QString input, output, type;
        bool force = false, landscape = false, ok = true;
        for (qsizetype i = 1; i < args.size(); ++i) {
            // An "-o" without a value is not taken as the option: in "fix a.dbf -o" it counts as a
            // second input and clears `ok`.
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
        // An incomplete command does not return here but falls through to the usage message.
        // `type` is passed on as given, empty without --type.
        if (ok && !input.isEmpty() && !output.isEmpty())
            return printing ? printCommand(input, output, landscape, type, force, err)
                            : fix(input, output, force, out, err);
    }
    if (command == QLatin1String("export")) return exportCsv(args.mid(1), out, err);
    if (command == QLatin1String("layout") && args.size() == 2) return layout(args[1], out, err);
    // Reached by unknown commands and by known ones whose arguments did not fit.
    print(err, CliCommands::tr("talver-cli: неизвестная команда или неверные аргументы\n\n%1")
                   .arg(usage()));
    return 2;
}

} // namespace

} // namespace talver::cli

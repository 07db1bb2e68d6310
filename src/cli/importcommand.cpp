/*
 * Loads the rows of a CSV file into a report table, building the result apart from the target. The
 * arguments and the input and output pair are judged first, and a refusal there ends with status
 * 2. The table is then made in the temporary file of a FileReplacement, filled with the old
 * records when appending, then with the CSV rows, and closed. The commit comes last, so refused
 * rows without --skip-bad, or an exception, leave before it. Complaints go to err, the count of
 * loaded records to out.
 */
#include "cli/importcommand.h"

#include "cli/output.h"

#include "core/errors.h"
#include "core/folders.h"
#include "editing/csvimport.h"
#include "reference/requisites.h"
#include "storage/filereplacement.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace talver::cli {
namespace {

class CliImport {
    Q_DECLARE_TR_FUNCTIONS(CliImport)
};

struct ImportArguments {
    QString input, output;
    bool append = false, force = false, skipBad = false;
    // Empty means the option was not given. The two are independent: --year alone is combined with
    // the quarter worked out from today's date.
    std::optional<int> year, quarter;
};

// False with the reason for arguments that do not make an import.
bool readArguments(const QStringList& args, ImportArguments& a, QString& reason) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Reads the number after the current option and moves i past it only on success. A missing
        // value leaves ok false, so it gets the same message as a word or a number out of range:
        // "--quarter 4" stores 4, "--quarter 5" is refused.
        auto value = [&](std::optional<int>& to, int low, int high) {
            bool ok = false;
            const int v = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || v < low || v > high) {
                reason = CliImport::tr("%1 ждет число от %2 до %3")
                             .arg(arg, QString::number(low), QString::number(high));
                return false;
            }
            to = v;
            ++i;
            return true;
        };
        // An -o with nothing after it fails this test and ends in the last branch as an extra
        // argument, since it begins with a dash.
        if (arg == u"-o" && i + 1 < args.size()) {
            a.output = args[++i];
        } else if (arg == u"--append") {
            a.append = true;
        } else if (arg == u"--force") {
            a.force = true;
        } else if (arg == u"--skip-bad") {
            a.skipBad = true;
        } else if (arg == u"--year") {
            if (!value(a.year, 1900, 2999)) return false;
        } else if (arg == u"--quarter") {
            if (!value(a.quarter, 1, 4)) return false;
        } else if (a.input.isEmpty() && (!arg.startsWith(u'-') || arg == u"-")) {
            // Only the first word without a dash (or a lone "-") becomes the input; a second one
            // finds the input taken and is refused.
            a.input = arg;
        } else {
            reason = CliImport::tr("лишний аргумент %1").arg(arg);
            return false;
        }
    }
    if (a.input.isEmpty() || a.output.isEmpty()) {
        reason = CliImport::tr("нужны FILE.csv и -o REPORT");
        return false;
    }
    return true;
}

} // namespace

int importCsv(const QStringList& args, FILE* out, FILE* err) {
    ImportArguments a;
    QString reason;
    if (!readArguments(args, a, reason)) {
        print(err, QStringLiteral("talver-cli: import: ") + reason + QLatin1Char('\n'));
        return 2;
    }
    // Tested before the flags are looked at, so neither --force nor --append can make the input
    // its own target.
    if (SameFile(a.input, a.output)) {
        print(err, inputNeverOverwritten(a.output));
        return 2;
    }
    const bool exists = QFileInfo::exists(a.output);
    // Either flag lets an existing file through. With both given the old records are kept, because
    // the copying below looks at append alone.
    if (exists && !a.append && !a.force) {
        print(err,
              CliImport::tr("%1: файл уже есть; --force заменяет его, --append добавляет к нему\n")
                  .arg(a.output));
        return 2;
    }
    if (!exists && a.append) {
        print(err, CliImport::tr("%1: нет такого файла, добавлять не к чему\n").arg(a.output));
        return 2;
    }
    try {
        Requisites requisites;
        LoadRequisites(requisites, SettingsFileName());
        EstablishCompany(requisites, SettingsFileName());
        CsvDefaults defaults;
        const QDate today = QDate::currentDate();
        // The period computed from today goes in first; the two lines after it then replace only
        // the part the user named.
        PreviousQuarter(today.year(), today.month(), defaults.year, defaults.quarter);
        if (a.year) defaults.year = *a.year;
        if (a.quarter) defaults.quarter = *a.quarter;
        defaults.kod = requisites.Kod;
        defaults.typ = requisites.Typ;

        QString differences;
        // Checked before the replacement is begun, so records are never added to a table of
        // another layout.
        if (a.append && !CheckTableLayout(a.output, ReportLayout(), differences))
            throw ProgramError(
                CliImport::tr("%1: не отчет формы 1ДФ, добавлять в него нельзя").arg(a.output));
        FileReplacement file(a.output);
        if (!CreateTableFromLayout(file.temporary(), ReportLayout(), nullptr, dbf::IndexFile::None))
            throw EFile(CliImport::tr("Не удается записать файл %1").arg(a.output));
        CsvImportResult result;
        {
            // The block ends the table's life before the result is judged and the file committed;
            // nothing may still hold the temporary file open by then.
            dbf::Table report;
            report.setIndexFile(dbf::IndexFile::None); // it becomes the user's file
            report.open(file.temporary().toStdString());
            if (a.append) report.appendFrom(a.output.toStdString());
            file.lockTarget(); // a program holding the report keeps it
            // The preview's column mapping serves both the warnings below and ImportCsv, so the
            // columns named as left out are the ones really left out.
            const CsvPreview preview = ReadCsvPreview(a.input, 0);
            // A column left out silently would look like a sheet whose sums are all empty.
            for (qsizetype c = 0; c < preview.headers.size(); ++c) {
                // A column is unmatched when it lies past the end of fields or its field name is
                // empty. This is only a warning and the import goes on. A column without a header
                // is named by its number from one: c = 2 gives "№ 3".
                if (c < preview.fields.size() && !preview.fields[c].isEmpty()) continue;
                const QString header = preview.headers[c].isEmpty()
                                           ? CliImport::tr("№ %1").arg(c + 1)
                                           : preview.headers[c];
                print(err, CliImport::tr("%1: столбец «%2» не сопоставлен с полем отчета и не "
                                         "загружается\n")
                               .arg(a.input, header));
            }
            report.setFastMode(true);
            result = ImportCsv(a.input, preview.fields, defaults, &report);
            report.close();
        }
        for (const CsvRefusal& refusal : result.refused)
            print(err, a.input + QStringLiteral(": ") + refusalText(refusal) + QLatin1Char('\n'));
        // Returning here skips the commit. With ten rows of which three are refused, nothing is
        // written and the status is 1; with --skip-bad the other seven are written.
        if (!result.refused.isEmpty() && !a.skipBad) {
            print(err, CliImport::tr("%1: отказано строк: %2; ничего не записано (--skip-bad "
                                     "записывает остальные)\n")
                           .arg(a.input, QString::number(result.refused.size())));
            return 1;
        }
        file.commit();
        print(out, CliImport::tr("%1: записей загружено: %2\n")
                       .arg(a.output, QString::number(result.taken)));
        // Refused rows give status 1 even when --skip-bad has let the rest be written, so a script
        // can still notice them.
        return result.refused.isEmpty() ? 0 : 1;
    } catch (const ProgramError& e) {
        // Both handlers fall through to status 2. The prefix is the input's name, even when the
        // failure concerns the output.
        print(err, a.input + QStringLiteral(": ") + shownText(e.text()) + QLatin1Char('\n'));
    } catch (const std::exception& e) {
        print(err,
              a.input + QStringLiteral(": ") + QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    }
    return 2;
}

} // namespace talver::cli

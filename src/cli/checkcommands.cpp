/*
 * Checks reports and writes corrected ones for the command line. Either command first builds a
 * Workspace, which holds a temporary folder, copies of the reference tables and the requisites,
 * then has checkFile load a report into a working copy in that folder and run the check on it. The
 * counts land in the program-wide CheckRules, so the findings of one report have to be read before
 * the next is checked. The corrected copy lies in the Workspace's folder as well and is used while
 * the Workspace lives.
 */
#include "cli/checkcommands.h"
#include "cli/tempfolder.h"

#include "cli/output.h"

#include "checking/checkrules.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/progress.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "report/printrender.h"
#include "storage/codec.h"
#include "storage/documents.h"
#include "storage/layouts.h"
#include "storage/saving.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <new>
#include <system_error>

namespace talver::cli {
namespace {

// Supplies a static tr() under its own translation context, so the free functions here can
// translate their texts without a QObject.
class CliCheck {
    Q_DECLARE_TR_FUNCTIONS(CliCheck)
};

// The text for the user: the program's own, or the engine's reason.
QString reasonOf(const std::exception& e) {
    // ProgramError is tested first because its text is already meant for the user; what matches
    // neither test falls back to what(), read as UTF-8.
    if (const auto* own = dynamic_cast<const ProgramError*>(&e)) return own->text();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return CliCheck::tr("Недостаточно памяти");
    return QString::fromUtf8(e.what());
}

// A table in use by another program gets its own wording; the other error codes share the general
// text for a table that cannot be opened.
QString openFailure(const dbf::Error& e) {
    const QString reason = QString::fromUtf8(e.what());
    return e.code() == dbf::Error::Code::InUse
               ? CliCheck::tr("Ошибка совместного доступа:\n\r%1").arg(reason)
               : tableOpenFailure(reason);
}

// The program's reference tables, read from copies so that a running program keeps its own
// and nothing in the program folder changes; a missing or mismatched table counts as empty.
class Workspace {
public:
    // Each table passes through the same steps: copy, compare with the layout, and create an empty
    // one where no usable copy is left. The tables are opened only after that loop, so the three
    // files exist by then.
    Workspace() : refs(withSlash(dir.path())) {
        const QString program = ProgramFolder();
        const std::pair<const char*, const TableLayout& (*)()> tables[] = {
            {"spr.dbf", &StaffLayout}, {"ozn.dbf", &IncomeKindLayout}, {"lgt.dbf", &BenefitLayout}};
        for (const auto& [name, layout] : tables) {
            const QString source = programFile(program, QLatin1String(name));
            const QString copy = dir.filePath(QLatin1String(name));
            QString differences;
            const QFileInfo info(source);
            // A copy of a FIFO would wait for a writer forever.
            if (info.exists() && !info.isFile())
                throw ProgramError(
                    CliCheck::tr("Не удалось открыть файл %1: это не обычный файл").arg(source));
            // A copy for this command alone: nothing is flushed to the disk.
            std::error_code failed;
            // The overload with an error code reports a failed copy as false instead of throwing,
            // so an unreadable table takes the same path as a missing one.
            if (info.exists() &&
                std::filesystem::copy_file(QFile::encodeName(source).toStdString(),
                                           QFile::encodeName(copy).toStdString(), failed)) {
                // A copy of the wrong layout is removed so that the next test finds no file and
                // puts an empty table in its place.
                if (!CheckTableLayout(copy, layout(), differences)) QFile::remove(copy);
            }
            if (!QFileInfo::exists(copy) && !CreateTableFromLayout(copy, layout()))
                throw ProgramError(CliCheck::tr("Не удается создать временную таблицу."));
        }
        refs.tblSpr.setIndexFile(dbf::IndexFile::None); // the copy's tags in memory only
        refs.tblSpr.open(dir.filePath(QStringLiteral("spr.dbf")).toStdString());
        refs.tblSpr.setCentury(true);
        // This tag goes with the staff table into LoadReport for every report and reaches the
        // check through `refs`, so it is built once, before the first report.
        refs.sprOrders.kod = BuildStaffTinTag(refs.tblSpr);
        refs.tblOzn.open(dir.filePath(QStringLiteral("ozn.dbf")).toStdString());
        refs.tblLgt.open(dir.filePath(QStringLiteral("lgt.dbf")).toStdString());
        const QString ini = SettingsFileName();
        LoadRequisites(requisites, ini);
        EstablishCompany(requisites, ini);
    }

    // Must stay declared before `refs`: members are built in this order, and the constructor hands
    // the folder's path to `refs`. On destruction the order is reversed, so the tables go before
    // the folder object does.
    TempFolder dir;
    ReferenceTables refs;
    Requisites requisites;
    Progress progress;
};

// A record a rule was hit on: its position in the file, NP and TIN.
struct HitRecord {
    // The position in CheckRules, as in CheckRule.
    int rule = 0;
    std::uint32_t position = 0; // 0: the finding concerns the whole report
    QString np, tin;
};

// What one report's check leaves behind. `correctedCopy` is only a path into the Workspace's
// folder, and `hits` stays empty unless checkFile was asked for them.
struct Checked {
    CheckResult result;
    QString correctedCopy;
    std::vector<HitRecord> hits;
};

// The physical numbers of the records not marked deleted: the working copy's records, in order.
std::vector<std::uint32_t> livePositions(const QString& file) {
    // The index in the result is the working record number less one. With record 2 of three marked
    // deleted, the result is {1, 3}, so working record 2 stands for record 3 of the file.
    dbf::Table t;
    t.open(file.toStdString(), dbf::OpenMode::Shared);
    std::vector<std::uint32_t> positions;
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
        t.go(r);
        // The first byte of a raw DBF record is its deletion mark, '*' for a deleted record.
        if (t.rawRecordView()[0] != '*') positions.push_back(r);
    }
    return positions;
}

// Loads a report (an old-layout one converted as the open command does with its default boxes)
// into a working copy and checks it. Raises ProgramError with the text the program would show.
Checked checkFile(Workspace& ws, const QString& file, const QString& tag, bool withHits = false) {
    try { // the reason a file cannot be read at all, from its header alone
        dbf::Table::structure(file.toStdString());
    } catch (const dbf::Error& e) {
        throw ProgramError(tableOpenFailure(QString::fromUtf8(e.what())));
    }
    QString source = file;
    // From here on `source` is what gets loaded: the report itself or its converted copy. `file`
    // keeps naming the user's report, which is needed again for the record positions.
    if (IsOldReportFile(file)) {
        source = ws.dir.filePath(tag + QStringLiteral(".converted"));
        if (!CreateTableFromLayout(source, ReportLayout()))
            throw ProgramError(tableCreateFailure());
        try {
            ConvertOldFile(file, source, true, false, ws.requisites.Kod, ws.requisites.Typ);
        } catch (const dbf::Error&) {
            throw ProgramError(CliCheck::tr(
                "Не удается произвести преобразование таблицы из старого формата в новый."));
        }
    }
    // The caller gives each report its own tag, so the files made for several reports in one
    // folder do not collide.
    const QString working = ws.dir.filePath(tag + QStringLiteral(".tmp"));
    if (!CreateTableFromLayout(working, WorkingLayout())) throw ProgramError(tableCreateFailure());
    dbf::Table data, copy;
    try {
        data.setCentury(true);
        data.setIndexFile(dbf::IndexFile::None); // dropped after the check: no index file kept
        data.open(working.toStdString());
        {
            // The block closes the user's report as soon as its records are in the working copy;
            // the check itself no longer needs it.
            dbf::Table report;
            report.setIndexFile(dbf::IndexFile::None); // the user's file
            report.open(source.toStdString(), dbf::OpenMode::Shared);
            LoadReport(report, data, ws.refs.tblSpr, ws.refs.sprOrders.kod, {});
        }
        // Built after loading, and the one tag the check requires here, because keepIndexTags is
        // switched off below.
        const int top = BuildTopTag(data);
        data.goTop();
        Checked checked;
        checked.correctedCopy = WithExtension(working, QStringLiteral("ret"));
        std::vector<std::pair<int, std::uint32_t>> hits;
        // The values are matched to the members of CheckContext by position, so a member added or
        // moved there must be followed here. A null `hits` spares the check from collecting
        // records that plain text output would not show.
        CheckContext context{
            data,          top,         copy,       checked.correctedCopy,     ws.refs,
            ws.requisites, ws.progress, CheckRules, withHits ? &hits : nullptr};
        context.keepIndexTags = false;
        context.copyRoomAtOnce = true;
        checked.result = CheckTable(context);
        // A failed check comes back as a text in the result, not as an exception; raising it here
        // gives callers a single path for all failures.
        if (checked.result.failed()) throw ProgramError(checked.result.failure);
        if (withHits) {
            // Taken from the user's file even when a converted copy was loaded, so that the
            // positions are those of the file the user named.
            const std::vector<std::uint32_t> positions = livePositions(file);
            for (const auto& [rule, record] : hits) {
                HitRecord h;
                h.rule = rule;
                // Record 0 stands for the whole table: such a hit is still kept, with position 0
                // and empty NP and TIN. The upper bound keeps go() within the working copy.
                if (record > 0 && record <= data.recordCount()) {
                    data.go(record);
                    // Working records count from 1 and the list from 0: with positions {1, 3},
                    // record 2 reads positions[1] and gives 3. A record beyond the list keeps its
                    // working number.
                    h.position = record <= positions.size() ? positions[record - 1] : record;
                    h.np = fromDbfTrimmed(data.getString("NP"));
                    h.tin = fromDbfTrimmed(data.getString("TIN"));
                }
                checked.hits.push_back(h);
            }
        }
        return checked;
    } catch (const dbf::Error& e) {
        throw ProgramError(openFailure(e));
    }
}

// The findings as the findings dialog lists them; `manualOnly` leaves out what the correction
// repairs.
QStringList findingLines(bool manualOnly) {
    // Reads the program-wide table, so it must be called before another check replaces the counts.
    // Rules with a count of 0 are left out.
    QStringList lines;
    for (const Finding& rule : CheckRules)
        if (rule.Count > 0 && !(manualOnly && rule.Kind == 3)) lines << FindingCaption(rule);
    return lines;
}

// The field a rule looks at, where it is one.
QString fieldOfRule(int rule) {
    // Rules about the table's structure, totals or order and the record limit have no single
    // field; for them the result is empty and the JSON record carries no "field" key.
    switch (rule) {
    case RuleNumbering:
        return QStringLiteral("NP");
    case RuleDuplicate:
        return QStringLiteral("TIN");
    case RuleDismissal:
        return QStringLiteral("D_ZVILN");
    case RuleHire:
        return QStringLiteral("D_PRIYN");
    case RuleType:
        return QStringLiteral("TYP");
    case RuleCode:
        return QStringLiteral("KOD");
    case RuleYear:
        return QStringLiteral("RIK");
    case RuleQuarter:
        return QStringLiteral("PERIOD");
    case RuleMark:
        return QStringLiteral("OZNAKA");
    case RuleBenefit:
        return QStringLiteral("OZN_PILG");
    case RuleIncome:
        return QStringLiteral("OZN_DOX");
    case RuleTin:
        return QStringLiteral("TIN");
    default:
        return QString();
    }
}

// The findings of the last check, in the order of the rules, each with the records it was found
// on.
QJsonArray findingsJson(const Checked& checked) {
    // Combines two sources that must come from the same check: the counts in CheckRules and the
    // records in `checked`.
    QJsonArray findings;
    for (int rule = 0; rule < kRuleCount; ++rule) {
        const Finding& f = CheckRules[std::size_t(rule)];
        if (f.Count == 0) continue;
        QJsonArray records;
        // The list can be longer than "count": a rule without CountAll stops counting at 1, while
        // its hits go on being recorded. Hits at position 0 name no record and are passed over, so
        // a finding may also have an empty list.
        for (const HitRecord& h : checked.hits) {
            if (h.rule != rule || h.position == 0) continue;
            QJsonObject record{{QStringLiteral("position"), qint64(h.position)},
                               {QStringLiteral("NP"), h.np},
                               {QStringLiteral("TIN"), h.tin}};
            if (const QString field = fieldOfRule(rule); !field.isEmpty())
                record.insert(QStringLiteral("field"), field);
            records.append(record);
        }
        findings.append(QJsonObject{{QStringLiteral("rule"), rule},
                                    {QStringLiteral("kind"), f.Kind},
                                    {QStringLiteral("title"), f.Title},
                                    {QStringLiteral("message"), FindingCaption(f)},
                                    {QStringLiteral("count"), f.Count},
                                    {QStringLiteral("records"), records}});
    }
    return findings;
}

void printFindings(FILE* out, const QString& file, const QStringList& lines) {
    print(out, file + QLatin1Char('\n'));
    if (lines.isEmpty())
        print(out, CliCheck::tr("Проверка таблицы закончена. Ошибок нет.") + QLatin1Char('\n'));
    else
        for (const QString& line : lines) print(out, line + QLatin1Char('\n'));
}

} // namespace

// Returns 0 when no report had findings, 1 when some had, and 2 when a report could not be
// checked. With `json` the results are gathered and printed once at the end, otherwise report by
// report.
int check(const QStringList& files, FILE* out, FILE* err, bool json) {
    int status = 0;
    QJsonArray reports;
    try {
        // One Workspace serves all the files, so the reference tables are copied and opened once.
        Workspace ws;
        int n = 0;
        for (const QString& file : files) {
            try {
                // The number is raised before the check can fail, so the report after a failed one
                // still gets an unused tag.
                const Checked checked = checkFile(ws, file, QStringLiteral("tbl%1").arg(++n), json);
                const QStringList lines = findingLines(false);
                if (json)
                    reports.append(
                        QJsonObject{{QStringLiteral("file"), file},
                                    {QStringLiteral("findings"), findingsJson(checked)}});
                else
                    printFindings(out, file, lines);
                // A failure outweighs findings: a report with findings, then an unreadable one,
                // then another with findings gives 1, 2 and 2.
                if (!lines.isEmpty() && status == 0) status = 1;
            } catch (const std::exception& e) {
                const QString reason = shownText(reasonOf(e));
                print(err, file + QStringLiteral(": ") + reason + QLatin1Char('\n'));
                // A failed file keeps its place in the document, with "error" where the others
                // have "findings".
                if (json)
                    reports.append(QJsonObject{{QStringLiteral("file"), file},
                                               {QStringLiteral("error"), reason}});
                status = 2;
            }
        }
        if (json)
            print(out,
                  QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("files"), reports}})
                                        .toJson(QJsonDocument::Indented)));
    } catch (const std::exception& e) {
        // Reached when the Workspace cannot be built, among other failures outside the loop's own
        // handler. No JSON document is printed then, only the message.
        print(err,
              QStringLiteral("talver-cli: ") + QString::fromUtf8(e.what()) + QLatin1Char('\n'));
        return 2;
    }
    return status;
}

// The output is tested before any work is done. The result is 0 when nothing is left for the user
// to repair, 1 when the file was written but such findings remain, and 2 on failure.
int fix(const QString& file, const QString& output, bool force, FILE* out, FILE* err) {
    if (outputRefused(file, output, force, err)) return 2;
    try {
        Workspace ws;
        const Checked checked = checkFile(ws, file, QStringLiteral("tbl1"));
        const QStringList manual = findingLines(true);
        // Printed before saving, so the user sees the remaining findings even when the output
        // cannot be written.
        printFindings(out, file, manual);
        // The corrected copy saved as a report: records marked deleted dropped, report layout.
        dbf::Table corrected, saved;
        // Opens the copy in the Workspace's folder, so pack() removes the deleted records there
        // and not in the user's file.
        corrected.open(checked.correctedCopy.toStdString());
        corrected.pack();
        TagOrders orders;
        const SaveOutcome outcome = WriteReportFile(corrected, saved, output, false, orders);
        // Creating the file and filling it are reported separately, and both must have succeeded;
        // an empty error text is replaced by a general one.
        if (!outcome.created || !outcome.filled) {
            print(err, output + QStringLiteral(": ") +
                           (outcome.error.isEmpty() ? CliCheck::tr("Не удается сохранить файл.")
                                                    : outcome.error) +
                           QLatin1Char('\n'));
            return 2;
        }
        return manual.isEmpty() ? 0 : 1;
    } catch (const std::exception& e) {
        print(err, file + QStringLiteral(": ") + shownText(reasonOf(e)) + QLatin1Char('\n'));
    }
    return 2;
}

} // namespace talver::cli

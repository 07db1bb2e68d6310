/*
 * Renders a report file into a PDF by way of a working copy in a temporary folder. The type word,
 * the kind of application and the output are checked before any work is done. Then a print
 * template is found, loadForPrint copies the report into the working table and indexes it, and the
 * values are checked. The prepared report gets its document type and is written out. Failures
 * below printPdf arrive as exceptions and become a message and status 2.
 */
#include "cli/printcommand.h"
#include "cli/tempfolder.h"

#include "cli/output.h"

#include "checking/checkrules.h"
#include "core/errors.h"
#include "core/folders.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "report/preparedreport.h"
#include "report/printrender.h"
#include "storage/documents.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace talver::cli {
namespace {

class CliPrint {
    Q_DECLARE_TR_FUNCTIONS(CliPrint)
};

// The report in a new working copy in `folder`, in its natural order, with its tags. An
// old-layout file is converted as the open command does with its default boxes. The staff list
// is not looked up: the printed form shows neither TABN nor FULLNAME.
TagOrders loadForPrint(const QString& folder, const QString& file, const Requisites& req,
                       dbf::Table& data) {
    try {
        // The structure is read only to see whether it can be: an unreadable file fails here with
        // the table-opening message, before its layout is asked about.
        dbf::Table::structure(file.toStdString());
    } catch (const dbf::Error& e) {
        throw ProgramError(tableOpenFailure(QString::fromUtf8(e.what())));
    }
    QString source = file;
    const QString staff = folder + QStringLiteral("spr.dbf");
    const QString working = folder + QStringLiteral("tbl1.tmp");
    try {
        // An old-layout report is converted into a table in the temporary folder and source is
        // pointed at it, so the loading below is the same for both layouts.
        if (IsOldReportFile(file)) {
            source = folder + QStringLiteral("converted.dbf");
            if (!CreateTableFromLayout(source, ReportLayout()))
                throw ProgramError(tableCreateFailure());
            ConvertOldFile(file, source, true, false, req.Kod, req.Typ);
        }
        // LoadReport takes a staff table and its order, so it is given a freshly created one
        // without records.
        if (!CreateTableFromLayout(staff, StaffLayout()) ||
            !CreateTableFromLayout(working, WorkingLayout()))
            throw ProgramError(tableCreateFailure());
        // These two close when the function ends. The caller's data stays open on tbl1.tmp, so the
        // folder has to outlive it.
        dbf::Table report, noStaff;
        noStaff.open(staff.toStdString());
        const StaffOrders staffOrders = BuildStaffTags(noStaff);
        data.setCentury(true);
        data.open(working.toStdString());
        report.setIndexFile(dbf::IndexFile::None); // the user's file
        report.open(source.toStdString(), dbf::OpenMode::Shared);
        LoadReport(report, data, noStaff, staffOrders.kod, {});
        return BuildIndexTags(data);
    } catch (const dbf::Error& e) {
        throw ProgramError(tableOpenFailure(QString::fromUtf8(e.what())));
    }
}

} // namespace

int printPdf(const QString& file, const QString& output, bool landscape, const QString& type,
             bool force, FILE* err) {
    DocumentType documentType = DocumentType::Reporting;
    QStringList words;
    // An empty word counts as known and leaves the Reporting type set above.
    bool known = type.isEmpty();
    for (const DocumentTypeName& t : DocumentTypes()) {
        // The loop has no early exit, so that words holds the full list for the message about an
        // unknown type.
        words << QString::fromLatin1(t.word);
        if (type == QLatin1String(t.word)) {
            documentType = t.type;
            known = true;
        }
    }
    if (!known) {
        print(err, CliPrint::tr("talver-cli: --type %1: допустимо одно из %2\n")
                       .arg(type, words.join(QStringLiteral(", "))));
        return 2;
    }
    // The cast gives null both when there is no application and when it is a plain
    // QCoreApplication; either way the command stops before fonts are needed.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        print(err, CliPrint::tr("talver-cli: print работает только в talver-print\n"));
        return 2;
    }
    if (outputRefused(file, output, force, err)) return 2;
    try {
        // Declared before data, and so destroyed after it: the working table is closed before its
        // folder is removed.
        TempFolder dir;
        if (!dir.isValid()) throw ProgramError(tableCreateFailure());
        Requisites requisites;
        LoadRequisites(requisites, SettingsFileName());
        EstablishCompany(requisites, SettingsFileName());
        Progress progress;
        // The landscape template when asked for, the portrait one when that cannot be had.
        PrintTemplate layout;
        QString reason;
        bool loaded = false;
        // With landscape two names are tried in turn, otherwise the portrait one alone. Falling
        // back to portrait is not silent, as the missing landscape name is reported first.
        for (const QString& name : landscape ? QStringList{kLandscapeTemplate, kPortraitTemplate}
                                             : QStringList{kPortraitTemplate}) {
            // The program folder's copy first, then the one built in.
            for (const QString& path : TemplateFiles(name)) {
                // An invalid template is reported with its path and reason, and the search goes on
                // to the next path. Any other failure says nothing here; the message after the
                // inner loop covers it.
                const TemplateLoad result = LoadTemplate(path, layout, reason);
                loaded = result == TemplateLoad::Loaded;
                if (loaded) break;
                if (result == TemplateLoad::Invalid)
                    print(err,
                          CliPrint::tr("%1: не шаблон печати Тальвера (%2)\n").arg(path, reason));
            }
            if (loaded) break;
            print(err, CliPrint::tr("%1: нет такого шаблона\n").arg(name));
        }
        // No message is needed, since the loop has already printed one for each name it tried.
        if (!loaded) return 2;
        dbf::Table data;
        const TagOrders orders = loadForPrint(withSlash(dir.path()), file, requisites, data);
        // Printed, such a field would read as 0,00: refused as the check refuses it.
        if (const QString bad = FirstInvalidValue(data); !bad.isEmpty()) throw ProgramError(bad);
        PreparedReport report =
            PrepareReport(layout, data, requisites, orders.np, orders.tin, progress);
        // The type is not among PrepareReport's arguments, so it has to be set before WritePdf is
        // called.
        report.type = documentType;
        QString error;
        if (!WritePdf(report, output, error)) {
            print(err, error + QLatin1Char('\n'));
            return 2;
        }
        return 0;
    } catch (const ProgramError& e) {
        print(err, file + QStringLiteral(": ") + shownText(e.text()) + QLatin1Char('\n'));
    } catch (const std::exception& e) {
        print(err, file + QStringLiteral(": ") + QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    }
    return 2;
}

} // namespace talver::cli

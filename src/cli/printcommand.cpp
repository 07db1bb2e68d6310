#include "cli/printcommand.h"

#include "cli/checkcommands.h"
#include "core/errors.h"
#include "core/folders.h"
#include "reference/reftables.h"
#include "report/preparedreport.h"
#include "report/printrender.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace talver::cli {
namespace {

void print(FILE* f, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

} // namespace

int printPdf(const QString& file, const QString& output, bool landscape, bool force, FILE* err) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        print(err, QStringLiteral("talver-cli: print needs the program's GUI application\n"));
        return 2;
    }
    if (SameFile(file, output)) {
        print(err, output + QStringLiteral(": the input file is never overwritten\n"));
        return 2;
    }
    if (QFileInfo::exists(output) && !force) {
        print(err, output + QStringLiteral(": exists; --force replaces it\n"));
        return 2;
    }
    try {
        Workspace ws;
        // The landscape template when asked for, the portrait one when that cannot be had.
        PrintTemplate layout;
        QString reason;
        const QString folder = ProgramFolder();
        bool loaded = false;
        for (const QString& name : landscape ? QStringList{kLandscapeTemplate, kPortraitTemplate}
                                             : QStringList{kPortraitTemplate}) {
            const QString path = programFile(folder, name);
            const TemplateLoad result = LoadTemplate(path, layout, reason);
            if (result == TemplateLoad::Loaded) {
                loaded = true;
                break;
            }
            print(
                err,
                path +
                    (result == TemplateLoad::Missing
                         ? QStringLiteral(": no such template\n")
                         : QStringLiteral(": not a print template of Тальвер (%1)\n").arg(reason)));
        }
        if (!loaded) return 2;
        dbf::Table data;
        const TagOrders orders = LoadWorkingCopy(ws, file, QStringLiteral("tbl1"), data);
        const PreparedReport report =
            PrepareReport(layout, data, ws.requisites, orders.np, orders.tin, ws.progress);
        QString error;
        if (!WritePdf(report, output, error)) {
            print(err, output + QStringLiteral(": ") + error + QLatin1Char('\n'));
            return 2;
        }
        return 0;
    } catch (const ProgramError& e) {
        QString text = e.text();
        text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
        print(err, file + QStringLiteral(": ") + text.trimmed() + QLatin1Char('\n'));
    } catch (const std::exception& e) {
        print(err, file + QStringLiteral(": ") + QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    }
    return 2;
}

} // namespace talver::cli

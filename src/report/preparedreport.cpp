/*
 * Turns a print template and the working table into texts that can be drawn without the table.
 * Names in the template are answered by the report values first and by a field of the current row
 * second. The page numbers and the document type are not known yet at that point, so their names
 * stay in the heading texts and are filled for each page as it is drawn. That is what lets the
 * preview change the type without preparing the report again.
 */
#include "report/preparedreport.h"

#include "report/reportvalues.h"
#include "storage/codec.h"

namespace talver {
namespace {

// A field of the data row that no named value answers: as the table holds it.
QString fieldText(dbf::Table& data, const QByteArray& name) {
    // A numeric field keeps its own number of decimals: 12.5 in a field with two gives "12.50". An
    // unknown name or an engine error gives an empty text, so one bad name does not end the
    // report.
    try {
        const int index = data.fieldIndex(name.constData());
        if (index < 0) return {};
        const dbf::FieldInfo& f = data.field(index);
        if (f.type == 'N' && f.decimals == 0) return QString::number(data.getInt(index));
        if (f.type == 'N') return QString::number(data.getDouble(index), 'f', f.decimals);
        return fromDbfTrimmed(data.getString(index));
    } catch (const dbf::Error&) {
        return {};
    }
}

bool isPageName(const QString& name) {
    if (name == kPageNumber || name == kPageCount) return true;
    for (const DocumentTypeName& t : DocumentTypes())
        if (name == t.valueName) return true;
    return false;
}

} // namespace

// The list is built at the first call and then shared. The preview finds a type by its position
// here, so its choice box must be filled in this same order.
const QList<DocumentTypeName>& DocumentTypes() {
    static const QList<DocumentTypeName> types = {
        {DocumentType::Reporting, "zvitnyi", QStringLiteral("Звітний"), QStringLiteral("Звітний")},
        {DocumentType::NewReporting, "novyi", QStringLiteral("Звітний новий"),
         QStringLiteral("ЗвітнийНовий")},
        {DocumentType::Correcting, "utochniuiuchyi", QStringLiteral("Уточнюючий"),
         QStringLiteral("Уточнюючий")}};
    return types;
}

QString FillPageNames(const QString& html, const PreparedReport& report, int page, int pages) {
    // Names stand in square brackets, so a text without one is returned unchanged.
    if (!html.contains(QLatin1Char('['))) return html;
    return FillNames(
        html,
        [&](const QString& name) {
            if (name == kPageNumber) return QString::number(page);
            if (name == kPageCount) return QString::number(pages);
            for (const DocumentTypeName& t : DocumentTypes())
                if (name == t.valueName)
                    return t.type == report.type ? QStringLiteral("Х") : QString();
            // The last argument picks the names to leave in place; here that is everything but the
            // page names, the reverse of what PrepareReport passes.
            return QString();
        },
        true, [](const QString& name) { return !isPageName(name); });
}

PreparedReport PrepareReport(const PrintTemplate& layout, dbf::Table& data,
                             const Requisites& requisites, int orderNp, int orderTin,
                             Progress& progress) {
    PreparedReport report;
    report.layout = layout;
    ReportValues values(data, requisites, orderNp, orderTin);
    if (layout.loaded) {
        QList<QList<CellPiece>> cells;
        // The column texts are split once before the walk, not again for each row.
        for (const TemplateColumn& c : layout.columns) cells << SplitNames(c.value);
        const auto cellValue = [&](const QString& name) {
            if (const auto v = values.value(name)) return *v;
            return fieldText(data, name.toLatin1());
        };
        ProgressScope scope(progress, data.visibleCount());
        long long position = 0;
        data.goTop();
        while (!values.DataEnded()) {
            QString row;
            for (qsizetype c = 0; c < cells.size(); ++c) {
                // The separator goes between cells only, so three cells hold two of them and split
                // back into three, even when some are empty.
                if (c > 0) row += PreparedReport::kCellSeparator;
                for (const CellPiece& p : cells[c]) row += p.isName ? cellValue(p.text) : p.text;
            }
            report.rows.push_back(std::move(row));
            if (progress.ProgressStep(++position)) {
                // A stopped report goes back with the rows so far and its title, summary and
                // totals unfilled, so the caller has to look at the flag before using it.
                report.stopped = true;
                return report;
            }
            data.skip();
        }
    }
    // A name without a value becomes an empty text here; table fields are not tried, unlike in the
    // rows.
    const auto named = [&](const QString& name) { return values.value(name).value_or(QString()); };
    report.title = FillNames(layout.title, named, true, isPageName);
    report.summary = FillNames(layout.summary, named, true, isPageName);
    report.pageHeader = FillNames(layout.pageHeader, named, true, isPageName);
    report.pageFooter = FillNames(layout.pageFooter, named, true, isPageName);
    // The totals cells have no names set aside for later, as FillPageNames works on the heading
    // texts only.
    for (const QString& cell : layout.totals) report.totals << FillNames(cell, named, false);
    return report;
}

} // namespace talver

#include "report/preparedreport.h"

#include "report/reportvalues.h"
#include "storage/codec.h"

namespace talver {
namespace {

// A field of the data row that no named value answers: as the table holds it.
QString fieldText(dbf::Table& data, const QByteArray& name) {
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

} // namespace

PreparedReport PrepareReport(const PrintTemplate& layout, dbf::Table& data,
                             const Requisites& requisites, int orderNp, int orderTin,
                             Progress& progress) {
    PreparedReport report;
    report.layout = layout;
    ReportValues values(data, requisites, orderNp, orderTin);
    if (layout.loaded) {
        QList<QList<CellPiece>> cells;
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
                if (c > 0) row += PreparedReport::kCellSeparator;
                for (const CellPiece& p : cells[c]) row += p.isName ? cellValue(p.text) : p.text;
            }
            report.rows.push_back(std::move(row));
            if (progress.ProgressStep(++position)) {
                report.stopped = true;
                return report;
            }
            data.skip();
        }
    }
    const auto named = [&](const QString& name) { return values.value(name).value_or(QString()); };
    const auto page = [](const QString& name) { return name == kPageNumber; };
    report.title = FillNames(layout.title, named, true, page);
    report.summary = FillNames(layout.summary, named, true, page);
    report.pageHeader = FillNames(layout.pageHeader, named, true, page);
    report.pageFooter = FillNames(layout.pageFooter, named, true, page);
    return report;
}

} // namespace talver

// Finding one's way in a report of 99,990 records: a search that finds nothing (it reads every
// visible cell of every record) and a filter applied as the filter dialog's OK applies it.
#include "document/filterconditions.h"
#include "document/reportmodel.h"
#include "editing/textsearch.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace talver;

namespace {

struct FindingReport {
    QTemporaryDir dir;
    dbf::Table table;
    TagOrders orders;

    FindingReport() {
        static int argc = 1;
        static char name[] = "talver_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        const QString path = dir.filePath("tbl2.tmp");
        CreateTableFromLayout(path, WorkingLayout());
        table.open(path.toStdString());
        table.setCentury(true);
        table.setFastMode(true);
        const std::string surname = toDbf(QStringLiteral("Прізвище"));
        for (int i = 0; i < 99990; ++i) {
            table.append();
            table.setInt("NP", i + 1);
            table.setInt("PERIOD", 1 + i % 4);
            table.setInt("RIK", 2026);
            table.setString("KOD", "12345678");
            table.setString("TIN", std::to_string(2000000000 + i * 13));
            table.setString("TABN", std::to_string(i % 7000));
            table.setString("FULLNAME", surname + " " + std::to_string(i % 9000));
            table.setDouble("S_NAR", 500 + (i % 977) * 3.75);
            table.setDouble("S_DOX", 400 + (i % 613) * 2.5);
            table.setDouble("S_TAXN", (i % 977) * 0.6);
            table.setDouble("S_TAXP", (i % 613) * 0.4);
            table.setInt("OZN_DOX", 1 + i % 40);
            table.setDate("D_PRIYN", {2020, 1 + i % 12, 1 + i % 28});
            table.setInt("OZN_PILG", i % 30);
            table.setInt("OZNAKA", i % 97 == 0 ? 1 : 0);
            table.post();
        }
        table.setFastMode(false);
        orders = BuildIndexTags(table);
    }
};

FindingReport& report() {
    static FindingReport r;
    return r;
}

// A sum that occurs nowhere (the money columns must be formatted). Every one of the 17 columns
// shown, from the first cell, in the order of the tag TOP; the events are processed as the
// search window processes them (after the first record, then every 10 ms).
void BM_SearchFindingNothing(benchmark::State& state) {
    dbf::Table& t = report().table;
    t.setOrder(report().orders.top);
    QStringList fields;
    for (const FieldSpec& f : WorkingLayout()) fields << QLatin1String(f.name);
    for (auto _ : state) {
        t.goTop();
        const SearchOutcome o =
            SearchNext(t, fields, -1, QStringLiteral("1 234 567,89"), PacedStop([] {
                           QCoreApplication::processEvents();
                           return false;
                       }));
        benchmark::DoNotOptimize(o.kind);
    }
    t.setOrder(0);
}
BENCHMARK(BM_SearchFindingNothing)->Unit(benchmark::kMillisecond);

// The dialog's texts checked and turned into the condition, the engine's query, and the grid's
// rows rebuilt once; then the view taken off again.
void BM_FilterFromTheDialog(benchmark::State& state) {
    dbf::Table& t = report().table;
    ReportModel model(t);
    FilterConditions f;
    f.DoxSN = QStringLiteral("1000");
    f.DoxPN = QStringLiteral("2500.5");
    f.TaxSP = QStringLiteral("10");
    f.Ozn = QStringLiteral("3 - Other");
    f.Dl = QStringLiteral("0 - введение записи");
    f.Empty = false;
    std::uint32_t shown = 0;
    for (auto _ : state) {
        if (!FilterValueError(f).isEmpty()) state.SkipWithError("refused");
        t.setFilter(toDbf(BuildFilterText(f)));
        model.reload();
        shown = model.shownRecordCount();
        t.setFilter(std::string());
    }
    state.counters["shown"] = shown;
}
BENCHMARK(BM_FilterFromTheDialog)->Unit(benchmark::kMillisecond);

} // namespace

// The grid on a report of 99,990 records, at the level of its model and the engine: jumping to
// the last record, switching between the sort orders, typing a value in a sum cell with the five
// tags kept up to date. Each is one screenful of 30 rows read, as the view paints it.
#include "dbf/table.h"
#include "document/reportmodel.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/layouts.h"
#include "working_copy.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace talver;

namespace {

constexpr int kRecords = 99990;
constexpr int kScreen = 30;

struct Grid {
    QTemporaryDir dir;
    dbf::Table table;
    TagOrders orders;
    ReferenceTables refs{QString()};
    Requisites requisites;
    ReportModel model{table};

    Grid() {
        const QString path = dir.filePath(QStringLiteral("tbl1.tmp"));
        CreateTableFromLayout(path, WorkingLayout());
        table.open(path.toStdString());
        table.setCentury(true);
        bench::FillWorkingCopy(table, kRecords);
        orders = BuildIndexTags(table);
        requisites.Kod = QStringLiteral("12345678");
        model.setRequisites(&requisites);
        model.setReferenceTables(&refs);
        table.setOrder(orders.fio);
        model.reload();
    }

    // What the view paints: every cell of the screenful ending at `last`.
    void paint(int last) {
        for (int row = std::max(0, last - kScreen + 1); row <= last; ++row)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(row, c).data());
    }
};

Grid& grid() {
    static Grid g;
    return g;
}

void BM_GridJumpToLastRecord(benchmark::State& state) {
    Grid& g = grid();
    for (auto _ : state) {
        g.model.moveToRow(0);
        const int last = g.model.rowCount() - 1;
        g.model.moveToRow(last);
        g.paint(last);
    }
}
BENCHMARK(BM_GridJumpToLastRecord)->Unit(benchmark::kMillisecond);

// One switch to the next of the six orders: the rows rebuilt, the screen at the cursor painted.
void BM_GridSwitchOrder(benchmark::State& state) {
    Grid& g = grid();
    const TagOrders& o = g.orders;
    const int cycle[] = {o.fio, o.tin, o.tabn, o.np, o.top, 0};
    std::size_t next = 0;
    for (auto _ : state) {
        g.table.setOrder(cycle[next++ % 6]);
        g.model.reload();
        g.paint(std::max(0, g.model.rowOfRecord(g.table.recNo())));
    }
    g.table.setOrder(o.fio);
    g.model.reload();
}
BENCHMARK(BM_GridSwitchOrder)->Unit(benchmark::kMillisecond);

// A value typed in the S_NAR cell of a row in the middle and posted: the record written, the
// five tags brought up to date, the row painted again.
void BM_GridTypeSumValue(benchmark::State& state) {
    Grid& g = grid();
    const int column = g.model.columnOfField(QStringLiteral("S_NAR"));
    const int row = g.model.rowCount() / 2;
    bool odd = false;
    for (auto _ : state) {
        g.model.moveToRow(row);
        odd = !odd;
        g.model.setData(g.model.index(row, column),
                        odd ? QStringLiteral("1234,5") : QStringLiteral("4321,75"));
        if (!g.model.postPending()) state.SkipWithError("post refused");
        g.paint(row);
    }
}
BENCHMARK(BM_GridTypeSumValue)->Unit(benchmark::kMillisecond);

} // namespace

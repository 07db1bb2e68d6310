// The staff list in reports: adding 1,000 picked people to a report (with its undo snapshot),
// and the staff grid over 10,000 people (opening the picker, a screenful of rows).
#include "document/referencemodel.h"
#include "editing/stafftransfer.h"
#include "reference/requisites.h"
#include "storage/layouts.h"
#include "storage/undo.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>

using namespace talver;

namespace {

constexpr int kStaff = 10000;

// The directory is declared before the table, so on destruction the table goes first and its files
// are removed after it.
struct StaffFixture {
    QTemporaryDir dir;
    dbf::Table staff;
    StaffOrders orders;
    QList<std::uint32_t> picked; // 1,000 people in a scattered picking order

    StaffFixture() {
        const QString path = dir.filePath("spr.dbf");
        CreateTableFromLayout(path, StaffLayout());
        staff.open(path.toStdString());
        staff.setFastMode(true);
        // Ten digits and the terminating zero: the largest value below is 1001000002 at most.
        char tin[11];
        for (int p = 0; p < kStaff; ++p) {
            // 1000003 is prime and greater than kStaff, so no two people share a number. The
            // remainder wraps at p = 127 (1005713 becomes 5710), which makes TIN order differ from
            // record order.
            std::snprintf(tin, sizeof tin, "%010d", 1000000000 + (p * 7919) % 1000003);
            staff.append();
            staff.setString("TIN", tin);
            staff.setString("TABN", std::to_string(p + 1));
            staff.setString("SURN", "Person " + std::to_string(p));
            // Days stay within 1 to 28, so each date exists in any month: p = 13 gives 14
            // February, in 2004 here and in 2005 below.
            staff.setDate("D_PRIYN", {2004, 1 + p % 12, 1 + p % 28});
            staff.setDate("D_ZVILN", {2005, 1 + p % 12, 1 + p % 28});
            staff.setInt("OZN_PILG", p % 40);
            staff.post();
        }
        staff.setFastMode(false);
        orders = BuildStaffTags(staff);
        // Record numbers count from 1. The picks are 1, 8, 15 and so on up to 6994, with no
        // repeats.
        for (int i = 0; i < 1000; ++i) picked << std::uint32_t(1 + (i * 7) % kStaff);
    }
};

// Built on the first call and shared by the benchmarks here, so an order set on its table stays in
// force for the next one. Callers fetch it before their timed loop, which keeps the building out
// of the results.
StaffFixture& staffFixture() {
    static StaffFixture f;
    return f;
}

void BM_AddThousandPickedPeople(benchmark::State& state) {
    StaffFixture& f = staffFixture();
    Requisites req;
    req.Kod = QStringLiteral("12345678");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new name for each iteration gives every append an empty report. The counter starts at
        // 0 again whenever the library calls the function anew.
        const QString path = f.dir.filePath(QStringLiteral("tbl%1.tmp").arg(n++));
        CreateTableFromLayout(path, WorkingLayout());
        dbf::Table report;
        report.open(path.toStdString());
        BuildIndexTags(report);
        state.ResumeTiming();
        TakeUndoSnapshot(report, true);
        AppendStaffRecords(report, f.staff, f.picked, req, {2, 2004});
        benchmark::DoNotOptimize(report.visibleCount());
        state.PauseTiming();
        // Closed by hand while the clock is stopped, since the destructor runs only after timing
        // has resumed.
        report.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddThousandPickedPeople)->Unit(benchmark::kMillisecond);

// Opening the picker: the rows of 10,000 people in TIN order and the first screenful.
void BM_StaffPickerOpens(benchmark::State& state) {
    StaffFixture& f = staffFixture();
    f.staff.setOrder(f.orders.kod);
    ReferenceModel model(f.staff, StaffColumns(), nullptr);
    for (auto _ : state) {
        model.reload();
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(r, c).data());
    }
}
BENCHMARK(BM_StaffPickerOpens)->Unit(benchmark::kMillisecond);

// Scrolling: one screenful of 30 rows anywhere in the list.
void BM_StaffGridScreenful(benchmark::State& state) {
    StaffFixture& f = staffFixture();
    f.staff.setOrder(f.orders.kod);
    ReferenceModel model(f.staff, StaffColumns(), nullptr);
    int top = 0;
    for (auto _ : state) {
        for (int r = top; r < top + 30; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(r, c).data());
        // The top row jumps about half the list each time: 0, 4999, 28, 5027. It stays below 9970,
        // so the last row read is at most 9998.
        top = (top + 4999) % (kStaff - 30);
    }
}
BENCHMARK(BM_StaffGridScreenful)->Unit(benchmark::kMicrosecond);

} // namespace

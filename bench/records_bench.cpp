// The commands on many marked records, over a tagged working copy of 99,990 records: marking
// every record with its totals, deleting all but one, filling one sum, and copying every record
// through the record buffer into another report's working copy.
#include "core/progress.h"
#include "dbf/table.h"
#include "document/fieldentry.h"
#include "document/recordmarks.h"
#include "editing/bulkfill.h"
#include "editing/deletion.h"
#include "editing/recordbuffer.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/layouts.h"
#include "working_copy.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

using namespace talver;
namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 99990;

struct Working {
    QTemporaryDir dir;
    std::string table, index;

    Working() {
        table = dir.filePath("template.tmp").toStdString();
        CreateTableFromLayout(QString::fromStdString(table), WorkingLayout());
        dbf::Table t;
        t.open(table);
        bench::FillWorkingCopy(t, kRecords);
        BuildIndexTags(t);
        index = indexFileName(table);
    }

    // A fresh copy of the tagged working copy, open.
    void copyTo(dbf::Table& t, const char* name) {
        const std::string path = dir.filePath(QLatin1String(name)).toStdString();
        if (t.isOpen()) t.close();
        fs::copy_file(table, path, fs::copy_options::overwrite_existing);
        fs::copy_file(index, indexFileName(path), fs::copy_options::overwrite_existing);
        t.open(path);
    }
};

Working& working() {
    static Working w;
    return w;
}

QList<std::uint32_t> allRecords(std::uint32_t count) {
    QList<std::uint32_t> all;
    all.reserve(count);
    for (std::uint32_t r = 1; r <= count; ++r) all << r;
    return all;
}

void BM_MarkAllWithTotals(benchmark::State& state) {
    dbf::Table t;
    working().copyTo(t, "mark.tmp");
    // The window's rows in the fio order, as the grid shows them.
    t.setOrder(t.tagOrder("FIO"));
    std::vector<std::uint32_t> rows;
    for (t.goTop(); !t.eof(); t.skip()) rows.push_back(t.recNo());
    for (auto _ : state) {
        RecordMarks marks;
        MarkedAmounts totals{};
        markRecords(marks, totals, t, rows, false);
        benchmark::DoNotOptimize(sumOfRecords(t, marks.list()));
    }
}
BENCHMARK(BM_MarkAllWithTotals)->Unit(benchmark::kMillisecond);

// Shift+click on the last row with the first marked as the anchor: every other row marked in
// one step, the totals brought up to date once.
void BM_ShiftClickFirstToLast(benchmark::State& state) {
    dbf::Table t;
    working().copyTo(t, "shift.tmp");
    t.setOrder(t.tagOrder("FIO"));
    std::vector<std::uint32_t> rows;
    for (t.goTop(); !t.eof(); t.skip()) rows.push_back(t.recNo());
    const std::vector<std::uint32_t> range(rows.begin() + 1, rows.end());
    for (auto _ : state) {
        RecordMarks marks;
        MarkedAmounts totals{};
        markRecords(marks, totals, t, {rows.front()}, false);
        markRecords(marks, totals, t, range, false);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_ShiftClickFirstToLast)->Unit(benchmark::kMillisecond);

// A plain click with AutoUnselect on and 93,000 records marked: every mark gone in one step,
// then the clicked record marked.
void BM_AutoUnselectClick(benchmark::State& state) {
    dbf::Table t;
    working().copyTo(t, "unselect.tmp");
    std::vector<std::uint32_t> marked(93000);
    for (std::uint32_t r = 1; r <= marked.size(); ++r) marked[r - 1] = r;
    for (auto _ : state) {
        state.PauseTiming();
        RecordMarks marks;
        MarkedAmounts totals{};
        markRecords(marks, totals, t, marked, false);
        state.ResumeTiming();
        marks.clear();
        totals.fill(0);
        markRecords(marks, totals, t, {95000}, false);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_AutoUnselectClick)->Unit(benchmark::kMillisecond);

// The walk of "Обновить фамилии" in surname order, as the window runs it: each record put in
// edit, its surname and personnel number looked up in a staff list of 10,000 people, the empty
// fields filled and the record posted, with the tags computed once at the end.
void BM_RefreshSurnamesInSurnameOrder(benchmark::State& state) {
    QTemporaryDir dir;
    const QString staffPath = dir.filePath(QStringLiteral("spr.dbf"));
    CreateTableFromLayout(staffPath, StaffLayout());
    dbf::Table staff;
    staff.open(staffPath.toStdString());
    staff.setFastMode(true);
    for (int p = 0; p < 10000; ++p) {
        staff.append();
        staff.setString("TIN", std::to_string(1000000000 + p * 3));
        staff.setString("TABN", std::to_string(p + 1));
        staff.setString("SURN", "Staff " + std::to_string(p * 7 % 10000));
        staff.post();
    }
    staff.setFastMode(false);
    const StaffOrders staffOrders = BuildStaffTags(staff);
    Requisites requisites;
    requisites.Kod = QStringLiteral("12345678");
    dbf::Table t;
    for (auto _ : state) {
        state.PauseTiming();
        working().copyTo(t, "refresh.tmp");
        t.setOrder(t.tagOrder("FIO"));
        std::vector<std::uint32_t> rows;
        for (t.goTop(); !t.eof(); t.skip()) rows.push_back(t.recNo());
        state.ResumeTiming();
        t.setBatchMode(true);
        StaffLookup lookup(t, staff, staffOrders.kod, std::uint32_t(rows.size()));
        for (std::uint32_t r : rows) {
            t.go(r);
            t.edit();
            lookup.lookUp();
            FillEmptyFields(t, requisites);
            t.post();
        }
        t.setBatchMode(false);
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK(BM_RefreshSurnamesInSurnameOrder)->Unit(benchmark::kMillisecond);

void BM_DeleteAllButOne(benchmark::State& state) {
    dbf::Table t;
    Progress progress;
    const QList<std::uint32_t> records = allRecords(kRecords - 1);
    for (auto _ : state) {
        state.PauseTiming();
        working().copyTo(t, "delete.tmp");
        state.ResumeTiming();
        DeleteRecords(t, records, progress);
        benchmark::DoNotOptimize(t.recordCount());
    }
}
BENCHMARK(BM_DeleteAllButOne)->Unit(benchmark::kMillisecond);

void BM_FillOneSum(benchmark::State& state) {
    dbf::Table t;
    working().copyTo(t, "fill.tmp");
    Progress progress;
    Requisites requisites;
    requisites.Kod = QStringLiteral("12345678");
    FillInput in;
    in.sum[SumNar] = true;
    in.sumOperation[SumNar] = QStringLiteral("+");
    in.sumValue[SumNar] = QStringLiteral("1,5");
    const QList<std::uint32_t> records = allRecords(kRecords);
    for (auto _ : state) {
        const FillOutcome out = FillRecords(t, records, in, requisites, progress);
        benchmark::DoNotOptimize(out.filled);
    }
}
BENCHMARK(BM_FillOneSum)->Unit(benchmark::kMillisecond);

void BM_CopyMarkedIntoAnotherReport(benchmark::State& state) {
    dbf::Table source, target, buffer;
    working().copyTo(source, "source.tmp");
    const QString bufferPath = working().dir.filePath(QStringLiteral("buf.dbf"));
    CreateTableFromLayout(bufferPath, WorkingLayout());
    buffer.open(bufferPath.toStdString());
    Progress progress;
    const QList<std::uint32_t> records = allRecords(kRecords);
    for (auto _ : state) {
        state.PauseTiming();
        working().copyTo(target, "target.tmp");
        target.zap();
        state.ResumeTiming();
        CopyRecordsToBuffer(source, records, buffer, progress);
        const PasteOutcome out = PasteRecordsFromBuffer(buffer, target, progress);
        benchmark::DoNotOptimize(out.pasted.size());
    }
}
BENCHMARK(BM_CopyMarkedIntoAnotherReport)->Unit(benchmark::kMillisecond);

} // namespace

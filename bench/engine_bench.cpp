// Whole-table work on a report of 99,990 records: the figures in the README come from here.
#include "dbf/table.h"
#include "storage/layouts.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace talver;
namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 99990;

struct Fixture {
    QTemporaryDir dir;
    std::string report;
    Fixture() {
        report = dir.filePath("DA261401.1").toStdString();
        CreateTableFromLayout(QString::fromStdString(report), ReportLayout());
        const std::string other = dir.filePath("other.dbf").toStdString();
        CreateTableFromLayout(QString::fromStdString(other), WorkingLayout());
        dbf::Table t;
        t.open(other);
        char tin[11];
        for (int i = 0; i < kRecords; ++i) {
            t.append();
            t.setInt("NP", i + 1);
            t.setInt("PERIOD", 1 + i % 4);
            t.setInt("RIK", 2026);
            t.setString("KOD", "12345678");
            std::snprintf(tin, sizeof tin, "%010d", (i * 7919) % 1000003);
            t.setString("TIN", tin);
            t.setDouble("S_NAR", 1000 + (i % 500) * 1.25);
            t.setDouble("S_DOX", 900 + (i % 300) * 1.5);
            t.setDouble("S_TAXN", 150.10);
            t.setDouble("S_TAXP", 150.10);
            t.setInt("OZN_DOX", 1 + i % 60);
            t.setInt("OZN_PILG", i % 40);
            t.setInt("OZNAKA", i % 50 == 0 ? 1 : 0);
            t.setDate("D_PRIYN", {2020, 1 + i % 12, 1 + i % 28});
            if (i % 10 == 0) t.deleteRecord();
        }
        t.post();
        t.close();
        dbf::Table r;
        r.open(report);
        r.appendFrom(other);
        r.close();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

std::string workingCopyWithTags(dbf::Table& w, TagOrders* orders = nullptr) {
    const std::string path = fixture().dir.filePath("tbl1.tmp").toStdString();
    CreateTableFromLayout(QString::fromStdString(path), WorkingLayout());
    w.open(path);
    w.appendFrom(fixture().report);
    const TagOrders o = BuildIndexTags(w);
    if (orders) *orders = o;
    return path;
}

void BM_PlainCopy(benchmark::State& state) {
    const std::string to = fixture().dir.filePath("copy.1").toStdString();
    for (auto _ : state)
        fs::copy_file(fixture().report, to, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_LoadWorkingCopyWithTags(benchmark::State& state) {
    for (auto _ : state) {
        dbf::Table w;
        workingCopyWithTags(w);
        benchmark::DoNotOptimize(w.recordCount());
    }
}
BENCHMARK(BM_LoadWorkingCopyWithTags)->Unit(benchmark::kMillisecond);

void BM_SwitchOrders(benchmark::State& state) {
    dbf::Table w;
    TagOrders o;
    workingCopyWithTags(w, &o);
    for (auto _ : state) {
        for (int order : {o.fio, o.tin, o.tabn, o.np, o.top, 0}) {
            w.setOrder(order);
            w.goTop();
            benchmark::DoNotOptimize(w.recNo());
        }
    }
}
BENCHMARK(BM_SwitchOrders)->Unit(benchmark::kMicrosecond);

void BM_FilterQuery(benchmark::State& state) {
    dbf::Table w;
    workingCopyWithTags(w);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            w.setFilter("(S_NAR >=1100) .and. (S_NAR <=1500.5) .and. (OZN_DOX = 1)"));
        w.setFilter("");
    }
}
BENCHMARK(BM_FilterQuery)->Unit(benchmark::kMillisecond);

void BM_Pack(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        dbf::Table w;
        workingCopyWithTags(w);
        state.ResumeTiming();
        w.pack();
        benchmark::DoNotOptimize(w.recordCount());
    }
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

void BM_AppendFromIntoNewReport(benchmark::State& state) {
    dbf::Table w;
    const std::string working = workingCopyWithTags(w);
    w.close();
    const QString target = fixture().dir.filePath("DA261402.1");
    for (auto _ : state) {
        CreateTableFromLayout(target, ReportLayout());
        dbf::Table r;
        r.open(target.toStdString());
        r.appendFrom(working);
        benchmark::DoNotOptimize(r.recordCount());
    }
}
BENCHMARK(BM_AppendFromIntoNewReport)->Unit(benchmark::kMillisecond);

long residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_MemoryOfTaggedTable(benchmark::State& state) {
    long held = 0;
    for (auto _ : state) {
        const long before = residentBytes();
        dbf::Table w;
        workingCopyWithTags(w);
        held = residentBytes() - before;
        benchmark::DoNotOptimize(w.recordCount());
    }
    state.counters["held_MiB"] = double(held) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryOfTaggedTable)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

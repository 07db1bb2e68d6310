// Whole-table work on a report of 99,990 records: the figures in the README come from here.
#include "checking/checkrules.h"
#include "core/progress.h"
#include "core/settings.h"
#include "dbf/table.h"
#include "editing/csvimport.h"
#include "ratio_reporter.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/documents.h"
#include "storage/filereplacement.h"
#include "storage/layouts.h"
#include "storage/saving.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace talver;
namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 99990;

struct Fixture {
    QTemporaryDir dir;
    std::string report, staff;
    dbf::Table staffTable;
    StaffOrders staffOrders;

    static void tinOf(int person, char (&tin)[11]) {
        std::snprintf(tin, sizeof tin, "%010d", 1000000000 + (person * 7919) % 1000003);
    }

    Fixture() {
        // 10,000 people in the staff list; the report names 12,000, so some are not found.
        staff = dir.filePath("spr.dbf").toStdString();
        CreateTableFromLayout(QString::fromStdString(staff), StaffLayout());
        staffTable.open(staff);
        staffTable.setFastMode(true);
        char tin[11];
        for (int p = 0; p < 10000; ++p) {
            tinOf(p, tin);
            staffTable.append();
            staffTable.setString("TIN", tin);
            staffTable.setString("TABN", std::to_string(p + 1));
            staffTable.setString("SURN", "Person " + std::to_string(p));
            staffTable.setDate("D_PRIYN", {2020, 1 + p % 12, 1 + p % 28});
            staffTable.post();
        }
        staffTable.setFastMode(false);
        staffOrders = BuildStaffTags(staffTable);

        report = dir.filePath("DA261401.1").toStdString();
        CreateTableFromLayout(QString::fromStdString(report), ReportLayout());
        dbf::Table t;
        t.open(report);
        t.setFastMode(true);
        for (int i = 0; i < kRecords; ++i) {
            tinOf(i % 12000, tin);
            t.append();
            t.setInt("NP", i + 1);
            t.setInt("PERIOD", 1);
            t.setInt("RIK", 2026);
            t.setString("KOD", "12345678");
            t.setString("TIN", tin);
            t.setDouble("S_NAR", 1000 + (i % 500) * 1.25);
            t.setDouble("S_DOX", 900 + (i % 300) * 1.5);
            t.setDouble("S_TAXN", 150.10);
            t.setDouble("S_TAXP", 150.10);
            t.setInt("OZN_DOX", 1 + i % 60);
            t.setInt("OZN_PILG", i % 40);
            t.setInt("OZNAKA", i % 50 == 0 ? 1 : 0);
            t.post();
        }
        t.setFastMode(false);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// What opening a report does: a new working copy, every record copied with the staff look-up,
// then the five tags.
std::string workingCopyWithTags(dbf::Table& w, TagOrders* orders = nullptr) {
    Fixture& f = fixture();
    const std::string path = f.dir.filePath("tbl1.tmp").toStdString();
    CreateTableFromLayout(QString::fromStdString(path), WorkingLayout());
    w.open(path);
    dbf::Table source;
    source.open(f.report);
    LoadReport(source, w, f.staffTable, f.staffOrders.kod, {});
    const TagOrders o = BuildIndexTags(w);
    if (orders) *orders = o;
    return path;
}

void BM_PlainCopy(benchmark::State& state) {
    const std::string to = fixture().dir.filePath("copy.1").toStdString();
    for (auto _ : state) fs::copy_file(fixture().report, to, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_OpenReportWithStaffLookupAndTags(benchmark::State& state) {
    for (auto _ : state) {
        dbf::Table w;
        workingCopyWithTags(w);
        benchmark::DoNotOptimize(w.recordCount());
    }
}
BENCHMARK(BM_OpenReportWithStaffLookupAndTags)->Unit(benchmark::kMillisecond);

// The two halves of opening, for profiling: the records copied with the staff look-up, and the
// five tags built on the loaded copy.
void BM_LoadReportOnly(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.dir.filePath("tbl2.tmp").toStdString();
    for (auto _ : state) {
        CreateTableFromLayout(QString::fromStdString(path), WorkingLayout());
        dbf::Table w, source;
        w.open(path);
        source.open(f.report);
        LoadReport(source, w, f.staffTable, f.staffOrders.kod, {});
        benchmark::DoNotOptimize(w.recordCount());
    }
}
BENCHMARK(BM_LoadReportOnly)->Unit(benchmark::kMillisecond);

void BM_BuildFiveTags(benchmark::State& state) {
    dbf::Table w;
    workingCopyWithTags(w);
    for (auto _ : state) benchmark::DoNotOptimize(BuildIndexTags(w).top);
}
BENCHMARK(BM_BuildFiveTags)->Unit(benchmark::kMillisecond);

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
        for (std::uint32_t r = 1; r <= w.recordCount(); r += 10) {
            w.go(r);
            w.deleteRecord();
        }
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

// Bytes in use on the heap, with the large blocks malloc maps apart from it: which way a block
// goes depends on what was freed before, not on the table.
size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_MemoryOfTaggedTable(benchmark::State& state) {
    double held = 0, file = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        dbf::Table w;
        file = double(fs::file_size(workingCopyWithTags(w)));
        held = double(heapInUse() - before);
        benchmark::DoNotOptimize(w.recordCount());
    }
    state.counters["held_MiB"] = held / (1024.0 * 1024.0);
    // Against the working copy's file: the bytes the table holds, with its staff look-ups.
    state.counters["x_file"] = held / file;
}
BENCHMARK(BM_MemoryOfTaggedTable)->Unit(benchmark::kMillisecond)->Iterations(1);

// Save: the tagged working copy written as the report file, beside the target first, flushed to
// disk and renamed over it; the report file is then open on the new one.
void BM_SaveReport(benchmark::State& state) {
    dbf::Table w, source;
    TagOrders orders;
    workingCopyWithTags(w, &orders);
    const QString target = fixture().dir.filePath(QStringLiteral("DA261403.1"));
    fs::copy_file(fixture().report, target.toStdString(), fs::copy_options::overwrite_existing);
    source.open(target.toStdString());
    for (auto _ : state) {
        const SaveOutcome out = WriteReportFile(w, source, target, false, orders);
        if (!out.filled) state.SkipWithError(out.error.toStdString().c_str());
    }
}
BENCHMARK(BM_SaveReport)->Unit(benchmark::kMillisecond);

// The reference tables in `folder` (ending in "/"): the staff list, 60 income kinds and 40
// benefit codes.
void writeReferenceTables(const QString& folder) {
    QDir().mkpath(folder);
    CreateTableFromLayout(folder + "ozn.dbf", IncomeKindLayout());
    CreateTableFromLayout(folder + "lgt.dbf", BenefitLayout());
    dbf::Table ozn, lgt;
    ozn.open((folder + "ozn.dbf").toStdString());
    for (int code = 1; code <= 60; ++code) {
        ozn.append();
        ozn.setInt("OZN_DOX", code);
        ozn.setDate("D_BEGIN", {2004, 1, 1});
        ozn.post();
    }
    lgt.open((folder + "lgt.dbf").toStdString());
    for (int code = 0; code < 40; ++code) {
        lgt.append();
        lgt.setInt("KOD_P", code);
        lgt.post();
    }
    fs::copy_file(fixture().staff, (folder + "spr.dbf").toStdString(),
                  fs::copy_options::overwrite_existing);
}

// The check of the whole report against the staff list, 60 income kinds and 40 benefit codes.
void BM_Check(benchmark::State& state) {
    Fixture& f = fixture();
    const QString folder = f.dir.path() + QStringLiteral("/refs/");
    writeReferenceTables(folder);
    ReferenceTables refs(folder);
    refs.tblOzn.open((folder + "ozn.dbf").toStdString());
    refs.tblLgt.open((folder + "lgt.dbf").toStdString());
    refs.tblSpr.open((folder + "spr.dbf").toStdString());
    refs.tblSpr.setCentury(true);
    refs.sprOrders = BuildStaffTags(refs.tblSpr);
    Requisites requisites;
    requisites.Kod = QStringLiteral("12345678");
    Progress progress;

    dbf::Table w, copy;
    TagOrders orders;
    const std::string working = workingCopyWithTags(w, &orders);
    const QString ret = QString::fromStdString(working).replace(".tmp", ".ret");
    for (auto _ : state) {
        w.goTop();
        const CheckResult r =
            CheckTable({w, orders.top, copy, ret, refs, requisites, progress, CheckRules});
        orders = r.orders;
        benchmark::DoNotOptimize(r.counts);
    }
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);

// The fixture report as a spreadsheet in a Ukrainian locale writes it: semicolons, decimal
// commas, dates dd.mm.yyyy, the printed form's column numbers as headers.
const QString& reportAsCsv() {
    static const QString path = [] {
        const QString csv = fixture().dir.filePath("report.csv");
        dbf::Table t;
        t.open(fixture().report, dbf::OpenMode::Shared);
        std::string text = "NP;PERIOD;RIK;KOD;TYP;2;3а;3;4а;4;5;6;7;8;9\n";
        for (t.goTop(); !t.eof(); t.skip()) {
            for (int i = 0; i < t.fieldCount(); ++i) {
                if (i > 0) text.push_back(';');
                std::string value = t.getTrimmed(i);
                if (t.field(i).decimals > 0) std::replace(value.begin(), value.end(), '.', ',');
                text += value;
            }
            text.push_back('\n');
        }
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), qint64(text.size()));
        return csv;
    }();
    return path;
}

// What `talver-cli import` does: the CSV's records into a new report file written beside its
// target, flushed to disk and renamed over it. The peak of the heap it takes, against the file.
void BM_ImportCsvIntoNewReport(benchmark::State& state) {
    const QString csv = reportAsCsv();
    const QString target = fixture().dir.filePath("imported.1");
    CsvDefaults given;
    given.year = 2026;
    given.quarter = 1;
    double peak = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        size_t highest = before;
        int calls = 0;
        FileReplacement file(target);
        CreateTableFromLayout(file.temporary(), ReportLayout());
        {
            dbf::Table t;
            t.open(file.temporary().toStdString());
            t.setFastMode(true);
            const CsvImportResult r =
                ImportCsv(csv, ReadCsvPreview(csv, 0).fields, given, &t, nullptr, 0, [&](qint64) {
                    if (++calls % 4096 == 0) highest = std::max(highest, heapInUse());
                    return false;
                });
            t.close();
            highest = std::max(highest, heapInUse());
            benchmark::DoNotOptimize(r.taken);
        }
        file.commit();
        peak = double(highest - before);
    }
    state.counters["x_file"] = peak / double(fs::file_size(fixture().report));
}
BENCHMARK(BM_ImportCsvIntoNewReport)->Unit(benchmark::kMillisecond);

// A whole process, its standard output thrown away; the seconds it took from spawn to exit.
// `extraEnvironment` ("NAME=value") is added to this process's environment; an exit status
// above `highestStatus` counts as a failure.
double runProcess(const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnvironment = {}, int highestStatus = 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : extraEnvironment) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > highestStatus)
        std::fprintf(stderr, "%s failed\n", argv[0]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return took.count();
}

void BM_CpProcess(benchmark::State& state) {
    const std::string to = fixture().dir.filePath("cp.1").toStdString();
    for (auto _ : state) runProcess({"/bin/cp", fixture().report, to});
}
BENCHMARK(BM_CpProcess)->Unit(benchmark::kMillisecond);

// `talver-cli export` of the report to CSV as a whole process; x_cp is its time over that of a
// `cp` of the same file, run beside it in each iteration.
void BM_ExportCsvProcess(benchmark::State& state) {
    const std::string to = fixture().dir.filePath("cp.1").toStdString();
    double exporting = 0, copying = 0;
    for (auto _ : state) {
        const double seconds = runProcess({TALVER_CLI_PATH, "export", fixture().report});
        state.SetIterationTime(seconds);
        exporting += seconds;
        copying += runProcess({"/bin/cp", fixture().report, to});
    }
    state.counters["x_cp"] = exporting / copying;
}
BENCHMARK(BM_ExportCsvProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

// A program folder of its own for the program's processes: the reference tables, the company
// code, and a single-instance key and temporary folder apart from the user's.
const std::vector<std::string>& programEnvironment() {
    static const std::vector<std::string> environment = [] {
        const QString home = fixture().dir.path() + QStringLiteral("/home/");
        writeReferenceTables(home);
        writeCompanyCode(home + QStringLiteral("talver.ini"), QStringLiteral("12345678"));
        QDir().mkpath(home + QStringLiteral("tmp"));
        // Qt wants a runtime folder of the user's own.
        QDir().mkpath(home + QStringLiteral("runtime"));
        QFile::setPermissions(home + QStringLiteral("runtime"), QFileDevice::ReadOwner |
                                                                    QFileDevice::WriteOwner |
                                                                    QFileDevice::ExeOwner);
        return std::vector<std::string>{"TALVER_HOME=" + home.toStdString(),
                                        "TMPDIR=" + home.toStdString() + "tmp",
                                        "XDG_RUNTIME_DIR=" + home.toStdString() + "runtime",
                                        "TALVER_INSTANCE=talver-bench-" + std::to_string(getpid()),
                                        "QT_QPA_PLATFORM=offscreen"};
    }();
    return environment;
}

// `talver-cli check` of the report as a whole process: the working copy with the staff
// look-up, the five tags, the eighteen rules and the corrected copy (status 1: findings).
void BM_CheckCliProcess(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds =
            runProcess({TALVER_CLI_PATH, "check", fixture().report}, programEnvironment(), 1);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_CheckCliProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

// `ogr2ogr -f CSV` of the same report (GDAL, when installed), with `talver-cli check` run
// beside it in each iteration: x_check_faster is how many times faster the check is.
void BM_Ogr2ogrCsvProcess(benchmark::State& state) {
    const std::string ogr2ogr = "/usr/bin/ogr2ogr";
    if (access(ogr2ogr.c_str(), X_OK) != 0) {
        state.SkipWithError("skipped: ogr2ogr (gdal-bin) is not installed");
        return;
    }
    const std::string csv = fixture().dir.filePath("ogr.csv").toStdString();
    // GDAL knows a DBF file by its extension alone: the same file under a ".dbf" name.
    const std::string dbf = fixture().dir.filePath("ogr.dbf").toStdString();
    fs::remove(dbf);
    fs::create_symlink(fixture().report, dbf);
    double converting = 0, checking = 0;
    for (auto _ : state) {
        fs::remove(csv);
        const double seconds = runProcess({ogr2ogr, "-f", "CSV", csv, dbf});
        state.SetIterationTime(seconds);
        converting += seconds;
        checking +=
            runProcess({TALVER_CLI_PATH, "check", fixture().report}, programEnvironment(), 1);
    }
    state.counters["x_check_faster"] = converting / checking;
}
BENCHMARK(BM_Ogr2ogrCsvProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

// `talver FILE` as a whole process, from its start to the report's grid painted the first time
// (TALVER_QUIT_AFTER_PAINT ends it there), on the offscreen platform.
void BM_StartToFirstPaintProcess(benchmark::State& state) {
    std::vector<std::string> environment = programEnvironment();
    environment.push_back("TALVER_QUIT_AFTER_PAINT=1");
    for (auto _ : state)
        state.SetIterationTime(runProcess({TALVER_EXE_PATH, fixture().report}, environment));
}
BENCHMARK(BM_StartToFirstPaintProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    talver::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

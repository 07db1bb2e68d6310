// Printing a report of 99,990 records: preparing the rows (the walk under the progress
// indicator) and rendering pages to PDF. The figures in the README come from here.
#include "core/progress.h"
#include "dbf/table.h"
#include "reference/requisites.h"
#include "report/preparedreport.h"
#include "report/printrender.h"
#include "storage/layouts.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/resource.h>

using namespace talver;

namespace {

constexpr int kRecords = 99990;

// The members are destroyed in reverse order, so the table object goes before the temporary folder
// that holds its file.
struct Fixture {
    QTemporaryDir dir;
    dbf::Table data;
    TagOrders orders;
    PrintTemplate layout;
    Requisites requisites;

    Fixture() {
        const QString path = dir.filePath("tbl.tmp");
        CreateTableFromLayout(path, WorkingLayout());
        data.open(path.toStdString());
        data.setFastMode(true);
        for (int i = 1; i <= kRecords; ++i) {
            data.append();
            data.setInt("NP", i);
            data.setInt("PERIOD", 1);
            data.setInt("RIK", 2004);
            // Ten digits and different for each record, 1000000001 up to 1000099990; they rise
            // with NP, so both orders give the same sequence.
            data.setString("TIN", std::to_string(1000000000 + i));
            data.setDouble("S_NAR", 1234.5 + i);
            data.setDouble("S_DOX", 1234.5 + i);
            data.setDouble("S_TAXN", 123.45);
            data.setDouble("S_TAXP", 123.45);
            data.setInt("OZN_DOX", 1);
            data.setDate("D_PRIYN", {2004, 3, 5});
            data.post();
        }
        data.setFastMode(false);
        // The tags come after the last post, so they are built over the full table.
        orders = BuildIndexTags(data);
        QString reason;
        // The template is looked for one folder above the executable, wherever the run is started
        // from; applicationDirPath() needs the application object to exist already.
        LoadTemplate(QFileInfo(QCoreApplication::applicationDirPath() + "/../Portrait.frf")
                         .absoluteFilePath(),
                     layout, reason);
    }
};

// Built at the first call, not at program start, so main() has created the application by then.
// The benchmarks call it before their loops, which keeps the filling of the table out of the
// measured time.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PrepareRows(benchmark::State& state) {
    Fixture& f = fixture();
    Progress progress;
    for (auto _ : state) {
        PreparedReport r =
            PrepareReport(f.layout, f.data, f.requisites, f.orders.np, f.orders.tin, progress);
        benchmark::DoNotOptimize(r.rows.size());
    }
}
BENCHMARK(BM_PrepareRows)->Unit(benchmark::kMillisecond);

// Stays 0 when the full rendering was not run, for example when a benchmark filter leaves it out.
double renderAllSeconds = 0; // rendering all the records, for the office suite's ratio

// Rendering `rows` rows to a PDF file; pages, the file's size and the process's peak memory
// are reported.
void BM_RenderPdf(benchmark::State& state) {
    Fixture& f = fixture();
    Progress progress;
    // Preparing happens once outside the loop, so only rendering is timed.
    PreparedReport all =
        PrepareReport(f.layout, f.data, f.requisites, f.orders.np, f.orders.tin, progress);
    PreparedReport r = all;
    // Keeps the first rows only, 1000 for the first argument. The full set stays in `all`, so the
    // memory peak covers it for the short run too.
    r.rows.resize(std::size_t(state.range(0)));
    int pages = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        QFile file(f.dir.filePath("out.pdf"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        {
            // The inner block ends the writer before the time is taken and while the file under it
            // is still open.
            QPdfWriter pdf(&file);
            pdf.setResolution(300);
            pages = RenderReport(r, pdf);
        }
        if (state.range(0) == kRecords) renderAllSeconds = double(timer.nsecsElapsed()) / 1e9;
    }
    // ru_maxrss is in KiB on Linux and is the highest value of the whole process so far, so it
    // never falls: the 1000-row run is registered first, before the full one can raise it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = double(QFileInfo(f.dir.filePath("out.pdf")).size()) / 1e6;
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RenderPdf)->Arg(1000)->Arg(kRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rows as CSV turned into PDF by LibreOffice, when it is installed: "faster_x" is its
// time over ours in this run.
void BM_OfficeSuitePdf(benchmark::State& state) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        state.SkipWithError("skipped: soffice is not installed");
        return;
    }
    Fixture& f = fixture();
    Progress progress;
    const PreparedReport r =
        PrepareReport(f.layout, f.data, f.requisites, f.orders.np, f.orders.tin, progress);
    const QString csv = f.dir.filePath("rows.csv");
    {
        // The block closes the file, so the buffered rows are on disk before the converter reads
        // them.
        QFile file(csv);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QString& row : r.rows)
            file.write(QString(row).replace(PreparedReport::kCellSeparator, ';').toUtf8() + '\n');
    }
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess office;
        // A profile in the temporary folder keeps this run apart from the user's own settings and
        // from an office instance already open.
        office.start(soffice, {"-env:UserInstallation=file://" + f.dir.filePath("office"),
                               "--headless", "--convert-to", "pdf", "--outdir", f.dir.path(), csv});
        // Waits up to ten minutes; a process that could not start also ends here.
        if (!office.waitForFinished(600000) || office.exitCode() != 0) {
            state.SkipWithError("soffice failed");
            return;
        }
        seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    // 30 s against 2 s gives 15; without a full rendering there is nothing to divide by, and the
    // counter is left out.
    if (renderAllSeconds > 0) state.counters["faster_x"] = seconds / renderAllSeconds;
}
BENCHMARK(BM_OfficeSuitePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The console report, followed by each benchmark's time as a ratio to the plain copy of the
// report file measured in the same run: absolute times on a shared machine scatter, ratios hold.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace talver::bench {

inline constexpr const char* kCopyBenchmark = "BM_PlainCopy";

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0 || r.run_type != Run::RT_Iteration) continue;
            const double seconds = r.real_accumulated_time / double(r.iterations);
            times_.emplace_back(r.benchmark_name(), seconds);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        double copy = 0;
        for (const auto& [name, seconds] : times_)
            if (name == kCopyBenchmark) copy = seconds;
        if (copy <= 0) return;
        std::printf("\nRatio to the plain copy of the report file (%.2f ms in this run):\n",
                    copy * 1e3);
        for (const auto& [name, seconds] : times_)
            std::printf("  %-50s %10.3f ms %8.2f x copy\n", name.c_str(), seconds * 1e3,
                        seconds / copy);
    }

private:
    std::vector<std::pair<std::string, double>> times_;
};

} // namespace talver::bench

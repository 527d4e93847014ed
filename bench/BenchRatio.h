/*
 * Collects per-iteration times while Google Benchmark runs and prints ratios once all are in, so
 * the two halves of a pair may be registered in either order.
 */
#pragma once
// Runs the registered benchmarks and prints, after the usual table, the ratio of
// each "ours" benchmark to its baseline: pairs are named NAME/ours and NAME/baseline.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            // Keyed by full name, so with repetitions the last run's time stands. The time is in
            // the benchmark's own unit, so both halves of a pair need the same Unit.
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, t] : times_) {
            const auto slash = name.find("/ours");
            if (slash == std::string::npos) continue;
            // Skips the five characters of "/ours" and keeps the arguments after it:
            // "F/ours/level:5" looks up "F/baseline/level:5".
            const std::string base = name.substr(0, slash) + "/baseline" + name.substr(slash + 5);
            auto it = times_.find(base);
            // No ratio without a baseline, as when a filter left it out, or when dividing by zero.
            if (it == times_.end() || it->second <= 0) continue;
            std::printf("ratio %s: %.3f (ours / baseline)\n", name.substr(0, slash).c_str(), t / it->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

inline int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

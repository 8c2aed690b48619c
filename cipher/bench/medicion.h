// What the project's benchmarks share: keeping freed memory in the process, and a reporter that
// keeps the median time of every benchmark for the ratios printed after the run.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <limits>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace medicion {

// Freed memory stays in the process for the next iteration, as it does in the program from one
// command to the next. Otherwise glibc hands every large buffer back to the kernel when it is
// freed and each iteration pays page faults for all its memory anew: the kernel's cost, not the
// code's, which at ten million characters makes even a plain copy fifty times dearer per
// character than at six thousand.
inline void conservarMemoriaLiberada() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

// Prints as the console reporter does and keeps the time per iteration of every run.
class RegistroDeMedianas : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            muestras_[run.run_name.function_name].push_back(
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }

    // The median over the repetitions, in seconds; negative when the benchmark did not run
    // (filtered out or failed).
    double segundos(const std::string &nombreBenchmark) const {
        auto it = muestras_.find(nombreBenchmark);
        if (it == muestras_.end() || it->second.empty()) {
            return -1;
        }
        std::vector<double> v = it->second;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> muestras_;
};

} // namespace medicion

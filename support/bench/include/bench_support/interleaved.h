// SPDX-License-Identifier: GPL-3.0-or-later
// Ratios that hold still on a shared, loaded machine.
//
// A case and its yardstick are timed in the same rounds, one run of each per round, in an order
// drawn afresh every round; the ratio reported is the median of the per-round ratios. Whatever
// else the machine does in a round slows both runs of it alike, so the ratio moves far less than
// either time does. Runs too short to time well repeat their work a calibrated number of times.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace interleaved {

// Does its work count times and returns the seconds that count: setup it does untimed (a text
// to be put back in place before the next run, say) is left out.
using Run = std::function<double(int count)>;

template <class F>
double seconds(F &&work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Pair {
    std::string name;
    Run subject;
    Run yardstick;
    double goal; // the ratio must not exceed it
};

struct Result {
    std::string name;
    double ratio = 0;     // median of the per-round ratios
    double lowRatio = 0;  // first quartile
    double highRatio = 0; // third quartile
    double subjectSeconds = 0;
    double yardstickSeconds = 0; // medians, for one repetition of the work
    double goal = 0;
    bool met() const { return ratio <= goal; }
};

struct Options {
    int rounds = 15;
    double shortestRun = 2e-3; // seconds; shorter runs repeat their work
    std::string filter;        // a regular expression over the pairs' names; empty for all
    unsigned seed = 20261222;
};

// Reads --rounds=N, --filter=REGEX and --seed=N; other arguments are refused.
inline bool parseOptions(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strncmp(arg, "--rounds=", 9) == 0) {
            options.rounds = std::max(1, std::atoi(arg + 9));
        } else if (std::strncmp(arg, "--filter=", 9) == 0) {
            options.filter = arg + 9;
        } else if (std::strncmp(arg, "--seed=", 7) == 0) {
            options.seed = static_cast<unsigned>(std::strtoul(arg + 7, nullptr, 10));
        } else {
            std::fprintf(stderr,
                         "unknown argument %s (known: --rounds=N --filter=REGEX --seed=N)\n", arg);
            return false;
        }
    }
    return true;
}

inline double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

inline Result measure(const Pair &pair, const Options &options, std::mt19937 &rng) {
    // Warm both up (caches, lazily built data), then find the repetitions a run needs.
    pair.subject(1);
    pair.yardstick(1);
    int count = 1;
    for (double t = pair.yardstick(count); t < options.shortestRun && count < (1 << 24);
         t = pair.yardstick(count)) {
        const double wanted = options.shortestRun / std::max(t, 1e-9) * 1.2;
        count = std::max(count * 2, static_cast<int>(count * std::min(wanted, 1e6)));
    }

    std::bernoulli_distribution subjectFirst(0.5);
    std::vector<double> ratios, subjects, yardsticks;
    for (int round = 0; round < options.rounds; ++round) {
        double s = 0, y = 0;
        if (subjectFirst(rng)) {
            s = pair.subject(count);
            y = pair.yardstick(count);
        } else {
            y = pair.yardstick(count);
            s = pair.subject(count);
        }
        ratios.push_back(s / y);
        subjects.push_back(s / count);
        yardsticks.push_back(y / count);
    }
    Result result;
    result.name = pair.name;
    result.ratio = quantile(ratios, 0.5);
    result.lowRatio = quantile(ratios, 0.25);
    result.highRatio = quantile(ratios, 0.75);
    result.subjectSeconds = quantile(subjects, 0.5);
    result.yardstickSeconds = quantile(yardsticks, 0.5);
    result.goal = pair.goal;
    return result;
}

inline void printHeader() {
    std::printf("%-52s %12s %12s %8s %15s %7s  %s\n", "ratio", "case", "yardstick", "median",
                "quartiles", "goal", "met");
}

inline void printResult(const Result &r) {
    const auto time = [](double s) {
        char text[32];
        if (s >= 1e-3) {
            std::snprintf(text, sizeof text, "%.2f ms", s * 1e3);
        } else {
            std::snprintf(text, sizeof text, "%.2f us", s * 1e6);
        }
        return std::string(text);
    };
    std::printf("%-52s %12s %12s %8.3f %7.3f-%-7.3f %4s%.2f  %s\n", r.name.c_str(),
                time(r.subjectSeconds).c_str(), time(r.yardstickSeconds).c_str(), r.ratio,
                r.lowRatio, r.highRatio, "<= ", r.goal, r.met() ? "yes" : "NO");
    std::fflush(stdout);
}

// Measures every pair that the filter selects, printing each line as it is done, and returns the
// number of goals missed.
inline int run(const std::vector<Pair> &pairs, const Options &options) {
    std::mt19937 rng(options.seed);
    const std::regex filter(options.filter.empty() ? std::string(".*") : options.filter);
    std::printf("%d rounds a pair, case and yardstick in a random order each round\n",
                options.rounds);
    printHeader();
    int missed = 0;
    for (const Pair &pair : pairs) {
        if (!std::regex_search(pair.name, filter)) {
            continue;
        }
        const Result result = measure(pair, options, rng);
        printResult(result);
        missed += result.met() ? 0 : 1;
    }
    std::printf("goals missed: %d\n", missed);
    return missed;
}

} // namespace interleaved

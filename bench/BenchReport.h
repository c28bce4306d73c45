// The one way every bench program runs and reports: repeated, the repetitions of all
// benchmarks interleaved in random order (so a machine that speeds up or slows down
// touches every benchmark alike), and read by medians with their spread. The defaults
// (--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true) give way to
// the same flags on the command line. The console shows each benchmark's median, mean
// and deviation; a program's summary (engine against floor, real-time factors) is printed
// after the runs from the medians of the kept repetitions.
#ifndef BENCH_BENCHREPORT_H
#define BENCH_BENCHREPORT_H

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "tools/cmdline/CommandLine.h"
#include "tools/cmdline/WriteWhole.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <streambuf>
#include <map>
#include <string>
#include <vector>

namespace benchreport {

// One benchmark's repetitions, sorted.
struct Spread {
    std::vector<double> values;

    bool Empty() const { return values.empty(); }
    double Median() const {
        if (values.empty()) return 0;
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    double Min() const { return values.empty() ? 0 : values.front(); }
    double Max() const { return values.empty() ? 0 : values.back(); }
    // The value at fraction q (0: the least, 1: the greatest) of the sorted repetitions.
    double At(double q) const {
        if (values.empty()) return 0;
        const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
        return values[std::min(i, values.size() - 1)];
    }
};

// a / b by medians, with the spread of the ratio taken quantile by quantile: the k-th
// fastest repetition of a against the k-th fastest of b, for every k (the ends of that
// range are printed).
struct Ratio {
    double median = 0, low = 0, high = 0;
    bool Valid() const { return median > 0; }
};

inline Ratio Divide(const Spread& a, const Spread& b) {
    Ratio r;
    if (a.Empty() || b.Empty() || b.Median() <= 0) return r;
    r.median = a.Median() / b.Median();
    r.low = r.high = r.median;
    const std::size_t n = std::max(a.values.size(), b.values.size());
    for (std::size_t k = 0; k < n; ++k) {
        const double q = n == 1 ? 0.5 : static_cast<double>(k) / static_cast<double>(n - 1);
        const double denominator = b.At(q);
        if (denominator <= 0) continue;
        const double v = a.At(q) / denominator;
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
    }
    return r;
}

// Keeps every repetition's time per iteration (real and processor, in the benchmark's
// unit) and counters; shows the console only the aggregates of repeated runs.
class Reporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                const std::string name = run.run_name.str();
                Insert(m_real[name], run.GetAdjustedRealTime());
                Insert(m_cpu[name], run.GetAdjustedCPUTime());
                for (const auto& c : run.counters) Insert(m_counters[name + "#" + c.first], c.second.value);
                if (run.repetitions <= 1) shown.push_back(run);
            } else {
                shown.push_back(run);
            }
        }
        if (shown.empty()) return;
        ConsoleReporter::ReportRuns(shown);
        GetOutputStream().flush(); // each benchmark's lines as it ends
    }

    // By the run name benchmark's console shows, e.g. "BM_EngineFrame/100/real_time".
    Spread Real(const std::string& name) const { return Find(m_real, name); }
    Spread Cpu(const std::string& name) const { return Find(m_cpu, name); }
    Spread Counter(const std::string& name, const std::string& counter) const {
        return Find(m_counters, name + "#" + counter);
    }

private:
    static void Insert(Spread& s, double v) {
        s.values.insert(std::upper_bound(s.values.begin(), s.values.end(), v), v);
    }
    static Spread Find(const std::map<std::string, Spread>& all, const std::string& name) {
        const auto it = all.find(name);
        return it == all.end() ? Spread() : it->second;
    }

    std::map<std::string, Spread> m_real;
    std::map<std::string, Spread> m_cpu;
    std::map<std::string, Spread> m_counters;
};

// The console's figures on standard output, buffered as a stream is and written at each
// flush: the first write that fails keeps its cause, which a stream that went bad would lose.
class ConsoleOut : public std::streambuf {
public:
    ConsoleOut() { setp(m_buffer, m_buffer + sizeof m_buffer); }
    int cause = 0; // errno of the first failed write

protected:
    int overflow(int c) override {
        if (sync() != 0) return traits_type::eof();
        if (c != traits_type::eof()) sputc(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    int sync() override {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        setp(m_buffer, m_buffer + sizeof m_buffer);
        if (cause != 0) return -1;
        std::fflush(stdout); // after what the summaries printed before
        return cmdline::WriteWhole(1, m_buffer, size, cause) ? 0 : -1;
    }

private:
    char m_buffer[4096];
};

// Runs the registered benchmarks with the defaults above, then the summary.
inline int Run(int argc, char** argv, const std::function<void(const Reporter&)>& summary = nullptr) {
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Later flags win: the defaults go first.
    args.insert(args.begin() + 1, {repetitions, interleave});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    ConsoleOut console;
    std::ostream out(&console);
    // In colour on a terminal only, as the library's own console does.
    Reporter reporter(isatty(1) ? Reporter::OO_Defaults : Reporter::OO_Tabular);
    reporter.SetOutputStream(&out);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    out.flush(); // before the summary's own lines
    if (summary) summary(reporter);
    benchmark::Shutdown();
    // Figures that never reached their reader (a full disk, a closed pipe) are no run.
    const char* slash = std::strrchr(argv[0], '/');
    const char* program = slash ? slash + 1 : argv[0];
    if (console.cause != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output (%s)\n", program, std::strerror(console.cause));
        return 1;
    }
    return cmdline::EndStdout(program) ? 0 : 1;
}

// "1.23x (1.10-1.40)"
inline std::string Format(const Ratio& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx (%.2f-%.2f)", r.median, r.low, r.high);
    return text;
}

} // namespace benchreport

#endif

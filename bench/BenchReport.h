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
#include <memory>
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

    // The --benchmark_out file's reporter, given every run as the library gives its own, and
    // how its file is opened: only once a benchmark is about to run, so that a filter that
    // matches none leaves the file as it was. A file that cannot be opened runs nothing.
    void SetFileReporter(benchmark::BenchmarkReporter* file, std::function<bool()> open) {
        m_file = file;
        m_open = std::move(open);
    }

    bool ReportContext(const Context& context) override {
        if (m_open && !m_open()) return false;
        if (m_file) m_file->ReportContext(context);
        m_ran = true;
        return ConsoleReporter::ReportContext(context);
    }
    // A benchmark began: false when none matched, or the figures file was refused.
    bool Ran() const { return m_ran; }
    void Finalize() override {
        if (m_file) m_file->Finalize();
        ConsoleReporter::Finalize();
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        if (m_file) m_file->ReportRuns(runs);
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
    benchmark::BenchmarkReporter* m_file = nullptr;
    std::function<bool()> m_open;
    bool m_ran = false;
};

// Figures written to a file descriptor (the console's standard output, the file of
// --benchmark_out), buffered as a stream is and written at each flush: the first write that
// fails keeps its cause, which a stream that went bad would lose.
class FdOut : public std::streambuf {
public:
    explicit FdOut(int fd) : m_fd(fd) { setp(m_buffer, m_buffer + sizeof m_buffer); }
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
        if (m_fd == 1) std::fflush(stdout); // after what the summaries printed before
        return cmdline::WriteWhole(m_fd, m_buffer, size, cause) ? 0 : -1;
    }

private:
    int m_fd;
    char m_buffer[4096];
};

// The file of --benchmark_out=<file> (--benchmark_out_format= json, the default, csv or
// console), written here rather than by the library: its stream dropped a write's failure
// (a full disk gave a short file and success), an unknown format wrote nothing and ended
// with success, and two programs given one file wrote into each other's figures. The file
// is held while the figures go in (cmdline::OpenFileToFill).
class FiguresFile {
public:
    ~FiguresFile() {
        if (m_fd >= 0) ::close(m_fd);
    }

    // Takes the two flags out of args (the library would open the file itself).
    void TakeFlags(std::vector<char*>& args) {
        static const char kOut[] = "--benchmark_out=";
        static const char kFormat[] = "--benchmark_out_format=";
        for (auto it = args.begin() + 1; it != args.end();) {
            if (std::strncmp(*it, kOut, sizeof kOut - 1) == 0) {
                m_path = *it + sizeof kOut - 1;
                m_given = true;
            } else if (std::strncmp(*it, kFormat, sizeof kFormat - 1) == 0) {
                m_format = *it + sizeof kFormat - 1;
            } else {
                ++it;
                continue;
            }
            it = args.erase(it);
        }
    }

    // The reporter of the format asked for; false with the refusal said when there is none.
    bool Check(const char* program) {
        if (!m_given) return true;
        if (m_path.empty()) {
            std::fprintf(stderr, "%s: --benchmark_out=\"\": an empty path names no file\n", program);
            return false;
        }
        if (m_format == "json") {
            m_reporter.reset(new benchmark::JSONReporter);
        } else if (m_format == "csv") {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            m_reporter.reset(new benchmark::CSVReporter);
#pragma GCC diagnostic pop
        } else if (m_format == "console") {
            m_reporter.reset(new benchmark::ConsoleReporter(benchmark::ConsoleReporter::OO_None));
        } else {
            std::fprintf(stderr, "%s: --benchmark_out_format=%s: not json, csv or console\n", program,
                         m_format.c_str());
            return false;
        }
        return true;
    }

    // The file open, held and emptied; false with the refusal said when it cannot be.
    bool Open(const char* program) {
        if (!m_given) return true;
        m_refused = true;
        int err = 0;
        switch (cmdline::OpenFileToFill(m_path, m_fd, err)) {
        case cmdline::Hold::Held:
            break;
        case cmdline::Hold::InUse:
            std::fprintf(stderr, "%s: --benchmark_out=%s: another bench program is writing it\n", program,
                         m_path.c_str());
            return false;
        case cmdline::Hold::Failed:
            std::fprintf(stderr, "%s: cannot write %s (%s)\n", program, m_path.c_str(), std::strerror(err));
            return false;
        }
        m_out.reset(new FdOut(m_fd));
        m_stream.reset(new std::ostream(m_out.get()));
        m_reporter->SetOutputStream(m_stream.get());
        m_reporter->SetErrorStream(m_stream.get());
        m_refused = false;
        return true;
    }
    bool Refused() const { return m_refused; }

    benchmark::BenchmarkReporter* Reporter() const { return m_reporter.get(); }

    // The figures out whole and the file closed; false with the loss said when they are not.
    bool Close(const char* program) {
        if (m_fd < 0) return true;
        m_stream->flush();
        int err = m_out->cause;
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err == 0) return true;
        std::fprintf(stderr, "%s: cannot write %s (%s)\n", program, m_path.c_str(), std::strerror(err));
        return false;
    }

private:
    bool m_given = false;
    bool m_refused = false;
    std::string m_path;
    std::string m_format = "json";
    int m_fd = -1;
    std::unique_ptr<benchmark::BenchmarkReporter> m_reporter;
    std::unique_ptr<FdOut> m_out;
    std::unique_ptr<std::ostream> m_stream;
};

// Runs the registered benchmarks with the defaults above, then the summary.
inline int Run(int argc, char** argv, const std::function<void(const Reporter&)>& summary = nullptr) {
    const char* slash = std::strrchr(argv[0], '/');
    const char* program = slash ? slash + 1 : argv[0];
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Later flags win: the defaults go first.
    args.insert(args.begin() + 1, {repetitions, interleave});
    FiguresFile file;
    file.TakeFlags(args);
    // The console is this program's own reporter, which the library's format flag does not
    // reach: json asked of it printed the console's table. The last one given counts.
    const char* format = nullptr;
    for (std::size_t i = 1; i < args.size(); ++i) {
        static const char kFormat[] = "--benchmark_format=";
        if (std::strncmp(args[i], kFormat, sizeof kFormat - 1) == 0) format = args[i];
    }
    if (format && std::strcmp(format + std::strlen("--benchmark_format="), "console") != 0) {
        std::fprintf(stderr, "%s: %s: the console shows its table only; --benchmark_out=<file> "
                     "--benchmark_out_format=json writes the figures as json\n", program, format);
        return 1;
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    if (!file.Check(program)) return 1;
    FdOut console(1);
    std::ostream out(&console);
    // In colour on a terminal only, as the library's own console does.
    Reporter reporter(isatty(1) ? Reporter::OO_Defaults : Reporter::OO_Tabular);
    reporter.SetOutputStream(&out);
    reporter.SetFileReporter(file.Reporter(), [&file, program] { return file.Open(program); });
    // A filter that matches nothing is said by the library ("Failed to match any benchmarks
    // against regex: ..."); a listing (--benchmark_list_tests) runs none and is no failure.
    const bool listed = benchmark::RunSpecifiedBenchmarks(&reporter) > 0;
    out.flush(); // before the summary's own lines
    if (summary && reporter.Ran()) summary(reporter);
    benchmark::Shutdown();
    if (!listed || file.Refused()) return 1;
    // Figures that never reached their reader (a full disk, a closed pipe) are no run.
    bool whole = file.Close(program);
    if (console.cause != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output (%s)\n", program, std::strerror(console.cause));
        return 1;
    }
    whole = cmdline::EndStdout(program) && whole;
    return whole ? 0 : 1;
}

// "1.23x (1.10-1.40)"
inline std::string Format(const Ratio& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx (%.2f-%.2f)", r.median, r.low, r.high);
    return text;
}

} // namespace benchreport

#endif

// Runs a benchmark program's entries and fails the run when one of them stops with an error:
// an entry that could not measure what it measures (a part that is not there, a read or a
// write that failed) is no result, and the run says so with a non-zero exit status and the
// entries named on standard error, instead of ending as if it had measured everything. A run
// in which no entry ran (a filter that matches none) has measured nothing and fails as well.
// The results are reported as the library's flags ask (--benchmark_format, --benchmark_color,
// --benchmark_out and --benchmark_out_format): standard output carries only the chosen format.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The library keeps the values of its flags (set from the command line and the environment by
// benchmark::Initialize) in these variables, which it exports without declaring them in its
// header. The file's reporter is made here, as the library would make it, so that it can be
// given its runs as a CSV table needs them.
namespace benchmark {
extern std::string FLAGS_benchmark_out;
extern std::string FLAGS_benchmark_out_format;
}  // namespace benchmark

namespace benchrun {

// The library marks its CSV reporter as one it will remove, yet it is still the one that
// --benchmark_format=csv and --benchmark_out_format=csv choose; these programs write csv with
// it as the library does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
inline bool WritesCsv(benchmark::BenchmarkReporter* reporter) {
    return dynamic_cast<benchmark::CSVReporter*>(reporter) != nullptr;
}
inline std::unique_ptr<benchmark::BenchmarkReporter> CsvReporter() { return std::make_unique<benchmark::CSVReporter>(); }
#pragma GCC diagnostic pop

// Passes everything on to another reporter (the display's or the file's), and notes the
// entries that stopped with an error.
// The library's CSV reporter writes its header, a column for every counter, from the first
// runs it is given, and stops the program (abort) at a later run that reports a counter the
// header lacks; the entries of one program report different counters (and an entry that
// stopped with an error reports none). So a CSV reporter is given every run at the end, in
// one call: its header then has a column for every counter any entry reports, and a run that
// does not report one leaves its column empty. The console and JSON reporters, which write
// each run with its own counters, are given each run as it comes.
class PassingReporter : public benchmark::BenchmarkReporter {
public:
    explicit PassingReporter(benchmark::BenchmarkReporter* to)
        : m_to(to), m_wholeTable(WritesCsv(to)) {}
    bool ReportContext(const Context& context) override {
        // The library points this reporter's streams at the output (the file's reporter at
        // the file) after making it; the one it passes to writes there too.
        m_to->SetOutputStream(&GetOutputStream());
        m_to->SetErrorStream(&GetErrorStream());
        return m_to->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
        if (m_wholeTable)
            m_held.insert(m_held.end(), runs.begin(), runs.end());
        else
            m_to->ReportRuns(runs);
    }
    void Finalize() override {
        if (!m_held.empty()) m_to->ReportRuns(m_held);
        m_held.clear();
        m_to->Finalize();
    }
    std::vector<std::string> failed;

private:
    benchmark::BenchmarkReporter* m_to;
    bool m_wholeTable;
    std::vector<Run> m_held;
};

// The reporter for --benchmark_out in the format --benchmark_out_format names, as the library
// makes it (the console format without colours); null without --benchmark_out or for a format
// the library does not know (it then says so and ends the program itself).
inline std::unique_ptr<benchmark::BenchmarkReporter> FileReporter() {
    if (benchmark::FLAGS_benchmark_out.empty()) return nullptr;
    const std::string& format = benchmark::FLAGS_benchmark_out_format;
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
    if (format == "csv") return CsvReporter();
    if (format == "console") return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
    return nullptr;
}

// Whether every format the command line names (--benchmark_format, --benchmark_out_format) is
// one the library writes (console, json, csv); says so on standard error when one is not. The
// library itself would print its usage and end the program with success, having measured
// nothing. Called before benchmark::Initialize.
inline bool FormatsKnown(int argc, char** argv, const char* program) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        for (const std::string flag : {"--benchmark_format=", "--benchmark_out_format="}) {
            if (argument.rfind(flag, 0) != 0) continue;
            const std::string format = argument.substr(flag.size());
            if (format == "console" || format == "json" || format == "csv") continue;
            std::fprintf(stderr, "%s: %s names no format the benchmarks write (console, json, csv)\n", program,
                         argument.c_str());
            return false;
        }
    }
    return true;
}

// Runs the entries the command line selects (after benchmark::Initialize) and ends the
// library's run; returns the program's exit status: 0, or 1 when an entry stopped with an
// error or no entry ran.
inline int RunEntries(const char* program) {
    // The library keeps the display reporter it makes for its flags for the life of the
    // program.
    PassingReporter display(benchmark::CreateDefaultDisplayReporter());
    std::unique_ptr<benchmark::BenchmarkReporter> fileReporter = FileReporter();
    std::unique_ptr<PassingReporter> file;
    if (fileReporter) file = std::make_unique<PassingReporter>(fileReporter.get());
    const size_t entries = benchmark::RunSpecifiedBenchmarks(&display, file.get());
    benchmark::Shutdown();
    std::fflush(stdout);
    if (entries == 0) {
        std::fprintf(stderr, "%s: no benchmark entry ran: nothing was measured\n", program);
        return 1;
    }
    if (display.failed.empty()) return 0;
    std::fprintf(stderr, "%s: %zu benchmark entr%s failed:\n", program, display.failed.size(),
                 display.failed.size() == 1 ? "y" : "ies");
    for (const std::string& entry : display.failed) std::fprintf(stderr, "  %s\n", entry.c_str());
    return 1;
}

}  // namespace benchrun

// The main function of a benchmark program that needs nothing else set up.
#define QUILLON64_BENCHMARK_MAIN()                                         \
    int main(int argc, char** argv) {                                      \
        if (!benchrun::FormatsKnown(argc, argv, argv[0])) return 1;       \
        benchmark::Initialize(&argc, argv);                                \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        return benchrun::RunEntries(argv[0]);                              \
    }

// Runs a benchmark program's entries and fails the run when one of them stops with an error:
// an entry that could not measure what it measures (a part that is not there, a read or a
// write that failed) is no result, and the run says so with a non-zero exit status and the
// entries named on standard error, instead of ending as if it had measured everything.
// The results are reported as the library's flags ask (--benchmark_format, --benchmark_color,
// --benchmark_out and --benchmark_out_format): standard output carries only the chosen format.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchrun {

// Hands everything to the library's own display reporter (the one its command-line flags
// choose) and notes the entries that stopped with an error.
class ErrorNamingReporter : public benchmark::BenchmarkReporter {
public:
    // The library keeps the reporter it makes for its flags for the life of the program.
    ErrorNamingReporter() : m_shown(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }
    std::vector<std::string> failed;

private:
    benchmark::BenchmarkReporter* m_shown;
};

// Runs the entries the command line selects (after benchmark::Initialize) and ends the
// library's run; returns the program's exit status: 0, or 1 when an entry stopped with an
// error.
inline int RunEntries(const char* program) {
    ErrorNamingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failed.empty()) return 0;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %zu benchmark entr%s failed:\n", program, reporter.failed.size(),
                 reporter.failed.size() == 1 ? "y" : "ies");
    for (const std::string& entry : reporter.failed) std::fprintf(stderr, "  %s\n", entry.c_str());
    return 1;
}

}  // namespace benchrun

// The main function of a benchmark program that needs nothing else set up.
#define QUILLON64_BENCHMARK_MAIN()                                         \
    int main(int argc, char** argv) {                                      \
        benchmark::Initialize(&argc, argv);                                \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        return benchrun::RunEntries(argv[0]);                              \
    }

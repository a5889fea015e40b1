// Runs a benchmark program's entries and fails the run when one of them stops with an error:
// an entry that could not measure what it measures (a part that is not there, a read or a
// write that failed) is no result, and the run says so with a non-zero exit status and the
// entries named on standard error, instead of ending as if it had measured everything. A run
// in which no entry ran (a filter that matches none) has measured nothing and fails as well.
// The results are reported as the library's flags ask (--benchmark_format, --benchmark_color,
// --benchmark_out and --benchmark_out_format, or their environment variables BENCHMARK_FORMAT
// and so on): standard output carries only the chosen format. A format the benchmarks do not
// write, by flag or by environment variable, fails the run before anything is measured.
#pragma once

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A flag of the library's as the library takes it: the last --NAME=VALUE on the command line,
// else the environment variable of the same name in upper case (BENCHMARK_OUT_FORMAT), else
// the library's default. The library's header declares no way to ask it for the output file
// and the formats (only for the filter, after benchmark::Initialize), so they are read here,
// before benchmark::Initialize takes the flags off the command line.
struct Flag {
    std::string value;
    std::string given;  // where the value comes from, as the user wrote it; empty for the default
};

inline Flag ReadFlag(int argc, char** argv, const std::string& name, const std::string& byDefault) {
    const std::string prefix = "--" + name + "=";
    for (int i = argc - 1; i >= 1; --i) {
        const std::string argument = argv[i];
        if (argument.rfind(prefix, 0) == 0) return {argument.substr(prefix.size()), argument};
    }
    std::string variable;
    for (const char c : name) variable += char(std::toupper(static_cast<unsigned char>(c)));
    if (const char* value = std::getenv(variable.c_str()))
        return {value, "the environment variable " + variable + "=" + value};
    return {byDefault, ""};
}

// What the library's flags say about the results' output.
struct Output {
    Flag format;     // --benchmark_format: standard output's
    Flag file;       // --benchmark_out: the file the results are written to as well, if any
    Flag fileFormat; // --benchmark_out_format: the file's
};

inline Output ReadOutput(int argc, char** argv) {
    return {ReadFlag(argc, argv, "benchmark_format", "console"), ReadFlag(argc, argv, "benchmark_out", ""),
            ReadFlag(argc, argv, "benchmark_out_format", "json")};
}

// Whether both formats are ones the benchmarks write (console, json, csv: the library's
// formats for standard output and for the file alike); says so on standard error when one is
// not. The library itself would print its usage and end the program with success, having
// measured nothing.
inline bool FormatsKnown(const Output& output, const char* program) {
    for (const Flag* flag : {&output.format, &output.fileFormat}) {
        const std::string& format = flag->value;
        if (format == "console" || format == "json" || format == "csv") continue;
        std::fprintf(stderr, "%s: %s names no format the benchmarks write (console, json, csv)\n", program,
                     flag->given.c_str());
        return false;
    }
    return true;
}

// Reads and checks the library's flags on the output, and hands the command line to the
// library (benchmark::Initialize), which takes its own flags off it. Returns the output's
// flags, or nothing when the run is to end with failure (said on standard error): a format
// the benchmarks do not write, or an argument the library does not know.
inline std::optional<Output> Start(int* argc, char** argv) {
    const Output output = ReadOutput(*argc, argv);
    if (!FormatsKnown(output, argv[0])) return std::nullopt;
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv)) return std::nullopt;
    return output;
}

// The reporter for --benchmark_out in the format --benchmark_out_format names, as the library
// makes it (the console format without colours); null without --benchmark_out.
inline std::unique_ptr<benchmark::BenchmarkReporter> FileReporter(const Output& output) {
    if (output.file.value.empty()) return nullptr;
    const std::string& format = output.fileFormat.value;
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
    if (format == "csv") return CsvReporter();
    return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
}

// Runs the entries the command line selects (after Start) and ends the library's run; returns
// the program's exit status: 0, or 1 when an entry stopped with an error or no entry ran.
inline int RunEntries(const Output& output, const char* program) {
    // The library keeps the display reporter it makes for its flags for the life of the
    // program.
    PassingReporter display(benchmark::CreateDefaultDisplayReporter());
    std::unique_ptr<benchmark::BenchmarkReporter> fileReporter = FileReporter(output);
    std::unique_ptr<PassingReporter> file;
    if (fileReporter) file = std::make_unique<PassingReporter>(fileReporter.get());
    const size_t entries = benchmark::RunSpecifiedBenchmarks(&display, file.get());
    const std::string filter = benchmark::GetBenchmarkFilter();
    benchmark::Shutdown();
    std::fflush(stdout);
    if (entries == 0) {
        std::fprintf(stderr,
                     "%s: no benchmark entry ran with the filter '%s' (--benchmark_filter): nothing was measured\n",
                     program, filter.c_str());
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
#define QUILLON64_BENCHMARK_MAIN()                                \
    int main(int argc, char** argv) {                             \
        const auto output = benchrun::Start(&argc, argv);         \
        if (!output) return 1;                                    \
        return benchrun::RunEntries(*output, argv[0]);            \
    }

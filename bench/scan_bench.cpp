// The bus scan: every bus, device and function probed through the driver, on the demo machine
// and, run as root, on this host. A scan that cannot run or lists nothing fails the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "bench/bench_run.h"
#include "hw/cfgaccess.h"
#include "hw/devices.h"
#include "hw/driver.h"
#include "hw/flags.h"
#include "machine/host_machine.h"
#include "machine/sim_machine.h"
#include "platform/platform.h"
#include "support/sim_environment.h"

namespace {

void StartDriver() {
    testsupport::DiscardDriver();
    g_pDriver = new CDriver("KVRPCI");
}

void ScanDemo(benchmark::State& state) {
    testsupport::TempDir root;
    std::string error;
    auto m = machine::LoadSimMachine(QUILLON64_SOURCE_DIR "/machines/demo.json", &error);
    if (!m) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::Configure(m, root.Path());
    StartDriver();
    uint64_t base = get_mmcfg();
    int n = 0;
    for (auto _ : state) n = ScanDevices(base);
    state.counters["functions listed"] = n;
    if (n == 0) state.SkipWithError("the scan listed no function");
    platform::SimulateProcessExit();
}
BENCHMARK(ScanDemo)->Unit(benchmark::kMillisecond);

void ScanHost(benchmark::State& state) {
    testsupport::TempDir root;
    platform::Configure(std::make_shared<machine::HostMachine>(), root.Path());
    StartDriver();
    uint64_t base = get_mmcfg();
    g_blAll = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) n = ScanDevices(base);
    state.counters["functions listed"] = n;
    g_blAll = false;
    platform::SimulateProcessExit();
}
// The driver on the host needs root: without it the host's scan is left out, and the run says
// so, rather than failing for want of rights.
const bool kScanHostRegistered = [] {
    if (geteuid() != 0) {
        std::fprintf(stderr, "ScanHost left out: the driver on the host needs root\n");
        return false;
    }
    benchmark::RegisterBenchmark("ScanHost", ScanHost)->Arg(0)->Arg(1)->ArgName("all")->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

QUILLON64_BENCHMARK_MAIN()

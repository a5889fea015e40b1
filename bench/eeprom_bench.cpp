// The EEPROM protocols over the demo machine's parts: reading the whole image, "Program" with
// nothing to write, and "Program" of an image in which every word the protocol can write has
// changed, with its read-back.
// "virtual_ms" and the "_ms" counters are the time the protocol takes on the machine's clock
// (its own waits and polls, and the accesses); the time column is what the program spends on
// the CPU, and "cpu_per_word" that per word. An entry whose part is missing, or whose read or
// write fails, fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bench/bench_run.h"
#include "eeprom/eeprom.h"
#include "hw/driver.h"
#include "hw/flags.h"
#include "machine/sim_eeprom.h"
#include "machine/sim_machine.h"
#include "platform/platform.h"
#include "support/sim_environment.h"

namespace {

struct Part {
    const char* name;
    uint8_t bus, device, function;
    uint16_t readType, writeType;
    uint32_t length;  // the catalogue's length
};

const Part kParts[] = {
    {"MS61_command_dc", 0x22, 0, 0, 0x6A61, 0x6A61, 0xA8},
    {"GS73_command_bc", 0x12, 0, 0, 0x4E73, 0x4E73, 0x100},
    {"RB83_command_70", 0x32, 0, 0, 0x8E83, 0x8E83, 0x100},
    {"RG47_command_70_512", 0x02, 0, 0, 0x9C47, 0x8E83, 0x200},
    {"KB23_command_c8", 0x03, 0, 0, 0x5C23, 0x5C23, 0x16},
    {"SU68_uart_dc", 0x01, 0, 0, 0x0E68, 0x0E68, 0x1E},
    {"GS81A_address_data_a0", 0x16, 0, 0, 0x4E81, 0x4E81, 0x160},
    {"GS80P_address_data_e4", 0x1A, 0, 0, 0x8606, 0x8606, 0x160},
    {"GS95_serial_flash_64K", 0x10, 0, 0, 0x4E95, 0x4E95, 0x160},
    {"HS42_serial_flash_128K", 0x1E, 0, 0, 0x3A42, 0x3A42, 0x160},
};

using Image = std::array<unsigned char, kEepromImageSize>;

// The demo machine in a state folder of its own: programming never touches the user's files.
class Demo {
public:
    Demo() {
        std::string folder = QUILLON64_SOURCE_DIR "/machines";
        std::ifstream in(folder + "/demo.json");
        std::ostringstream text;
        text << in.rdbuf();
        m_machine = machine::ParseSimMachine(text.str(), "demo.json", m_state.Path(), &error, folder);
        if (!m_machine) return;
        platform::Configure(m_machine, m_root.Path());
        testsupport::DiscardDriver();
        g_pDriver = new CDriver("KVRPCI");
        g_blSu6xEP = true;
        over64k = 0x80000000u;
        // The parts keep their contents in memory only: saving a file after every word
        // would measure the disk, not the protocol.
        for (const auto& function : m_machine->Functions())
            if (auto part = machine::FindEeprom(*m_machine, function->bdf)) part->SetFile("");
    }
    ~Demo() {
        g_blSu6xEP = false;
        over64k = 0x80000000u;
        g_eFlashMode = FlashMode::Established;
        testsupport::DiscardDriver();
        platform::SimulateProcessExit();
    }
    machine::SimMachine* Machine() { return m_machine.get(); }
    std::string error;

private:
    testsupport::TempDir m_root, m_state;
    std::shared_ptr<machine::SimMachine> m_machine;
};

constexpr uint64_t kBase = 0xE0000000;

bool Serial(const Part& p) { return p.readType == 0x4E95 || p.readType == 0x3A42; }

void ReadImage(benchmark::State& state, const Part& p) {
    Demo demo;
    if (!demo.Machine()) return state.SkipWithError(demo.error.c_str());
    Image image{};
    uint64_t virtualNs = 0, words = 0;
    for (auto _ : state) {
        uint64_t start = demo.Machine()->NowNs();
        uint32_t n = eeprom_read(kBase, p.bus, p.device, p.function, p.readType, image.data(), p.length);
        virtualNs += demo.Machine()->NowNs() - start;
        words += n;
        if (n == 0) return state.SkipWithError("the read failed");
    }
    state.counters["virtual_ms"] = benchmark::Counter(double(virtualNs) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["words"] = benchmark::Counter(double(words), benchmark::Counter::kAvgIterations);
    state.counters["cpu_per_word"] =
        benchmark::Counter(double(words), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The bytes the EEPROM pages show, from 0: a serial flash's page shows its header and 29 pairs
// (six bytes each; eight on the third-generation switches), beyond its count too; the other
// pages show the part's length.
uint32_t ShownEnd(const Part& p) {
    if (p.readType == 0x4E95) return 0x04 + 29 * 6;
    if (p.readType == 0x3A42) return 0x04 + 29 * 8;
    return std::min<uint32_t>(p.length, kEepromImageSize);
}

// "Program" as the window runs it, against the reads and writes it stands for:
// - "read_ms": a read of what the pages show, as a selection reads it;
// - "nothing_ms": "Program" of the image the part holds, known from that read: it writes
//   nothing, and costs at most that one read;
// - "write_ms": the write of an image in which every word the protocol can write has changed;
// - "program_ms": "Program" of that change, from the image known by a read: the write and its
//   read-back, which costs at most the write and one read.
// An iteration in which "Program" costs more than that fails the run.
void ProgramImage(benchmark::State& state, const Part& p) {
    Demo demo;
    if (!demo.Machine()) return state.SkipWithError(demo.error.c_str());
    g_blNewGen3 = p.readType == 0x3A42;
    bool shown[kEepromImageSize] = {};
    std::fill(shown, shown + ShownEnd(p), true);
    auto readShown = [&](Image& image) {
        return eeprom_read_known(kBase, p.bus, p.device, p.function, p.readType, image.data(), p.length, shown).words;
    };
    Image first{};
    if (readShown(first) == 0) return state.SkipWithError("the read before programming failed");
    // Every word the protocol writes changes: not the serial flash's header, not the UART
    // signature, not the words register 0x70 cannot address.
    uint32_t end = Serial(p) ? uint32_t(first[2] | first[3] << 8) + 4 : std::min<uint32_t>(p.length, kEepromImageSize);
    uint32_t from = Serial(p) ? 4 : (p.readType == 0x0E68 ? 2 : 0);
    if (p.readType == 0x9C47) end = 0x100;
    Image second = first;
    for (uint32_t a = from; a < end; ++a) second[a] ^= 0x5A;
    uint64_t writeNs = 0, readNs = 0, nothingNs = 0, programNs = 0, words = 0;
    auto elapsed = [&](auto&& step) {
        const uint64_t start = demo.Machine()->NowNs();
        const bool done = step();
        return done ? demo.Machine()->NowNs() - start : UINT64_MAX;
    };
    for (auto _ : state) {
        Image image{};
        const uint64_t readTime = elapsed([&] { return readShown(image) != 0; });
        if (readTime == UINT64_MAX || image != first) return state.SkipWithError("the read failed");
        Image next = first;
        const uint64_t nothingTime = elapsed([&] {
            EepromProgramOutcome o = eeprom_program(kBase, p.bus, p.device, p.function, p.writeType, next.data(),
                                                    p.length, shown);
            return o.ok && !o.wroteAny;
        });
        if (nothingTime == UINT64_MAX) return state.SkipWithError("\"Program\" of what the part holds failed");
        if (nothingTime > readTime) return state.SkipWithError("\"Program\" with nothing to write cost more than one read");

        next = second;
        const uint64_t writeTime = elapsed([&] {
            return eeprom_write(kBase, p.bus, p.device, p.function, p.writeType, next.data(), first.data(), p.length) != 0;
        });
        if (writeTime == UINT64_MAX) return state.SkipWithError("programming failed");
        // Back to the first image, known from a read.
        next = first;
        if (eeprom_write(kBase, p.bus, p.device, p.function, p.writeType, next.data(), second.data(), p.length) == 0 ||
            readShown(image) == 0 || image != first)
            return state.SkipWithError("programming back failed");
        next = second;
        const uint64_t programTime = elapsed([&] {
            return eeprom_program(kBase, p.bus, p.device, p.function, p.writeType, next.data(), p.length, shown).ok;
        });
        if (programTime == UINT64_MAX) return state.SkipWithError("\"Program\" failed");
        if (programTime > writeTime + readTime)
            return state.SkipWithError("\"Program\" cost more than the write and one read of the image");
        // Back to the first image for the next iteration, known from a read.
        next = first;
        if (eeprom_write(kBase, p.bus, p.device, p.function, p.writeType, next.data(), second.data(), p.length) == 0 ||
            readShown(image) == 0)
            return state.SkipWithError("programming back failed");
        writeNs += writeTime;
        readNs += readTime;
        nothingNs += nothingTime;
        programNs += programTime;
        words += Serial(p) ? end / 2 : (end - from + 1) / 2;  // the words written
    }
    g_blNewGen3 = false;
    auto perIteration = [](uint64_t ns) { return benchmark::Counter(double(ns) / 1e6, benchmark::Counter::kAvgIterations); };
    state.counters["read_ms"] = perIteration(readNs);
    state.counters["nothing_ms"] = perIteration(nothingNs);
    state.counters["write_ms"] = perIteration(writeNs);
    state.counters["program_ms"] = perIteration(programNs);
    state.counters["words"] = benchmark::Counter(double(words), benchmark::Counter::kAvgIterations);
    state.counters["cpu_per_word"] =
        benchmark::Counter(double(words), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int Register() {
    for (const Part& p : kParts) {
        benchmark::RegisterBenchmark((std::string("EepromRead/") + p.name).c_str(), ReadImage, p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("EepromProgram/") + p.name).c_str(), ProgramImage, p)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
const int kRegistered = Register();

}  // namespace

QUILLON64_BENCHMARK_MAIN()

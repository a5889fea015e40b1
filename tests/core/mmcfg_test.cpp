// Finding the memory-mapped configuration base: the firmware table first, else the search of
// physical memory for the root pointer and the text "MCFG".
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hw/cfgaccess.h"
#include "hw/driver.h"
#include "platform/platform.h"
#include "support/sim_environment.h"

using testsupport::SimEnvironment;

namespace {

// The RSDT address given to the root pointer, and also where the memory search's windows begin.
constexpr uint32_t kRsdt = 0x7FFE0000;

// A single function at 0:0.0 with a nonzero ID dword, and firmware tables off, so get_mmcfg must
// fall back to the memory search unless a test re-enables them.
std::shared_ptr<machine::SimMachine> BareMachine() {
    auto m = std::make_shared<machine::SimMachine>();
    machine::SimFunction& f = m->AddFunction({0, 0, 0});
    f.SetDword(0, 0x12378086);
    m->SetFirmwareTablesEnabled(false);
    return m;
}

void PutRootPointer(machine::SimMachine& m, uint64_t at, uint32_t rsdt) {
    // The signature fills bytes 0..7 and the RSDT address bytes 16..19, while the remaining bytes
    // stay zero from the aggregate initialiser.
    uint8_t pointer[20] = {'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
    std::memcpy(pointer + 16, &rsdt, 4);
    m.PokeMemory(at, pointer, sizeof pointer);
}

void PutMcfg(machine::SimMachine& m, uint64_t at, uint64_t base) {
    // A zero-filled 60-byte table with "MCFG" at offset 0 and the 64-bit base at offsets 44..51.
    uint8_t table[60] = {'M', 'C', 'F', 'G'};
    std::memcpy(table + 44, &base, 8);
    m.PokeMemory(at, table, sizeof table);
}

// Records the address of every physical-memory read request sent to the driver.
class MemoryRequests {
public:
    MemoryRequests() {
        platform::SetRequestFault([this](unsigned long code, const void* input, unsigned long size) {
            // Only the first four input bytes are taken as the address, and requests shorter than
            // four bytes are not recorded.
            if (code == IOCTL_KVRPCI_READ_MEMORY && size >= 4) {
                uint32_t address;
                std::memcpy(&address, input, 4);
                addresses.push_back(address);
            }
            // The tests still expect the searches to succeed with this hook installed, so
            // returning false leaves each request to proceed.
            return false;
        });
    }
    // Unhooking here keeps one test's recorder from catching the next test's requests.
    ~MemoryRequests() { platform::SetRequestFault(nullptr); }
    std::vector<uint32_t> addresses;
};

TEST(Mmcfg, FirmwareTableGivesTheBaseWithoutSearchingMemory) {
    auto m = BareMachine();
    m->SetEcamBase(0xE0000000);
    m->InstallAcpiTables(0xF6A40, kRsdt);
    m->SetFirmwareTablesEnabled(true);
    SimEnvironment env(m);
    env.StartDriver();
    // Created after StartDriver, so only requests made by get_mmcfg are counted.
    MemoryRequests requests;
    EXPECT_EQ(get_mmcfg(), 0xE0000000u);
    EXPECT_TRUE(env.HasLine("use ACPI method, mmcfg=e0000000"));
    EXPECT_TRUE(requests.addresses.empty());
}

TEST(Mmcfg, TheMemorySearchFindsTheTableAfterTheRootPointer) {
    auto m = BareMachine();
    m->SetEcamBase(0xE0000000);
    m->InstallAcpiTables(0xF6A40, kRsdt);  // firmware tables stay off
    SimEnvironment env(m);
    env.StartDriver();
    MemoryRequests requests;
    EXPECT_EQ(get_mmcfg(), 0xE0000000u);
    // The firmware path logs a zero base first. The first window read at 0xF0000 contains the
    // pointer at 0xF6A40, and the second read fetches the RSDT region.
    EXPECT_TRUE(env.HasLine("use ACPI method, mmcfg=00000000"));
    EXPECT_TRUE(env.HasLine("addr=000f0000, szRSD_PTR"));
    EXPECT_TRUE(env.HasLine("old method, mmcfg=e0000000"));
    EXPECT_EQ(requests.addresses, (std::vector<uint32_t>{0xF0000, kRsdt}));
}

TEST(Mmcfg, WindowsStepBy0xF000AndTheSearchGivesUpAfter19) {
    auto m = BareMachine();
    PutRootPointer(*m, 0xF6A40, kRsdt);
    m->PokeMemory(kRsdt, "MSDM", 4);  // an 'M' that is no "MCFG" lets the search move on
    SimEnvironment env(m);
    env.StartDriver();
    MemoryRequests requests;
    EXPECT_EQ(get_mmcfg(), 0u);
    // Twenty requests: one for 0xF0000, then 19 windows. The last window starts at kRsdt + 18 *
    // 0xF000 = 0x800EE000.
    ASSERT_EQ(requests.addresses.size(), 20u);
    EXPECT_EQ(requests.addresses[0], 0xF0000u);
    for (uint32_t i = 0; i < 19; ++i) EXPECT_EQ(requests.addresses[1 + i], kRsdt + i * 0xF000) << i;
}

TEST(Mmcfg, MatchInTheLast256BytesIsFoundInTheNextWindow) {
    auto m = BareMachine();
    PutRootPointer(*m, 0xF6A40, kRsdt);
    m->PokeMemory(kRsdt, "MSDM", 4);
    // The table starts 0x80 bytes before the end of a 0x10000-byte span from kRsdt. Because
    // windows step by 0xF000, the second window, starting at kRsdt + 0xF000, holds it at offset
    // 0xF80.
    PutMcfg(*m, kRsdt + 0x10000 - 0x80, 0xB0000000);
    SimEnvironment env(m);
    env.StartDriver();
    MemoryRequests requests;
    EXPECT_EQ(get_mmcfg(), 0xB0000000u);
    EXPECT_EQ(requests.addresses, (std::vector<uint32_t>{0xF0000, kRsdt, kRsdt + 0xF000}));
}

TEST(Mmcfg, SearchEndsWithoutABase) {
    struct Case {
        const char* what;
        std::function<void(machine::SimMachine&)> build;
        size_t requests;
    } cases[] = {
        {"no root pointer", [](machine::SimMachine&) {}, 1},
        {"RSDT address 0", [](machine::SimMachine& m) { PutRootPointer(m, 0xF6A40, 0); }, 1},
        {"a first window without any 'M'", [](machine::SimMachine& m) { PutRootPointer(m, 0xF6A40, kRsdt); }, 2},
        {"a root pointer whose RSDT field would lie beyond the window",
         [](machine::SimMachine& m) {
             // The signature ends at 0xFFFF8, so the RSDT field would start at 0x100000, past the
             // end of the first window. Only one request is expected.
             m.PokeMemory(0xFFFF0, "RSD PTR ", 8);
             m.PokeMemory(0xFFFF8, "\x00\x00\x00\x00\x00\x00\x00\x00", 8);
         },
         1},
        {"an RSDT in memory that cannot be mapped",
         [](machine::SimMachine& m) { PutRootPointer(m, 0xF6A40, 0xFED00000); }, 2},
    };
    for (const auto& c : cases) {
        auto m = BareMachine();
        c.build(*m);
        SimEnvironment env(m);
        env.StartDriver();
        MemoryRequests requests;
        EXPECT_EQ(get_mmcfg(), 0u) << c.what;
        EXPECT_EQ(requests.addresses.size(), c.requests) << c.what;
    }
}

TEST(Mmcfg, FirmwareTablesThatDecideNothingFallBackToTheSearch) {
    struct Case {
        const char* what;
        size_t size;
    } cases[] = {{"a table shorter than 52 bytes", 51}, {"a table larger than 64 KB", 65537}};
    for (const auto& c : cases) {
        auto m = BareMachine();
        m->SetEcamBase(0xE0000000);
        m->InstallAcpiTables(0xF6A40, kRsdt);
        // On a little-endian host, byte 47 is the top byte of the base's low dword, so this table
        // carries base 0xC0000000. Getting 0xE0000000 instead shows the table was ignored.
        std::vector<uint8_t> table(c.size, 0);
        std::memcpy(table.data(), "MCFG", 4);
        if (c.size >= 52) table[47] = 0xC0;
        m->SetAcpiTable(0x4746434D, table);
        m->SetFirmwareTablesEnabled(true);
        SimEnvironment env(m);
        env.StartDriver();
        EXPECT_EQ(get_mmcfg(), 0xE0000000u) << c.what;  // found by the memory search
        // Both paths log: the firmware path reports zero and the memory search reports the base it
        // found.
        EXPECT_TRUE(env.HasLine("use ACPI method, mmcfg=00000000")) << c.what;
        EXPECT_TRUE(env.HasLine("old method, mmcfg=e0000000")) << c.what;
    }
}

TEST(Mmcfg, ABaseAt4GigabytesIsReturnedButNotUsed) {
    auto m = BareMachine();
    m->SetEcamBase(0x100000000ull);
    m->InstallAcpiTables(0xF6A40, kRsdt);
    m->SetFirmwareTablesEnabled(true);
    SimEnvironment env(m);
    env.StartDriver();
    uint64_t base = get_mmcfg();
    EXPECT_EQ(base, 0x100000000ull);
    // The log line shows 00000000 even though get_mmcfg returns 0x100000000.
    EXPECT_TRUE(env.HasLine("use ACPI method, mmcfg=00000000"));
    env.Machine().SetLogging(true);
    uint32_t id = 0;
    ASSERT_EQ(cfg_read(base, 0, 0, 0, 0, 4, &id), 4u);
    // Configuration access with this base goes through I/O ports rather than the memory-mapped
    // window, as the last access logged shows.
    EXPECT_EQ(env.Machine().Log().back().path, machine::ConfigAccess::Path::Ports);
}

}  // namespace

// Configuration and physical-memory access: which request each call sends, and what it
// returns when a request fails or a range cannot be mapped.
#include <gtest/gtest.h>

#include "hw/cfgaccess.h"
#include "hw/driver.h"
#include "platform/platform.h"
#include "support/sim_environment.h"

using machine::ConfigAccess;
using testsupport::MachineFromJson;
using testsupport::SimEnvironment;

namespace {

// Checks, on a logged simulated machine with its window at 0xE0000000, which path cfg_read and
// cfg_write take for each offset, size and base, how much simulated time each access costs, and
// how calls fail: out-of-range arguments, extended offsets without a base, a fault injected into
// every request, and no driver at all. Function 02:01.0 carries an AER extended capability at
// 0x100, so the window has something to read there.
const char* kMachine = R"({
  "ecam_base": "0xE0000000",
  "functions": [
    {"at": "00:00.0", "vendor": "0x8086", "device": "0x1237", "class": "0x060000"},
    {"at": "02:01.0", "vendor": "0x1C3A", "device": "0x4E81", "class": "0x060400",
     "capabilities": [{"type": "pcie", "port_type": "upstream"}],
     "extended_capabilities": [{"type": "aer"}]}
  ]})";

// The same base the description gives as ecam_base.
constexpr uint64_t kBase = 0xE0000000;

// The driver starts before logging is turned on, so requests made during start-up are not in the
// log.
class CfgAccessTest : public ::testing::Test {
protected:
    CfgAccessTest() : env(MachineFromJson(kMachine)) {
        env.StartDriver();
        env.Machine().SetLogging(true);
    }
    // The log must not be empty here; callers check that first.
    ConfigAccess::Path LastPath() { return env.Machine().Log().back().path; }
    SimEnvironment env;
};

// Only a dword-sized read wholly below 0x100 uses the ports even when a base is known: 0xFC with 4
// bytes ends at 0x100 and takes the ports, while 0xFD with 1 byte and 0xFE with 2 take the window.
// Bases of 0 and 4 GB fall back to the ports.
TEST_F(CfgAccessTest, ReadsUseThePortsBelow0x100AndTheWindowAbove) {
    struct Case {
        uint64_t base;
        uint32_t offset, count;
        ConfigAccess::Path path;
    } cases[] = {
        {kBase, 0xFC, 4, ConfigAccess::Path::Ports},
        {kBase, 0x00, 4, ConfigAccess::Path::Ports},
        {kBase, 0xFD, 1, ConfigAccess::Path::Ecam},
        {kBase, 0xFE, 2, ConfigAccess::Path::Ecam},
        {kBase, 0x100, 4, ConfigAccess::Path::Ecam},
        {0, 0x40, 4, ConfigAccess::Path::Ports},
        {0x100000000ull, 0x40, 4, ConfigAccess::Path::Ports},  // a base at 4 GB is no base
    };
    for (const auto& c : cases) {
        env.Machine().ClearLog();
        uint32_t value = 0;
        // Each read returns its byte count; the offset is printed in hex on failure.
        EXPECT_EQ(cfg_read(c.base, 2, 1, 0, c.offset, c.count, &value), c.count) << std::hex << c.offset;
        ASSERT_FALSE(env.Machine().Log().empty());
        EXPECT_EQ(LastPath(), c.path) << std::hex << c.offset;
    }
}

TEST_F(CfgAccessTest, AccessesTakeTheTimeTheMachinesDescriptionGives) {
    // A read through the ports is two port accesses (address and data) of 250 ns each; a
    // read through the window is one memory access of 125 ns.
    struct Case {
        uint32_t offset;
        uint64_t ns;
    } cases[] = {{0x00, 2 * machine::SimMachine::kAccessNs}, {0x100, machine::SimMachine::kAccessNs / 2}};
    EXPECT_EQ(machine::SimMachine::kAccessNs, 250u);
    for (const auto& c : cases) {
        uint32_t value = 0;
        uint64_t start = env.Machine().NowNs();
        ASSERT_EQ(cfg_read(kBase, 2, 1, 0, c.offset, 4, &value), 4u);
        EXPECT_EQ(env.Machine().NowNs() - start, c.ns) << std::hex << c.offset;
    }
}

// Unlike reads, a write below 0x100 goes through the window whenever the base is usable; bases of
// 0 and 4 GB send it through the ports.
TEST_F(CfgAccessTest, WritesUseTheWindowWheneverABaseIsKnown) {
    uint16_t command = 0x0007;
    env.Machine().ClearLog();
    EXPECT_EQ(cfg_write(kBase, 2, 1, 0, 0x04, 2, &command), 2u);
    EXPECT_EQ(LastPath(), ConfigAccess::Path::Ecam);
    env.Machine().ClearLog();
    EXPECT_EQ(cfg_write(0, 2, 1, 0, 0x04, 2, &command), 2u);
    EXPECT_EQ(LastPath(), ConfigAccess::Path::Ports);
    env.Machine().ClearLog();
    EXPECT_EQ(cfg_write(0x1'0000'0000ull, 2, 1, 0, 0x04, 2, &command), 2u);
    EXPECT_EQ(LastPath(), ConfigAccess::Path::Ports);
}

TEST_F(CfgAccessTest, WindowAddressComposesBusDeviceFunctionAndOffset) {
    uint32_t value = 0;
    env.Machine().ClearLog();
    ASSERT_EQ(cfg_read(kBase, 2, 1, 0, 0x100, 4, &value), 4u);
    const ConfigAccess& access = env.Machine().Log().back();
    EXPECT_EQ(access.bdf, (machine::Bdf{2, 1, 0}));
    EXPECT_EQ(access.offset, 0x100u);
    // The low 16 bits at 0x100 are the extended capability ID.
    EXPECT_EQ(value & 0xFFFF, 0x0001u);  // the AER header at 0x100
}

// Offset 0x104 is above the 256 bytes the ports reach, so with base 0 both calls return 0 and the
// value is left unchanged.
TEST_F(CfgAccessTest, WithoutABaseExtendedSpaceCannotBeReached) {
    uint32_t value = 0xA5A5A5A5;
    EXPECT_EQ(cfg_read(0, 2, 1, 0, 0x104, 4, &value), 0u);
    EXPECT_EQ(value, 0xA5A5A5A5u);
    uint32_t data = 1;
    EXPECT_EQ(cfg_write(0, 2, 1, 0, 0x104, 4, &data), 0u);
}

TEST_F(CfgAccessTest, OutOfRangeArgumentsAreRefusedWithoutARequest) {
    uint32_t value = 0x11111111;
    env.Machine().ClearLog();
    // 0xFFE plus 4 bytes ends at 0x1002, past 0x1000; counts of 0 and 5 are refused too, and the
    // empty log shows no request was sent.
    EXPECT_EQ(cfg_read(kBase, 2, 1, 0, 0xFFE, 4, &value), 0u);  // would run past 4 KB
    EXPECT_EQ(cfg_read(kBase, 2, 1, 0, 0x10, 0, &value), 0u);
    EXPECT_EQ(cfg_read(kBase, 2, 1, 0, 0x10, 5, &value), 0u);
    EXPECT_TRUE(env.Machine().Log().empty());
    EXPECT_EQ(value, 0x11111111u);
}

// Unlike a failed request, a range that cannot be mapped returns 0 and fills the buffer with
// zeros.
TEST_F(CfgAccessTest, UnmappableMemoryReadsAsZeros) {
    std::vector<uint8_t> buffer(256, 0xCC);
    EXPECT_EQ(physmem_read(0xFEC00000, 256, buffer.data()), 0u);
    for (uint8_t b : buffer) ASSERT_EQ(b, 0);
}

TEST_F(CfgAccessTest, AFailedRequestLeavesTheBufferAlone) {
    // The hook returns true for every request, so each one fails; it is cleared at the end so
    // later tests send requests normally.
    platform::SetRequestFault([](unsigned long, const void*, unsigned long) { return true; });
    uint32_t value = 0x5A5A5A5A;
    EXPECT_EQ(cfg_read(kBase, 2, 1, 0, 0x00, 4, &value), 0u);
    EXPECT_EQ(cfg_read(kBase, 2, 1, 0, 0x100, 4, &value), 0u);
    EXPECT_EQ(value, 0x5A5A5A5Au);
    std::vector<uint8_t> buffer(16, 0xCC);
    EXPECT_EQ(physmem_read(0x1000, 16, buffer.data()), 0u);
    EXPECT_EQ(buffer[0], 0xCC);
    platform::SetRequestFault(nullptr);
}

TEST_F(CfgAccessTest, WithoutADriverEveryCallFails) {
    // After EndProcess the driver handle is gone, so every call returns 0.
    env.EndProcess();
    uint32_t value = 0;
    EXPECT_EQ(cfg_read(kBase, 2, 1, 0, 0, 4, &value), 0u);
    EXPECT_EQ(cfg_write(kBase, 2, 1, 0, 0, 4, &value), 0u);
    EXPECT_EQ(physmem_read(0x1000, 4, &value), 0u);
}

}  // namespace

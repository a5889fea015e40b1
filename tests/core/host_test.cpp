// The program over this machine's own Linux host, read-only: it never writes the host's
// configuration space. Installing the driver needs root; without it these tests are skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "hw/cfgaccess.h"
#include "hw/devices.h"
#include "hw/driver.h"
#include "hw/flags.h"
#include "machine/host_machine.h"
#include "platform/platform.h"
#include "support/sim_environment.h"

namespace {

// Returns std::nullopt only when the file cannot be opened. A file that opens but is empty gives
// an empty vector, so callers must still check the size.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies four bytes in host byte order and returns 0 when fewer than four remain at `at`. For
// example, a 64-byte config file read at 0x100 yields 0 instead of reading past the end.
uint32_t Dword(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, &bytes[at], 4);
    return v;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping before Configure leaves the host untouched and no driver created, and TearDown
        // still runs.
        if (geteuid() != 0) GTEST_SKIP() << "installing the driver on the host needs root";
        platform::Configure(std::make_shared<machine::HostMachine>(), root.Path());
        g_pDriver = new CDriver("KVRPCI");
    }
    void TearDown() override {
        // Clearing g_blAll here keeps the "all functions" mode set by the scan test from leaking
        // into later tests.
        testsupport::DiscardDriver();
        platform::SimulateProcessExit();
        g_blAll = false;
    }
    testsupport::TempDir root;
};

TEST_F(HostTest, ScanWithAllListsExactlyTheFunctionsOfSysfs) {
    ASSERT_EQ(g_pDriver->m_dwLastError, 0u);
    // Example: bus 0x02, device 0x1F, function 3 gives 0x200 | 0xF8 | 3 = 0x2FB.
    std::map<uint32_t, std::string> expected;  // key bus << 8 | device << 3 | function -> directory
    if (DIR* dir = opendir("/sys/bus/pci/devices")) {
        while (dirent* entry = readdir(dir)) {
            unsigned domain, bus, device, function;
            // Entries such as "." and ".." fail to parse four fields, and functions outside domain
            // 0 are not expected in the scan.
            if (std::sscanf(entry->d_name, "%x:%x:%x.%x", &domain, &bus, &device, &function) == 4 && domain == 0)
                expected[(bus << 8) | (device << 3) | function] = std::string("/sys/bus/pci/devices/") + entry->d_name;
        }
        closedir(dir);
    }
    // The base is read before g_blAll is set, and the same value feeds the scan and the
    // extended-space check below.
    uint64_t base = get_mmcfg();
    g_blAll = true;
    int n = ScanDevices(base);
    ASSERT_EQ(size_t(n), expected.size());
    for (int i = 0; i < n; ++i) {
        const DeviceRecord& r = g_arrDevices[size_t(i)];
        uint32_t key = (r.ulBus << 8) | (r.ulDevice << 3) | r.ulFunction;
        ASSERT_TRUE(expected.count(key)) << r.szName;
        auto config = ReadFile(expected[key] + "/config");
        ASSERT_TRUE(config);
        // Dword 0 holds the vendor in its low 16 bits and the device in its high 16. Dword 8 holds
        // the revision in its low byte and the class code above it. Dword 0x2C holds the subsystem
        // vendor and ID.
        EXPECT_EQ(r.usVendorId, Dword(*config, 0) & 0xFFFF) << r.szName;
        EXPECT_EQ(r.usDeviceId, Dword(*config, 0) >> 16) << r.szName;
        EXPECT_EQ(r.ucRevision, Dword(*config, 8) & 0xFF) << r.szName;
        EXPECT_EQ(r.ulClassCode, Dword(*config, 8) >> 8) << r.szName;
        EXPECT_EQ(r.usSubsystemVendorId, Dword(*config, 0x2C) & 0xFFFF) << r.szName;
        EXPECT_EQ(r.usSubsystemId, Dword(*config, 0x2C) >> 16) << r.szName;
        // A 0x400 size is expected only with a nonzero base below 4 GB, a sysfs file longer than
        // 256 bytes and a nonzero byte at 0x100. A base of 0x100000000, for example, expects 0x100
        // even for a PCIe function.
        bool extended = base != 0 && base < 0x100000000ull && config->size() > 0x100 && (*config)[0x100] != 0;
        EXPECT_EQ(r.usCfgSize, extended ? 0x400 : 0x100) << r.szName;
    }
}

TEST_F(HostTest, MmcfgIsTheBaseOfTheAcpiTable) {
    auto table = ReadFile("/sys/firmware/acpi/tables/MCFG");
    // The base address field sits at offset 44 and takes 8 bytes, so a table shorter than 52 bytes
    // cannot hold it.
    if (!table || table->size() < 52) GTEST_SKIP() << "this host has no MCFG table";
    uint64_t expected;
    std::memcpy(&expected, table->data() + 44, 8);
    EXPECT_EQ(get_mmcfg(), expected);
}

TEST_F(HostTest, ConfigurationReadsMatchTheConfigFiles) {
    uint64_t base = get_mmcfg();
    if (DIR* dir = opendir("/sys/bus/pci/devices")) {
        while (dirent* entry = readdir(dir)) {
            unsigned domain, bus, device, function;
            if (std::sscanf(entry->d_name, "%x:%x:%x.%x", &domain, &bus, &device, &function) != 4 || domain != 0) continue;
            auto config = ReadFile(std::string("/sys/bus/pci/devices/") + entry->d_name + "/config");
            ASSERT_TRUE(config);
            // Compares at most the first 4 KB, in dword steps, and never beyond what the sysfs
            // file returned. Every read must report all 4 bytes.
            for (uint32_t offset = 0; offset < config->size() && offset < 0x1000; offset += 4) {
                uint32_t value = 0;
                ASSERT_EQ(cfg_read(base, bus, device, function, offset, 4, &value), 4u);
                ASSERT_EQ(value, Dword(*config, offset)) << entry->d_name << " offset " << offset;
            }
        }
        closedir(dir);
    }
}

}  // namespace

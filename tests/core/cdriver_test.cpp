// Installing, starting and opening the driver, as the program does at start.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hw/cfgaccess.h"
#include "hw/devices.h"
#include "hw/driver.h"
#include "platform/driver_image.h"
#include "support/sim_environment.h"

using testsupport::MachineFromJson;
using testsupport::SimEnvironment;

namespace {

// Runs the program's driver start against a simulated machine with one function at 00:00.0 and
// checks what it leaves: the image written into System32/drivers, the service installed and
// running, the device open and configuration reads reaching the function. Other cases stage a
// second start after EndProcess, a driver file that was already there, a damaged image and missing
// administrator rights, and check the error the driver object records and that no request gets
// through.
const char* kMachine = R"({"functions": [
    {"at": "00:00.0", "vendor": "0x1C3A", "device": "0x6A61", "class": "0x060400"}]})";

std::string DriverFile(const SimEnvironment& env) { return env.SystemRoot() + "/System32/drivers/KVRPCI.sys"; }

// A missing file reads as an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CDriver, FirstStartWritesTheImageInstallsStartsAndOpens) {
    SimEnvironment env(MachineFromJson(kMachine));
    env.StartDriver();
    EXPECT_EQ(g_pDriver->m_dwLastError, 0u);
    EXPECT_NE(g_pDriver->m_hDevice, nullptr);
    EXPECT_NE(g_pDriver->m_hDevice, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(g_pDriver->m_pszName, "KVRPCI");
    std::vector<uint8_t> file = ReadFile(DriverFile(env));
    // The written file has exactly the embedded image's size and bytes, and the image check
    // accepts it under the name KVRPCI.
    ASSERT_EQ(file.size(), 14904u);
    EXPECT_EQ(0, std::memcmp(file.data(), g_KvrpciImage, 14904));
    std::string name, reason;
    EXPECT_TRUE(platform::ValidateDriverImage(file.data(), file.size(), &name, &reason)) << reason;
    EXPECT_EQ(name, "KVRPCI");
    uint32_t id = 0;
    // cfg_read returns the number of bytes read, 4 here for the dword at offset 0.
    EXPECT_EQ(cfg_read(0, 0, 0, 0, 0, 4, &id), 4u);
    // The dword holds the device ID in its upper half and the vendor ID in its lower: 0x6A61 << 16
    // | 0x1C3A.
    EXPECT_EQ(id, 0x6A611C3Au);
}

TEST(CDriver, SecondStartFindsServiceAndRunningDriver) {
    SimEnvironment env(MachineFromJson(kMachine));
    env.StartDriver();
    env.EndProcess();  // the program ends; the service stays installed and running
    // Only lines from the second start remain after this.
    env.debugLines.clear();
    env.StartDriver();
    EXPECT_EQ(g_pDriver->m_dwLastError, 0u);  // both tolerated errors were reset
    ASSERT_NE(g_pDriver->m_hDevice, INVALID_HANDLE_VALUE);
    uint32_t id = 0;
    EXPECT_EQ(cfg_read(0, 0, 0, 0, 0, 4, &id), 4u);
    EXPECT_EQ(id, 0x6A611C3Au);
}

// The file put there beforehand must survive the start unchanged.
TEST(CDriver, AnExistingDriverFileIsNeverOverwritten) {
    SimEnvironment env(MachineFromJson(kMachine));
    std::filesystem::create_directories(env.SystemRoot() + "/System32/drivers");
    {
        std::ofstream out(DriverFile(env), std::ios::binary);
        out << "not a driver image";
    }
    env.StartDriver();
    // The file is kept as found; it is no image, so the service does not start.
    std::vector<uint8_t> file = ReadFile(DriverFile(env));
    EXPECT_EQ(std::string(file.begin(), file.end()), "not a driver image");
    EXPECT_EQ(g_pDriver->m_dwLastError, ERROR_BAD_EXE_FORMAT);
    EXPECT_EQ(g_pDriver->m_hDevice, nullptr);
    EXPECT_TRUE(env.HasLineStartingWith("KVRPCI: cannot start: "));
    // With no device open, the scan finds nothing.
    EXPECT_EQ(ScanDevices(0), 0);
}

TEST(CDriver, ADamagedImageFailsItsChecksum) {
    SimEnvironment env(MachineFromJson(kMachine));
    std::filesystem::create_directories(env.SystemRoot() + "/System32/drivers");
    std::vector<uint8_t> damaged(g_KvrpciImage, g_KvrpciImage + g_KvrpciImageSize);
    // Flipping one bit in the middle keeps the file's size and name, so only the checksum check
    // can notice it.
    damaged[5000] ^= 0x40;
    {
        std::ofstream out(DriverFile(env), std::ios::binary);
        out.write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    }
    env.StartDriver();
    EXPECT_EQ(g_pDriver->m_dwLastError, ERROR_INVALID_IMAGE_HASH);
    // With the device not open, the request returns 0.
    EXPECT_EQ(g_pDriver->IoControl(IOCTL_KVRPCI_READ_CONFIG, nullptr, 0, nullptr, 0, nullptr), 0);
}

// Without the rights nothing is written; cfg_read returns 0 and leaves the preset value in id.
TEST(CDriver, WithoutAdministratorRightsNothingIsInstalledAndTheListStaysEmpty) {
    auto m = MachineFromJson(kMachine);
    m->SetAdministrator(false);
    SimEnvironment env(m);
    env.StartDriver();
    EXPECT_EQ(g_pDriver->m_dwLastError, ERROR_ACCESS_DENIED);
    EXPECT_EQ(g_pDriver->m_hDevice, nullptr);
    EXPECT_FALSE(std::filesystem::exists(DriverFile(env)));
    uint32_t id = 0x12345678;
    EXPECT_EQ(cfg_read(0, 0, 0, 0, 0, 4, &id), 0u);
    EXPECT_EQ(id, 0x12345678u);
    EXPECT_EQ(ScanDevices(0), 0);
}

TEST(CDriver, TheDeviceAdmitsAdministratorsOnly) {
    // Installed and started by an administrator; a later start without the rights cannot
    // open the device, so no request reaches the hardware.
    auto m = MachineFromJson(kMachine);
    SimEnvironment env(m);
    env.StartDriver();
    env.EndProcess();
    // The rights are dropped between the two starts, while the service files and the running mark
    // stay.
    m->SetAdministrator(false);
    env.StartDriver();
    EXPECT_EQ(g_pDriver->m_dwLastError, ERROR_ACCESS_DENIED);
    EXPECT_EQ(ScanDevices(0), 0);
}

}  // namespace

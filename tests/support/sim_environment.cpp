#include "support/sim_environment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "hw/driver.h"
#include "platform/platform.h"

namespace testsupport {

TempDir::TempDir() {
    // A new folder of its own for every object, so that test processes running side by side
    // never share one.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon64-test-XXXXXX").string();
    // Without one the test cannot go on: it stops here (GoogleTest reports the exception).
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder could be made from " + pattern + ": " + std::strerror(errno));
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::shared_ptr<machine::SimMachine> MachineFromJson(const std::string& json, const std::string& stateDir) {
    std::string error;
    auto m = machine::ParseSimMachine(json, "test machine", stateDir.empty() ? "/nonexistent" : stateDir, &error);
    EXPECT_TRUE(m) << error;
    return m ? m : std::make_shared<machine::SimMachine>();
}

namespace {

const std::string kMachinesFolder = std::string(QUILLON64_SOURCE_DIR) + "/machines";

}  // namespace

std::string DemoMachineText() {
    std::ifstream in(kMachinesFolder + "/demo.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<machine::SimMachine> ParseDemoMachine(const std::string& stateDir, const std::string& text) {
    std::string error;
    auto m = machine::ParseSimMachine(text, kMachinesFolder + "/demo.json", stateDir, &error, kMachinesFolder);
    EXPECT_TRUE(m) << error;
    return m;
}

SimEnvironment::SimEnvironment(std::shared_ptr<machine::SimMachine> machine) : m_machine(std::move(machine)) {
    platform::Configure(m_machine, m_root.Path());
    platform::SetDebugHook([this](const char* line) { debugLines.emplace_back(line); });
}

SimEnvironment::~SimEnvironment() {
    EndProcess();
    platform::SetDebugHook(nullptr);
    platform::SetRequestFault(nullptr);
}

void SimEnvironment::StartDriver() {
    delete g_pDriver;
    g_pDriver = new CDriver("KVRPCI");
}

void DiscardDriver() {
    // The program never destroys its driver object; a test lets it go as a process exit would.
    if (!g_pDriver) return;
    g_pDriver->m_osVersion.dwPlatformId = 0;  // no teardown of the service
    delete[] g_pDriver->m_pszPath;             // and no removal of the driver file
    g_pDriver->m_pszPath = nullptr;
    delete g_pDriver;
    g_pDriver = nullptr;
}

void SimEnvironment::EndProcess() {
    DiscardDriver();
    platform::SimulateProcessExit();
}

bool SimEnvironment::HasLine(const std::string& line) const {
    for (const auto& l : debugLines)
        if (l == line) return true;
    return false;
}

bool SimEnvironment::HasLineStartingWith(const std::string& prefix) const {
    for (const auto& l : debugLines)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace testsupport

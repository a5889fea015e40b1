// Test support: a fresh simulated machine behind the platform, in a temporary system folder,
// with the debugger lines collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "machine/sim_machine.h"

namespace testsupport {

// A folder that is removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Builds a simulated machine from description text; fails the test (and returns an empty
// machine) when the text is not a valid description.
std::shared_ptr<machine::SimMachine> MachineFromJson(const std::string& json, const std::string& stateDir = "");

// The text of the repository's demo machine (machines/demo.json).
std::string DemoMachineText();
// Builds the demo machine, or a machine from `text` (the demo's text, changed), as the program
// builds it: the files it names are found beside the demo machine, and it keeps its own files
// in stateDir. Null, with the test failed, when the text is not a valid description.
std::shared_ptr<machine::SimMachine> ParseDemoMachine(const std::string& stateDir,
                                                      const std::string& text = DemoMachineText());

// Lets the driver object go as a process exit would: its handle closes, nothing of the
// installation (file, service) is removed.
void DiscardDriver();

class SimEnvironment {
public:
    // Routes the platform to the machine, with a new system folder; no driver is started.
    explicit SimEnvironment(std::shared_ptr<machine::SimMachine> machine);
    ~SimEnvironment();

    machine::SimMachine& Machine() { return *m_machine; }
    std::shared_ptr<machine::SimMachine> MachinePtr() { return m_machine; }
    const std::string& SystemRoot() const { return m_root.Path(); }

    // Creates g_pDriver as the program does at start.
    void StartDriver();
    // Ends the driver object and the process's part of the system, keeping what persists.
    void EndProcess();

    std::vector<std::string> debugLines;
    bool HasLine(const std::string& line) const;
    bool HasLineStartingWith(const std::string& prefix) const;

private:
    TempDir m_root;
    std::shared_ptr<machine::SimMachine> m_machine;
};

}  // namespace testsupport

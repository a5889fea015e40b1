// Set-up of the platform stand-in: which machine it routes to, where its persistent state
// lives, and where debugger output goes. Nothing above the platform knows which machine runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace machine {
class Machine;
}

namespace platform {

// Routes the platform to a machine, with its persistent state (drivers folder, installed
// services) under systemRoot. An empty systemRoot takes QUILLON64_SYSTEM_ROOT, or else the
// machine's default. Unloads any driver loaded in this process before.
void Configure(std::shared_ptr<machine::Machine> machine, const std::string& systemRoot = "");

// Chooses the machine from the environment (QUILLON64_MACHINE) and configures the platform.
// Returns false with a message when the machine description cannot be used.
bool ConfigureFromEnvironment(std::string* error);

// The machine in use (null before Configure).
std::shared_ptr<machine::Machine> CurrentMachine();
std::string SystemRoot();

// Ends this process's part of the system as a process exit would: open handles are closed
// and the drivers loaded in this process are dropped, while the persistent state (the driver
// file, the installed service and whether it runs) stays for the next start.
void SimulateProcessExit();

// Debugger output: every OutputDebugStringA line goes to the hook when one is set, and to
// standard error when QUILLON64_DEBUG=1.
using DebugHook = std::function<void(const char* line)>;
void SetDebugHook(DebugHook hook);

// Test support: every DeviceIoControl for which the predicate answers true fails with
// ERROR_GEN_FAILURE before it reaches the driver, as a device that stops answering would.
using RequestFault = std::function<bool(unsigned long code, const void* input, unsigned long inputSize)>;
void SetRequestFault(RequestFault fault);

}  // namespace platform

// State shared by the parts of the platform stand-in.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/kernel.h"
#include "platform/platform.h"
#include "platform/win32.h"

namespace platform::detail {

// A driver loaded into this process: its driver object and the devices it created.
struct LoadedDriver {
    std::string serviceName;
    std::unique_ptr<DRIVER_OBJECT> object;
};

struct KernelDevice {
    std::string name;  // "\Device\..." in lower case
    DEVICE_OBJECT object{};
    std::vector<uint8_t> extension;
    DEVICE_SECURITY security = SecurityAnyone;
    bool exclusive = false;
    int openCount = 0;
};

struct OpenHandle {
    enum class Kind { File, Device, ServiceManager, Service };
    explicit OpenHandle(Kind k) : kind(k) {}
    Kind kind;
    int fd = -1;                     // File
    KernelDevice* device = nullptr;  // Device
    uint32_t access = 0;             // Device: GENERIC_READ / GENERIC_WRITE
    std::string serviceName;         // Service
};

struct State {
    std::shared_ptr<machine::Machine> machine;
    std::string systemRoot;
    std::vector<std::unique_ptr<LoadedDriver>> drivers;
    std::map<std::string, std::unique_ptr<KernelDevice>> devices;  // by lower-case name
    std::map<std::string, std::string> links;                      // lower-case link -> device name
    std::map<intptr_t, OpenHandle> handles;
    intptr_t nextHandle = 0x40;
    DebugHook debugHook;
    RequestFault requestFault;
};

State& S();
machine::Machine* M();  // the machine, never null after Configure
void Debug(const std::string& line);
std::string Lower(std::string text);
// A path of the Windows layer ("...\drivers\x.sys") as a path of this system.
std::string HostPath(const char* windowsPath);
intptr_t NewHandle(OpenHandle handle);
OpenHandle* FindHandle(HANDLE handle);
DWORD ErrorFromErrno(int error);
DWORD ErrorFromStatus(NTSTATUS status);

// Loads and starts the driver of a service in this process; returns a Windows error code.
DWORD LoadServiceDriver(const std::string& serviceName, const std::string& imagePath);
// Loads, in this process, every service that the persistent state marks running.
void LoadRunningServices();
void UnloadAllDrivers();

}  // namespace platform::detail

// The platform's state, its set-up, and the small system calls: errors, version, system
// folder, firmware tables, debugger output and Sleep.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "internal.h"
#include "machine/host_machine.h"

namespace platform {

namespace detail {

// Keeps the one process-wide State behind S(), as a function-local static built on first use, and
// the lazily chosen machine behind M(); it also maps host errno and NTSTATUS values onto the
// Windows error codes the emulated calls report. Configure and SimulateProcessExit both unload
// every driver and drop every handle, which lets a test stage a program's end and a later start;
// only Configure also replaces the machine, picks the system root and creates its folders. The
// Windows-style calls at the end read through M(), so they work even if Configure was never
// called. The last error is kept per thread.
State& S() {
    static State state;
    return state;
}

// GetSystemDirectoryA and OpenSCManagerA call this only for its side effect, so that the system
// root is set before they use it.
machine::Machine* M() {
    State& s = S();
    if (!s.machine) {
        // Used before Configure: the host, as the program would see it by default.
        s.machine = std::make_shared<machine::HostMachine>();
        s.systemRoot = s.machine->DefaultSystemRoot();
    }
    return s.machine.get();
}

// The hook, when set, sees every line; stderr gets the line only when QUILLON64_DEBUG is exactly
// "1".
void Debug(const std::string& line) {
    State& s = S();
    if (s.debugHook) s.debugHook(line.c_str());
    // The static lambda reads the variable once per process, so changing it later has no effect.
    static const bool toStderr = [] {
        const char* value = std::getenv("QUILLON64_DEBUG");
        return value && std::strcmp(value, "1") == 0;
    }();
    if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps negative char values out of tolower, where they would be
    // undefined.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A null path gives an empty string; only backslashes change, so "C:\\x" becomes "C:/x".
std::string HostPath(const char* windowsPath) {
    std::string path = windowsPath ? windowsPath : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Values start at s.nextHandle and step by 4; Configure clears the table but not the counter, so
// values are not handed out again after a reset.
intptr_t NewHandle(OpenHandle handle) {
    State& s = S();
    intptr_t value = s.nextHandle;
    s.nextHandle += 4;
    s.handles.emplace(value, std::move(handle));
    return value;
}

// The pointer refers into S().handles and stops being valid once its entry is erased, by
// CloseServiceHandle, Configure or SimulateProcessExit.
OpenHandle* FindHandle(HANDLE handle) {
    auto it = S().handles.find(reinterpret_cast<intptr_t>(handle));
    return it == S().handles.end() ? nullptr : &it->second;
}

// Several errnos share one code: EACCES, EPERM and EROFS all give ERROR_ACCESS_DENIED, ENOSPC and
// EIO give ERROR_WRITE_FAULT, and anything unlisted gives ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_FILE_EXISTS;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case ENOSPC:
        case EIO: return ERROR_WRITE_FAULT;
        default: return ERROR_GEN_FAILURE;
    }
}

// The cast lets the signed NTSTATUS compare with the unsigned literals; two of the listed statuses
// map to ERROR_ACCESS_DENIED, and any other gives ERROR_GEN_FAILURE.
DWORD ErrorFromStatus(NTSTATUS status) {
    switch (static_cast<uint32_t>(status)) {
        case 0xC000000Du: return ERROR_INVALID_PARAMETER;
        case 0xC00000BBu: return ERROR_NOT_SUPPORTED;
        case 0xC0000022u: return ERROR_ACCESS_DENIED;
        case 0xC000009Au: return ERROR_NOT_ENOUGH_MEMORY;
        case 0xC0000056u: return ERROR_ACCESS_DENIED;
        default: return ERROR_GEN_FAILURE;
    }
}

}  // namespace detail

using namespace detail;

void Configure(std::shared_ptr<machine::Machine> machine, const std::string& systemRoot) {
    // Drivers are unloaded while the old machine is still in s.machine, and before the handles
    // that refer to them are dropped.
    UnloadAllDrivers();
    State& s = S();
    s.handles.clear();
    s.machine = std::move(machine);
    // The root comes from the argument, else from a non-empty QUILLON64_SYSTEM_ROOT, else from the
    // new machine's default.
    if (!systemRoot.empty()) {
        s.systemRoot = systemRoot;
    } else if (const char* root = std::getenv("QUILLON64_SYSTEM_ROOT"); root && *root) {
        s.systemRoot = root;
    } else {
        s.systemRoot = s.machine->DefaultSystemRoot();
    }
    // The system folders exist on any installed system; creating them needs the rights that
    // writing into them needs, so without them they stay missing and the writes fail.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(s.systemRoot) / "System32" / "drivers", ec);
    std::filesystem::create_directories(std::filesystem::path(s.systemRoot) / "services", ec);
}

bool ConfigureFromEnvironment(std::string* error) {
    std::shared_ptr<machine::Machine> chosen = machine::MachineFromEnvironment(error);
    // When no machine is chosen, the current configuration is left untouched.
    if (!chosen) return false;
    Configure(std::move(chosen));
    return true;
}

std::shared_ptr<machine::Machine> CurrentMachine() { return S().machine; }
std::string SystemRoot() { return S().systemRoot; }

// Unlike Configure, keeps the machine and the system root, so service records and running marks
// survive into the next simulated start.
void SimulateProcessExit() {
    UnloadAllDrivers();
    S().handles.clear();
}

void SetDebugHook(DebugHook hook) { S().debugHook = std::move(hook); }
void SetRequestFault(RequestFault fault) { S().requestFault = std::move(fault); }

}  // namespace platform

using namespace platform::detail;

namespace {
// Each thread has its own last error, as GetLastError callers expect.
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

// Fills in fixed version numbers whatever the machine is, and clears the service-pack text; any
// other fields are left as the caller set them. A null info or a size below OSVERSIONINFOA fails.
BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

// With root "/r" the directory is "/r/System32", 11 characters: a size of 11 or less returns 12,
// the size needed with the terminator, and copies nothing; a size of 12 copies it and returns 11.
// No error is set on the short case.
UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    M();
    std::string directory = S().systemRoot + "/System32";
    if (!buffer || size <= directory.size()) return UINT(directory.size() + 1);
    std::memcpy(buffer, directory.c_str(), directory.size() + 1);
    return UINT(directory.size());
}

UINT GetSystemFirmwareTable(DWORD provider, DWORD tableId, LPVOID buffer, DWORD bufferSize) {
    if (provider != 0x41435049u) {  // 'ACPI'
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto table = M()->AcpiTable(tableId);
    if (!table) {
        SetLastError(ERROR_NOT_SUPPORTED);  // no such table
        return 0;
    }
    // A null or too-small buffer gets the needed size and nothing is copied, with no error set.
    if (!buffer || bufferSize < table->size()) return UINT(table->size());
    std::memcpy(buffer, table->data(), table->size());
    return UINT(table->size());
}

// A null text is ignored; every trailing CR and LF is stripped, so "x\r\n\n" logs "x" and Debug's
// own newline is not doubled.
void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    Debug(line);
}

// The wait is handed to the machine, so a simulated machine controls how the time passes.
void Sleep(DWORD milliseconds) { M()->SleepMs(milliseconds); }

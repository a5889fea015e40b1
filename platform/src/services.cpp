// The service control manager. Installed services and whether they run are kept in files
// under <system root>/services, so that a later start of the program finds them as it would
// on an installed system: a service that exists, a driver that still runs.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "internal.h"

using namespace platform::detail;

namespace {

// Emulates the service control manager over files: each installed service is a key=value record
// named after its lowercased name with ".service", and a running service also has a ".running"
// file whose first line is the boot id it was started in. OpenSCManagerA, CreateServiceA and
// OpenServiceA put handles in the shared handle table, each carrying the requested access bits,
// and the later calls test those bits before acting. StartServiceA loads the driver and then
// writes the running mark; ControlService unloads it and removes the mark. LoadRunningServices
// reloads, at program start, the drivers whose mark matches the current boot. kManagerConnect is
// the only manager access bit granted without administrator rights.
constexpr DWORD kManagerConnect = 0x0001;

// One parsed service file; a key absent from the file leaves its field at the default, zero or
// empty.
struct ServiceRecord {
    std::string name;
    std::string display;
    DWORD type = 0;
    DWORD start = 0;
    DWORD errorControl = 0;
    std::string imagePath;
};

// Names are lowercased, so names differing only in case share one file; the name goes into the
// path unchecked here, so the calls that take names from outside reject '/' and '\\' before using
// it.
std::string ServiceFile(const std::string& name) { return S().systemRoot + "/services/" + Lower(name) + ".service"; }
std::string RunningFile(const std::string& name) { return S().systemRoot + "/services/" + Lower(name) + ".running"; }

// Splits each line at its first '=' and skips lines without one and unknown keys; a repeated key
// overwrites the earlier value, and a number strtoul cannot read becomes 0. Fails when the file
// cannot be opened or holds no non-empty name, and callers treat that as "no such service".
bool ReadRecord(const std::string& name, ServiceRecord* record) {
    std::ifstream in(ServiceFile(name));
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Only the first '=' splits, so a value such as an image path may itself contain '='.
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "name") record->name = value;
        else if (key == "display") record->display = value;
        else if (key == "type") record->type = DWORD(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "start") record->start = DWORD(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "error") record->errorControl = DWORD(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "image") record->imagePath = value;
    }
    return !record->name.empty();
}

// A mark left by an earlier boot counts as not running: only a first line equal to the machine's
// current BootId does, and a missing or empty file gives false.
bool IsRunning(const std::string& name) {
    std::ifstream in(RunningFile(name));
    std::string boot;
    return in && std::getline(in, boot) && boot == M()->BootId();
}

SC_HANDLE AsScHandle(intptr_t value) { return reinterpret_cast<SC_HANDLE>(value); }

// Returns the entry only when its kind matches, so a manager handle passed where a service handle
// is needed fails as an invalid handle.
OpenHandle* FindSc(SC_HANDLE handle, OpenHandle::Kind kind) {
    OpenHandle* found = FindHandle(reinterpret_cast<HANDLE>(handle));
    return found && found->kind == kind ? found : nullptr;
}

}  // namespace

namespace platform::detail {

void LoadRunningServices() {
    // Every installed service whose running mark belongs to this boot.
    std::vector<std::string> names;
    // A missing services folder loads nothing; names are the file names with ".service" cut off,
    // and the size test skips a file named just ".service".
    if (DIR* d = opendir((S().systemRoot + "/services").c_str())) {
        while (dirent* entry = readdir(d)) {
            std::string file = entry->d_name;
            const std::string ext = ".service";
            if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
                names.push_back(file.substr(0, file.size() - ext.size()));
        }
        closedir(d);
    }
    for (const std::string& name : names) {
        ServiceRecord record;
        // The record's own name is used for the mark and the driver, so the case stored at
        // creation is kept.
        if (!ReadRecord(name, &record) || !IsRunning(record.name)) continue;
        bool loaded = false;
        // Drivers already in S().drivers are matched case-insensitively and not loaded again, so a
        // second call in one process loads nothing twice.
        for (auto& driver : S().drivers)
            if (Lower(driver->serviceName) == Lower(record.name)) loaded = true;
        // The load's result is not looked at here, and the running mark is left as it was.
        if (!loaded) LoadServiceDriver(record.name, record.imagePath);
    }
}

}  // namespace platform::detail

// M() is called first so a machine and its system root exist before any service file is used. Any
// access bit beyond kManagerConnect needs administrator rights: 0x0003 from a non-administrator
// fails with ERROR_ACCESS_DENIED, while 0x0001 succeeds.
SC_HANDLE OpenSCManagerA(LPCSTR, LPCSTR, DWORD access) {
    M();
    if ((access & ~kManagerConnect) != 0 && !M()->HasAdministratorRights()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    OpenHandle handle(OpenHandle::Kind::ServiceManager);
    handle.access = access;
    return AsScHandle(NewHandle(handle));
}

// Writes the record to a ".new" file and renames it onto the final path, so a reader finds either
// no record or a whole one; the arguments after binaryPath are ignored.
SC_HANDLE CreateServiceA(SC_HANDLE manager, LPCSTR serviceName, LPCSTR displayName, DWORD access, DWORD type,
                         DWORD start, DWORD errorControl, LPCSTR binaryPath, LPCSTR, LPDWORD, LPCSTR, LPCSTR,
                         LPCSTR) {
    OpenHandle* sc = FindSc(manager, OpenHandle::Kind::ServiceManager);
    if (!sc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Both the create bit on the manager handle and administrator rights at the time of the call
    // are needed.
    if (!(sc->access & 0x0002) || !M()->HasAdministratorRights()) {  // SC_MANAGER_CREATE_SERVICE
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // A null or empty name, a name with '/' or '\\', or a null binary path is refused before any
    // file is touched.
    if (!serviceName || !*serviceName || std::strpbrk(serviceName, "/\\") || !binaryPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ServiceRecord existing;
    // Existence is judged by ReadRecord, so a file that has no name line does not count and is
    // replaced by the rename below.
    if (ReadRecord(serviceName, &existing)) {
        SetLastError(ERROR_SERVICE_EXISTS);
        return nullptr;
    }
    std::string path = ServiceFile(serviceName);
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) {
            SetLastError(ErrorFromErrno(errno));
            return nullptr;
        }
        // With no display name the service name is stored in its place.
        out << "name=" << serviceName << "\n"
            << "display=" << (displayName ? displayName : serviceName) << "\n"
            << "type=" << type << "\n"
            << "start=" << start << "\n"
            << "error=" << errorControl << "\n"
            << "image=" << binaryPath << "\n";
        // Flushing first makes a write error show in the stream state before the check; on failure
        // the partial file is removed.
        out.flush();
        if (!out) {
            SetLastError(ERROR_WRITE_FAULT);
            std::remove(temporary.c_str());
            return nullptr;
        }
    }
    // If the rename fails, the ".new" file is removed so none is left behind.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        SetLastError(ErrorFromErrno(errno));
        std::remove(temporary.c_str());
        return nullptr;
    }
    // The handle keeps the name with the caller's case, which matches the record just written.
    OpenHandle handle(OpenHandle::Kind::Service);
    handle.serviceName = serviceName;
    handle.access = access;
    return AsScHandle(NewHandle(handle));
}

// Unlike CreateServiceA, the manager handle's access bits are not checked. A null name, a name
// with a path separator and a missing record all report ERROR_SERVICE_DOES_NOT_EXIST.
SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD access) {
    if (!FindSc(manager, OpenHandle::Kind::ServiceManager)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ServiceRecord record;
    if (!serviceName || std::strpbrk(serviceName, "/\\") || !ReadRecord(serviceName, &record)) {
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return nullptr;
    }
    // Starting, stopping and deleting a service need administrator rights.
    if ((access & (0x0010 | 0x0020 | 0x00010000)) && !M()->HasAdministratorRights()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    OpenHandle handle(OpenHandle::Kind::Service);
    // The handle keeps the name as stored in the record, not as the caller typed it.
    handle.serviceName = record.name;
    handle.access = access;
    return AsScHandle(NewHandle(handle));
}

// The arguments are ignored. The record is read again, so a service deleted after it was opened
// reports ERROR_SERVICE_DOES_NOT_EXIST; the running check comes before loading so a second start
// fails without touching the driver list.
BOOL StartServiceA(SC_HANDLE service, DWORD, LPCSTR*) {
    OpenHandle* handle = FindSc(service, OpenHandle::Kind::Service);
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(handle->access & 0x0010)) {  // SERVICE_START
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    ServiceRecord record;
    if (!ReadRecord(handle->serviceName, &record)) {
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return FALSE;
    }
    if (IsRunning(record.name)) {
        SetLastError(ERROR_SERVICE_ALREADY_RUNNING);
        return FALSE;
    }
    // The mark is written only after the driver has loaded, so a failed load leaves the service
    // not running.
    DWORD error = LoadServiceDriver(record.name, record.imagePath);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    // The current boot id on the first line is the form IsRunning looks for.
    std::ofstream out(RunningFile(record.name), std::ios::trunc);
    out << M()->BootId() << "\n";
    return TRUE;
}

// Only SERVICE_CONTROL_STOP is handled. The checks run in order: handle, control code, stop right,
// then running state.
BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
    OpenHandle* handle = FindSc(service, OpenHandle::Kind::Service);
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (control != SERVICE_CONTROL_STOP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(handle->access & 0x0020)) {  // SERVICE_STOP
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!IsRunning(handle->serviceName)) {
        SetLastError(ERROR_SERVICE_NOT_ACTIVE);
        return FALSE;
    }
    auto& drivers = S().drivers;
    // Only the first driver whose service name matches, case-insensitively, is unloaded; its
    // DriverUnload is called when set, and the loop ends right after erase because the iterator is
    // no longer valid.
    for (auto it = drivers.begin(); it != drivers.end(); ++it) {
        if (Lower((*it)->serviceName) != Lower(handle->serviceName)) continue;
        if ((*it)->object->DriverUnload) (*it)->object->DriverUnload((*it)->object.get());
        drivers.erase(it);
        break;
    }
    // The mark is removed even when no matching driver was in the list.
    std::remove(RunningFile(handle->serviceName).c_str());
    // The status is optional; when given it is zeroed and then reports a stopped kernel driver.
    if (status) {
        std::memset(status, 0, sizeof *status);
        status->dwServiceType = SERVICE_KERNEL_DRIVER;
        status->dwCurrentState = SERVICE_STOPPED;
    }
    return TRUE;
}

// Removes only the service record; a running mark and a loaded driver are left as they are. Any
// failure to remove the file reports ERROR_SERVICE_DOES_NOT_EXIST, whatever the errno.
BOOL DeleteService(SC_HANDLE service) {
    OpenHandle* handle = FindSc(service, OpenHandle::Kind::Service);
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(handle->access & 0x00010000)) {  // DELETE
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (std::remove(ServiceFile(handle->serviceName).c_str()) != 0) {
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

// Looks in the table directly so that both manager and service handles are accepted, while handles
// of any other kind are refused with ERROR_INVALID_HANDLE.
BOOL CloseServiceHandle(SC_HANDLE object) {
    auto& handles = S().handles;
    auto it = handles.find(reinterpret_cast<intptr_t>(object));
    if (it == handles.end() || (it->second.kind != OpenHandle::Kind::ServiceManager &&
                                it->second.kind != OpenHandle::Kind::Service)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    handles.erase(it);
    return TRUE;
}

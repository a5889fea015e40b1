// The kernel side of the stand-in: loading a driver image, the object namespace (devices and
// symbolic links), opening a device, buffered device I/O control, the remove lock, mapping
// of physical memory and port I/O. Drivers run in-process on the caller's thread.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "driver/kvrpci.h"
#include "internal.h"
#include "platform/driver_image.h"

namespace platform {

// Checks, in this order: the minimum length, the signature at offset 0, the total size
// (little-endian at offset 8), the format version (offset 12) and a CRC-32 over everything but the
// last four bytes, which hold it little-endian. The driver name is the 16 bytes at offset 16.
bool ValidateDriverImage(const uint8_t* data, size_t size, std::string* driverName, std::string* reason) {
    if (size < kDriverImageHeaderSize + 4) {
        *reason = "too short for a driver image";
        return false;
    }
    if (std::memcmp(data, kDriverImageMagic, sizeof kDriverImageMagic) != 0) {
        *reason = "no driver image signature";
        return false;
    }
    // The size is read byte by byte as little-endian, so the result does not depend on the host's
    // byte order.
    uint32_t declared = uint32_t(data[8]) | uint32_t(data[9]) << 8 | uint32_t(data[10]) << 16 | uint32_t(data[11]) << 24;
    if (declared != size) {
        *reason = "size " + std::to_string(size) + " differs from the declared " + std::to_string(declared);
        return false;
    }
    uint32_t version = uint32_t(data[12]) | uint32_t(data[13]) << 8 | uint32_t(data[14]) << 16 | uint32_t(data[15]) << 24;
    if (version != kDriverImageVersion) {
        *reason = "unknown image format version " + std::to_string(version);
        return false;
    }
    uint32_t stored = uint32_t(data[size - 4]) | uint32_t(data[size - 3]) << 8 | uint32_t(data[size - 2]) << 16 |
                      uint32_t(data[size - 1]) << 24;
    // The checksum covers the header too, so a damaged size or name also fails here.
    if (Crc32(data, size - 4) != stored) {
        *reason = "checksum mismatch: the image is damaged";
        return false;
    }
    // One byte longer than the field and zeroed, so a name that fills all 16 bytes still ends in a
    // terminator.
    char name[17] = {};
    std::memcpy(name, data + 16, 16);
    *driverName = name;
    return true;
}

}  // namespace platform

namespace platform::detail {

namespace {

struct BuiltinDriver {
    const char* name;
    PDRIVER_INITIALIZE entry;
};

// The drivers whose code this program carries, by the name their image gives.
const BuiltinDriver kBuiltinDrivers[] = {{"KVRPCI", &KvrpciDriverEntry}};

// A host block handed to a driver in place of mapped device memory, and the physical address its
// first byte stands for.
struct Mapping {
    uint8_t* base;
    size_t length;
    uint64_t physical;
};
// A function-local static kept outside State; UnloadAllDrivers frees its blocks.
std::vector<Mapping>& Mappings() {
    static std::vector<Mapping> mappings;
    return mappings;
}

// A driver's breach of the kernel rules ends the whole process, as a kernel stop would.
[[noreturn]] void BugCheck(const char* what) {
    std::fprintf(stderr, "quillon64: kernel stop: %s\n", what);
    std::abort();
}

// Finds the mapping that holds the whole range [address, address+length); the last test rejects a
// length that wraps the pointer. Example: for a mapping of 0x100 bytes at B, 4 bytes at B+0xFC
// pass, but 8 bytes fail and stop the process.
const Mapping& MappingOf(const volatile void* address, size_t length) {
    const uint8_t* at = static_cast<const uint8_t*>(const_cast<const void*>(address));
    for (const Mapping& m : Mappings())
        if (at >= m.base && at + length <= m.base + m.length && at + length >= at) return m;
    BugCheck("device memory access outside a mapping");
}

// Length counts bytes, so 12 bytes give 6 characters; any character above 127 becomes '?'.
std::string Narrow(const UNICODE_STRING* text) {
    std::string result;
    if (!text || !text->Buffer) return result;
    for (size_t i = 0; i < text->Length / sizeof(WCHAR); ++i) result += char(text->Buffer[i] < 128 ? text->Buffer[i] : '?');
    return result;
}

// Removes every device this driver created and every link that names one of them. The driver's own
// DeviceObject chain is left as it is.
void DeleteDevicesOf(PDRIVER_OBJECT driver) {
    auto& devices = S().devices;
    for (auto it = devices.begin(); it != devices.end();) {
        if (it->second->object.DriverObject == driver) {
            for (auto link = S().links.begin(); link != S().links.end();)
                link = link->second == it->first ? S().links.erase(link) : std::next(link);
            it = devices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Reads and validates the image, then finds the built-in driver whose name matches the image's,
// ignoring case. It calls that driver's entry with a new zeroed driver object, and only on success
// keeps the driver in State.
DWORD LoadServiceDriver(const std::string& serviceName, const std::string& imagePath) {
    std::ifstream in(HostPath(imagePath.c_str()), std::ios::binary);
    if (!in) {
        Debug(serviceName + ": cannot start: driver file " + imagePath + " not found");
        return ERROR_FILE_NOT_FOUND;
    }
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string driverName, reason;
    if (!platform::ValidateDriverImage(image.data(), image.size(), &driverName, &reason)) {
        Debug(serviceName + ": cannot start: " + imagePath + " is not a valid driver image (" + reason + ")");
        return reason.rfind("checksum", 0) == 0 ? ERROR_INVALID_IMAGE_HASH : ERROR_BAD_EXE_FORMAT;
    }
    const BuiltinDriver* builtin = nullptr;
    for (const BuiltinDriver& candidate : kBuiltinDrivers)
        if (Lower(candidate.name) == Lower(driverName)) builtin = &candidate;
    if (!builtin) {
        Debug(serviceName + ": cannot start: no driver named " + driverName + " in this system");
        return ERROR_BAD_EXE_FORMAT;
    }
    auto loaded = std::make_unique<LoadedDriver>();
    loaded->serviceName = serviceName;
    loaded->object = std::make_unique<DRIVER_OBJECT>();
    std::memset(loaded->object.get(), 0, sizeof(DRIVER_OBJECT));
    // registryPath points into this local string, so it is valid only for the duration of the
    // entry call.
    std::u16string registry = u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\";
    for (char c : serviceName) registry += char16_t(c);
    UNICODE_STRING registryPath;
    RtlInitUnicodeString(&registryPath, registry.c_str());
    NTSTATUS status = builtin->entry(loaded->object.get(), &registryPath);
    if (!NT_SUCCESS(status)) {
        // The entry may have created devices and links before it failed; they go with the driver
        // object.
        DeleteDevicesOf(loaded->object.get());
        char line[96];
        std::snprintf(line, sizeof line, "%s: driver failed to load, status %08x", serviceName.c_str(),
                      static_cast<unsigned>(status));
        Debug(line);
        return ErrorFromStatus(status);
    }
    S().drivers.push_back(std::move(loaded));
    return ERROR_SUCCESS;
}

void UnloadAllDrivers() {
    // The process ends: its drivers are dropped without their unload routine, since the
    // service itself stays running.
    for (auto& driver : S().drivers) DeleteDevicesOf(driver->object.get());
    S().drivers.clear();
    S().devices.clear();
    S().links.clear();
    // The blocks handed out by MmMapIoSpace are freed here, since the drivers that hold them are
    // gone.
    for (Mapping& m : Mappings()) std::free(m.base);
    Mappings().clear();
}

// The link name is compared in lower case. Before a device opens, the caller's rights, its
// initialization, its exclusivity and the driver's create routine must all allow it.
HANDLE OpenDevice(const std::string& linkName, DWORD access) {
    std::string link = "\\dosdevices\\" + Lower(linkName);
    // A missing link may belong to a service the persistent state marks running but whose driver
    // this process has not loaded yet, so the load is tried once before giving up.
    if (!S().links.count(link)) LoadRunningServices();
    auto found = S().links.find(link);
    if (found == S().links.end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto device = S().devices.find(found->second);
    if (device == S().devices.end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    KernelDevice& kd = *device->second;
    if (kd.security == SecurityAdministratorsOnly && !M()->HasAdministratorRights()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // IoCreateDevice sets this flag, and the device cannot be opened until the driver clears it.
    if (kd.object.Flags & DO_DEVICE_INITIALIZING) {
        SetLastError(ERROR_GEN_FAILURE);
        return INVALID_HANDLE_VALUE;
    }
    if (kd.exclusive && kd.openCount > 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // A driver without a create routine lets every open succeed.
    PDRIVER_DISPATCH create = kd.object.DriverObject->MajorFunction[IRP_MJ_CREATE];
    if (create) {
        IRP irp{};
        irp.CurrentLocation.MajorFunction = IRP_MJ_CREATE;
        irp.CurrentLocation.DeviceObject = &kd.object;
        NTSTATUS status = create(&kd.object, &irp);
        if (!NT_SUCCESS(status)) {
            SetLastError(ErrorFromStatus(status));
            return INVALID_HANDLE_VALUE;
        }
    }
    // Counted only after a successful create, so a refused open does not count against an
    // exclusive device.
    ++kd.openCount;
    OpenHandle handle(OpenHandle::Kind::Device);
    handle.device = &kd;
    handle.access = access;
    return reinterpret_cast<HANDLE>(NewHandle(handle));
}

// Sends cleanup and then close, skipping any routine the driver does not have. Their status is
// ignored, because closing a handle cannot fail on the driver's side.
void CloseDevice(OpenHandle& handle) {
    KernelDevice* kd = handle.device;
    if (!kd) return;
    for (UCHAR major : {UCHAR(IRP_MJ_CLEANUP), UCHAR(IRP_MJ_CLOSE)}) {
        PDRIVER_DISPATCH dispatch = kd->object.DriverObject->MajorFunction[major];
        if (!dispatch) continue;
        IRP irp{};
        irp.CurrentLocation.MajorFunction = major;
        irp.CurrentLocation.DeviceObject = &kd->object;
        dispatch(&kd->object, &irp);
    }
    --kd->openCount;
}

}  // namespace platform::detail

using namespace platform::detail;

// Rejects, in order, a wrong handle, missing access rights, a null buffer with a nonzero size, an
// injected fault, a driver without a device-control routine, and any transfer method but buffered.
// Only then does the driver see the request.
BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID inBuffer, DWORD inSize, LPVOID outBuffer, DWORD outSize,
                     LPDWORD bytesReturned, LPOVERLAPPED) {
    if (bytesReturned) *bytesReturned = 0;
    OpenHandle* handle = FindHandle(device);
    if (!handle || handle->kind != OpenHandle::Kind::Device || !handle->device) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The access the request code demands must have been asked for when the device was opened.
    DWORD required = (code >> 14) & 3;
    if (((required & FILE_READ_ACCESS) && !(handle->access & GENERIC_READ)) ||
        ((required & FILE_WRITE_ACCESS) && !(handle->access & GENERIC_WRITE))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if ((inSize && !inBuffer) || (outSize && !outBuffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The fault is checked before the driver runs, so a faulted request leaves the driver's state
    // untouched.
    if (S().requestFault && S().requestFault(code, inBuffer, inSize)) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    KernelDevice& kd = *handle->device;
    PDRIVER_DISPATCH dispatch = kd.object.DriverObject->MajorFunction[IRP_MJ_DEVICE_CONTROL];
    if (!dispatch) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    // The transfer method is the low two bits of the code.
    if ((code & 3) != METHOD_BUFFERED) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // Buffered I/O: one system buffer as large as the larger of the two, the input copied in;
    // a small one (every configuration request) needs no allocation.
    size_t systemSize = std::max<size_t>(inSize, outSize);
    alignas(8) uint8_t small[64];
    uint8_t* system = systemSize <= sizeof small ? small : static_cast<uint8_t*>(std::malloc(systemSize));
    if (!system) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (inSize) std::memcpy(system, inBuffer, inSize);
    // Zeroing the tail keeps the driver from reading leftover stack or heap bytes beyond the
    // input.
    if (systemSize > inSize) std::memset(system + inSize, 0, systemSize - inSize);
    IRP irp{};
    // When both sizes are zero the driver gets a null buffer rather than the stack array.
    irp.AssociatedIrp.SystemBuffer = systemSize ? system : nullptr;
    irp.CurrentLocation.MajorFunction = IRP_MJ_DEVICE_CONTROL;
    irp.CurrentLocation.DeviceObject = &kd.object;
    irp.CurrentLocation.Parameters.DeviceIoControl.InputBufferLength = inSize;
    irp.CurrentLocation.Parameters.DeviceIoControl.OutputBufferLength = outSize;
    irp.CurrentLocation.Parameters.DeviceIoControl.IoControlCode = code;
    NTSTATUS status = dispatch(&kd.object, &irp);
    // Every request must be completed exactly once, with the same status the dispatch routine
    // returns.
    if (!irp.Completed) BugCheck("a device-control request returned without being completed");
    if (irp.IoStatus.Status != status) BugCheck("a request completed with another status than it returned");
    BOOL ok = NT_SUCCESS(status) ? TRUE : FALSE;
    if (ok) {
        // Output is copied back only on success and only up to Information bytes; more than the
        // caller's buffer holds stops the process.
        if (irp.IoStatus.Information > outSize) BugCheck("a request returned more bytes than the output buffer holds");
        if (irp.IoStatus.Information) std::memcpy(outBuffer, system, irp.IoStatus.Information);
        if (bytesReturned) *bytesReturned = DWORD(irp.IoStatus.Information);
    } else {
        SetLastError(ErrorFromStatus(status));
    }
    if (system != small) std::free(system);
    return ok;
}

// Kernel interfaces.

void RtlInitUnicodeString(PUNICODE_STRING destination, PCWSTR source) {
    // Lengths are in bytes and exclude the terminator. The string points at source without copying
    // it, and lengths above USHORT's range are truncated.
    size_t length = 0;
    if (source)
        while (source[length]) ++length;
    destination->Length = USHORT(length * sizeof(WCHAR));
    destination->MaximumLength = USHORT((length + 1) * sizeof(WCHAR));
    destination->Buffer = source;
}

// Device names are kept in lower case and must be unique. The zeroed extension is owned by the
// KernelDevice. The new device goes to the front of the driver's device list and stays marked
// initializing until the driver clears the flag.
NTSTATUS IoCreateDevice(PDRIVER_OBJECT driver, KULONG extensionSize, PUNICODE_STRING deviceName, KULONG deviceType,
                        KULONG, BOOLEAN exclusive, PDEVICE_OBJECT* deviceObject) {
    *deviceObject = nullptr;
    std::string name = Lower(Narrow(deviceName));
    if (name.empty()) return STATUS_INVALID_PARAMETER;
    if (S().devices.count(name)) return STATUS_OBJECT_NAME_COLLISION;
    auto device = std::make_unique<KernelDevice>();
    device->name = name;
    device->extension.assign(extensionSize, 0);
    device->exclusive = exclusive != 0;
    device->object.DriverObject = driver;
    device->object.DeviceType = deviceType;
    device->object.Flags = DO_DEVICE_INITIALIZING | (exclusive ? DO_EXCLUSIVE : 0);
    // The extension vector is never resized after this, so the pointer stays valid for the
    // device's life.
    device->object.DeviceExtension = extensionSize ? device->extension.data() : nullptr;
    device->object.NextDevice = driver->DeviceObject;
    driver->DeviceObject = &device->object;
    *deviceObject = &device->object;
    S().devices[name] = std::move(device);
    return STATUS_SUCCESS;
}

// An object that is not a known device is ignored.
void IoSetDeviceSecurity(PDEVICE_OBJECT deviceObject, DEVICE_SECURITY security) {
    for (auto& [name, device] : S().devices)
        if (&device->object == deviceObject) device->security = security;
}

// Unlinks the device from its driver's list and frees it. Links that name it stay until
// IoDeleteSymbolicLink, and OpenDevice reports such a link as file-not-found.
void IoDeleteDevice(PDEVICE_OBJECT deviceObject) {
    auto& devices = S().devices;
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        if (&it->second->object != deviceObject) continue;
        PDRIVER_OBJECT driver = deviceObject->DriverObject;
        PDEVICE_OBJECT* link = &driver->DeviceObject;
        while (*link && *link != deviceObject) link = &(*link)->NextDevice;
        if (*link) *link = deviceObject->NextDevice;
        devices.erase(it);
        return;
    }
}

// The target device is not required to exist yet; only the link name must be new.
NTSTATUS IoCreateSymbolicLink(PUNICODE_STRING linkName, PUNICODE_STRING deviceName) {
    std::string link = Lower(Narrow(linkName));
    if (link.empty()) return STATUS_INVALID_PARAMETER;
    if (S().links.count(link)) return STATUS_OBJECT_NAME_COLLISION;
    S().links[link] = Lower(Narrow(deviceName));
    return STATUS_SUCCESS;
}

NTSTATUS IoDeleteSymbolicLink(PUNICODE_STRING linkName) {
    return S().links.erase(Lower(Narrow(linkName))) ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
}

// The priority-boost argument is ignored; completing the same request twice stops the process.
void IofCompleteRequest(PIRP irp, char) {
    if (irp->Completed) BugCheck("a request was completed twice");
    irp->Completed = true;
}

void IoInitializeRemoveLockEx(PIO_REMOVE_LOCK lock, KULONG tag, KULONG, KULONG, KULONG) {
    lock->Tag = tag;
    // The count starts at one, as the remove-lock interface expects.
    lock->IoCount = 1;
    lock->Removed = false;
}

NTSTATUS IoAcquireRemoveLockEx(PIO_REMOVE_LOCK lock, PVOID, const char*, KULONG, KULONG) {
    // Once the lock is marked removed, new acquisitions fail and the request must be refused.
    if (lock->Removed) return STATUS_DELETE_PENDING;
    ++lock->IoCount;
    return STATUS_SUCCESS;
}

void IoReleaseRemoveLockEx(PIO_REMOVE_LOCK lock, PVOID, KULONG) {
    // Releasing with the count already at zero stops the process.
    if (lock->IoCount <= 0) BugCheck("remove lock released more often than acquired");
    --lock->IoCount;
}

// Fails for a zero length, a negative address or a range the machine refuses. The caching type is
// ignored.
PVOID MmMapIoSpace(PHYSICAL_ADDRESS physical, size_t length, MEMORY_CACHING_TYPE) {
    if (length == 0 || physical.QuadPart < 0) return nullptr;
    if (!M()->CanMap(uint64_t(physical.QuadPart), length)) return nullptr;
    // The mapping's addresses stand for the device memory; every access goes through the
    // register functions below, never through the bytes of this block.
    uint8_t* base = static_cast<uint8_t*>(std::malloc(length));
    if (!base) return nullptr;
    Mappings().push_back({base, length, uint64_t(physical.QuadPart)});
    return base;
}

// Both the base and the length must match an earlier MmMapIoSpace exactly; anything else stops the
// process.
void MmUnmapIoSpace(PVOID baseAddress, size_t length) {
    auto& mappings = Mappings();
    for (auto it = mappings.begin(); it != mappings.end(); ++it) {
        if (it->base == baseAddress) {
            if (it->length != length) BugCheck("a mapping was released with another length");
            std::free(it->base);
            mappings.erase(it);
            return;
        }
    }
    BugCheck("an address was unmapped that was not mapped");
}

// Each element is a separate machine access at mapping's physical address plus the register's
// offset in the block. Example: with physical 0xFE000000 mapped at B, two bytes at B+0x10 read
// 0xFE000010 and 0xFE000011.
void READ_REGISTER_BUFFER_UCHAR(volatile UCHAR* reg, PUCHAR buffer, KULONG count) {
    if (!count) return;
    const Mapping& m = MappingOf(reg, count);
    uint64_t at = m.physical + uint64_t(const_cast<UCHAR*>(reg) - m.base);
    for (KULONG i = 0; i < count; ++i) buffer[i] = UCHAR(M()->MemRead(at + i, 1));
}

// Same translation with a 2-byte step: element i reads the physical address plus 2*i.
void READ_REGISTER_BUFFER_USHORT(volatile uint16_t* reg, uint16_t* buffer, KULONG count) {
    if (!count) return;
    const Mapping& m = MappingOf(reg, size_t(count) * 2);
    uint64_t at = m.physical + uint64_t(reinterpret_cast<uint8_t*>(const_cast<uint16_t*>(reg)) - m.base);
    for (KULONG i = 0; i < count; ++i) buffer[i] = uint16_t(M()->MemRead(at + 2ull * i, 2));
}

// Same translation with a 4-byte step; the 4-byte machine read fills each element whole.
void READ_REGISTER_BUFFER_ULONG(volatile uint32_t* reg, uint32_t* buffer, KULONG count) {
    if (!count) return;
    const Mapping& m = MappingOf(reg, size_t(count) * 4);
    uint64_t at = m.physical + uint64_t(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(reg)) - m.base);
    for (KULONG i = 0; i < count; ++i) buffer[i] = M()->MemRead(at + 4ull * i, 4);
}

// Writes go out one element at a time, in buffer order, each as its own machine access.
void WRITE_REGISTER_BUFFER_UCHAR(volatile UCHAR* reg, const UCHAR* buffer, KULONG count) {
    if (!count) return;
    const Mapping& m = MappingOf(reg, count);
    uint64_t at = m.physical + uint64_t(const_cast<UCHAR*>(reg) - m.base);
    for (KULONG i = 0; i < count; ++i) M()->MemWrite(at + i, 1, buffer[i]);
}

void WRITE_REGISTER_BUFFER_USHORT(volatile uint16_t* reg, const uint16_t* buffer, KULONG count) {
    if (!count) return;
    const Mapping& m = MappingOf(reg, size_t(count) * 2);
    uint64_t at = m.physical + uint64_t(reinterpret_cast<uint8_t*>(const_cast<uint16_t*>(reg)) - m.base);
    for (KULONG i = 0; i < count; ++i) M()->MemWrite(at + 2ull * i, 2, buffer[i]);
}

void WRITE_REGISTER_BUFFER_ULONG(volatile uint32_t* reg, const uint32_t* buffer, KULONG count) {
    if (!count) return;
    const Mapping& m = MappingOf(reg, size_t(count) * 4);
    uint64_t at = m.physical + uint64_t(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(reg)) - m.base);
    for (KULONG i = 0; i < count; ++i) M()->MemWrite(at + 4ull * i, 4, buffer[i]);
}

// Each port access is one machine access of the named width, and the value is narrowed to that
// width.
UCHAR READ_PORT_UCHAR(uint16_t port) { return UCHAR(M()->PortIn(port, 1)); }
USHORT READ_PORT_USHORT(uint16_t port) { return USHORT(M()->PortIn(port, 2)); }
KULONG READ_PORT_ULONG(uint16_t port) { return M()->PortIn(port, 4); }
void WRITE_PORT_UCHAR(uint16_t port, UCHAR value) { M()->PortOut(port, 1, value); }
void WRITE_PORT_USHORT(uint16_t port, USHORT value) { M()->PortOut(port, 2, value); }
void WRITE_PORT_ULONG(uint16_t port, KULONG value) { M()->PortOut(port, 4, value); }

// Output longer than 511 characters is cut off. The line then takes the same path as
// OutputDebugStringA, to the debug hook and, when enabled, standard error.
void DbgPrint(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugStringA(line);
}

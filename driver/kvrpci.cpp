// KVRPCI: the kernel driver through which the program reaches configuration space and
// physical memory. Four device-control requests: a legacy configuration read and write
// through the ports 0xCF8/0xCFC, and a physical-memory read and write through a temporary
// uncached mapping. Every request buffer is checked against the lengths the request claims,
// so no request makes the driver read or write outside its buffer.
#include "driver/kvrpci.h"

#include <cstring>

namespace {

struct DEVICE_EXTENSION {
    IO_REMOVE_LOCK RemoveLock;
};

const WCHAR kDeviceName[] = u"\\Device\\kvrpci";
const WCHAR kLinkName[] = u"\\DosDevices\\kvrpci";
constexpr KULONG kRemoveLockTag = 0x4D52564Bu;  // "KVRM"

constexpr KULONG kConfigHeader = 16;  // bus, slot, offset, length
constexpr KULONG kConfigRequest = 20; // header and the first four data bytes
constexpr KULONG kMemoryHeader = 8;   // address, length
constexpr KULONG kMemorySpare = 4;
constexpr uint16_t kConfigAddressPort = 0xCF8;
constexpr uint16_t kConfigDataPort = 0xCFC;

uint32_t Get32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void Put32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

KULONG ConfigAddress(uint32_t bus, uint32_t slot, uint32_t position) {
    uint32_t device = slot & 0x1F;
    uint32_t function = (slot >> 5) & 0x7;
    return 0x80000000u | (bus << 16) | (device << 11) | (function << 8) | (position & 0xFC);
}

// Checks a legacy request's fields: the ports reach only the first 256 bytes of a function.
bool ConfigFieldsValid(uint32_t bus, uint32_t slot, uint32_t offset, uint32_t length) {
    return bus <= 0xFF && slot <= 0xFF && length <= 4 && offset < 0x100 && offset + length <= 0x100;
}

// Moves the request's bytes through the data port: a whole aligned dword in one 32-bit
// access, an aligned word in one 16-bit access, any other byte through its own byte of the
// data port. A write touches only the request's bytes.
void ConfigTransfer(uint32_t bus, uint32_t slot, uint32_t offset, uint32_t length, uint8_t* data, bool write) {
    uint32_t p = offset;
    uint32_t end = offset + length;
    while (p < end) {
        WRITE_PORT_ULONG(kConfigAddressPort, ConfigAddress(bus, slot, p));
        uint16_t port = uint16_t(kConfigDataPort + (p & 3));
        uint8_t* at = data + (p - offset);
        if ((p & 3) == 0 && end - p >= 4) {
            if (write) {
                WRITE_PORT_ULONG(port, Get32(at));
            } else {
                Put32(at, READ_PORT_ULONG(port));
            }
            p += 4;
        } else if ((p & 1) == 0 && end - p >= 2) {
            if (write) {
                WRITE_PORT_USHORT(port, USHORT(at[0] | (at[1] << 8)));
            } else {
                USHORT value = READ_PORT_USHORT(port);
                at[0] = uint8_t(value);
                at[1] = uint8_t(value >> 8);
            }
            p += 2;
        } else {
            if (write) {
                WRITE_PORT_UCHAR(port, at[0]);
            } else {
                at[0] = READ_PORT_UCHAR(port);
            }
            p += 1;
        }
    }
}

// Copies between a mapping and the request's data, each piece in one access of its natural
// width: a dword where address and length allow, else an aligned word, else a byte. So a
// register of 1, 2 or 4 bytes in the window is read or written in one access.
void MemoryTransfer(uint8_t* mapping, uint32_t address, uint32_t length, uint8_t* data, bool write) {
    uint32_t i = 0;
    while (i < length) {
        uint32_t at = address + i;
        if ((at & 3) == 0 && length - i >= 4) {
            uint32_t value;
            if (write) {
                std::memcpy(&value, data + i, 4);
                WRITE_REGISTER_BUFFER_ULONG(reinterpret_cast<volatile uint32_t*>(mapping + i), &value, 1);
            } else {
                READ_REGISTER_BUFFER_ULONG(reinterpret_cast<volatile uint32_t*>(mapping + i), &value, 1);
                std::memcpy(data + i, &value, 4);
            }
            i += 4;
        } else if ((at & 1) == 0 && length - i >= 2) {
            uint16_t value;
            if (write) {
                std::memcpy(&value, data + i, 2);
                WRITE_REGISTER_BUFFER_USHORT(reinterpret_cast<volatile uint16_t*>(mapping + i), &value, 1);
            } else {
                READ_REGISTER_BUFFER_USHORT(reinterpret_cast<volatile uint16_t*>(mapping + i), &value, 1);
                std::memcpy(data + i, &value, 2);
            }
            i += 2;
        } else {
            if (write) {
                WRITE_REGISTER_BUFFER_UCHAR(mapping + i, data + i, 1);
            } else {
                READ_REGISTER_BUFFER_UCHAR(mapping + i, data + i, 1);
            }
            i += 1;
        }
    }
}

NTSTATUS ConfigRequest(uint8_t* buffer, KULONG inLength, KULONG outLength, bool write, ULONG_PTR* information) {
    if (inLength < kConfigRequest || (!write && outLength < kConfigRequest)) return STATUS_UNSUCCESSFUL;
    uint32_t bus = Get32(buffer + 0);
    uint32_t slot = Get32(buffer + 4);
    uint32_t offset = Get32(buffer + 8);
    uint32_t length = Get32(buffer + 12);
    if (!ConfigFieldsValid(bus, slot, offset, length)) return STATUS_UNSUCCESSFUL;
    ConfigTransfer(bus, slot, offset, length, buffer + kConfigHeader, write);
    // The header and the first four data bytes go back, within the caller's output buffer.
    *information = outLength < kConfigRequest ? outLength : kConfigRequest;
    return STATUS_SUCCESS;
}

NTSTATUS MemoryRequest(uint8_t* buffer, KULONG inLength, KULONG outLength, bool write, ULONG_PTR* information) {
    if (inLength < kMemoryHeader + kMemorySpare) return STATUS_UNSUCCESSFUL;
    uint32_t address = Get32(buffer + 0);
    uint32_t length = Get32(buffer + 4);
    uint64_t needed = uint64_t(kMemoryHeader) + kMemorySpare + length;
    if (needed > inLength || needed > outLength) return STATUS_UNSUCCESSFUL;
    PHYSICAL_ADDRESS physical;
    physical.QuadPart = int64_t(address);
    uint8_t* mapping = static_cast<uint8_t*>(MmMapIoSpace(physical, length, MmNonCached));
    if (!mapping) {
        length = 0;  // the range cannot be mapped: nothing moved
        Put32(buffer + 4, 0);
    } else {
        MemoryTransfer(mapping, address, length, buffer + kMemoryHeader, write);
        MmUnmapIoSpace(mapping, length);
    }
    *information = kMemoryHeader + kMemorySpare + length;
    return STATUS_SUCCESS;
}

NTSTATUS DispatchCreateClose(PDEVICE_OBJECT, PIRP irp) {
    irp->IoStatus.Status = STATUS_SUCCESS;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_SUCCESS;
}

NTSTATUS DispatchUnsupported(PDEVICE_OBJECT, PIRP irp) {
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_NOT_SUPPORTED;
}

NTSTATUS DispatchDeviceControl(PDEVICE_OBJECT device, PIRP irp) {
    auto* extension = static_cast<DEVICE_EXTENSION*>(device->DeviceExtension);
    NTSTATUS status = IoAcquireRemoveLock(&extension->RemoveLock, irp);
    if (!NT_SUCCESS(status)) {
        irp->IoStatus.Status = status;
        irp->IoStatus.Information = 0;
        IoCompleteRequest(irp, IO_NO_INCREMENT);
        return status;
    }
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    KULONG inLength = stack->Parameters.DeviceIoControl.InputBufferLength;
    KULONG outLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
    uint8_t* buffer = static_cast<uint8_t*>(irp->AssociatedIrp.SystemBuffer);
    ULONG_PTR information = 0;
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
        case KVRPCI_IOCTL_READ_CONFIG:
            status = ConfigRequest(buffer, inLength, outLength, false, &information);
            break;
        case KVRPCI_IOCTL_WRITE_CONFIG:
            status = ConfigRequest(buffer, inLength, outLength, true, &information);
            break;
        case KVRPCI_IOCTL_READ_MEMORY:
            status = MemoryRequest(buffer, inLength, outLength, false, &information);
            break;
        case KVRPCI_IOCTL_WRITE_MEMORY:
            status = MemoryRequest(buffer, inLength, outLength, true, &information);
            break;
        default:
            status = STATUS_INVALID_PARAMETER;
            break;
    }
    if (!NT_SUCCESS(status)) information = 0;
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = information;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    IoReleaseRemoveLock(&extension->RemoveLock, irp);
    return status;
}

void Unload(PDRIVER_OBJECT driver) {
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, kLinkName);
    IoDeleteSymbolicLink(&link);
    if (driver->DeviceObject) IoDeleteDevice(driver->DeviceObject);
}

}  // namespace

NTSTATUS KvrpciDriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING) {
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, kDeviceName);
    PDEVICE_OBJECT device = nullptr;
    NTSTATUS status = IoCreateDevice(driver, sizeof(DEVICE_EXTENSION), &name, FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
    if (!NT_SUCCESS(status)) return status;
    if (!device) return STATUS_UNEXPECTED_IO_ERROR;
    // Raw port and memory access: only administrators may open the device.
    IoSetDeviceSecurity(device, SecurityAdministratorsOnly);

    UNICODE_STRING link;
    RtlInitUnicodeString(&link, kLinkName);
    IoCreateSymbolicLink(&link, &name);  // without the link the device cannot be opened; not reported

    for (int major = 0; major <= IRP_MJ_MAXIMUM_FUNCTION; ++major) driver->MajorFunction[major] = DispatchUnsupported;
    driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreateClose;
    driver->MajorFunction[IRP_MJ_CLOSE] = DispatchCreateClose;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchDeviceControl;
    driver->DriverUnload = Unload;

    device->Flags |= DO_BUFFERED_IO;
    auto* extension = static_cast<DEVICE_EXTENSION*>(device->DeviceExtension);
    IoInitializeRemoveLock(&extension->RemoveLock, kRemoveLockTag, 0, 0);
    device->Flags &= ~DO_DEVICE_INITIALIZING;
    return STATUS_SUCCESS;
}

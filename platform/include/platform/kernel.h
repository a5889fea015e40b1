// The kernel interfaces a driver of this system is written against: device objects and
// symbolic links, the remove lock, request completion, mapping of physical memory and port
// input and output. The stand-in (platform/src) runs the driver in-process and routes its
// port and memory accesses to the machine.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t NTSTATUS;
typedef uint8_t UCHAR;
typedef uint16_t USHORT;
typedef uint32_t KULONG;
typedef unsigned char BOOLEAN;
typedef void* PVOID;
typedef uint8_t* PUCHAR;
typedef uint16_t* PUSHORT;
typedef uint32_t* PULONG32;
typedef uintptr_t ULONG_PTR;
typedef char16_t WCHAR;
typedef const WCHAR* PCWSTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define NT_SUCCESS(s) (static_cast<NTSTATUS>(s) >= 0)

#define STATUS_SUCCESS static_cast<NTSTATUS>(0x00000000)
#define STATUS_UNSUCCESSFUL static_cast<NTSTATUS>(0xC0000001u)
#define STATUS_INVALID_PARAMETER static_cast<NTSTATUS>(0xC000000Du)
#define STATUS_ACCESS_DENIED static_cast<NTSTATUS>(0xC0000022u)
#define STATUS_OBJECT_NAME_COLLISION static_cast<NTSTATUS>(0xC0000035u)
#define STATUS_INSUFFICIENT_RESOURCES static_cast<NTSTATUS>(0xC000009Au)
#define STATUS_NOT_SUPPORTED static_cast<NTSTATUS>(0xC00000BBu)
#define STATUS_UNEXPECTED_IO_ERROR static_cast<NTSTATUS>(0xC00000E9u)
#define STATUS_DELETE_PENDING static_cast<NTSTATUS>(0xC0000056u)

struct UNICODE_STRING {
    USHORT Length;         // bytes, without the terminating zero
    USHORT MaximumLength;  // bytes
    const WCHAR* Buffer;
};
typedef UNICODE_STRING* PUNICODE_STRING;

void RtlInitUnicodeString(PUNICODE_STRING DestinationString, PCWSTR SourceString);

#define FILE_DEVICE_UNKNOWN 0x00000022u
#define METHOD_BUFFERED 0u
#define FILE_ANY_ACCESS 0u
#define FILE_READ_ACCESS 1u
#define FILE_WRITE_ACCESS 2u
#define CTL_CODE(DeviceType, Function, Method, Access) \
    (((DeviceType) << 16) | ((Access) << 14) | ((Function) << 2) | (Method))

// Device object flags.
#define DO_BUFFERED_IO 0x00000004u
#define DO_EXCLUSIVE 0x00000008u
#define DO_DEVICE_INITIALIZING 0x00000080u

// Device security: who may open the device. The stand-in admits everyone to a device
// created with SecurityAnyone and only administrators to one created with
// SecurityAdministratorsOnly.
enum DEVICE_SECURITY { SecurityAnyone = 0, SecurityAdministratorsOnly = 1 };

#define IRP_MJ_CREATE 0x00
#define IRP_MJ_CLOSE 0x02
#define IRP_MJ_READ 0x03
#define IRP_MJ_WRITE 0x04
#define IRP_MJ_DEVICE_CONTROL 0x0e
#define IRP_MJ_CLEANUP 0x12
#define IRP_MJ_MAXIMUM_FUNCTION 0x1b

#define IO_NO_INCREMENT 0

struct DRIVER_OBJECT;
struct DEVICE_OBJECT;
struct IRP;
typedef DRIVER_OBJECT* PDRIVER_OBJECT;
typedef DEVICE_OBJECT* PDEVICE_OBJECT;
typedef IRP* PIRP;

typedef NTSTATUS (*PDRIVER_DISPATCH)(PDEVICE_OBJECT DeviceObject, PIRP Irp);
typedef void (*PDRIVER_UNLOAD)(PDRIVER_OBJECT DriverObject);
typedef NTSTATUS (*PDRIVER_INITIALIZE)(PDRIVER_OBJECT DriverObject, PUNICODE_STRING RegistryPath);

struct DRIVER_OBJECT {
    PDEVICE_OBJECT DeviceObject;  // first device of the driver
    PDRIVER_UNLOAD DriverUnload;
    PDRIVER_DISPATCH MajorFunction[IRP_MJ_MAXIMUM_FUNCTION + 1];
};

struct DEVICE_OBJECT {
    PDRIVER_OBJECT DriverObject;
    PDEVICE_OBJECT NextDevice;
    KULONG Flags;
    KULONG DeviceType;
    PVOID DeviceExtension;
};

struct IO_STATUS_BLOCK {
    NTSTATUS Status;
    ULONG_PTR Information;
};

struct IO_STACK_LOCATION {
    UCHAR MajorFunction;
    UCHAR MinorFunction;
    struct {
        struct {
            KULONG OutputBufferLength;
            KULONG InputBufferLength;
            KULONG IoControlCode;
            PVOID Type3InputBuffer;
        } DeviceIoControl;
    } Parameters;
    PDEVICE_OBJECT DeviceObject;
};
typedef IO_STACK_LOCATION* PIO_STACK_LOCATION;

struct IRP {
    struct {
        PVOID SystemBuffer;
    } AssociatedIrp;
    IO_STATUS_BLOCK IoStatus;
    IO_STACK_LOCATION CurrentLocation;
    bool Completed;
};

inline PIO_STACK_LOCATION IoGetCurrentIrpStackLocation(PIRP Irp) { return &Irp->CurrentLocation; }

NTSTATUS IoCreateDevice(PDRIVER_OBJECT DriverObject, KULONG DeviceExtensionSize,
                        PUNICODE_STRING DeviceName, KULONG DeviceType,
                        KULONG DeviceCharacteristics, BOOLEAN Exclusive,
                        PDEVICE_OBJECT* DeviceObject);
// Sets who may open the device (its security descriptor).
void IoSetDeviceSecurity(PDEVICE_OBJECT DeviceObject, DEVICE_SECURITY Security);
void IoDeleteDevice(PDEVICE_OBJECT DeviceObject);
NTSTATUS IoCreateSymbolicLink(PUNICODE_STRING SymbolicLinkName, PUNICODE_STRING DeviceName);
NTSTATUS IoDeleteSymbolicLink(PUNICODE_STRING SymbolicLinkName);
void IofCompleteRequest(PIRP Irp, char PriorityBoost);
#define IoCompleteRequest IofCompleteRequest

// Remove lock: counts the requests in progress on a device.
struct IO_REMOVE_LOCK {
    KULONG Tag;
    long IoCount;
    bool Removed;
};
typedef IO_REMOVE_LOCK* PIO_REMOVE_LOCK;

void IoInitializeRemoveLockEx(PIO_REMOVE_LOCK Lock, KULONG AllocateTag, KULONG MaxLockedMinutes,
                              KULONG HighWatermark, KULONG RemlockSize);
NTSTATUS IoAcquireRemoveLockEx(PIO_REMOVE_LOCK RemoveLock, PVOID Tag, const char* File,
                               KULONG Line, KULONG RemlockSize);
void IoReleaseRemoveLockEx(PIO_REMOVE_LOCK RemoveLock, PVOID Tag, KULONG RemlockSize);
#define IoInitializeRemoveLock(Lock, Tag, Maxmin, HighWater) \
    IoInitializeRemoveLockEx(Lock, Tag, Maxmin, HighWater, sizeof(IO_REMOVE_LOCK))
#define IoAcquireRemoveLock(RemoveLock, Tag) \
    IoAcquireRemoveLockEx(RemoveLock, Tag, __FILE__, __LINE__, sizeof(IO_REMOVE_LOCK))
#define IoReleaseRemoveLock(RemoveLock, Tag) \
    IoReleaseRemoveLockEx(RemoveLock, Tag, sizeof(IO_REMOVE_LOCK))

// Physical memory.
union PHYSICAL_ADDRESS {
    int64_t QuadPart;
    struct {
        uint32_t LowPart;
        int32_t HighPart;
    } u;
};
enum MEMORY_CACHING_TYPE { MmNonCached = 0, MmCached = 1, MmWriteCombined = 2 };

PVOID MmMapIoSpace(PHYSICAL_ADDRESS PhysicalAddress, size_t NumberOfBytes, MEMORY_CACHING_TYPE CacheType);
void MmUnmapIoSpace(PVOID BaseAddress, size_t NumberOfBytes);

// Accesses to mapped device memory go through these, never by plain pointer.
void READ_REGISTER_BUFFER_UCHAR(volatile UCHAR* Register, PUCHAR Buffer, KULONG Count);
void READ_REGISTER_BUFFER_USHORT(volatile uint16_t* Register, uint16_t* Buffer, KULONG Count);
void READ_REGISTER_BUFFER_ULONG(volatile uint32_t* Register, uint32_t* Buffer, KULONG Count);
void WRITE_REGISTER_BUFFER_UCHAR(volatile UCHAR* Register, const UCHAR* Buffer, KULONG Count);
void WRITE_REGISTER_BUFFER_USHORT(volatile uint16_t* Register, const uint16_t* Buffer, KULONG Count);
void WRITE_REGISTER_BUFFER_ULONG(volatile uint32_t* Register, const uint32_t* Buffer, KULONG Count);

// Port input and output.
UCHAR READ_PORT_UCHAR(uint16_t Port);
USHORT READ_PORT_USHORT(uint16_t Port);
KULONG READ_PORT_ULONG(uint16_t Port);
void WRITE_PORT_UCHAR(uint16_t Port, UCHAR Value);
void WRITE_PORT_USHORT(uint16_t Port, USHORT Value);
void WRITE_PORT_ULONG(uint16_t Port, KULONG Value);

// Debugger output from kernel code.
void DbgPrint(const char* Format, ...);

// Device records and the bus scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DeviceRecord {
    DeviceRecord();
    void Clear();

    uint16_t usEepromLength;
    uint32_t ulBus;
    uint32_t ulDevice;
    uint32_t ulFunction;
    uint32_t ulClassCode;
    uint8_t ucRevision;
    uint16_t usSubsystemId;
    uint16_t usSubsystemVendorId;
    uint16_t usDeviceId;
    uint16_t usVendorId;
    uint16_t usCfgSize;
    char szName[260];
    // The port type of the function's PCI Express capability (bits 7:4 of the capability's
    // register at +2), read by the scan; kNoPciExpressCapability for a function without one.
    uint8_t ucPortType;
};

constexpr uint8_t kNoPciExpressCapability = 0xFF;
constexpr uint8_t kPortTypeUpstream = 0x5;       // upstream port of a switch
constexpr uint8_t kPortTypePcieToPciBridge = 0x7;  // PCI Express to PCI/PCI-X bridge

// Owns heap copies of device records, reached by index.
class ArrayOfDevices {
public:
    ArrayOfDevices() = default;
    ~ArrayOfDevices();
    ArrayOfDevices(const ArrayOfDevices&) = delete;
    ArrayOfDevices& operator=(const ArrayOfDevices&) = delete;

    void Add(const DeviceRecord& record, size_t copies = 1);
    void DoEmpty();
    size_t GetCount() const { return m_items.size(); }
    DeviceRecord& operator[](size_t index) { return *m_items[index]; }
    const DeviceRecord& operator[](size_t index) const { return *m_items[index]; }

private:
    std::vector<DeviceRecord*> m_items;
};

extern ArrayOfDevices g_arrDevices;

// The value at configuration dword 0xC0 that marks the other vendor's 0x10B5:0x8606 part as
// one built for the maker.
#define KVR_IDENTIFICATION_VALUE 0x1C3A8606u

// Empties g_arrDevices, scans every bus, device and function, and returns the number of
// records added.
int ScanDevices(uint64_t base);

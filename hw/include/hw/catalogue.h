// The device catalogue: the parts the program knows, their list names and EEPROM lengths.
#pragma once

#include <cstdint>

struct DeviceTableEntry {
    uint16_t usVendorId;
    uint16_t usDeviceId;
    uint16_t usCfgSpace;
    uint16_t usEepromLength;
    const char* pszName;
};

// 64 parts and the catch-all row "Unknown Device" last.
extern const DeviceTableEntry g_DeviceTable[];
extern const int g_nDeviceTableSize;

// Writes the list line into szName (260 characters) and returns the row's usCfgSpace.
uint16_t GetDeviceName(uint32_t bus, uint32_t device, uint32_t function, uint16_t vendorId,
                       uint16_t deviceId, char* szName);
uint16_t GetEepromLength(uint16_t vendorId, uint16_t deviceId);

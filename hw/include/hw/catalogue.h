// The device catalogue: the parts the program knows, their list names and EEPROM lengths.
#pragma once

#include <cstdint>
#include <string>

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

// A list line taken apart: the function and the part's name as GetDeviceName wrote them.
struct ListLineFields {
    uint32_t bus = 0, device = 0, function = 0;
    std::string part;  // the text after "BB:DD:F  ", as "Corvane KB-23 ..." or "8086.1533  Unknown Device"
};

// Takes apart a list line as GetDeviceName writes it: bus and device in two hexadecimal digits
// each (the device at most 1Fh), the function a digit from 0 to 7, two spaces and the part's
// name (printable characters, not empty, not starting with a space). False for any other text.
bool SplitListLine(const std::string& line, ListLineFields* fields);

// The part a line of text names, and the function it gives for it.
struct NamedPart {
    std::string part;      // the part's name as a list line gives it ("Corvane KB-23 ...",
                           // "8086.1533  Unknown Device"); empty: the line names no part
    std::string function;  // "BB:DD:F" as a list line gives it; empty: none stands before the name
};

// Finds the part a line names however it is spaced or typed: the first place in the line
// (words split at blanks and control characters, compared without regard to letter case) where
// the words of a catalogue name follow one another, the longest name there when several do, or
// "VVVV.DDDD Unknown Device" with four hexadecimal digits on each side of the dot. A function
// "BB:DD:F" (or "BB:DD.F") is taken from the word just before the name, or from the start of
// the name's first word when no blank stands between them. A line naming none of
// these names no part ("KB-23 for board 7" among them).
NamedPart FindNamedPart(const std::string& line);

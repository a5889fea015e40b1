// The frame's dispatch tables: which pages a selected function gets, which EEPROM menu items
// it switches on, its EEPROM type code, and how the EEPROM commands treat its family. All of
// it is data over the device record and the configuration image.
#pragma once

#include <cstdint>
#include <vector>

#include "app/page_table.h"
#include "hw/devices.h"

// A switch's upstream port: by the port type of its PCI Express capability (0101b) where the
// function has one, else a function with device number 0 and the class code of a PCI-to-PCI
// bridge.
bool IsUpstreamPort(const DeviceRecord& record);

// The EEPROM type code of a device id, the representative part of the family that shares one
// EEPROM protocol; 0 for none. *setsNewGen3 tells whether the id is one of the third
// generation switches that set g_blNewGen3 when selected.
uint16_t EepromTypeOf(uint16_t deviceId, bool* setsNewGen3 = nullptr);

// Whether the function's EEPROM is read when it is selected.
bool ReadsEepromAtSelection(const DeviceRecord& record, uint16_t ulType, bool su6xEP);

// Whether the record takes the page sets by device id (the maker's, the other vendor's
// parts, and 0x8606 of any vendor) rather than the default set alone.
bool TakesIdentifierDispatch(const DeviceRecord& record);

// The register pages of the function, in the order they are added. `forRefresh` gives the
// order of a refresh (the GS95 family fills NT Misc before LTT Entry). The image decides
// the header variant (sub-class 0x80), the PCI Express capability of the default set, and
// the extended pages (byte 0x100 not 0xFF; a 256-byte image has none).
std::vector<int> RegisterPageSet(const DeviceRecord& record, const unsigned char* image, int size,
                                 bool forRefresh = false);

// The default page set: the header page by header type (Type 0 or Type 1; any other type by
// base class), then the capability pages by the capability list.
std::vector<int> DefaultPageSet(const unsigned char* image, int size);

// The EEPROM pages of the function, added after the register pages (none under /NOEP).
std::vector<int> EepromPageSet(const DeviceRecord& record, bool noEP, bool su6xEP);

// Every page the function may get when it is selected, whatever its configuration image
// holds: the register pages of each header variant, the extended and the non-transparent
// pages, then its EEPROM pages.
std::vector<int> PagesItMayShow(const DeviceRecord& record, bool noEP, bool su6xEP);

// The six EEPROM menu items after a selection: all off where the function shows no EEPROM
// page.
struct EepromMenuState {
    bool loadFile = false;     // "Load EEPROM File"
    bool saveFile = false;     // "Save EEPROM File"
    bool read = false;         // "Read"
    bool loadDefault = false;  // "Load Default Content"
    bool clear = false;        // "Clear Content"
    bool program = false;      // "Program"
    bool operator==(const EepromMenuState&) const = default;
};
EepromMenuState EepromMenuStates(const DeviceRecord& record, bool noEP, bool su6xEP);

// The EEPROM families of the EEPROM commands.
enum class EepromCondition {
    None,          // always
    Device0,       // device number 0, whatever the class
    UpstreamPort,  // IsUpstreamPort
    Su6xEP,        // only with /su6xep
};

struct EepromFamily {
    const char* name;
    std::vector<uint16_t> deviceIds;
    int page1;                         // page number
    int page2;                         // 0 for none
    EepromCondition refresh;           // when the pages show the image again
    EepromCondition program;           // when "Program" collects (else it collects nothing)
    bool typeWithoutCollect;           // the type code stands even when nothing is collected
    bool lengthFromImage;              // "Program" takes the length from the image's length word
};

// The family of a device id, or null.
const EepromFamily* EepromFamilyOf(uint16_t deviceId);
bool EepromConditionHolds(EepromCondition condition, const DeviceRecord& record, bool su6xEP);
// The type code "Program" uses for the family and the device (0 when its condition fails and
// the family has no type without collecting).
uint16_t ProgramTypeOf(const EepromFamily& family, const DeviceRecord& record, bool su6xEP);
// The device id "Load Default Content" passes to the family's pages.
uint16_t DefaultContentDeviceId(uint16_t deviceId);

// Tables that the EEPROM pages of the switches (MS61, MS71, MX10, GS73, GS73L, GS85) share:
// the header column of GS73 and GS73L page 1, the header fields set side by side, the sizers
// of the grid pages, and the per-port row whose field of port p lies at its port-0 offset
// plus 2 x p.
#pragma once

#include <cstdint>

#include "pages/eeprom/engine/eeprom_page.h"

namespace eepage::switches {

// A grid row whose port p holds the field at base + 2 x p; the row may give its label and its
// spacers their own flags.
constexpr GridRow PortRow(const char* label, uint8_t width, uint16_t base, int idStep, uint8_t alwaysDisabled = 0,
                          int labelFlags = kDefault, int spacerFlags = kDefault) {
    GridRow row{label, width, {}, idStep, alwaysDisabled, labelFlags, spacerFlags};
    for (int p = 0; p < kMaxPorts; ++p) row.offsets[size_t(p)] = uint16_t(base + 2 * p);
    return row;
}

// A header word: four digits in a box 32 pixels wide.
constexpr Field Word(const char* label, uint16_t offset, int id) { return {label, offset, 2, Kind::Hex, id, 0, 32}; }

// A header field set beside others in a row: its label at its natural size (border 5) and its
// box (border 4), the box centred in the row or at its top.
inline Item HeaderField(int field, bool centred) {
    return {.op = Op::TopField, .field = field, .flags = 0, .border = 0,
            .boxFlags = wxFIXED_MINSIZE | wxALL | (centred ? wxALIGN_CENTER_VERTICAL : 0), .boxBorder = 4,
            .labelFlags = wxALL, .labelBorder = 5};
}

// Bit 0: the port-0 box of a row that is never enabled (the upstream port has no slot).
constexpr uint8_t kPort0 = 0b1;

inline constexpr const char* kPortHeadings[] = {"Port 0", "Port 1", "Port 2", "Port 3", "Port 4", "Port 5"};

// Page 1 of the GS73 and GS73L switches: the header words and bytes at 02h to 1Fh, one
// column of rows with 220-pixel labels.
inline constexpr Field kHeaderFields[] = {
    {"Vendor ID (02h)", 0x02, 2, Kind::Hex, 28000, 0, 32},
    {"Device ID (04h)", 0x04, 2, Kind::Hex, 28001, 0, 32},
    {"Misc1 (06h)", 0x06, 2, Kind::Hex, 29000, 0, 32},
    {"Subsystem Vendor ID (08h)", 0x08, 2, Kind::Hex, 28003, 0, 32},
    {"Subsystem ID (0Ah)", 0x0A, 2, Kind::Hex, 28004, 0, 32},
    {"Misc2 (0Ch)", 0x0C, 2, Kind::Hex, 29001, 0, 32},
    {"PHY TX Margin Param (0Eh)", 0x0E, 2, Kind::Hex, 29002, 0, 32},
    {"PHY Param 0 (10h)", 0x10, 2, Kind::Hex, 29003, 0, 32},
    {"PHY Param 1 (12h)", 0x12, 2, Kind::Hex, 29004, 0, 32},
    {"PHY Param 2/3 (14h)", 0x14, 2, Kind::Hex, 29005, 0, 32},
    {"XPIP_CSR4[15:0] (16h)", 0x16, 2, Kind::Hex, 29006, 0, 32},
    {"XPIP_CSR4[31:16] (18h)", 0x18, 2, Kind::Hex, 29007, 0, 32},
    {"XPIP_CSR5[15:0] (1Ah)", 0x1A, 2, Kind::Hex, 29008, 0, 32},
    {"XPIP_CSR5[23:16] (1Ch)", 0x1C, 1, Kind::Hex, 29009, 0, 16},
    {"XPIP_CSR6[7:5]/BUF_Ctrl[4:0] (1Dh)", 0x1D, 1, Kind::Hex, 29010, 0, 16},
    {"PHY Param 3 (1Eh)", 0x1E, 2, Kind::Hex, 29011, 0, 32},
};

// A run of header rows: each its 220-pixel label and its box.
constexpr Item HeaderRows(int first, int last) { return {.op = Op::Rows, .field = first, .width = 220, .last = last}; }

// The page body of the header page and of every grid page: an empty top row, then one
// column (the rows of the header page, or the grid) centred beside nothing.
#define Q64_SWITCH_PAGE_BODY(...)                                                                  \
    {.op = Op::VBox},                                                                              \
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},                           \
    {.op = Op::HBox, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},                   \
    {.op = Op::End},                                                                               \
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},                                      \
    {.op = Op::VBox, .flags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, .border = 5}, \
    __VA_ARGS__,                                                                                   \
    {.op = Op::End}, {.op = Op::End}, {.op = Op::End}, {.op = Op::End}

inline const Item kHeaderLayout[] = {Q64_SWITCH_PAGE_BODY(HeaderRows(0, 15))};

inline const Item kGridLayout[] = {Q64_SWITCH_PAGE_BODY({.op = Op::Grid, .field = 0})};

#undef Q64_SWITCH_PAGE_BODY

// Where the GS73 and GS73L default contents take the device id (the vendor id is the maker's,
// in the content itself).
inline constexpr IdPlace kGs73DefaultIds[] = {{0x04, IdSource::DeviceId}, {0x0A, IdSource::DeviceId}};

// The port count of page 2 of the GS73 and GS73L switches: the four-port parts have port 3.
constexpr int Gs73Ports(uint16_t deviceId) { return deviceId == 0x4E73 || deviceId == 0x4F73 ? 4 : 3; }

// The grid of page 2 of the GS73 and GS73L switches: four ports, 350-pixel labels, word boxes
// 38 pixels wide, byte boxes 18 with a 10-pixel spacer after each but the last.
inline Grid Gs73Grid(std::span<const GridRow> rows) {
    return {
        .rows = rows,
        .ports = 4,
        .idBase = {28010, 28100, 28200, 28300},
        .headings = std::span(kPortHeadings, 4),
        .labelWidth = 350,
        .headingWidth = 36,
        .boxWidth = {0, 18, 38},
        .spacer = "  ",
        .spacerWidth = 10,
        .livePorts = Gs73Ports,
    };
}

// Page 1 of the GS73 and GS73L switches.
constexpr PageSpec HeaderPage(const char* className, const Defaults& defaults) {
    return {.className = className, .caption = "EEPROM", .tooltip = true, .fields = kHeaderFields, .grids = {},
            .layout = kHeaderLayout, .fixed = {}, .defaults = defaults};
}

// Page 2 of the GS73, GS73L and GS85 switches: the grid alone.
constexpr PageSpec GridPage(const char* className, std::span<const Grid> grid, const Defaults& defaults) {
    return {.className = className, .caption = "EEPROM2", .tooltip = true, .fields = {}, .grids = grid,
            .layout = kGridLayout, .fixed = {}, .defaults = defaults};
}

}  // namespace eepage::switches

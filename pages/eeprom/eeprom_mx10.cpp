/*
 * Describes two EEPROM pages over one 256-byte image. The first shows ten header fields in three
 * rows and a three-port grid of fourteen rows. The second shows eight USB PHY fields in two rows
 * and a three-function grid of sixteen rows. Both specs use kDefaults, so either page restores the
 * same content and places the device id the same way. Each spec goes to its own
 * Q64_EEPROM_PAGE_IMPLEMENT, giving wxPanelEEPROMMX10 and wxPanelEEPROMMX10_2, and each class
 * exports its own binding.
 */
#include "pages/eeprom/eeprom_mx10.h"

#include "pages/bindings.h"
#include "pages/eeprom/eeprom_switch_tables.h"

namespace {

using namespace eepage;

using switches::HeaderField;
using switches::PortRow;
using switches::Word;

// A byte shows two digits in a box 18 wide.
constexpr Field Byte(const char* label, uint16_t offset, int id) { return {label, offset, 1, Kind::Hex, id, 0, 18}; }

// The MX10 default content, 256 bytes; the device id goes to 04h and 0Ah.
constexpr uint8_t kDefaultContent[] = {
    0x16, 0x15, 0x3A, 0x1C, 0x00, 0x00, 0x06, 0x08, 0x3A, 0x1C, 0x00, 0x00, 0x0B, 0x40, 0x02, 0x00,  // 00h
    0x30, 0x00, 0x30, 0x00, 0x30, 0x00, 0x30, 0x00, 0xB3, 0x21, 0xD2, 0x55, 0x27, 0x1E, 0x00, 0x00,  // 10h
    0x02, 0x00, 0x12, 0x00, 0x22, 0x00, 0x32, 0x00, 0x3A, 0x1C, 0x3A, 0x1C, 0x3A, 0x1C, 0x10, 0x00,  // 20h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1E, 0x7D, 0x1E, 0x7D, 0x1F, 0x7D, 0x10, 0x90,  // 30h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x10, 0x01, 0x10, 0x01, 0x20, 0x00, 0x94,  // 40h
    0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x03, 0x0C, 0x03, 0x0C, 0x03, 0x0C, 0x00, 0x94,  // 50h
    0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x3A, 0x1C, 0x3A, 0x1C, 0x3A, 0x1C, 0x10, 0x00,  // 60h
    0x10, 0x19, 0x10, 0x19, 0x10, 0x19, 0x00, 0x00, 0x1E, 0x7D, 0x1E, 0x7D, 0x1F, 0x7D, 0x00, 0x00,  // 70h
    0x1E, 0x00, 0x1E, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x94,  // 80h
    0x81, 0x00, 0x81, 0x00, 0x81, 0x00, 0x00, 0x00, 0x8C, 0x3E, 0x8C, 0x3E, 0x8C, 0x3E, 0x00, 0x94,  // 90h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0xE0, 0x3F, 0xE0, 0x3F, 0xE0, 0x00, 0x00,  // A0h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x10, 0x00, 0x10, 0x00, 0x00, 0x00,  // B0h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00, 0x11, 0x00, 0x11, 0x00, 0x14, 0x14,  // C0h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x14, 0x14,  // D0h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // E0h
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // F0h
};
// The device id goes to two places, 04h under the Device ID field and 0Ah under the Subsystem ID
// field; both hold zero in the table.
constexpr IdPlace kDefaultIds[] = {{0x04, IdSource::DeviceId}, {0x0A, IdSource::DeviceId}};
// Shared by kSpec and kSpec2, so a change here changes both pages' defaults; copyLength 256 covers
// all sixteen rows of the table.
constexpr Defaults kDefaults = {.bytes = kDefaultContent, .ids = kDefaultIds, .copyLength = 256};

// Page 1: the header fields in the order of their offsets (the Revision ID box takes 28005
// and the Misc 2 box 28006), placed in three rows.
constexpr Field kHeaderFields[] = {
    Word("Vendor ID (02h)", 0x02, 28000),        Word("  Device ID (04h)", 0x04, 28001),
    Word("  Misc 1 (06h)", 0x06, 28002),         Word("Sub Vendor ID (08h)", 0x08, 28003),
    Word("  Subsystem ID (0Ah)", 0x0A, 28004),   Word("  Misc 2 (0Ch)", 0x0C, 28006),
    Byte("  Revision ID (0Eh)", 0x0E, 28005),    Word("PHY Control 0 (18h)", 0x18, 28007),
    Word("  PHY Control 1 (1Ah)", 0x1A, 28008),  Word("  PHY Control 2 (1Ch)", 0x1C, 28009),
};

// The port grid: row r's boxes take the ids 28009 + r, 28099 + r and 28199 + r.
constexpr GridRow kPortRows[] = {
    PortRow("FTS/RefClk/Scrambler Ctrl (10h/12h/14h)", 2, 0x10, 1),
    PortRow("Slot Imp/Slot Clk/DSI/Port No/PMCSR Data Scale (20h/22h/24h)", 1, 0x20, 2),
    PortRow("TC/VC0 Map (21h/23h/25h)", 1, 0x21, 3),
    PortRow("Slot Capability 0 (30h/32h/34h)", 2, 0x30, 4, 0b001),  // port 0 disabled at show
    PortRow("Slot Capability 1 (40h/42h/44h)", 2, 0x40, 5, 0b001),
    PortRow("No Soft Reset/PM Capability (50h/52h/54h)", 1, 0x50, 6),
    PortRow("PM Data (51h/53h/55h)", 1, 0x51, 7),
    PortRow("Power Budget Register (60h/62h/64h)", 2, 0x60, 8),
    PortRow("PHY Param 2 Bit[30:16] (70h/72h/74h)", 2, 0x70, 9),
    PortRow("PHY Param 2 Bit[12:8] (80h/82h/84h)", 2, 0x80, 10),
    PortRow("PM Ctrl/Rx Pol/VGA (90h/92h/94h)", 2, 0x90, 11),
    PortRow("Replay Timer-out Counter (A0h/A2h/A4h)", 2, 0xA0, 12),
    PortRow("ACK Latency Timer (B0h/B2h/B4h)", 2, 0xB0, 13),
    PortRow("PHY Control 3 (C0h/C2h/C4h)", 2, 0xC0, 14),
};
// Rows are numbered from 1, so with these bases the FTS row's boxes are 28010, 28100 and 28200,
// and the last row's are 28023, 28113 and 28213. A row 0 would land on 28009, the PHY Control 2
// header box. The labels put port p at a row's base plus 2p, for example 34h for Slot Capability 0
// of port 2. The 0b001 masks on the slot rows set bit 0, which is the port 0 column. Two-byte
// boxes are 36 pixels wide.
const Grid kPortGrid[] = {{
    .rows = kPortRows,
    .ports = 3,
    .idBase = {28009, 28099, 28199},
    .headings = std::span(switches::kPortHeadings, 3),
    .labelWidth = 360,
    .headingWidth = 36,
    .boxWidth = {0, 18, 36, 0, 0},
    .spacer = "  ",
    .spacerWidth = 10,
    .alwaysDisabledAt = DisableAt::Show,
    .rowFlags = wxLEFT | wxRIGHT | wxTOP,
    .rowBorder = 5,
    .labelFlags = wxLEFT | wxRIGHT,
    .labelBorder = 5,
    .boxFlags = wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
    .boxBorder = 4,
    .headingRowFlags = wxLEFT | wxRIGHT | wxTOP,
    .headingRowBorder = 5,
    .headingFlags = wxLEFT | wxRIGHT,
    .headingBorder = 5,
    .spacerFlags = wxLEFT | wxRIGHT,
    .spacerBorder = 5,
}};

// HeaderField numbers index kHeaderFields: the first row shows 0, 1 and 6 (Vendor, Device and
// Revision ID), the second shows 3, 4, 2 and 5, and the third shows the three PHY Control words, 7
// to 9.
const Item kLayout[] = {
    {.op = Op::VBox},                                          // the top sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxALL, .border = 5},  // the page sizer
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT | wxTOP, .border = 5},
    HeaderField(0, true), HeaderField(1, false), HeaderField(6, true),
    {.op = Op::End},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT | wxTOP, .border = 5},
    HeaderField(3, true), HeaderField(4, false), HeaderField(2, true), HeaderField(5, false),
    {.op = Op::End},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT | wxTOP, .border = 5},
    HeaderField(7, true), HeaderField(8, false), HeaderField(9, false),
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::Grid, .field = 0},
    {.op = Op::End},
    {.op = Op::End},
};

// No fixed bytes are forced, and Grid field 0 of kLayout is kPortGrid[0].
const PageSpec kSpec = {
    .className = "wxPanelEEPROMMX10",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kHeaderFields,
    .grids = kPortGrid,
    .layout = kLayout,
    .fixed = {},
    .defaults = kDefaults,
};

// Page 2: the USB PHY parameters, Port 1 to Port 4, the word row then the byte row.
constexpr Field kUsbPhyFields[] = {
    Word("USB PHY Param[15:0]: Port 1 (4Eh)", 0x4E, 10209),  Word("  Port 2 (5Eh)", 0x5E, 10210),
    Word("  Port 3 (8Eh)", 0x8E, 10211),                     Word("  Port 4 (9Eh)", 0x9E, 10212),
    Byte("USB PHY Param[23:16]: Port 1 (CEh)", 0xCE, 10213), Byte(" Port 2 (CFh)", 0xCF, 10214),
    Byte(" Port 3 (DEh)", 0xDE, 10215),                      Byte(" Port 4 (DFh)", 0xDF, 10216),
};

// A row of the function grid: the field of each function, row r's boxes the ids 28600 + r,
// 28700 + r and 28800 + r.
constexpr GridRow Funcs(const char* label, uint8_t width, uint16_t func0, uint16_t func1, uint16_t func2, int r,
                        uint8_t disabled = 0) {
    // The three offsets go to columns 0 to 2 in order. Bit c of disabled marks column c, so 0b011
    // covers Func 0 and Func 1.
    return {label, width, {func0, func1, func2}, r, disabled};
}

// Ids are 28600 + r, 28700 + r and 28800 + r, so Device Control (row 14) of Func 1 is 28714 at
// 6Eh. Each row lists its offsets because they follow no single stride: most rows step 2 between
// functions and 10h between rows, while Device Control steps 40h.
constexpr GridRow kFunctionRows[] = {
    Funcs("Vendor ID (28h/2Ah/2Ch)", 2, 0x28, 0x2A, 0x2C, 0),
    Funcs("Device ID (38h/3Ah/3Ch)", 2, 0x38, 0x3A, 0x3C, 1),
    Funcs("Revision ID (48h/4Ah/4Ch)", 2, 0x48, 0x4A, 0x4C, 2),
    Funcs("Class Code (58h/5Ah/5Ch)", 2, 0x58, 0x5A, 0x5C, 3),
    Funcs("Subsystem Vendor ID (68h/6Ah/6Ch)", 2, 0x68, 0x6A, 0x6C, 4),
    Funcs("Subsystem ID (78h/7Ah/7Ch)", 2, 0x78, 0x7A, 0x7C, 5),
    Funcs("Cap. Pointer (88h/8Ah/8Ch)", 1, 0x88, 0x8A, 0x8C, 6),
    Funcs("PM Cap. Bit[26:21][15:8] (98h/9Ah/9Ch)", 2, 0x98, 0x9A, 0x9C, 7),
    Funcs("PM Cap. Bit[31:27]/PM Data Bit[3] (A8h/AAh/ACh)", 1, 0xA8, 0xAA, 0xAC, 8),
    Funcs("Next Pointer (A9h/ABh/ADh)", 1, 0xA9, 0xAB, 0xAD, 9),
    Funcs("PCIe Cap. Bit[15:0] (B8h/BAh/BCh)", 2, 0xB8, 0xBA, 0xBC, 10),
    Funcs("PCIe Cap. Bit[23:16] (C8h/CAh/CCh)", 1, 0xC8, 0xCA, 0xCC, 11),
    Funcs("Device Capability 0 (D8h/DAh/DCh)", 2, 0xD8, 0xDA, 0xDC, 12),
    Funcs("Device Capability 1 (E8h/EAh/ECh)", 2, 0xE8, 0xEA, 0xEC, 13),
    Funcs("Device Control (2Eh/6Eh/AEh)", 2, 0x2E, 0x6E, 0xAE, 14),
    // One word, in the Func 2 box: the other two boxes stand for nothing and stay disabled.
    Funcs("Miscllaneous Register (3Eh)", 2, kNoField, kNoField, 0x3E, 15, 0b011),
};
// One heading per column, matching ports = 3 in kFunctionGrid.
const char* const kFunctionHeadings[] = {"Func 0", "Func 1", "Func 2"};
// This grid applies its disabled masks at DisableAt::Build, where the port grids use
// DisableAt::Show. Its only mask is the last row's, over that row's two kNoField boxes.
const Grid kFunctionGrid[] = {{
    .rows = kFunctionRows,
    .ports = 3,
    .idBase = {28600, 28700, 28800},
    .headings = kFunctionHeadings,
    .labelWidth = 300,
    .headingWidth = 38,
    .boxWidth = {0, 18, 38, 0, 0},
    .spacer = " ",
    .spacerWidth = 10,
    .alwaysDisabledAt = DisableAt::Build,
    .rowFlags = wxLEFT | wxRIGHT,
    .rowBorder = 5,
    .labelFlags = wxALL,
    .labelBorder = 5,
    .boxFlags = wxFIXED_MINSIZE | wxALL,
    .boxBorder = 4,
    .headingRowFlags = wxLEFT | wxRIGHT,
    .headingRowBorder = 5,
    // The "Func" cells are not centred: a horizontal row ignores horizontal centring.
    .headingFlags = wxALL,
    .headingBorder = 5,
    .spacerFlags = wxALL,
    .spacerBorder = 5,
}};

// The USB PHY rows: the Port 1 and Port 3 boxes centred, the others at the top.
const Item kLayout2[] = {
    {.op = Op::VBox},                                          // the page sizer
    {.op = Op::VBox, .flags = wxALL | wxEXPAND, .border = 5},  // the column sizer
    {.op = Op::HBox, .flags = wxALL, .border = 5},
    HeaderField(0, true), HeaderField(1, false), HeaderField(2, true), HeaderField(3, false),
    {.op = Op::End},
    {.op = Op::HBox, .flags = wxALL, .border = 5},
    HeaderField(4, true), HeaderField(5, false), HeaderField(6, true), HeaderField(7, false),
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxLEFT | wxRIGHT | wxTOP | wxEXPAND, .border = 5},
    {.op = Op::Grid, .field = 0},
    {.op = Op::End},
    {.op = Op::End},
};

// Page 2 has its own class name and the caption EEPROM2 but the same kDefaults as page 1. Its
// field ids, 10209 to 10216, lie outside the 28000 range used by the grids.
const PageSpec kSpec2 = {
    .className = "wxPanelEEPROMMX10_2",
    .caption = "EEPROM2",
    .tooltip = true,
    .fields = kUsbPhyFields,
    .grids = kFunctionGrid,
    .layout = kLayout2,
    .fixed = {},
    .defaults = kDefaults,
};

}  // namespace

// One invocation per page class, each naming its own spec.
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMMX10, kSpec)
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMMX10_2, kSpec2)

const PageBinding g_BindingEEPROMMX10 = eepage::Binding<wxPanelEEPROMMX10>::value;
// Page 2's binding, separate from page 1's.
const PageBinding g_BindingEEPROMMX10_2 = eepage::Binding<wxPanelEEPROMMX10_2>::value;

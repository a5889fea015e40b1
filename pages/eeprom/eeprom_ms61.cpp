/*
 * Describes one EEPROM page as constant tables: seven header fields placed in two rows, a
 * four-port grid of twelve register rows, a sizer layout and a 176-byte default image. kSpec
 * gathers them, and Q64_EEPROM_PAGE_IMPLEMENT turns it into the wxPanelEEPROMMS61 class, whose
 * binding is exported at the end. The layout names fields by their index in kFields and the grid
 * by its index in kGrids, so reordering either table moves boxes on the page. LivePorts sets how
 * many of the four port columns are live, based on the device id.
 */
#include "pages/eeprom/eeprom_ms61.h"

#include "pages/bindings.h"
#include "pages/eeprom/eeprom_switch_tables.h"

namespace {

using namespace eepage;
using switches::HeaderField;
using switches::kPort0;
using switches::PortRow;

// In page order: header row 1, then header row 2.
constexpr Field kFields[] = {
    {"Vendor ID (02h)", 0x02, 2, Kind::Hex, 28000, 0, 32},
    {"  Device ID (04h)", 0x04, 2, Kind::Hex, 28001, 0, 32},
    {"  Misc 1 (06h)", 0x06, 2, Kind::Hex, 28002, 0, 32},
    {"  Misc 2 (0Ch)", 0x0C, 2, Kind::Hex, 28006, 0, 32},
    {"Sub Vendor ID (08h)", 0x08, 2, Kind::Hex, 28003, 0, 32},
    {"  Subsystem ID (0Ah)", 0x0A, 2, Kind::Hex, 28004, 0, 32},
    {"  Revision ID (0Eh)", 0x0E, 1, Kind::Hex, 28005, 0, 18},
};

// Two rows of a pair split one word per port: the first its low byte, the second its high byte.
constexpr GridRow kRows[] = {
    PortRow("FTS/RefClk/Scrambler Ctrl (10h/12h/14h/16h)", 2, 0x10, 0),
    PortRow("Slot Imp/Slot Clk/DSI/Port No/PMCSR Data Scale (20h/22h/24h/26h)", 1, 0x20, 1),
    PortRow("TC/VC0 Map (21h/23h/25h/27h)", 1, 0x21, 2),
    PortRow("Slot Capability 0 (30h/32h/34h/36h)", 2, 0x30, 3, kPort0),
    PortRow("Slot Capability 1 (40h/42h/44h/46h)", 2, 0x40, 4, kPort0),
    PortRow("No Soft Reset/PM Capability (50h/52h/54h/56h)", 1, 0x50, 5),
    PortRow("PM Data (51h/53h/55h/57h)", 1, 0x51, 6),
    PortRow("Power Budget Register (60h/62h/64h/66h)", 2, 0x60, 7),
    PortRow("Replay Timer-out Counter (70h/72h/74h/76h)", 2, 0x70, 8),
    PortRow("ACK Latency Timer (80h/82h/84h/86h)", 2, 0x80, 9),
    PortRow("PHY Parameter (90h/92h/94h/96h)", 2, 0x90, 10),
    PortRow("VGA/PM Ctrl/Rx Pol (A0h/A2h/A4h/A6h)", 2, 0xA0, 11),
};

// The four-port parts have port 3; the three-port parts (0x6A52, 0x6B52) do not.
int LivePorts(uint16_t deviceId) { return deviceId == 0x6A61 || deviceId == 0x6B61 ? 4 : 3; }

// Box ids are idBase[p] + r for row r of port p, so Slot Capability 0 (row 3) of port 2 is 28213;
// the steps of 100 keep the four ports' twelve ids apart. The labels give port p's offset as the
// row's base plus 2p, 34h for that box. boxWidth is read by a row's byte width: 18 pixels for
// one-byte rows, 36 for two-byte rows. LivePorts returns 4 only for device ids 6A61h and 6B61h,
// and 3 for every other id.
const Grid kGrids[] = {{
    .rows = kRows,
    .ports = 4,
    .idBase = {28010, 28110, 28210, 28310},
    .headings = std::span(switches::kPortHeadings, 4),
    .labelWidth = 320,
    .headingWidth = 34,
    .boxWidth = {0, 18, 36},
    .spacer = "  ",
    .spacerWidth = 8,
    .livePorts = LivePorts,
    .alwaysDisabledAt = DisableAt::Show,  // the port-0 slot boxes are disabled once filled
}};

// Each VBox or HBox opens a sizer that the next unmatched End closes. HeaderField indices 0 to 3
// fill the first row and 4 to 6 the second, and Grid field 0 names kGrids[0].
const Item kLayout[] = {
    {.op = Op::VBox},                                        // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxALL, .border = 5},  // the page body
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT | wxTOP, .border = 5},
    HeaderField(0, true), HeaderField(1, false), HeaderField(2, true), HeaderField(3, false),
    {.op = Op::End},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT | wxTOP, .border = 5},
    HeaderField(4, true), HeaderField(5, false), HeaderField(6, true),
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::Grid, .field = 0},
    {.op = Op::End},
    {.op = Op::End},
};

// The family's default content, 176 bytes; the device id goes to 04h.
constexpr uint8_t kDefaultContent[176] = {
    0x16, 0x15, 0x3A, 0x1C, 0x00, 0x00, 0x06, 0x08, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x40, 0x03, 0x00,  // 000h
    0x30, 0x00, 0x30, 0x00, 0x30, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 010h
    0x02, 0x00, 0x12, 0x00, 0x22, 0x00, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 020h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 030h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 040h
    0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 050h
    0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 060h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 070h
    0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 080h
    0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 090h
    0x81, 0x00, 0x81, 0x00, 0x81, 0x00, 0x81, 0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0A0h
};
// The Device ID header field also sits at 04h, so it shows the id placed there; the default table
// holds zeros in those two bytes.
constexpr IdPlace kDefaultIds[] = {{0x04, IdSource::DeviceId}};

// copyLength is taken from the table's size, 176 bytes, so it stays in step if kDefaultContent
// changes length; no fixed bytes are forced on collect.
const PageSpec kSpec = {
    .className = "wxPanelEEPROMMS61",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kFields,
    .grids = kGrids,
    .layout = kLayout,
    .fixed = {},
    .defaults = {.bytes = kDefaultContent, .ids = kDefaultIds, .copyLength = sizeof kDefaultContent},
};

}  // namespace

// Defines wxPanelEEPROMMS61 from kSpec; the binding below exports it.
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMMS61, kSpec)

const PageBinding g_BindingEEPROMMS61 = eepage::Binding<wxPanelEEPROMMS61>::value;

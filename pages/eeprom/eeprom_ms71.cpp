/*
 * Describes a five-port variant of the EEPROM page: six header words in two rows, a thirteen-row
 * port grid whose sizer flags are all given explicitly, and a 176-byte default image. kSpec hands
 * these tables to Q64_EEPROM_PAGE_IMPLEMENT, which defines wxPanelEEPROMMS71, and the binding is
 * exported at the end. The layout's HeaderField numbers are positions in kHeaderFields, not page
 * order: the first row shows 0, 1, 2 and 5, and the second shows 3 and 4.
 */
#include "pages/eeprom/eeprom_ms71.h"

#include "pages/bindings.h"
#include "pages/eeprom/eeprom_switch_tables.h"

namespace {

using namespace eepage;

using switches::HeaderField;
using switches::PortRow;
using switches::Word;

// The header words in the order of their offsets, placed in two rows.
constexpr Field kHeaderFields[] = {
    Word("Vendor ID (02h)", 0x02, 28000),           Word("Device ID (04h)", 0x04, 28001),
    Word("Misc 1 (06h)", 0x06, 28002),              Word("Subsystem Vendor ID (08h)", 0x08, 28003),
    Word("Subsystem ID (0Ah)", 0x0A, 28004),        Word("Misc 2 (0Ch)", 0x0C, 28006),
};

// Sets top, left and right borders. A PortRow passes it to override the grid's labelFlags or
// spacerFlags for that row, while kDefault keeps the grid's value. Row 0 uses it for both, and
// rows 1 to 3 use it for the spacer only.
constexpr int kTopEdge = wxLEFT | wxRIGHT | wxTOP;

// The port grid: row r's boxes take the ids 28010 + r (port 0) and 28000 + 100p + r. The
// rows keep their own label and spacer flags.
constexpr GridRow kPortRows[] = {
    PortRow("PM Capability (10h/12h/14h/16h/18h)", 1, 0x10, 0, 0, kTopEdge, kTopEdge),
    PortRow("PM Data (11h/13h/15h/17h/19h)", 1, 0x11, 1, 0, kDefault, kTopEdge),
    PortRow("Slot Imp./Slot Clk/DSI/LPVC/Port No. (20h/22h/24h/26h/28h)", 1, 0x20, 2, 0, kDefault, kTopEdge),
    PortRow("TC/VC0 Map (21h/23h/25h/27h/29h)", 1, 0x21, 3, 0, kDefault, kTopEdge),
    PortRow("Slot Capability 0 (30h/32h/34h/36h/38h)", 2, 0x30, 4, 0b00001),  // port 0 disabled at show
    PortRow("Slot Capability 1 (40h/42h/44h/46h/48h)", 2, 0x40, 5, 0b00001),
    PortRow("VC1 Maximum Time Slot (50h/52h/54h/56h/58h)", 1, 0x50, 6),
    PortRow("TC/VC1 Map (51h/53h/55h/57h/59h)", 1, 0x51, 7),
    PortRow("Power Budgeting Capability (60h/62h/64h/66h/68h)", 2, 0x60, 8),
    PortRow("Replay Time-out Counter (70h/72h/74h/76h/78h)", 2, 0x70, 9),
    PortRow("Acknowledge Latency Timer (80h/82h/84h/86h/88h)", 2, 0x80, 10),
    PortRow("PHY Parameter (90h/92h/94h/96h/98h)", 2, 0x90, 11),
    PortRow("PM Control Parameter/Rx Pol (A0h/A2h/A4h/A6h/A8h)", 2, 0xA0, 12),
};
// Ids are idBase[p] + r: Slot Capability 0 (row 4) is 28014 for port 0 and 28304 for port 3, and
// the labels put port 3's word at 36h. Port 0's base of 28010 rather than 28000 keeps its ids
// clear of the header's 28000 to 28006. Two-byte boxes are 38 pixels wide here and one-byte boxes
// 18. The 0b00001 mask on the slot rows sets bit 0, which is the port 0 column.
const Grid kPortGrid[] = {{
    .rows = kPortRows,
    .ports = 5,
    .idBase = {28010, 28100, 28200, 28300, 28400},
    .headings = std::span(switches::kPortHeadings, 5),
    .labelWidth = 350,
    .headingWidth = 36,
    .boxWidth = {0, 18, 38, 0, 0},
    .spacer = " ",
    .spacerWidth = 10,
    .alwaysDisabledAt = DisableAt::Show,
    .rowFlags = wxLEFT | wxRIGHT,
    .rowBorder = 5,
    .labelFlags = wxALL,  // row 0: kTopEdge
    .labelBorder = 5,
    .boxFlags = wxFIXED_MINSIZE | wxALL,
    .boxBorder = 4,
    .headingRowFlags = wxLEFT | wxRIGHT,
    .headingRowBorder = 5,
    // The heading cells are not centred: a horizontal row ignores horizontal centring.
    .headingFlags = wxALL,
    .headingBorder = 5,
    .spacerFlags = wxALL,  // rows 0 to 3: kTopEdge
    .spacerBorder = 5,
}};

// Both header rows close with End before the rule, and Grid field 0 is kPortGrid[0].
const Item kLayout[] = {
    {.op = Op::VBox},                                          // the page sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxALL, .border = 5},  // the body sizer
    {.op = Op::HBox, .flags = wxALL, .border = 5},
    HeaderField(0, true), HeaderField(1, false), HeaderField(2, true), HeaderField(5, false),
    {.op = Op::End},
    {.op = Op::HBox, .flags = wxALL, .border = 5},
    HeaderField(3, true), HeaderField(4, false),
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::Grid, .field = 0},
    {.op = Op::End},
    {.op = Op::End},
};

// The default content, 176 bytes; the device id goes to 04h.
constexpr uint8_t kDefaultContent[] = {
    0x16, 0x15, 0x3A, 0x1C, 0x00, 0x00, 0x07, 0x08, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00,  // 00h
    0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 10h
    0x00, 0xFF, 0x10, 0xFF, 0x20, 0xFF, 0x30, 0xFF, 0x40, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 20h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 30h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 40h
    0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 50h
    0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 60h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 70h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 80h
    0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 90h
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // A0h
};
// The Device ID header word shares 04h, where the table holds zeros.
constexpr IdPlace kDefaultIds[] = {{0x04, IdSource::DeviceId}};

// copyLength is written as the literal 176 rather than taken from the unsized table, so it must be
// changed by hand if kDefaultContent grows or shrinks; the table's eleven rows of sixteen bytes
// make 176 now.
const PageSpec kSpec = {
    .className = "wxPanelEEPROMMS71",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kHeaderFields,
    .grids = kPortGrid,
    .layout = kLayout,
    .fixed = {},
    .defaults = {.bytes = kDefaultContent, .ids = kDefaultIds, .copyLength = 176},
};

}  // namespace

// Defines wxPanelEEPROMMS71 from kSpec.
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMMS71, kSpec)

const PageBinding g_BindingEEPROMMS71 = eepage::Binding<wxPanelEEPROMMS71>::value;

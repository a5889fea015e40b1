#include "pages/eeprom/eeprom_gs85.h"

#include "pages/bindings.h"
#include "pages/eeprom/eeprom_switch_tables.h"

namespace {

using namespace eepage;
using switches::kHeaderFields;
using switches::kPort0;
using switches::PortRow;

// Page 1: the GS73 header column (two labels differ), then the flow-control column, whose
// five boxes share one window id with the last header box. Byte 141h has no field.
constexpr Field kFields[] = {
    kHeaderFields[0], kHeaderFields[1], kHeaderFields[2], kHeaderFields[3], kHeaderFields[4], kHeaderFields[5],
    kHeaderFields[6], kHeaderFields[7],
    {"PHY Param 1 (12h) ", 0x12, 2, Kind::Hex, 29004, 0, 32},
    kHeaderFields[9], kHeaderFields[10], kHeaderFields[11], kHeaderFields[12], kHeaderFields[13],
    {"BUF_Ctrl[7:0] (1Dh)", 0x1D, 1, Kind::Hex, 29010, 0, 16},
    kHeaderFields[15],
    {"CPLD Flow COntrol Enable (140h)", 0x140, 1, Kind::Hex, 29011, 0, 16},
    {"x1 CPLD Flow Control Threshold (142h)", 0x142, 2, Kind::Hex, 29011, 0, 32},
    {"x2 CPLD Flow Control Threshold (144h)", 0x144, 2, Kind::Hex, 29011, 0, 32},
    {"x4 CPLD Flow Control Threshold (146h)", 0x146, 2, Kind::Hex, 29011, 0, 32},
};

using switches::HeaderRows;

// No caption row and no headings: a line, the header column, a full-height line, the
// flow-control column.
const Item kLayout[] = {
    {.op = Op::HBox},  // the page's sizer
    {.op = Op::VLine, .flags = wxLEFT | wxRIGHT, .border = 5},
    {.op = Op::VBox},
    HeaderRows(0, 15),
    {.op = Op::End},
    {.op = Op::VLine, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},
    {.op = Op::VBox, .flags = wxLEFT | wxTOP | wxBOTTOM, .border = 5},
    HeaderRows(16, 19),
    {.op = Op::End},
    {.op = Op::End},
};

// Page 2: one word per port, rows sixteen bytes apart from 20h; the last row lies at 150h,
// behind the flow-control fields of page 1.
constexpr GridRow kRows[] = {
    PortRow("FTS No/RefClk diff/XPIP_CSR2[14:8] (20h/22h/24h/26h/28h/2Ah)", 2, 0x20, 0),
    PortRow("PHY Param2[30:16] (30h/32h/34h/36h/38h/3Ah)", 2, 0x30, 1),
    PortRow("PHY Param2[12:8]/3[6:0]/Misc (40h/42h/44h/46h/48h/4Ah)", 2, 0x40, 2),
    PortRow("No_Soft_Reset/PM Capability&Data (50h/52h/54h/56h/58h/5Ah)", 2, 0x50, 3),
    PortRow("Slot Imp/Slot Clk/DSI/LVPC Count/Port No/VC0 Map (60h/62h/64h/66h/68h/6Ah)", 2, 0x60, 4),
    PortRow("Power Budgeting Capability (70h/72h/74h/76h/78h/7Ah)", 2, 0x70, 5),
    PortRow("PM Ctrl/VGA/Rx Pol/XPIP_CSR5[31:24] (80h/82h/84h/86h/88h/8Ah)", 2, 0x80, 6),
    PortRow("Slot Capability 0 (90h/92h/94h/96h/98h/9Ah)", 2, 0x90, 7, kPort0),
    PortRow("Slot Capability 1 (A0h/A2h/A4h/A6h/A8h/AAh)", 2, 0xA0, 8, kPort0),
    PortRow("XPIP_CSR3[15:0] (B0h/B2h/B4h/B6h/B8h/BAh)", 2, 0xB0, 9),
    PortRow("XPIP_CSR3[31:16] (C0h/C2h/C4h/C6h/C8h/CAh)", 2, 0xC0, 10),
    PortRow("Replay Time-out Counter/REV_TS_CTR (D0h/D2h/D4h/D6h/D8h/DAh)", 2, 0xD0, 11),
    PortRow("Acknowledge Latency Timer (E0h/E2h/E4h/E6h/E8h/EAh)", 2, 0xE0, 12),
    PortRow("XPIP_CSR6[23:16][11:10]/Spec. PME (F0h/F2h/F4h/F6h/F8h/FAh)", 2, 0xF0, 13),
    PortRow("VC1 Max Time Slot and TC/VC1 Map (100h/102h/104h/106h/108h/10Ah)", 2, 0x100, 14),
    PortRow("L1 PM CSR&Cap./LTSSM_CSR (110h/112h/114h/116h/118h/11Ah)", 2, 0x110, 15),
    PortRow("Hotplug_CSR (120h/122h/124h/126h/128h/12Ah)", 2, 0x120, 16),
    PortRow("MAC_CSR1 (130h/132h/134h/136h/138h/13Ah)", 2, 0x130, 17),
    PortRow("PWR_SAVING (150h/152h/154h/156h/158h/15Ah)", 2, 0x150, 18),
};

// Ports 0 to 2 are always live; the six-port parts have ports 3 to 5 too. The pages serve no
// other id; one they did not know would get the three ports that every part has.
int LivePorts(uint16_t deviceId) {
    switch (deviceId) {
    case 0x4E80:
    case 0x4E81:
    case 0x4E86:
    case 0x4F81:
    case 0x8606: return 6;
    default: return 3;  // 0x4E84, 0x4E85
    }
}

const Grid kGrids[] = {{
    .rows = kRows,
    .ports = 6,
    .idBase = {28010, 28100, 28200, 28300, 28400, 28500},
    .headings = switches::kPortHeadings,
    .labelWidth = 350,
    .headingWidth = 36,
    .boxWidth = {0, 0, 38},
    .livePorts = LivePorts,
}};

// The family's default content, 352 bytes; the vendor id given goes to 02h and 08h, the device
// id to 04h and 0Ah, and byte 1Dh (BUF_Ctrl) depends on the part.
constexpr uint8_t kDefaultContent[352] = {
    0x16, 0x15, 0x00, 0x00, 0x00, 0x00, 0x86, 0x08, 0x00, 0x00, 0x00, 0x00, 0x31, 0x42, 0x6B, 0x11,  // 000h
    0x73, 0x0A, 0xB5, 0x76, 0xA7, 0x70, 0x00, 0x00, 0x00, 0x00, 0x33, 0x33, 0x08, 0x00, 0x00, 0x00,  // 010h
    0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00,  // 020h
    0x90, 0x21, 0x90, 0x21, 0x90, 0x21, 0x90, 0x21, 0x90, 0x21, 0x90, 0x21, 0x90, 0x21, 0x00, 0x00,  // 030h
    0x1D, 0x00, 0x1D, 0x10, 0x1D, 0x10, 0x1D, 0x10, 0x1D, 0x10, 0x1D, 0x10, 0x1D, 0x10, 0x00, 0x00,  // 040h
    0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00,  // 050h
    0x02, 0xFE, 0x12, 0xFE, 0x22, 0xFE, 0x32, 0xFE, 0x42, 0xFE, 0x52, 0xFE, 0x62, 0xFE, 0x00, 0x00,  // 060h
    0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x00,  // 070h
    0x81, 0x73, 0x81, 0x33, 0x81, 0x33, 0x81, 0x33, 0x81, 0x33, 0x81, 0x33, 0x81, 0x33, 0x00, 0x00,  // 080h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 090h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0A0h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0B0h
    0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00,  // 0C0h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0D0h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0E0h
    0x79, 0x60, 0x79, 0x60, 0x79, 0x60, 0x79, 0x60, 0x79, 0x60, 0x79, 0x60, 0x79, 0x60, 0x00, 0x00,  // 0F0h
    0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x00, 0x00,  // 100h
    0x50, 0x00, 0x50, 0x00, 0x50, 0x00, 0x50, 0x00, 0x50, 0x00, 0x50, 0x00, 0x50, 0x00, 0x00, 0x00,  // 110h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 120h
    0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x00,  // 130h
    0x00, 0x00, 0x80, 0x00, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 140h
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 150h
};
constexpr IdPlace kDefaultIds[] = {
    {0x02, IdSource::VendorId}, {0x04, IdSource::DeviceId}, {0x08, IdSource::VendorId}, {0x0A, IdSource::DeviceId}};

// BUF_Ctrl (byte 1Dh) by part: the three-port parts, the other vendor's 0x8606, the rest.
void SetBufferControl(uint16_t vendorId, uint16_t deviceId, uint8_t* content) {
    if (deviceId == 0x4E84 || deviceId == 0x4E85)
        content[0x1D] = 0x1F;
    else if (vendorId == 0x10B5 && deviceId == 0x8606)
        content[0x1D] = 0x41;
    else
        content[0x1D] = 0x7F;
}

constexpr Defaults kDefaults = {.bytes = kDefaultContent,
                                .ids = kDefaultIds,
                                .adjust = SetBufferControl,
                                .copyLength = sizeof kDefaultContent};

// Page 1 sets neither help text nor tooltip.
const PageSpec kSpec = {
    .className = "wxPanelEEPROMGS85",
    .caption = nullptr,
    .tooltip = false,
    .fields = kFields,
    .grids = {},
    .layout = kLayout,
    .fixed = {},
    .defaults = kDefaults,
};
const PageSpec kSpec2 = switches::GridPage("wxPanelEEPROMGS85_2", kGrids, kDefaults);

}  // namespace

Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMGS85, kSpec)
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMGS85_2, kSpec2)

const PageBinding g_BindingEEPROMGS85 = eepage::Binding<wxPanelEEPROMGS85>::value;
const PageBinding g_BindingEEPROMGS85_2 = eepage::Binding<wxPanelEEPROMGS85_2>::value;

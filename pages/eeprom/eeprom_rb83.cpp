/*
 * Describes the two register pages of the RB83 bridge EEPROM editor purely as data, with no code
 * of its own beyond one default hook. Each page has a field table (label, byte offset, width in
 * bytes, kind, box id) and a flat item list that places those fields into captioned columns.
 * bridges::FirstPage and bridges::SecondPage each build a PageSpec from a page's tables and the
 * shared kDefaults. The implement macros pair each spec with its panel class, and the globals at
 * the end hold one binding per class.
 */
#include "pages/eeprom/eeprom_rb83.h"

#include "pages/bindings.h"
#include "pages/eeprom/eeprom_bridge_tables.h"

namespace {

using namespace eepage;

// Page 1: the boxes of rows 1 to 27 take the ids from 32104, those of rows 28 to 38 from 32154.
constexpr Field kFields[] = {
    {"Region Enable", 0x02, 1, Kind::Plain, 32104},
    {"Misc", 0x03, 1, Kind::Plain, 32105},
    {"Vendor ID", 0x04, 2, Kind::Plain, 32106},
    {"Device ID", 0x06, 2, Kind::Plain, 32107},
    {"Revision ID", 0x08, 1, Kind::Plain, 32108},
    {"Class Code", 0x09, 3, Kind::Plain, 32109},
    {"Capability Pointer", 0x0C, 1, Kind::Plain, 32110},
    {"PCI Data Prefetching Control", 0x0D, 2, Kind::Plain, 32111},
    {"Chip Control 0", 0x0F, 2, Kind::Plain, 32112},
    {"Arbiter mode/enable/priority", 0x11, 4, Kind::Plain, 32113},
    {"PCIE Transmitter/Receiver control", 0x15, 4, Kind::Plain, 32114},
    {"PCI-X Capability", 0x19, 2, Kind::Plain, 32115},
    {"Power Management Capabilities", 0x1C, 3, Kind::Plain, 32116},
    {"SI Capability", 0x1F, 3, Kind::Plain, 32117},
    {"2nd Clock && Clkrun Control", 0x22, 4, Kind::Plain, 32118},
    {"SSID/SSVID Capability", 0x26, 4, Kind::Plain, 32119},
    {"SSID/SSVID", 0x2A, 4, Kind::Plain, 32120},
    {"PCI Express Capabilities", 0x2E, 3, Kind::Plain, 32121},
    {"Device Capabilities", 0x31, 4, Kind::Plain, 32122},
    {"Link Capabilities", 0x35, 4, Kind::Plain, 32123},
    {"Slot Capabilities", 0x39, 4, Kind::Plain, 32124},
    {"XPIP Capabilities 0", 0x3D, 4, Kind::Plain, 32125},
    {"XPIP Capabilities 1", 0x41, 4, Kind::Plain, 32126},
    {"XPIP Capabilities 2", 0x45, 4, Kind::Plain, 32127},
    {"VPD Capability", 0x49, 2, Kind::Plain, 32128},
    {"MSI Capability", 0x4B, 2, Kind::Plain, 32129},
    {"Advance Error Reporting Capability", 0x4D, 1, Kind::Plain, 32130},
    {"GPIO Data && Control", 0x78, 4, Kind::Plain, 32154},
    {"PCI-X Bridge Status", 0x7E, 1, Kind::Plain, 32155},
    {"Upstream Split Transaction", 0x7F, 4, Kind::Plain, 32156},
    {"Downstream Split Transaction", 0x83, 4, Kind::Plain, 32157},
    {"PM Control && Status", 0x87, 4, Kind::Plain, 32158},
    {"Device Capabilities", 0x8B, 4, Kind::Plain, 32159},
    {"Device Control/Status", 0x8F, 3, Kind::Plain, 32160},
    {"Link Control/Status", 0x93, 1, Kind::Plain, 32161},
    {"Link Control/Status", 0x95, 2, Kind::Plain, 32162},
    {"Slot Control/Status", 0x97, 2, Kind::Plain, 32163},
    {"Interrupt Control", 0x99, 2, Kind::Plain, 32164},
};

// The items nest as boxes, and each VBox or HBox is closed by a later End (seven of each here), so
// a new box needs its own End at the same depth. Rows ranges are inclusive, since they abut and
// end at the last index. For example, Rows 6 to 18 shows 13 fields, from Capability Pointer at 0Ch
// to Device Capabilities at 31h. TopField 0 and the four ranges name each index from 0 to 37
// exactly once, so a field added to kFields also needs a place here.
const Item kLayout[] = {
    {.op = Op::VBox},                                                             // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},          // page body
    {.op = Op::HBox, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},  // top row
    {.op = Op::TopField, .field = 0},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},                     // empty field
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},                        // column block
    {.op = Op::VBox, .flags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // column 1
    {.op = Op::Caption, .text = "Group 1"},
    {.op = Op::Rows, .field = 1, .last = 5},
    {.op = Op::Caption, .text = "Group 2"},
    {.op = Op::Rows, .field = 6, .last = 18},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // column 2: group 2 goes on
    {.op = Op::Rows, .field = 19, .last = 26},
    {.op = Op::Caption, .text = "Group 3"},
    {.op = Op::Rows, .field = 27, .last = 37},
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// Page 2: bytes 9Bh to D7h; "Group 4" holds the bridge's type 1 header registers from B0h on.
constexpr Field kFields2[] = {
    {"VPD Data", 0x9B, 4, Kind::Plain, 32165},
    {"Message Address", 0x9F, 4, Kind::Plain, 32166},
    {"Message Upper Address", 0xA3, 4, Kind::Plain, 32167},
    {"Message Data", 0xA7, 2, Kind::Plain, 32168},
    {"Reply Timer", 0xAC, 2, Kind::Plain, 32169},
    {"Ack Latency Timer", 0xAE, 2, Kind::Plain, 32170},
    {"Command/Status", 0xB0, 4, Kind::Plain, 32177},
    {"Cacheline/Primary Latency/Header", 0xB4, 4, Kind::Plain, 32178},
    {"Bus Number/Secondary Latency", 0xB8, 4, Kind::Plain, 32179},
    {"I/O Base/Limit /Secondary Status", 0xBC, 4, Kind::Plain, 32180},
    {"Memory Base/Limit", 0xC0, 4, Kind::Plain, 32181},
    {"Prefetch Memory Base/Limit", 0xC4, 4, Kind::Plain, 32182},
    {"Prefetch Upper 32 Base", 0xC8, 4, Kind::Plain, 32183},
    {"Prefetch Upper 32 Limit", 0xCC, 4, Kind::Plain, 32184},
    {"I/O Upper 16 Base/Limit", 0xD0, 4, Kind::Plain, 32185},
    {"Bridge Control", 0xD6, 2, Kind::Plain, 32186},
};

// This list is page 1's frame without a TopField. Its single column shows fields 0 to 5 (9Bh to
// AFh) without a caption, then Group 4 with fields 6 to 15 (B0h to D7h), so all 16 entries of
// kFields2 appear once. A VLine still follows the column even though no second column comes after
// it. There are four openers and four Ends.
const Item kLayout2[] = {
    {.op = Op::VBox},                                                             // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},          // page body; no top row
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},                     // column block
    {.op = Op::VBox, .flags = wxALL, .border = 5},                                // the one column
    {.op = Op::Rows, .field = 0, .last = 5},
    {.op = Op::Caption, .text = "Group 4"},
    {.op = Op::Rows, .field = 6, .last = 15},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// The family's default content: the signature, then the Default column of page 1 (the
// device id goes to 06h); page 2's fields are all zero.
constexpr auto kDefaultContent = DefaultBytes<256>({
    {0x00, 2, 0x1516},      {0x02, 1, 0x02},       {0x03, 1, 0x00},       {0x04, 2, 0x1C3A},
    {0x08, 1, 0x01},        {0x09, 3, 0x060400},   {0x0C, 1, 0x80},       {0x0D, 2, 0x0020},
    {0x0F, 2, 0x0920},      {0x11, 4, 0x004081FF}, {0x15, 4, 0x00000800}, {0x19, 2, 0x0390},
    {0x1C, 3, 0xC842A8},    {0x1F, 3, 0x0000B0},   {0x22, 4, 0x00000000}, {0x26, 4, 0x0000B00D},
    {0x2A, 4, 0x00000000},  {0x2E, 3, 0x0071D8},   {0x31, 4, 0x00000021}, {0x35, 4, 0x00003C11},
    {0x39, 4, 0x00000000},  {0x3D, 4, 0x04001060}, {0x41, 4, 0x04000271}, {0x45, 4, 0x00198254},
    {0x49, 2, 0x00F0},      {0x4B, 2, 0x8000},     {0x4D, 1, 0x01},       {0x78, 4, 0x00000000},
    {0x7E, 1, 0x00},        {0x7F, 4, 0x00100010}, {0x83, 4, 0x00100010}, {0x87, 4, 0x00000000},
    {0x8B, 4, 0x00000021},  {0x8F, 3, 0x102000},   {0x93, 1, 0x00},       {0x95, 2, 0x1011},
    {0x97, 2, 0x0000},      {0x99, 2, 0x0000},
});
// The table above has no 06h entry because the device id is placed here. The Device ID field at
// 06h is two bytes wide and ends where Revision ID starts at 08h.
constexpr IdPlace kDefaultIds[] = {{0x06, IdSource::DeviceId}};
// The RB-86 has its own link width: the low byte of "Link Capabilities".
void AdjustLinkCapabilities(uint16_t, uint16_t deviceId, uint8_t* content) {
    // The hook ignores its first argument and writes only byte 35h. Device id 8E86h gets 41h, and
    // any other id gets 11h, which is the low byte of the table's 00003C11h at 35h. content must
    // span at least 36h bytes, which the 256-byte default image does.
    content[0x35] = deviceId == 0x8E86 ? 0x41 : 0x11;
}

// Both specs below receive this one object, so the default image, the id place and the hook are
// shared by the family's two pages.
constexpr Defaults kDefaults = {.bytes = kDefaultContent, .ids = kDefaultIds, .adjust = AdjustLinkCapabilities};

// The name string is spelled the same as the panel class that the first implement macro pairs with
// kSpec.
const PageSpec kSpec = bridges::FirstPage("wxPanelEEPROMRB83", kFields, kLayout, kDefaults);
// This spec uses the same kDefaults as page 1, so page 2's fields take their defaults from the
// table above.
const PageSpec kSpec2 = bridges::SecondPage("wxPanelEEPROMRB83_2", kFields2, kLayout2, kDefaults);

}  // namespace

// Each macro call pairs one panel class with the spec built for it in the anonymous namespace:
// kSpec for the first page and kSpec2 for the _2 page.
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMRB83, kSpec)
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMRB83_2, kSpec2)

const PageBinding g_BindingEEPROMRB83 = eepage::Binding<wxPanelEEPROMRB83>::value;
// The second page's binding is taken, like the first, from eepage::Binding for its own class.
const PageBinding g_BindingEEPROMRB83_2 = eepage::Binding<wxPanelEEPROMRB83_2>::value;

/*
 * Describes both register pages of the RB84 bridge EEPROM editor as tables: field lists giving
 * label, offset, width, kind and box id, layout item lists that arrange those fields into
 * captioned columns, and one shared default image. Page 1 covers 02h to 67h with no gaps. This
 * includes the lone byte at 1Bh, which sits late in the field array but is placed in byte order by
 * the layout. Page 2 covers 79h to D7h under groups 3 and 4. bridges::FirstPage and
 * bridges::SecondPage build a PageSpec per page from these tables. The implement macros and the
 * two bindings then attach those specs to the panel classes.
 */
#include "pages/eeprom/eeprom_rb84.h"

#include "pages/bindings.h"
#include "pages/eeprom/eeprom_bridge_tables.h"

namespace {

using namespace eepage;

// Page 1, in the order the page declares its boxes (ids 32104 to 32140): the fields of 02h to
// 19h and of 1Ch to 4Dh, then the byte at 1Bh, then the fields of 4Eh to 64h. Every byte from
// 02h to 67h belongs to one field.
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
    {"Arbiter mode/Enable/Priority", 0x11, 4, Kind::Plain, 32113},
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
    {"XPIP Configuration Register 0", 0x3D, 4, Kind::Plain, 32125},
    {"XPIP Configuration Register 1", 0x41, 4, Kind::Plain, 32126},
    {"XPIP Configuration Register 2", 0x45, 4, Kind::Plain, 32127},
    {"VPD Capability", 0x49, 2, Kind::Plain, 32128},
    {"MSI Capability", 0x4B, 2, Kind::Plain, 32129},
    {"Advance Error Reporting Capability", 0x4D, 1, Kind::Plain, 32130},
    // A one-byte field whose box is created holding four zeros.
    {.label = "Uncorrectable Error Mask Register", .offset = 0x1B, .width = 1, .kind = Kind::Plain, .id = 32131,
     .initial = "0000"},
    {"Uncorrectable Error Mask Register", 0x4E, 2, Kind::Plain, 32132},
    {"Extended CFG Access", 0x50, 2, Kind::Plain, 32133},
    {"Extended CFG Access Data", 0x52, 4, Kind::Plain, 32134},
    {"Extended CFG Access", 0x56, 2, Kind::Plain, 32135},
    {"Extended CFG Access Data", 0x58, 4, Kind::Plain, 32136},
    {"Extended CFG Access", 0x5C, 2, Kind::Plain, 32137},
    {"Extended CFG Access Data", 0x5E, 4, Kind::Plain, 32138},
    {"Extended CFG Access", 0x62, 2, Kind::Plain, 32139},
    {"Extended CFG Access Data", 0x64, 4, Kind::Plain, 32140},
};

// Column 1 lists the fields in byte order even though kFields does not. Rows 6 to 11 end at 1Ah,
// the single Row then shows index 27 (the byte at 1Bh), and Rows 12 to 16 resume at 1Ch. Column 2
// skips index 27 by running 17 to 26 (2Eh to 4Dh) and then 28 to 36 (4Eh to 67h). TopField, Row
// and the inclusive Rows ranges name every index from 0 to 36 exactly once. Each of the seven box
// openers is closed by an End.
const Item kLayout[] = {
    {.op = Op::VBox},                                                             // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},          // page body
    {.op = Op::HBox, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},  // header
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
    {.op = Op::Rows, .field = 6, .last = 11},
    {.op = Op::Row, .field = 27},  // 1Bh
    {.op = Op::Rows, .field = 12, .last = 16},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // column 2, no caption
    {.op = Op::Rows, .field = 17, .last = 26},
    {.op = Op::Rows, .field = 28, .last = 36},
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// Page 2: bytes 79h to D7h, groups 3 and 4.
constexpr Field kFields2[] = {
    {"GPIO Data && Control", 0x79, 3, Kind::Plain, 32154},
    {"PCI-X Bridge Status", 0x7E, 1, Kind::Plain, 32155},
    {"Upstream Split Transaction", 0x7F, 4, Kind::Plain, 32156},
    {"Downstream Split Transaction", 0x83, 4, Kind::Plain, 32157},
    {"PM Control/Status", 0x87, 4, Kind::Plain, 32158},
    {"Device Capabilities", 0x8B, 4, Kind::Plain, 32159},
    {"Device Control/Status", 0x8F, 3, Kind::Plain, 32160},
    {"Link Control/Status", 0x93, 1, Kind::Plain, 32161},
    {"Link Control/Status ", 0x95, 2, Kind::Plain, 32162},
    {"Slot Control/Status", 0x97, 2, Kind::Plain, 32163},
    {"Interrupt Control", 0x99, 2, Kind::Plain, 32164},
    {"VPD Data", 0x9B, 4, Kind::Plain, 32165},
    {"Message Address", 0x9F, 4, Kind::Plain, 32166},
    {"Message Upper Address", 0xA3, 4, Kind::Plain, 32167},
    {"Message Data", 0xA7, 2, Kind::Plain, 32168},
    {"Replay Timer", 0xAC, 2, Kind::Plain, 32169},
    {"Ack Latency Timer", 0xAE, 2, Kind::Plain, 32170},
    {"Command and Status", 0xB0, 4, Kind::Plain, 32177},
    {"Cacheline/Primary Latency/Header", 0xB4, 4, Kind::Plain, 32178},
    {"Bus Number/Secondary Latency Timer", 0xB8, 4, Kind::Plain, 32179},
    {"I/O Base/Limit/Secondary Status", 0xBC, 4, Kind::Plain, 32180},
    {"Memory Base/Limit", 0xC0, 4, Kind::Plain, 32181},
    {"Prefetch Memory Base/Limit", 0xC4, 4, Kind::Plain, 32182},
    {"Prefetch Upper 32 Base", 0xC8, 4, Kind::Plain, 32183},
    {"Prefetch Upper 32 Limit", 0xCC, 4, Kind::Plain, 32184},
    {"I/O Upper 16 Base/Limit", 0xD0, 4, Kind::Plain, 32185},
    {"Bridge Control", 0xD6, 2, Kind::Plain, 32186},
};

// This list matches page 1's frame except that the top row holds no TopField, only its empty inner
// box. Group 3 spans both columns: fields 0 to 10 (79h to 9Ah) fill the left column, and 11 to 16
// (9Bh to AFh) head the right column without a caption. Group 4 follows with fields 17 to 26 (B0h
// to D7h). Each of the 27 entries of kFields2 appears once.
const Item kLayout2[] = {
    {.op = Op::VBox},                                                             // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},          // page body
    {.op = Op::HBox, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},  // top row: no field
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},                        // column block
    {.op = Op::VBox, .flags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // left column
    {.op = Op::Caption, .text = "Group 3"},
    {.op = Op::Rows, .field = 0, .last = 10},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // right column: group 3 goes on
    {.op = Op::Rows, .field = 11, .last = 16},
    {.op = Op::Caption, .text = "Group 4"},
    {.op = Op::Rows, .field = 17, .last = 26},
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// The family's default content: the signature and the Default columns of both pages (the
// device id goes to 06h).
constexpr auto kDefaultContent = DefaultBytes<256>({
    {0x00, 2, 0x1516},      {0x02, 1, 0x02},       {0x03, 1, 0x00},       {0x04, 2, 0x1C3A},
    {0x08, 1, 0x01},        {0x09, 3, 0x060400},   {0x0C, 1, 0x80},       {0x0D, 2, 0x0020},
    {0x0F, 2, 0x0920},      {0x11, 4, 0x004081FF}, {0x15, 4, 0x80000800}, {0x19, 2, 0x0390},
    {0x1B, 1, 0x00},        {0x1C, 3, 0xC842A8},   {0x1F, 3, 0x0000B0},   {0x22, 4, 0x00000000},
    {0x26, 4, 0x0000B00D},  {0x2A, 4, 0x00000000}, {0x2E, 3, 0x0071D8},   {0x31, 4, 0x00000021},
    {0x35, 4, 0x00003C11},  {0x39, 4, 0x00000000}, {0x3D, 4, 0x04001060}, {0x41, 4, 0x04000271},
    {0x45, 4, 0x00190254},  {0x49, 2, 0x00F0},     {0x4B, 2, 0x8000},     {0x4D, 1, 0x01},
    {0x4E, 2, 0x0000},      {0x50, 2, 0xFFFF},     {0x52, 4, 0x00000000}, {0x56, 2, 0xFFFF},
    {0x58, 4, 0x00000000},  {0x5C, 2, 0xFFFF},     {0x5E, 4, 0x00000000}, {0x62, 2, 0xFFFF},
    {0x64, 4, 0x00000000},
    // page 2
    {0x79, 3, 0x000000},    {0x7E, 1, 0x00},       {0x7F, 4, 0x00100010}, {0x83, 4, 0x00100010},
    {0x87, 4, 0x00000000},  {0x8B, 4, 0x00000021}, {0x8F, 3, 0x102000},   {0x93, 1, 0x00},
    {0x95, 2, 0x1011},      {0x97, 2, 0x0000},     {0x99, 2, 0x0000},     {0x9B, 4, 0x00000000},
    {0x9F, 4, 0x00000000},  {0xA3, 4, 0x00000000}, {0xA7, 2, 0x0000},     {0xAC, 2, 0x020B},
    {0xAE, 2, 0x0127},      {0xB0, 4, 0x00100000}, {0xB4, 4, 0x00010000}, {0xB8, 4, 0x00000000},
    {0xBC, 4, 0x02A00101},  {0xC0, 4, 0x00000000}, {0xC4, 4, 0x00010001}, {0xC8, 4, 0x00000000},
    {0xCC, 4, 0x00000000},  {0xD0, 4, 0x00000000}, {0xD6, 2, 0x0000},
});
// As on the RB83 pages, the device id goes to the two-byte Device ID field at 06h, which is the
// only field offset missing from the default table.
constexpr IdPlace kDefaultIds[] = {{0x06, IdSource::DeviceId}};

// kDefaults leaves adjust unset, unlike the RB83 family, which rewrites byte 35h by device id.
// Both pages share this object, and the table holds an entry at every field offset of both pages
// except 06h: 02h to 67h for page 1, and 79h to D7h for page 2.
constexpr Defaults kDefaults = {.bytes = kDefaultContent, .ids = kDefaultIds};

// The name string matches the panel class that the first implement macro pairs with kSpec.
const PageSpec kSpec = bridges::FirstPage("wxPanelEEPROMRB84", kFields, kLayout, kDefaults);
// The second page uses kFields2 and kLayout2 with the same kDefaults as page 1.
const PageSpec kSpec2 = bridges::SecondPage("wxPanelEEPROMRB84_2", kFields2, kLayout2, kDefaults);

}  // namespace

// Each macro call pairs a panel class with the spec built for it above: kSpec for the first page
// and kSpec2 for the _2 page.
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMRB84, kSpec)
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMRB84_2, kSpec2)

const PageBinding g_BindingEEPROMRB84 = eepage::Binding<wxPanelEEPROMRB84>::value;
// The second page's binding is taken from eepage::Binding for its own class, just as the first
// page's is.
const PageBinding g_BindingEEPROMRB84_2 = eepage::Binding<wxPanelEEPROMRB84_2>::value;

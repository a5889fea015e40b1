/*
 * Describes both register pages of the RG47 bridge EEPROM editor as field tables, layout item
 * lists and one shared set of defaults. Unlike the RB pages, page 2 here addresses bytes 114h to
 * 190h, so the default image is sized by kEepromImageSize rather than 256. Some bytes on both
 * pages belong to no field, for example 35h, 4Fh, 5Bh to BFh and the word at 11Ah. Their content
 * comes only from the image. bridges::FirstPage and bridges::SecondPage turn each page's tables
 * into a PageSpec. The implement macros and the two bindings then attach those specs to the panel
 * classes.
 */
#include "pages/eeprom/eeprom_rg47.h"

#include "pages/bindings.h"
#include "pages/eeprom/eeprom_bridge_tables.h"

namespace {

using namespace eepage;

// Page 1: the boxes take the ids from 32104 for fields 1 to 18, from 32123 for 19 to 26 and
// from 32141 for 27 to 38.
constexpr Field kFields[] = {
    {"Region Enable", 0x02, 1, Kind::Plain, 32104},
    {"Misc", 0x03, 1, Kind::Plain, 32105},
    {"Vendor ID", 0x04, 2, Kind::Plain, 32106},
    {"Device ID", 0x06, 2, Kind::Plain, 32107},
    {"Revision ID", 0x08, 1, Kind::Plain, 32108},
    {"Class Code", 0x09, 3, Kind::Plain, 32109},
    {"PCI Data Prefetching Control", 0x0C, 2, Kind::Plain, 32110},
    {"Chip Control 0", 0x0E, 2, Kind::Plain, 32111},
    {"Capability Pointer", 0x10, 1, Kind::Plain, 32112},
    {"Arbiter mode/Enable/Priority", 0x11, 4, Kind::Plain, 32113},
    {"Extended CFG Access Address", 0x15, 4, Kind::Plain, 32114},
    {"Extended CFG Access Data", 0x19, 4, Kind::Plain, 32115},
    {"Extended CFG Access Address", 0x1D, 4, Kind::Plain, 32116},
    {"Extended CFG Access Data", 0x21, 4, Kind::Plain, 32117},
    {"Extended CFG Access Address", 0x25, 4, Kind::Plain, 32118},
    {"Extended CFG Access Data", 0x29, 4, Kind::Plain, 32119},
    {"Extended CFG Access Address", 0x2D, 4, Kind::Plain, 32120},
    {"Extended CFG Access Data", 0x31, 4, Kind::Plain, 32121},
    {"Upstream Mem Read/Write Control", 0x36, 1, Kind::Plain, 32123},
    {"PCIX Capability", 0x37, 2, Kind::Plain, 32124},
    {"Power Management Capability", 0x39, 3, Kind::Plain, 32125},
    {"Device Capabilities 2", 0x3C, 1, Kind::Plain, 32126},
    {"Advance Error Reporting Capability", 0x3D, 1, Kind::Plain, 32127},
    {"MSI Capability", 0x3E, 2, Kind::Plain, 32128},
    {"SI Capability", 0x40, 3, Kind::Plain, 32129},
    {"2nd Clock and Clkrun Control", 0x43, 4, Kind::Plain, 32130},
    {"SSID/SSVID Capability", 0x47, 4, Kind::Plain, 32141},
    {"SSID/SSVID", 0x4B, 4, Kind::Plain, 32142},
    {"PCI Express Capabilities", 0x50, 3, Kind::Plain, 32143},
    {"Device Capabilities", 0x53, 4, Kind::Plain, 32144},
    {"Link Capabilities", 0x57, 4, Kind::Plain, 32145},
    {"Replay Timer", 0xC0, 2, Kind::Plain, 32146},
    {"Ack Latency Timer", 0xC2, 2, Kind::Plain, 32147},
    {"XPIP Configuration Register 0", 0xC4, 4, Kind::Plain, 32148},
    {"XPIP Configuration Register 1", 0xC8, 4, Kind::Plain, 32149},
    {"XPIP Configuration Register 2", 0xCC, 4, Kind::Plain, 32150},
    {"PCS Tx Drive Settings/Lane Receive Control", 0xD0, 4, Kind::Plain, 32151},
    {"PCS Data Control/Status", 0xD4, 4, Kind::Plain, 32152},
};

// Field 0 sits in the top row. The left column holds Group 1 with fields 1 to 5, then Group 2 with
// fields 6 to 18, running from 0Ch to the byte at 36h. The right column has no caption and runs
// from field 19 (PCIX Capability at 37h) to field 37 (D4h to D7h). The ranges are inclusive and
// name every index from 0 to 37 once. No field covers 35h, 4Fh or 5Bh to BFh, so this page neither
// shows nor edits those bytes. There are seven box openers and seven Ends.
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
    {.op = Op::VBox, .flags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // left column
    {.op = Op::Caption, .text = "Group 1"},
    {.op = Op::Rows, .field = 1, .last = 5},
    {.op = Op::Caption, .text = "Group 2"},
    {.op = Op::Rows, .field = 6, .last = 18},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // right column
    {.op = Op::Rows, .field = 19, .last = 37},
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// Page 2: bytes 114h to 190h. The word at 11Ah has no box: neither show nor collect touches
// it, so it keeps what the image holds. "Cacheline/Primary Latency/Header" is three bytes
// wide, and its box takes six digits, so that nothing typed there is dropped.
constexpr Field kFields2[] = {
    {"Interrupt Control", 0x114, 2, Kind::Plain, 32154},
    {"GPIO Data and Control", 0x116, 4, Kind::Plain, 32155},
    {"PCIX Bridge Status", 0x120, 1, Kind::Plain, 32157},
    {"Upstream Split Transaction", 0x122, 4, Kind::Plain, 32158},
    {"Downstream Split Transaction", 0x126, 4, Kind::Plain, 32159},
    {"PM Control and Status", 0x12A, 4, Kind::Plain, 32160},
    {"Device Control/Status 2", 0x12E, 1, Kind::Plain, 32161},
    {"Device Capabilities", 0x130, 4, Kind::Plain, 32162},
    {"Device Control Status", 0x134, 3, Kind::Plain, 32163},
    {"Link Control/Status", 0x137, 1, Kind::Plain, 32164},
    {"Link Control/Status", 0x139, 2, Kind::Plain, 32166},
    {"Link Control 2", 0x13B, 2, Kind::Plain, 32167},
    {"Message Address", 0x140, 4, Kind::Plain, 32168},
    {"Message Upper Address", 0x144, 4, Kind::Plain, 32169},
    {"Message Data", 0x148, 2, Kind::Plain, 32170},
    {"Correctable Error Mask", 0x14A, 2, Kind::Plain, 32171},
    {"Uncorrectable Error Mask", 0x150, 3, Kind::Plain, 32172},
    {"Uncorrectable Error Severity", 0x154, 3, Kind::Plain, 32173},
    {"2nd Uncorrectable Error Mask", 0x157, 2, Kind::Plain, 32174},
    {"2nd Uncorrectable Error Severity", 0x159, 2, Kind::Plain, 32175},
    {"Extended GPI/GPO Data/Control", 0x15B, 3, Kind::Plain, 32176},
    {"Command and Status", 0x160, 4, Kind::Plain, 32177},
    {"Cacheline/Primary Latency/Header", 0x164, 3, Kind::Plain, 32178},
    {"Bus Number/Secondary Latency Timer", 0x167, 4, Kind::Plain, 32179},
    {"I/O Base/Limit/Secondary Statis", 0x16B, 4, Kind::Plain, 32180},
    {"Memory Base/Limit", 0x16F, 4, Kind::Plain, 32181},
    {"Prefetch Memory Base/Limit", 0x173, 4, Kind::Plain, 32182},
    {"Prefetch Upper 32 Base", 0x177, 4, Kind::Plain, 32183},
    {"Prefetch Upper 32 Limit", 0x17B, 4, Kind::Plain, 32184},
    {"I/O Upper 16 Base/Limit", 0x17F, 4, Kind::Plain, 32185},
    {"Bridge Control", 0x183, 2, Kind::Plain, 32186},
    {"Opaque Memory Base/Limit Register", 0x185, 4, Kind::Plain, 32187},
    {"Opaque Memory Base Upper 32 Register", 0x189, 4, Kind::Plain, 32188},
    {"Opaque Memory Limit Upper 32 Register", 0x18D, 4, Kind::Plain, 32189},
};

// This list is page 1's frame without a TopField. Group 3 fills the left column with fields 0 to
// 18 (114h to 158h). It then spills two fields, 19 and 20 (159h to 15Dh), into the top of the
// right column ahead of the Group 4 caption. Group 4 runs from 21 to 33 (160h to 190h). Each of
// the 34 entries of kFields2 appears once. A field moved across the VLine only needs its range
// bounds changed.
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
    {.op = Op::Rows, .field = 0, .last = 18},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxLEFT | wxRIGHT | wxBOTTOM, .border = 5},  // right column
    {.op = Op::Rows, .field = 19, .last = 20},
    {.op = Op::Caption, .text = "Group 4"},
    {.op = Op::Rows, .field = 21, .last = 33},
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// The family's default content: the signature and the Default columns of both pages (the
// device id goes to 06h); the word at 11Ah, which has no box, holds 1B1Ah.
constexpr auto kDefaultContent = DefaultBytes<kEepromImageSize>({
    {0x00, 2, 0x1516},       {0x02, 1, 0x0E},        {0x03, 1, 0x03},        {0x04, 2, 0x1C3A},
    {0x08, 1, 0x00},         {0x09, 3, 0x060400},    {0x0C, 2, 0x0020},      {0x0E, 2, 0x0920},
    {0x10, 1, 0x80},         {0x11, 4, 0x004081FF},  {0x15, 4, 0xFFFFFFFF},  {0x19, 4, 0xFFFFFFFF},
    {0x1D, 4, 0xFFFFFFFF},   {0x21, 4, 0x00000000},  {0x25, 4, 0x00000000},  {0x29, 4, 0xFFFFFFFF},
    {0x2D, 4, 0x00000108},   {0x31, 4, 0xFFFFFFFF},  {0x36, 1, 0xB8},        {0x37, 2, 0x0390},
    {0x39, 3, 0xC843A8},     {0x3C, 1, 0x12},        {0x3D, 1, 0x01},        {0x3E, 2, 0x8000},
    {0x40, 3, 0x0000B0},     {0x43, 4, 0x00000000},  {0x47, 4, 0x0000B00D},  {0x4B, 4, 0x00000000},
    {0x50, 3, 0x0072F0},     {0x53, 4, 0x00008023},  {0x57, 4, 0x00003C82},  {0xC0, 2, 0x0115},
    {0xC2, 2, 0x00CD},       {0xC4, 4, 0x04001060},  {0xC8, 4, 0x04000271},  {0xCC, 4, 0x00998254},
    {0xD0, 4, 0x0D286D8F},   {0xD4, 4, 0x150E0312},
    // page 2
    {0x114, 2, 0x1514},      {0x116, 4, 0x19181716}, {0x11A, 2, 0x1B1A},     {0x120, 1, 0xFF},
    {0x122, 4, 0x00100010},  {0x126, 4, 0x00100010}, {0x12A, 4, 0x00000000}, {0x12E, 1, 0x00},
    {0x130, 4, 0x00008023},  {0x134, 3, 0x102000},   {0x137, 1, 0x00},       {0x139, 2, 0x1011},
    {0x13B, 2, 0x0002},      {0x140, 4, 0x00000000}, {0x144, 4, 0x00000000}, {0x148, 2, 0x0000},
    {0x14A, 2, 0x2000},      {0x150, 3, 0x000000},   {0x154, 3, 0x062011},   {0x157, 2, 0x17A8},
    {0x159, 2, 0x1340},      {0x15B, 3, 0x000000},   {0x160, 4, 0x00100000}, {0x164, 3, 0x810000},
    {0x167, 4, 0x00000000},  {0x16B, 4, 0x02200101}, {0x16F, 4, 0x00000000}, {0x173, 4, 0x00010001},
    {0x177, 4, 0x00000000},  {0x17B, 4, 0x00000000}, {0x17F, 4, 0x00000000}, {0x183, 2, 0x0000},
    {0x185, 4, 0xFFF10001},  {0x189, 4, 0xFFFFFFFF}, {0x18D, 4, 0xFFFFFFFF},
});
// The device id goes to 06h, the two-byte Device ID field that ends where Revision ID starts at
// 08h. This is why the default table has no 06h entry.
constexpr IdPlace kDefaultIds[] = {{0x06, IdSource::DeviceId}};

// Both pages share these defaults, and no adjust hook is set. The table's last entry is four bytes
// at 18Dh and ends at 190h. kEepromImageSize must therefore be at least 191h (401) bytes to hold
// every entry. Page 2's offsets also exceed one byte, unlike those of the 256-byte RB images.
constexpr Defaults kDefaults = {.bytes = kDefaultContent, .ids = kDefaultIds};

// The name string matches the panel class that the first implement macro pairs with kSpec.
const PageSpec kSpec = bridges::FirstPage("wxPanelEEPROMRG47", kFields, kLayout, kDefaults);
// The second page takes kFields2 and kLayout2 with the same kDefaults, including the 1B1Ah default
// of the word at 11Ah that no field shows.
const PageSpec kSpec2 = bridges::SecondPage("wxPanelEEPROMRG47_2", kFields2, kLayout2, kDefaults);

}  // namespace

// Each macro call pairs a panel class with the spec built for it above: kSpec for the first page
// and kSpec2 for the _2 page.
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMRG47, kSpec)
Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMRG47_2, kSpec2)

const PageBinding g_BindingEEPROMRG47 = eepage::Binding<wxPanelEEPROMRG47>::value;
// The second page's binding is taken from eepage::Binding for its own class, just as the first
// page's is.
const PageBinding g_BindingEEPROMRG47_2 = eepage::Binding<wxPanelEEPROMRG47_2>::value;

#include "pages/eeprom/eeprom_kb23.h"

#include <wx/stattext.h>

#include "pages/bindings.h"

namespace {

using namespace eepage;

// Byte 02h, bits 4:1: how far the chip loads its EEPROM. Any other code is shown as it is
// and kept.
constexpr Choice kRegion[] = {
    {"Stop at 02h", 0x00, 0x1E}, {"Stop at 04h", 0x02, 0x1E}, {"Stop at 07h", 0x06, 0x1E},
    {"Stop at 11h", 0x0E, 0x1E}, {"Autoload All", 0x1E, 0x1E},
};

// Byte 09h, bits 6:5.
constexpr Choice kBehavior[] = {
    {"4 DTR", 0x00, 0x60}, {"3 DTR", 0x20, 0x60}, {"2 DTR", 0x40, 0x60}, {"None", 0x60, 0x60},
};

// Byte 0Fh: bit 7 turns pre-emption off, otherwise bits 6:4 give its time (which "Off" leaves
// as they are).
constexpr Choice kPreemption[] = {
    {"0 clock", 0x00, 0xF0},  {"1 clock", 0x10, 0xF0},  {"2 clock", 0x20, 0xF0},
    {"4 clock", 0x30, 0xF0},  {"8 clock", 0x40, 0xF0},  {"16 clock", 0x50, 0xF0},
    {"32 clock", 0x60, 0xF0}, {"64 clock", 0x70, 0xF0}, {"Off", 0x80, 0x80},
};

constexpr const char* kRegionCaption = "Region Enable";
constexpr const char* kPreemptionCaption = "Secondary Bus\nArbiter\nPre-emption Control";
constexpr const char* kPmCapability = "Power Management\n Capability";
constexpr const char* kPmData = "Power Management\n Data";

constexpr Field Bit(const char* label, uint16_t offset, uint8_t bit, int id, int16_t width = -1) {
    return {.label = label, .offset = offset, .width = 1, .kind = Kind::Check, .id = id, .boxWidth = width, .bit = bit};
}

constexpr Field Combo(const char* label, uint16_t offset, int id, int16_t width, std::span<const Choice> choices) {
    return {.label = label, .offset = offset, .width = 1, .kind = Kind::Choice, .id = id, .boxWidth = width,
            .choices = choices};
}

// In member order: the index of a control here is its number less one.
constexpr Field kFields[] = {
    {"Vendor ID", 0x0A, 2, Kind::Hex, 28000},  // 1
    {"Device ID", 0x0C, 2, Kind::Hex, 28001},
    {"SSVID", 0x04, 2, Kind::Hex, 30001},
    {"SSID", 0x06, 2, Kind::Hex, 30002},
    Combo(kRegionCaption, 0x02, 30003, 120, kRegion),  // 5
    Bit("S_CLKOUT[0]", 0x03, 0, 30004, 100),
    Bit("S_CLKOUT[1]", 0x03, 1, 30005),
    Bit("S_CLKOUT[2]", 0x03, 2, 30006),
    Bit("S_CLKOUT[3]", 0x03, 3, 30007),
    Bit("S_CLKOUT[4]", 0x03, 4, 30008),  // 10
    Bit("S_REQ#[0]", 0x08, 0, 30009, 100),
    Bit("S_REQ#[1]", 0x08, 1, 30010),
    Bit("S_REQ#[2]", 0x08, 2, 30011),
    Bit("S_REQ#[3]", 0x08, 3, 30012),
    Bit("Bridge port", 0x08, 7, 30013),  // 15
    Bit("ISA I/O enable", 0x09, 0, 30014),
    Bit("Mem write disconnect ", 0x09, 2, 30015),
    Bit("Bridge requests only 1 DWORD", 0x09, 3, 30016),
    Bit("Min 1 free space in data FIFO", 0x09, 4, 30017),
    Bit("2 Mem write stransactions at a time", 0x09, 7, 30018),  // 20
    Combo("Bridge behavior", 0x09, 30019, 150, kBehavior),
    Combo(kPreemptionCaption, 0x0F, 30020, 120, kPreemption),
    Bit("Memory read flow through enable", 0x0E, 0, 30021),
    Bit("Park to bridge port on secondary bus", 0x0E, 1, 30022),
    Bit("Downstream mem read prefetching disable", 0x0E, 2, 30023),  // 25
    Bit("Upstream mem read prefetching disable", 0x0E, 3, 30024),
    Bit("memory read underflow control", 0x0E, 4, 30025),
    {kPmCapability, 0x10, 2, Kind::Hex, 30026, 0, 36},
    {kPmData, 0x13, 1, Kind::Hex, 30027, 0, 18},
    // 30: the second box of the data line, named by the line's caption when it holds no number.
    {kPmData, 0x14, 2, Kind::Plain, 30028, 0, 36},
};

const int kCentred = wxALIGN_CENTER_VERTICAL;
const int kBoxFlags = wxFIXED_MINSIZE | wxLEFT | wxRIGHT;

// A half of a two-column line: a horizontal sizer of a caption (right-aligned, 130 pixels
// wide unless given) and its control, or of a caption and a group of check boxes.
Item Half() { return {.op = Op::HBox, .flags = kCentred | wxLEFT | wxRIGHT, .border = 5}; }
Item Caption(const char* text, int width = 130) {
    return {.op = Op::Label, .flags = kCentred | wxALL, .border = 5, .text = text, .width = width,
            .style = wxALIGN_RIGHT};
}
Item ComboHalf(int field) {
    return {.op = Op::Row, .field = field, .flags = kCentred | wxLEFT | wxRIGHT, .border = 5, .width = 130,
            .style = wxALIGN_RIGHT, .boxFlags = kCentred | wxALL, .boxBorder = 5, .labelFlags = kCentred | wxALL,
            .labelBorder = 5};
}
Item Group() { return {.op = Op::Group, .flags = kCentred | wxLEFT | wxRIGHT | wxBOTTOM, .border = 5}; }
Item FirstCheck(int field) {
    return {.op = Op::Control, .field = field, .flags = wxTOP | wxLEFT | wxRIGHT, .border = 5};
}
Item Check(int field) { return {.op = Op::Control, .field = field, .flags = wxLEFT | wxRIGHT, .border = 5}; }
Item Line() { return {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5}; }
Item Middle() { return {.op = Op::VLine, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5}; }
Item Rule() { return {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5}; }
Item End() { return {.op = Op::End}; }

const Item kLayout[] = {
    {.op = Op::VBox},                                                       // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},    // page body
    // The identifier line.
    {.op = Op::HBox, .flags = wxALIGN_CENTER_HORIZONTAL | wxTOP | wxLEFT | wxRIGHT, .border = 5},
    {.op = Op::TopField, .field = 0},
    {.op = Op::TopField, .field = 1, .boxFlags = kBoxFlags},
    {.op = Op::TopField, .field = 2, .boxFlags = kBoxFlags},
    {.op = Op::TopField, .field = 3, .boxFlags = kBoxFlags},
    End(),
    {.op = Op::HLine, .flags = wxEXPAND | wxTOP | wxLEFT | wxRIGHT, .border = 5},
    // Autoload region | secondary clocks.
    Line(),
    ComboHalf(4),
    Middle(),
    Half(), Caption("Secondary Clock Enable"), Group(),
    FirstCheck(5), Check(6), Check(7), Check(8), Check(9),
    End(), End(),
    End(),
    Rule(),
    // Arbiter control | chip control and bridge behaviour.
    Line(),
    Half(), Caption("Arbiter Control"), Group(),
    FirstCheck(10), Check(11), Check(12), Check(13), Check(14),
    End(), End(),
    Middle(),
    Half(), Caption("Test mode\nChip Control\nISA Enable", 70), Group(),
    FirstCheck(15), Check(16), Check(17), Check(18), Check(19),
    {.op = Op::TopField, .field = 20, .flags = wxALL, .border = 5, .boxFlags = wxALL, .boxBorder = 5,
     .labelFlags = kCentred | wxLEFT | wxRIGHT, .labelBorder = 5},
    End(), End(),
    End(),
    Rule(),
    // Pre-emption | extended chip control.
    Line(),
    ComboHalf(21),
    Middle(),
    Half(), Caption("Extended \nChip Control", 70), Group(),
    FirstCheck(22), Check(23), Check(24), Check(25), Check(26),
    End(), End(),
    End(),
    Rule(),
    // The power-management lines.
    {.op = Op::VBox, .flags = wxLEFT | wxRIGHT, .border = 5},
    {.op = Op::Row, .field = 27, .flags = wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, .border = 5, .width = 130,
     .style = wxALIGN_RIGHT, .boxFlags = wxFIXED_MINSIZE | kCentred | wxALL, .boxBorder = 4,
     .labelFlags = kCentred | wxLEFT | wxRIGHT, .labelBorder = 5},
    {.op = Op::HBox, .flags = wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, .border = 5},
    {.op = Op::Label, .flags = kCentred | wxLEFT | wxRIGHT, .border = 5, .text = kPmData, .width = 130,
     .style = wxALIGN_RIGHT},
    {.op = Op::Control, .field = 28, .flags = wxFIXED_MINSIZE | kCentred | wxALL, .border = 4},
    {.op = Op::Control, .field = 29, .flags = wxFIXED_MINSIZE | kCentred | wxALL, .border = 4},
    End(),
    End(),
    Rule(),
    End(),
    End(),
};

// 000h to 10Fh: the signature, "Autoload All", "Bridge port", "ISA I/O enable" with "4 DTR",
// vendor 1516h, device 5C23h, the power-management words; zero everywhere else.
constexpr uint8_t kDefaultContent[] = {
    0x16, 0x15, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x16,
    0x15, 0x23, 0x5C, 0x00, 0x00, 0x02, 0x06, 0x00, 0x00, 0x6A, 0x0C,
};

const PageSpec kSpec = {
    .className = "wxPanelEEPROMKB23",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kFields,
    .grids = {},
    .layout = kLayout,
    .fixed = {},
    .defaults = {.bytes = kDefaultContent, .ids = {}, .copyLength = 0x110},
};

}  // namespace

Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMKB23, kSpec)

const PageBinding g_BindingEEPROMKB23 = eepage::Binding<wxPanelEEPROMKB23>::value;

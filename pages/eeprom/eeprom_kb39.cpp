#include "pages/eeprom/eeprom_kb39.h"

#include "pages/bindings.h"

namespace {

using namespace eepage;

// Packed without alignment: words and dwords at odd offsets, the class code three bytes.
// The ids skip 32011.
constexpr Field kFields[] = {
    {"Vendor ID", 0x04, 2, Kind::Hex, 32001},
    {"Device ID", 0x06, 2, Kind::Hex, 32002},
    {"Class Code", 0x09, 3, Kind::Hex, 32003},
    {"Header Type", 0x0C, 1, Kind::Hex, 32004},
    {"BIST", 0x0D, 1, Kind::Hex, 32005},
    {"Arbiter Control Register", 0x10, 2, Kind::Hex, 32006},
    {"Mem Read Flow/Underflow Control", 0x12, 1, Kind::Hex, 32007},
    {"Upstream Mem Base && Limit Enable", 0x13, 1, Kind::Hex, 32008},
    {"Arbiter Preemption Control", 0x14, 1, Kind::Hex, 32009},
    {"Upstream Mem Base Register", 0x15, 2, Kind::Hex, 32010},
    {"Upstream Mem Limit Register", 0x17, 2, Kind::Hex, 32012},
    {"Upstream Mem Base Upper 32-bit", 0x19, 4, Kind::Hex, 32013},
    {"Upstream Mem Limit Upper 32-bit", 0x1D, 4, Kind::Hex, 32014},
    {"Port Option Register", 0x21, 2, Kind::Hex, 32015},
    {"Secondary Master Timeout Counter", 0x23, 2, Kind::Hex, 32016},
    {"Primary Master Timeout Counter", 0x25, 2, Kind::Hex, 32017},
    {"Power Management Capabilities", 0x27, 2, Kind::Hex, 32018},
    {"Power Management Control Status", 0x29, 2, Kind::Hex, 32019},
    {"Power Management Data", 0x2B, 1, Kind::Hex, 32020},
};

const Item kLayout[] = {
    {.op = Op::VBox},                                                             // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},          // page body
    {.op = Op::HBox, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},  // top row
    {.op = Op::TopField, .field = 0},
    {.op = Op::TopField, .field = 1, .boxFlags = wxFIXED_MINSIZE | wxLEFT | wxRIGHT},
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},                      // column block
    {.op = Op::VBox, .flags = wxALL | wxALIGN_CENTER_VERTICAL, .border = 5},       // the column
    {.op = Op::Rows, .field = 2, .last = 18},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxALL | wxALIGN_CENTER_VERTICAL, .border = 5},       // empty column
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// Written by every collect, whatever the image held there.
constexpr FixedBytes kFixed[] = {{0x02, {0x06, 0x00}, 2}};

// 00h to FFh: the words 1516h, 0006h, 1C3Ah, 5C39h at 00h-07h, 0604h at 0Ah, 0001h at 0Ch,
// 0200h at 10h, 0100h at 14h and 16h, 0080h at 24h, 0180h at 26h, 0006h at 28h; zero elsewhere.
constexpr uint8_t kDefaultContent[] = {
    0x16, 0x15, 0x06, 0x00, 0x3A, 0x1C, 0x39, 0x5C, 0x00, 0x00, 0x04, 0x06, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x01, 0x06, 0x00,
};

const PageSpec kSpec = {
    .className = "wxPanelEEPROMKB39",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kFields,
    .grids = {},
    .layout = kLayout,
    .fixed = kFixed,
    .defaults = {.bytes = kDefaultContent, .ids = {}, .copyLength = 0x100},
};

}  // namespace

Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMKB39, kSpec)

const PageBinding g_BindingEEPROMKB39 = eepage::Binding<wxPanelEEPROMKB39>::value;

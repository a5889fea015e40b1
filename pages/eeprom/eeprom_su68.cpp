#include "pages/eeprom/eeprom_su68.h"

#include "pages/bindings.h"

namespace {

using namespace eepage;

// The words at 02h to 1Ah and the revision byte at 1Ch; the digit of "Offset 5" to
// "Offset D" is the word's index in the image.
constexpr Field kFields[] = {
    {"Vendor ID", 0x02, 2, Kind::Plain, 32401},
    {"Device ID", 0x04, 2, Kind::Plain, 32402},
    {"SubVendor ID", 0x06, 2, Kind::Plain, 32403},
    {"SubSystem ID", 0x08, 2, Kind::Plain, 32404},
    {"Offset 5", 0x0A, 2, Kind::Plain, 32405},
    {"Offset 6", 0x0C, 2, Kind::Plain, 32406},
    {"Offset 7", 0x0E, 2, Kind::Plain, 32407},
    {"Offset 8", 0x10, 2, Kind::Plain, 32408},
    {"Offset 9", 0x12, 2, Kind::Plain, 32409},
    {"Offset A", 0x14, 2, Kind::Plain, 32410},
    {"Offset B", 0x16, 2, Kind::Plain, 32411},
    {"Offset C", 0x18, 2, Kind::Plain, 32412},
    {"Offset D", 0x1A, 2, Kind::Plain, 32413},
    {"Revision ID", 0x1C, 1, Kind::Plain, 32414},
};

const Item kLayout[] = {
    {.op = Op::VBox},                                                             // the page's sizer
    {.op = Op::VBox, .flags = wxEXPAND | wxLEFT | wxRIGHT, .border = 5},          // page body
    {.op = Op::HBox, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},  // top row
    {.op = Op::TopField, .field = 0},
    {.op = Op::TopField, .field = 1, .boxFlags = wxFIXED_MINSIZE | wxLEFT | wxRIGHT},
    {.op = Op::TopField, .field = 2},
    {.op = Op::TopField, .field = 3},
    {.op = Op::End},
    {.op = Op::HLine, .flags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP, .border = 5},
    {.op = Op::HBox, .flags = wxLEFT | wxRIGHT, .border = 5},                      // column block
    {.op = Op::VBox, .flags = wxALL | wxALIGN_CENTER_VERTICAL, .border = 5},       // the column
    {.op = Op::Rows, .field = 4, .last = 13},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxALL | wxALIGN_CENTER_VERTICAL, .border = 5},       // empty column
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// Signature A868h, then the words of the Default column; the device id goes to 04h and 08h.
constexpr uint8_t kDefaultContent[] = {
    0x68, 0xA8, 0x3A, 0x1C, 0x00, 0x00, 0x3A, 0x1C, 0x00, 0x00, 0x3E, 0x0A, 0x00, 0x00, 0x00,
    0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0x80, 0x00,
};
constexpr IdPlace kDefaultIds[] = {{0x04, IdSource::DeviceId}, {0x08, IdSource::DeviceId}};

const PageSpec kSpec = {
    .className = "wxPanelEEPROMSU68",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kFields,
    .grids = {},
    .layout = kLayout,
    .fixed = {},
    .defaults = {.bytes = kDefaultContent, .ids = kDefaultIds},
};

}  // namespace

Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMSU68, kSpec)

const PageBinding g_BindingEEPROMSU68 = eepage::Binding<wxPanelEEPROMSU68>::value;

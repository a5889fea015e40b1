/*
 * Describes the SU88 EEPROM page entirely as tables for the shared eepage engine: five two-byte
 * fields, a sizer layout, bytes written on every collect, and default content. The panel's methods
 * only forward to its EepromPage member. CreateControls must run before any show, collect or
 * default load, since Build is what gives the engine its spec and its controls.
 */
#include "pages/eeprom/eeprom_su88.h"

#include "controls/page_panel.h"
#include "pages/eeprom/engine/eeprom_binding.h"

#include "pages/bindings.h"

namespace {

using namespace eepage;

// Each entry gives a label, byte offset, width in bytes, kind and control id; the five words fill
// bytes 02h to 0Bh.
constexpr Field kFields[] = {
    {"Vendor ID", 0x02, 2, Kind::Plain, 32401},
    {"Device ID", 0x04, 2, Kind::Plain, 32402},
    {"SubVendor ID", 0x06, 2, Kind::Plain, 32403},
    {"SubSystem ID", 0x08, 2, Kind::Plain, 32404},
    {"Revision ID", 0x0A, 2, Kind::Plain, 32405},  // a whole word
};

// EepromPage::Lay reads these items as a stack: each VBox or HBox opens a sizer inside the
// innermost open one and each End closes it, so the items must pair up, and each field index 0 to
// 4 must be placed exactly once.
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
    {.op = Op::Row, .field = 4},
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxALL | wxALIGN_CENTER_VERTICAL, .border = 5},       // empty column
    {.op = Op::End},
    {.op = Op::End},
    {.op = Op::HLine},
    {.op = Op::End},
    {.op = Op::End},
};

// Written by every collect: the signature word and the word after the revision.
constexpr FixedBytes kFixed[] = {
    {0x00, {0x68, 0xA8}, 2},
    {0x0C, {0xFF, 0xFF}, 2},
};

// A868h, 1C3Ah, device id, 1C3Ah, device id, 0000h, FFFFh.
constexpr uint8_t kDefaultContent[] = {
    0x68, 0xA8, 0x3A, 0x1C, 0x00, 0x00, 0x3A, 0x1C, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
};
// Each ID is written little-endian over a zero word: device id 0F88h gives bytes 88h 0Fh at 04h
// and at 08h.
constexpr IdPlace kDefaultIds[] = {{0x04, IdSource::DeviceId}, {0x08, IdSource::DeviceId}};

// With these fixed bytes, each collect writes the signature and FFFFh after the fields, so they
// replace what the image held there.
const PageSpec kSpec = {
    .className = "wxPanelEEPROMSU88",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kFields,
    .grids = {},
    .layout = kLayout,
    .fixed = kFixed,
    .defaults = {.bytes = kDefaultContent, .ids = kDefaultIds},
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPanelEEPROMSU88, wxPanel);

wxBEGIN_EVENT_TABLE(wxPanelEEPROMSU88, wxPanel)
wxEND_EVENT_TABLE()

wxPanelEEPROMSU88::wxPanelEEPROMSU88() = default;

wxPanelEEPROMSU88::wxPanelEEPROMSU88(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style) {
    Create(parent, id, pos, size, style);
}

wxPanelEEPROMSU88::~wxPanelEEPROMSU88() = default;

bool wxPanelEEPROMSU88::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    // A fresh EepromPage drops the slots of any earlier build.
    m_fields = eepage::EepromPage();
    return CreatePagePanel(this, parent, id, pos, size, style);
}

void wxPanelEEPROMSU88::CreateControls() { m_fields.Build(this, kSpec); }

// The device id 0 only chooses the live ports of grids, and this page has none.
void wxPanelEEPROMSU88::ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }

CollectResult wxPanelEEPROMSU88::CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }

void wxPanelEEPROMSU88::LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
    // 0x1C3A goes in as the vendor id, but no IdPlace takes the vendor id, so 02h and 06h keep
    // 1C3Ah from kDefaultContent.
    m_fields.LoadDefault(0x1C3A, deviceId, image);
}

const eepage::PageSpec& wxPanelEEPROMSU88::Spec() { return kSpec; }

const PageBinding g_BindingEEPROMSU88 = eepage::Binding<wxPanelEEPROMSU88>::value;

// The Type 0 header page: the 64-byte header of an endpoint, every register at its fixed
// offset. Its boxes store their edits at the register's offset and width, as the Type 1 page
// does, so that what the user types is what "Set" writes.
#include "controls/page_panel.h"
#include "pages/bindings.h"
#include "pages/config/config_pages.h"

using namespace regpage;

namespace {

// Header rows: the name centred beside its value, a two-digit value 18 pixels wide.
constexpr Row H(Row row) {
    row = row.NameFlags(kLabelFlags | kCentreVertical);
    return row.digits == 2 ? row.Size(18) : row;
}

constexpr Row kRows[] = {
    H(Text("Vendor ID", 0x00, 10105, 2)),
    H(Text("Device ID", 0x02, 10106, 2)),
    H(Box("Command", 0x04, 10007, 2)),
    H(Text("Status", 0x06, 10008, 2)),
    H(Text("Revision ID", 0x08, 10009, 1)),
    H(Text("Class Code", 0x09, 10010, 3)),  // bytes 0x0B, 0x0A, 0x09: base class, sub-class, interface
    H(Box("Cache Line Size", 0x0C, 10011, 1)),
    H(Box("Primary Latency Timer", 0x0D, 10012, 1)),
    H(Text("Header Type", 0x0E, 10013, 1)),
    H(Text("BIST", 0x0F, 10014, 1)),
    H(Box("Base Address 0", 0x10, 10015, 4)),
    H(Box("Base Address 1", 0x14, 10016, 4)),
    H(Box("Base Address 2", 0x18, 10017, 4)),
    H(Box("Base Address 3", 0x1C, 10018, 4)),
    H(Box("Base Address 4", 0x20, 10019, 4)),
    H(Box("Base Address 5", 0x24, 10020, 4)),
    // right column
    H(Box("CardBus CIS Pointer", 0x28, 10022, 4)),
    H(Text("Subsystem Vendor ID", 0x2C, 10023, 2)),
    H(Text("Subsystem ID", 0x2E, 10024, 2)),
    H(Box("Expansion ROM Base Address", 0x30, 10025, 4)),
    H(Text("Capabilities Pointer", 0x34, 10026, 1)),
    H(Box("Interrupt Line", 0x3C, 10027, 1)),
    H(Box("Interrupt Pin", 0x3D, 10029, 1)),
    H(Box("Min Grant", 0x3E, 10030, 1)),
    H(Box("Max Latency", 0x3F, 10031, 1)),
};

constexpr Item kLayout[] = {Separator(), Column(0, 15), Separator(), Column(16, 24), Separator()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciConfigSpaceType0, "PCI Configuration Registers", Q64_TYPE0_HANDLERS)

void wxPanelPciConfigSpaceType0::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ShowTable();
}

const PageBinding g_BindingPciConfigSpaceType0 = regpage::Binding<wxPanelPciConfigSpaceType0>::value;

// The Type 1 header page: the 64-byte header of a bridge, every register at its fixed offset;
// each box stores its edits at its register's offset and width.
#include "controls/page_panel.h"
#include "pages/bindings.h"
#include "pages/config/config_pages.h"

using namespace regpage;

namespace {

// Header rows: a two-digit value is 18 pixels wide.
constexpr Row H(Row row) { return row.digits == 2 ? row.Size(18) : row; }

constexpr Row kRows[] = {
    H(Text("Vendor ID", 0x00, 10105, 2)),
    H(Text("Device ID", 0x02, 10106, 2)),
    H(Box("Command", 0x04, 10007, 2)),
    H(Text("Status", 0x06, 10046, 2)),
    H(Text("Revision ID", 0x08, 10047, 1)),
    H(Text("Class Code", 0x09, 10048, 3)),  // bytes 0x0B, 0x0A, 0x09: base class, sub-class, interface
    H(Box("Cache Line Size", 0x0C, 10049, 1)),
    H(Box("Primary Latency Timer", 0x0D, 10050, 1)),
    H(Text("Header Type", 0x0E, 10051, 1)),
    H(Text("BIST", 0x0F, 10052, 1)),
    H(Box("Base Address 0", 0x10, 10053, 4)),
    H(Box("Base Address 1", 0x14, 10054, 4)),
    H(Box("Primary Bus Number", 0x18, 10055, 1)),
    H(Box("Secondary Bus Number", 0x19, 10056, 1)),
    H(Box("Subordinate Bus Number", 0x1A, 10057, 1)),
    H(Box("Secondary Latency Timer", 0x1B, 10058, 1)),
    // right column
    H(Box("I/O Base", 0x1C, 10059, 1)),
    H(Box("I/O Limit", 0x1D, 10060, 1)),
    H(Text("Secondary Status", 0x1E, 10061, 2)),
    H(Box("Memory Base", 0x20, 10062, 2)),
    H(Box("Memory Limit", 0x22, 10063, 2)),
    H(Box("PF Memory Base", 0x24, 10064, 2)),
    H(Box("PF Memory Limit", 0x26, 10065, 2)),
    H(Box("PF Mem Base(high 32-bits)", 0x28, 10022, 4)),
    H(Box("PF Mem Limit(high 32-bits)", 0x2C, 10066, 4)),
    H(Box("I/O Base(high 16-bits)", 0x30, 10025, 2)),
    H(Box("I/O Limit(high 16-bits)", 0x32, 10068, 2)),
    H(Text("Capabilities Pointer", 0x34, 10026, 1)),
    H(Box("Expansion ROM Base Address", 0x38, 10069, 4)),
    H(Box("Interrupt Line", 0x3C, 10027, 1)),
    H(Box("Interrupt Pin", 0x3D, 10029, 1)),
    H(Box("Bridge Control", 0x3E, 10030, 2)),
};

constexpr Item kLayout[] = {Separator(), Column(0, 15), Separator(), Column(16, 31), Separator()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciConfigSpaceType1, "PCI Configuration Registers", Q64_TYPE1_HANDLERS)

void wxPanelPciConfigSpaceType1::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ShowTable();
}

const PageBinding g_BindingPciConfigSpaceType1 = regpage::Binding<wxPanelPciConfigSpaceType1>::value;

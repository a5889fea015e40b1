// The Type 1 header page of non-transparent bridges: a header with six base-address registers
// and no bridge windows, and the chip's BAR-configuration registers of the virtual and the
// link side, of which the device number of the function decides which side can be edited.
#include "hw/devices.h"
#include "controls/page_panel.h"
#include "pages/bindings.h"
#include "pages/config/config_pages.h"

using namespace regpage;

namespace {

constexpr Row H(Row row) { return row.digits == 2 ? row.Size(18) : row; }

constexpr Row kRows[] = {
    H(Text("Vendor ID", 0x00, 10105, 2)),
    H(Text("Device ID", 0x02, 10106, 2)),
    H(Box("Command", 0x04, 10007, 2)),
    H(Text("Status", 0x06, 10046, 2)),
    H(Text("Revision ID", 0x08, 10047, 1)),
    H(Text("Class Code", 0x09, 10048, 3)),
    H(Box("Cache Line Size", 0x0C, 10049, 1)),
    H(Box("Primary Latency Timer", 0x0D, 10050, 1)),
    H(Text("Header Type", 0x0E, 10051, 1)),
    H(Text("BIST", 0x0F, 10052, 1)),
    H(Box("Base Address 0", 0x10, 10053, 4)),
    H(Box("Base Address 1", 0x14, 10054, 4)),
    H(Box("Base Address 2", 0x18, 10055, 4)),
    H(Box("Base Address 3", 0x1C, 10059, 4)),
    H(Box("Base Address 4", 0x20, 10062, 4)),
    H(Box("Base Address 5", 0x24, 10064, 4)),
    // right column
    H(Text("SSVID", 0x2C, 10066, 2)),
    H(Text("SSID", 0x2E, 10067, 2)),
    H(Text("Capabilities Pointer", 0x34, 10026, 1)),
    H(Box("Interrupt Line", 0x3C, 10027, 1)),
    H(Text("Interrupt Pin", 0x3D, 10029, 1)),
    Spacer(),
    Box("BAR 0-1 Config for NT Virtual", 0xD0, 10034, 4),
    Box("BAR 2 Config for NT Virtual", 0xD4, 10035, 4),
    Box("BAR 2-3 Config for NT Virtual", 0xD8, 10036, 4),
    Box("BAR 4 Config for NT Virtual", 0xDC, 10037, 4),
    Box("BAR 4-5 Config for NT Virtual", 0xE0, 10038, 4),
    Box("BAR 0-1 Config for NT Link", 0xE4, 10039, 4),
    Box("BAR 2 Config for NT Link", 0xE8, 10040, 4),
    Box("BAR 2-3 Config for NT Link", 0xEC, 10041, 4),
    Box("BAR 4 Config for NT Link", 0xF0, 10042, 4),
    Box("BAR 4-5 Config for NT Link", 0xF4, 10043, 4),
};

constexpr int kFirstVirtual = 22;  // the five NT Virtual rows, then the five NT Link rows
constexpr int kFirstLink = 27;

constexpr Item kLayout[] = {Separator(), Column(0, 15), Separator(), Column(16, 31), Separator()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciConfigSpaceType1_1, "PCI Configuration Registers", Q64_TYPE1_1_HANDLERS)

void wxPanelPciConfigSpaceType1_1::ShowRegisters(uint8_t device, unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ShowTable();
    // Device 0 is the link side: its NT Virtual rows are disabled whole, its NT Link rows
    // enabled. On any other device the NT Virtual rows are enabled and the NT Link boxes
    // disabled (their labels stay enabled). Disabled boxes still show their registers.
    for (int row = kFirstVirtual; row < kFirstLink; ++row) {
        if (m_rows.Offset(row) < 0) continue;
        bool on = device != 0;
        m_rows.Enable(row, on, on, on);
    }
    for (int row = kFirstLink; row < m_rows.RowCount(); ++row) {
        if (m_rows.Offset(row) < 0) continue;
        m_rows.Enable(row, true, true, device == 0);
    }
}

namespace {

// Filled with the device number, not the device id.
void ShowPage(wxPanel* page, const DeviceRecord& record, unsigned char* image) {
    static_cast<wxPanelPciConfigSpaceType1_1*>(page)->ShowRegisters(static_cast<uint8_t>(record.ulDevice & 0xFF), image);
}

}  // namespace

const PageBinding g_BindingPciConfigSpaceType1_1 = {CreatePageOf<wxPanelPciConfigSpaceType1_1>, ShowPage,
                                                     nullptr, nullptr, nullptr,
                                                     regpage::Binding<wxPanelPciConfigSpaceType1_1>::Measure, nullptr,
                                                     nullptr};

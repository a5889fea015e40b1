// The virtual-channel page: the Virtual Channel capability (0002h) at the offset where the
// extended walk found it (the last one, if the list holds more; every fill starts from the
// reset rows, so nothing of an earlier one stays enabled). The VC1 rows need an extended VC,
// each table a non-zero table offset in its capability register. The tables lie one after
// another: the VC arbitration table at +30h, the port arbitration table of VC0 at +40h and
// that of VC1 right after it at +60h; each table is shown, labelled and stored there.
#include "pages/bindings.h"
#include "pages/capability/capability_pages.h"
#include "pagekit/capwalk.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    ExtendedHeader("Capability ID = 0002\n   Next Pointer = ", 13003).Ids(13001, 13002).BlackName(),
    Text("Port VC Capability 1", 0x04, 13006, 4).Ids(13004, 13005),
    Text("Port VC Capability 2", 0x08, 13009, 4).Ids(13007, 13008),
    Box("Port VC Control", 0x0C, 13012, 2).Ids(13010, 13011),
    Text("Port VC Status", 0x0E, 13015, 2).Ids(13013, 13014),
    Text("VC0 Resource Capability", 0x10, 13018, 4).Ids(13016, 13017),
    Box("VC0 Resource Control", 0x14, 13021, 4).Ids(13019, 13020),
    Text("VC0 Resource Status", 0x1A, 13024, 2).Ids(13022, 13023),
    Text("VC1 Resource Capability", 0x1C, 13027, 4).Ids(13025, 13026),
    Box("VC1 Resource Control", 0x20, 13030, 4).Ids(13028, 13029),
    Text("VC1 Resource Status", 0x26, 13033, 2).Ids(13031, 13032),
    Box("VC Arbitration Table", 0x30, 13036, 4).Ids(13034, 13035).Stack(4),
    // second column
    Box("Port Arbitration Table for VC0", 0x40, 13049, 4).Ids(13047, 13048).Stack(8),
    Box("Port Arbitration Table for VC1", 0x60, 13059, 4).Ids(13057, 13058).Stack(8),
};

enum : int { kLastPort = 7, kVc1Capability = 8, kVc1Control, kVc1Status, kVcTable, kVc0PortTable, kVc1PortTable };

constexpr Item kLayout[] = {Separator(), Column(0, 11), Separator(), Column(12, 13), Separator()};

// Bits 31:24 of a capability register: the offset of its table.
constexpr bool HasTable(uint32_t capability) { return (capability >> 24) != 0; }

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciExpressExtendedCapabilities2, "PCIe VC Capabilities", Q64_VC_HANDLERS)

void wxPanelPciExpressExtendedCapabilities2::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ResetAll();
    long b = -1;
    WalkExtendedCapabilities(m_rows.Image(), m_rows.ImageSize(), [&](unsigned offset, uint16_t id) {
        if (id == 0x0002) b = offset;
    });
    if (b < 0) return;

    // Fields read from bytes beyond the image count as 0.
    if (m_rows.Read(b + 0x04, 1) & 0x07) {  // Extended VC Count
        m_rows.Show(kVc1Capability, b + 0x1C);
        m_rows.Show(kVc1Control, b + 0x20);
        m_rows.Show(kVc1Status, b + 0x26);
        if (HasTable(m_rows.Read(b + 0x1C, 4))) m_rows.Show(kVc1PortTable, b + 0x60);
    }
    if (HasTable(m_rows.Read(b + 0x08, 4))) m_rows.Show(kVcTable, b + 0x30);
    if (HasTable(m_rows.Read(b + 0x10, 4))) m_rows.Show(kVc0PortTable, b + 0x40);
    m_rows.ShowRows(0, kLastPort, b);
}

const PageBinding g_BindingPciExpressExtendedCapabilities2 = regpage::Binding<wxPanelPciExpressExtendedCapabilities2>::value;

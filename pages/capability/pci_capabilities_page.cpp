// The PCI capability list page: the registers of eight kinds of classic capability, each
// shown at the offset where the walk of the list found it. Every fill starts from the reset
// rows; a capability that occurs more than once is shown at its last occurrence.
#include "pages/bindings.h"
#include "pages/capability/capability_pages.h"
#include "pagekit/capwalk.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    // 01: power management
    ClassicHeader("Capability ID = 01\n   Next Pointer = ", 10103),
    Text("Power Mng Capabilities", 0x02, 10106, 2).ValueFlags(kValueFlags | kCentreVertical),
    Box("Power Mng Control/Status", 0x04, 10109, 2),
    Text("PPB Support Extensions", 0x06, 10112, 1).Size(18).NameFlags(kLabelFlags | kCentreVertical),
    Text("PM Data", 0x07, 10115, 1).Size(18),
    // 03: vital product data
    ClassicHeader("Capability ID = 03\n   Next Pointer = ", 10118),
    Box("VPD Address Register", 0x02, 10121, 2),
    Box("VPD Data Register", 0x04, 10124, 4),
    // 04: slot identification
    ClassicHeader("Capability ID = 04\n   Next Pointer = ", 10127),
    Text("Add-in Card Slot", 0x02, 10130, 1).Size(18),
    Box("Chassis Number", 0x03, 10133, 1).Size(18),
    // 05: message signalled interrupts (the fill places the rows after the address as the
    // capability's 64-bit and per-vector-masking bits say)
    ClassicHeader("Capability ID = 05\n   Next Pointer = ", 10137),
    Box("Message Control", 0x02, 10140, 2),
    Box("Message Address", 0x04, 10143, 4),
    Box("Message Upper Address", 0x08, 10146, 4),
    Box("Message Data", 0x0C, 10149, 2),
    Box("MSI Mask", 0x10, 10152, 4),
    Box("MSI Status", 0x14, 10155, 4),
    // 06: hot swap
    ClassicHeader("Capability ID = 06\n   Next Pointer = ", 10159),
    Box("Hot swap control && status", 0x02, 10162, 2).ToolTip("test"),
    Box("Hot swap switch", 0x04, 10165, 1),
    // 07: PCI-X (the bridge form; a device's capability renames the first two rows)
    ClassicHeader("Capability ID = 07\n   Next Pointer = ", 10168),
    Box("PCI-X Secondary Status", 0x02, 10171, 2),
    Box("PCI-X Bridge Status", 0x04, 10174, 4),
    Box("Secondary Bus Upstream \n   Split Transaction", 0x08, 10177, 4),
    Box("Primary Bus Upstream \n   Split Transaction", 0x0C, 10180, 4),
    // 09: vendor specific
    ClassicHeader("Capability ID = 09\n   Next Pointer = ", 10183),
    Text("Length", 0x02, 10186, 1).Digits(4).Size(32).ValueFlags(kValueFlags | kCentreVertical),
    // 0D: bridge subsystem vendor id
    ClassicHeader("Capability ID = 0D\n   Next Pointer = ", 10201),
    Text("SSVID", 0x04, 10203, 2),
    Text("SSID", 0x06, 10205, 2),
};

// The rows of each capability: its id and the first and last row.
struct Group {
    uint8_t id;
    int first, last;
};
constexpr Group kGroups[] = {{0x01, 0, 4},   {0x03, 5, 7},   {0x04, 8, 10},  {0x05, 11, 17},
                             {0x06, 18, 20}, {0x07, 21, 25}, {0x09, 26, 27}, {0x0D, 28, 30}};

enum : int {
    kMsiHeader = 11, kMsiControl, kMsiAddress, kMsiUpperAddress, kMsiData, kMsiMask, kMsiPending,
    kPcixHeader = 21, kPcixStatus2, kPcixStatus4, kPcixSplit8, kPcixSplitC,
};

// The function whose MSI mask and pending rows the page shows (vendor 0x10B5, device 0x8606).
constexpr uint32_t kMaskedMsiFunction = 0x860610B5;

constexpr Item kLayout[] = {Separator(), Column(0, 17), Separator(), Column(18, 30)};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciCapabilities, nullptr, Q64_PCI_CAPABILITIES_HANDLERS)

void wxPanelPciCapabilities::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ResetAll();

    // The last occurrence of each known capability.
    int found[std::size(kGroups)];
    for (int& p : found) p = -1;
    WalkClassicCapabilities(m_rows.Image(), m_rows.ImageSize(), [&](unsigned p) {
        for (size_t g = 0; g < std::size(kGroups); ++g)
            if (m_rows.Image()[p] == kGroups[g].id) found[g] = int(p);
        return true;
    });

    for (size_t g = 0; g < std::size(kGroups); ++g) {
        const int p = found[g];
        if (p < 0) continue;
        const Group& group = kGroups[g];
        if (group.id == 0x05) {
            // Message Control says where the registers after the address lie: bit 7 a 64-bit
            // address (upper address at +8, data at +0x0C), bit 8 per-vector masking (mask
            // and pending bits after the data). Without its Message Control the capability
            // shows only its header.
            m_rows.Show(kMsiHeader, p);
            if (!m_rows.Show(kMsiControl, p + 0x02)) continue;
            uint32_t control = m_rows.Read(p + 0x02, 2);
            bool wide = control & 0x0080;
            bool masking = control & 0x0100;
            m_rows.Show(kMsiAddress, p + 0x04);
            if (wide) m_rows.Show(kMsiUpperAddress, p + 0x08);
            m_rows.Show(kMsiData, wide ? p + 0x0C : p + 0x08);
            if (masking && m_rows.Read(0, 4) == kMaskedMsiFunction) {
                m_rows.Show(kMsiMask, wide ? p + 0x10 : p + 0x0C);
                m_rows.Show(kMsiPending, wide ? p + 0x14 : p + 0x10);
            }
            continue;
        }
        if (group.id == 0x07 && !(m_rows.Has(0x0E, 1) && (m_rows.Read(0x0E, 1) & 0x7F) == 1)) {
            // The PCI-X capability of a device (not a bridge): its command register at +2 and
            // its status register at +4; it has no split-transaction control registers.
            m_rows.Show(kPcixHeader, p);
            m_rows.Rename(kPcixStatus2, "PCI-X Command");
            m_rows.Show(kPcixStatus2, p + 0x02);
            m_rows.Rename(kPcixStatus4, "PCI-X Status");
            m_rows.Show(kPcixStatus4, p + 0x04);
            continue;
        }
        m_rows.ShowRows(group.first, group.last, p);
    }
}

const PageBinding g_BindingPciCapabilities = regpage::Binding<wxPanelPciCapabilities>::value;

// The page of further extended capabilities: six capabilities, each in a group of rows of its
// own, each shown at the offset where the extended walk found it (the last one of its id).
// Read-only registers have read-only texts; every writable register shown stores its edits at
// the width the box shows.
#include "pages/bindings.h"
#include "pages/capability/capability_pages.h"
#include "pagekit/capwalk.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    // 0003h: Device Serial Number (read-only)
    ExtendedHeader("Capability ID = 0003\n   Next Pointer = ", 12070).Ids(12068, 12069),
    Text("Serial Number(lower 32-bit)", 0x04, 12073, 4).Ids(12071, 12072).ValueFlags(kValueFlags | kAlignBottom),
    Text("Serial Number(higher 32-bit)", 0x08, 12076, 4).Ids(12074, 12075).ValueFlags(kValueFlags | kAlignBottom),
    // 0004h: Power Budgeting
    ExtendedHeader("Capability ID = 0004\n   Next Pointer = ", 14003).Ids(14001, 14002),
    Box("Power Budget Data Select", 0x04, 14006, 1).Ids(14004, 14005).Size(18),
    Text("Power Budget Data", 0x08, 14009, 4).Ids(14007, 14008),
    Text("Power Budget Capability", 0x0C, 14012, 1).Ids(14010, 14011).Size(18),
    // 000Dh: Access Control Services
    ExtendedHeader("Capability ID = 000D\n   Next Pointer = ", 15002).Ids(15000, 15001),
    Box("ACS Capabilities", 0x04, 15005, 4).Ids(15003, 15004),  // ACS Capability and ACS Control
    Box("Egress Control Vector", 0x08, 15008, 1).Ids(15006, 15007),  // its first byte
    // 0012h: Multicast
    ExtendedHeader("Capability ID = 0012\n   Next Pointer = ", 16002).Ids(16000, 16001),
    Text("Multicase Capability", 0x04, 16005, 2).Ids(16003, 16004),
    Box("Multicase Control", 0x06, 16008, 2).Ids(16006, 16007),
    Box("Multicast Base Addr 0", 0x08, 16011, 4).Ids(16009, 16010),
    Box("Multicase Base Addr 1", 0x0C, 16014, 4).Ids(16012, 16013),
    Box("Multicase Receive", 0x10, 16017, 4).Ids(16015, 16016),
    Box("Multicase Block All", 0x18, 16020, 4).Ids(16018, 16019),
    Box("Multicase Block Untranslated", 0x20, 16023, 4).Ids(16021, 16022),
    // second column. 0018h: Latency Tolerance Reporting
    ExtendedHeader("Capability ID = 0018\n   Next Pointer = ", 17002).Ids(17000, 17001),
    Box("Max Snoop Latency", 0x04, 17005, 2).Ids(17003, 17004),
    Box("Max No-Snoop Latency", 0x06, 17008, 2).Ids(17006, 17007),
    // 001Eh: L1 PM Substates
    ExtendedHeader("Capability ID = 001E\n   Next Pointer = ", 18002).Ids(18000, 18001),
    Text("L1PM Substates Capability", 0x04, 18013, 4).Ids(18003, 18004),
    Box("L1PM Substates Control 1", 0x08, 18014, 4).Ids(18005, 18006),
    Box("L1PM Substates Control 2", 0x0C, 18015, 4).Ids(18007, 18008),
};

struct Group {
    uint16_t id;
    int first, last;
};
constexpr Group kGroups[] = {{0x0003, 0, 2},   {0x0004, 3, 6},   {0x000D, 7, 9},
                             {0x0012, 10, 17}, {0x0018, 18, 20}, {0x001E, 21, 24}};

constexpr int kEgressControlVector = 9;
constexpr uint32_t kAcsEgressControl = 0x0020;  // ACS Capability bit 5: the vector exists

constexpr Item kLayout[] = {Separator(), Separator(), Column(0, 17), Separator(), Column(18, 24), Separator()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciExpressExtendedCapabilities3, "PCIe Extended Capabilities", Q64_EXTENDED_HANDLERS)

void wxPanelPciExpressExtendedCapabilities3::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ResetAll();
    long found[std::size(kGroups)];
    for (long& b : found) b = -1;
    WalkExtendedCapabilities(m_rows.Image(), m_rows.ImageSize(), [&](unsigned offset, uint16_t id) {
        for (size_t g = 0; g < std::size(kGroups); ++g)
            if (id == kGroups[g].id) found[g] = offset;
    });
    for (size_t g = 0; g < std::size(kGroups); ++g) {
        const long b = found[g];
        if (b < 0) continue;
        for (int row = kGroups[g].first; row <= kGroups[g].last; ++row) {
            // The Egress Control Vector exists only where the ACS Capability register says so.
            if (row == kEgressControlVector && !(m_rows.Read(b + 0x04, 2) & kAcsEgressControl)) continue;
            m_rows.Show(row, b + m_rows.Entry(row).offset);
        }
    }
}

const PageBinding g_BindingPciExpressExtendedCapabilities3 = regpage::Binding<wxPanelPciExpressExtendedCapabilities3>::value;

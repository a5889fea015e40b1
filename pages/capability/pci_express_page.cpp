// The PCI Express capability page: the registers of capability 10h at the offsets where the
// classic walk found it (the last one, if the list holds more). The second set of device,
// link and slot registers is shown when Link Capabilities reports a maximum link speed code of
// 2 or more; the root registers are never shown. Every fill starts from the reset rows, so a
// function without the capability shows none of the previous function's registers.
#include <cstdio>

#include "pages/bindings.h"
#include "pages/capability/capability_pages.h"
#include "pagekit/capwalk.h"
#include "platform/win32.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    ClassicHeader("Capability ID = 10\n   Next Pointer = ", 11003).Ids(11001, 11002),
    Text("PCI Express Capabilities", 0x02, 11006, 2).Ids(11004, 11005),
    Text("Device Capabilities", 0x04, 11009, 4).Ids(11007, 11008),
    Box("Device Control", 0x08, 11012, 2).Ids(11010, 11011).EditLine("Cap1003Updated, ulOffset=%lx, ulValue=%lx"),
    Box("Device Status", 0x0A, 11015, 2).Ids(11013, 11014),
    Text("Link Capabilities", 0x0C, 11018, 4).Ids(11016, 11017).ValueFlags(kValueFlags | kCentreVertical),
    Box("Link Control", 0x10, 11021, 2).Ids(11019, 11020),
    Box("Link Status", 0x12, 11024, 2).Ids(11022, 11023),
    Text("Slot Capabilities", 0x14, 11027, 4).Ids(11025, 11026),
    Box("Slot Control", 0x18, 11030, 2).Ids(11028, 11029),
    Box("Slot Status", 0x1A, 11033, 2).Ids(11031, 11032),
    UnstoredBox("Root Control", 0, 11036, 2).Ids(11034, 11035).BuiltDisabled(),
    UnstoredBox("Root Capabilities", 0, 11042, 2).Ids(11040, 11041).BuiltDisabled(),
    UnstoredBox("Root Status", 0, 11039, 4).Ids(11037, 11038).BuiltDisabled(),
    // shown for a maximum link speed code of 2 or more
    Text("Device Capabilities 2", 0x24, 11045, 4).Ids(11043, 11044),
    Box("Device Control 2", 0x28, 11048, 2).Ids(11046, 11047).EditLine("Cap100fUpdated, ulOffset=%lx, ulValue=%lx"),
    Box("Device Status 2", 0x2A, 11051, 2).Ids(11049, 11050),
    Text("Link Capabilities 2", 0x2C, 11054, 4).Ids(11052, 11053),
    Box("Link Control 2", 0x30, 11057, 2).Ids(11055, 11056).EditLine("Cap1012Updated, ulOffset=%lx, ulValue=%lx"),
    Box("Link Status 2", 0x32, 11060, 2).Ids(11058, 11059),
    Text("Slot Capabilities 2", 0x34, 11063, 4).Ids(11061, 11062),
    Box("Slot Control 2", 0x38, 11066, 2).Ids(11064, 11065),
    Box("Slot Status 2", 0x3A, 11069, 2).Ids(11067, 11068),
};

constexpr int kLastFirstSet = 10;  // rows 0 to 10: header to Slot Status
constexpr int kFirstSecondSet = 14;

constexpr Item kLayout[] = {Separator(), Column(0, 13), Separator(), Column(14, 22), Separator(), Column(1, 0)};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciExpressCapabilities, "PCIe Capabilities", Q64_PCI_EXPRESS_HANDLERS)

void wxPanelPciExpressCapabilities::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ResetAll();

    long cap = -1;
    WalkClassicCapabilities(m_rows.Image(), m_rows.ImageSize(), [&](unsigned p) {
        if (m_rows.Image()[p] != 0x10) return true;
        char line[96];
        std::snprintf(line, sizeof line, "ucNext=%x, *pByte=%x, *pLinkSpeed=%x, [+0x28]=%x", p, 0x10u,
                      unsigned(m_rows.Read(p + 0x0C, 1)), p + 0x28);
        OutputDebugStringA(line);
        cap = p;
        return true;
    });
    if (cap < 0) return;

    m_rows.ShowRows(0, kLastFirstSet, cap);
    // A speed code read from a byte beyond the image counts as 0.
    if ((m_rows.Read(cap + 0x0C, 1) & 0x0F) >= 2)
        m_rows.ShowRows(kFirstSecondSet, m_rows.RowCount() - 1, cap);
}

const PageBinding g_BindingPciExpressCapabilities = regpage::Binding<wxPanelPciExpressCapabilities>::value;

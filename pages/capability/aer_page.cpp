// The AER page: the Advanced Error Reporting capability (0001h) at the offset where the
// extended walk found it (the last one, if the list holds more). Its secondary registers
// belong only to a function whose PCI Express capability says it is a bridge between PCI
// Express and PCI/PCI-X; on every other function (one without a PCI Express capability
// included) they stay reset.
#include "pages/bindings.h"
#include "pages/capability/capability_pages.h"
#include "pagekit/capwalk.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    ExtendedHeader("Capability ID = 0001\n   Next Pointer = ", 12003).Ids(12001, 12002),
    Box("Uncorrectable Error Status", 0x04, 12006, 4).Ids(12004, 12005),
    Box("Uncorrectable Error Mask", 0x08, 12009, 4).Ids(12007, 12008),
    Box("Uncorrectable Error Severity", 0x0C, 12012, 4).Ids(12010, 12011),
    Box("Correctable Error Status", 0x10, 12015, 4).Ids(12013, 12014),
    Box("Correctable Error Mask", 0x14, 12018, 4).Ids(12016, 12017),
    Box("Advanced Error Cap && Ctrl", 0x18, 12021, 4).Ids(12019, 12020),
    Text("Header Log", 0x1C, 12024, 4).Ids(12022, 12023).Stack(4),
    // a bridge's secondary registers
    Box("2nd Uncorr. Err Status", 0x2C, 12061, 4).Ids(12059, 12060),
    Box("2nd Uncorr. Err Mask", 0x30, 12064, 4).Ids(12062, 12063),
    Box("2nd Uncorr. Err Severity", 0x34, 12067, 4).Ids(12065, 12066),
    Box("2nd Error Cap && Ctrl", 0x38, 12030, 4).Ids(12028, 12029),
    Text("Header Log", 0x3C, 12034, 4).Ids(12031, 12032).Stack(4),
};

constexpr int kLastCommon = 7;
constexpr int kFirstBridge = 8;

constexpr Item kLayout[] = {Separator(), Column(0, 12), Separator()};

// Device/port types of a PCI Express capability that bridge to PCI/PCI-X.
constexpr unsigned kPcieToPciBridge = 7;
constexpr unsigned kPciToPcieBridge = 8;

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelPciExpressExtendedCapabilities1, "PCIe AER Capabilities", Q64_AER_HANDLERS)

void wxPanelPciExpressExtendedCapabilities1::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);

    // The bridge test: the device/port type of the first PCI Express capability.
    int express = FindClassicCapability(m_rows.Image(), m_rows.ImageSize(), 0x10);
    unsigned type = express >= 0 && m_rows.Has(express + 2, 1) ? m_rows.Read(express + 2, 1) >> 4 : 0;
    bool bridge = express >= 0 && m_rows.Has(express + 2, 1) && (type == kPcieToPciBridge || type == kPciToPcieBridge);

    m_rows.ResetAll();
    long found = -1;
    WalkExtendedCapabilities(m_rows.Image(), m_rows.ImageSize(), [&](unsigned offset, uint16_t id) {
        if (id == 0x0001) found = offset;
    });
    if (found < 0) return;
    if (bridge)
        m_rows.ShowRows(kFirstBridge, m_rows.RowCount() - 1, found);
    m_rows.ShowRows(0, kLastCommon, found);
}

const PageBinding g_BindingPciExpressExtendedCapabilities1 = regpage::Binding<wxPanelPciExpressExtendedCapabilities1>::value;

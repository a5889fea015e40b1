// The capability pages: the classic capability list, the PCI Express capability, and the
// pages of the PCI Express extended capabilities. Each page finds its capabilities by walking
// the lists of the configuration image (pages/capwalk.h) and shows their registers at the
// offsets where it found them.
#pragma once

#include "controls/page_panel.h"

#include <cstdint>

#include <wx/scrolwin.h>

#include "pages/engine/register_rows.h"

// The boilerplate every capability page shares: construction, the builder, the fill, and the
// engine that holds the rows.
#define Q64_CAPABILITY_PAGE_COMMON(cls, windowId, defaultSize)                                       \
    wxDECLARE_DYNAMIC_CLASS(cls);                                                                     \
    wxDECLARE_EVENT_TABLE();                                                                          \
                                                                                                      \
public:                                                                                               \
    cls();                                                                                            \
    cls(wxWindow* parent, wxWindowID id = windowId, const wxPoint& pos = wxDefaultPosition,           \
        const wxSize& size = defaultSize, long style = wxTAB_TRAVERSAL);                              \
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style); \
    void CreateControls();                                                                            \
    void ShowRegisters(unsigned char* cfg);                                                           \
    regpage::RegisterRows& Rows() { return m_rows; }                                                  \
                                                                                                      \
private:                                                                                              \
    static std::span<const regpage::Row> RowTable();                                                  \
    regpage::RegisterRows m_rows{RowTable()};                                                         \
    unsigned char* m_pCfg = nullptr;                                                                  \
                                                                                                      \
public:

// Handlers of the PCI capability list page: X(name, value control id).
#define Q64_PCI_CAPABILITIES_HANDLERS(X)                                                            \
    X(OnTextctrlPmControlStatusUpdated, 10109) X(OnTextctrlVpdAddressUpdated, 10121)                \
    X(OnTextctrlVpdDataUpdated, 10124) X(OnTextctrlChassisNumberUpdated, 10133)                     \
    X(OnTextctrlMessageControlUpdated, 10140) X(OnTextctrlMessageAddressUpdated, 10143)             \
    X(OnTextctrlMessageUpperAddressUpdated, 10146) X(OnTextctrlMessageDataUpdated, 10149)           \
    X(OnTextctrlMsiMaskUpdated, 10152) X(OnTextctrlMsiStatusUpdated, 10155)                         \
    X(OnTextctrlHotSwapControlStatusUpdated, 10162) X(OnTextctrlHotSwapSwitchUpdated, 10165)        \
    X(OnTextctrlPcixSecondaryStatusUpdated, 10171) X(OnTextctrlPcixBridgeStatusUpdated, 10174)      \
    X(OnTextctrlSecondaryUpstreamSplitUpdated, 10177) X(OnTextctrlPrimaryUpstreamSplitUpdated, 10180)

class wxPanelPciCapabilities : public wxScrolledWindow {
    Q64_CAPABILITY_PAGE_COMMON(wxPanelPciCapabilities, 10100, wxDefaultSize)
    Q64_PCI_CAPABILITIES_HANDLERS(Q64_DECLARE_ROW_HANDLER)
};

// Handlers of the PCI Express capability page.
#define Q64_PCI_EXPRESS_HANDLERS(X)                                                                 \
    X(OnTextctrlDataCap1003Updated, 11012) X(OnTextctrlDataCap1004Updated, 11015)                   \
    X(OnTextctrlDataCap1006Updated, 11021) X(OnTextctrlDataCap1007Updated, 11024)                   \
    X(OnTextctrlDataCap1009Updated, 11030) X(OnTextctrlDataCap100aUpdated, 11033)                   \
    X(OnTextctrlDataCap100fUpdated, 11048) X(OnTextctrlDataCap1010Updated, 11051)                   \
    X(OnTextctrlDataCap1012Updated, 11057) X(OnTextctrlDataCap1013Updated, 11060)                   \
    X(OnTextctrlDataCap1015Updated, 11066) X(OnTextctrlDataCap1016Updated, 11069)

class wxPanelPciExpressCapabilities : public wxScrolledWindow {
    Q64_CAPABILITY_PAGE_COMMON(wxPanelPciExpressCapabilities, 11000, wxSize(300, -1))
    Q64_PCI_EXPRESS_HANDLERS(Q64_DECLARE_ROW_HANDLER)
};

// Defines what Q64_CAPABILITY_PAGE_COMMON declares, except ShowRegisters: the page's rows are
// kRows and its top sizer kLayout, both in the page's source file; `caption` may be null.
#define Q64_CAPABILITY_PAGE_IMPLEMENT(cls, caption)                                                   \
    wxIMPLEMENT_DYNAMIC_CLASS(cls, wxPanel);                                                          \
    std::span<const regpage::Row> cls::RowTable() { return kRows; }                                   \
    cls::cls() = default;                                                                             \
    cls::cls(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {   \
        Create(parent, id, pos, size, style);                                                         \
    }                                                                                                 \
    bool cls::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,         \
                     long style) {                                                                    \
        return CreatePagePanel(this, parent, id, pos, size, style);                                   \
    }                                                                                                 \
    void cls::CreateControls() { m_rows.Build(this, caption, kLayout); }

// The page binding of a capability page: created through its constructor, filled with the image.
#define Q64_CAPABILITY_PAGE_BINDING(cls, binding)                                                     \
    namespace {                                                                                       \
    wxPanel* Create##cls(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,     \
                         long style) {                                                                \
        return new cls(parent, id, pos, size, style);                                                 \
    }                                                                                                 \
    void Show##cls(wxPanel* page, const DeviceRecord&, unsigned char* image) {                        \
        static_cast<cls*>(page)->ShowRegisters(image);                                                \
    }                                                                                                 \
    }                                                                                                 \
    const PageBinding binding = {Create##cls, Show##cls, nullptr, nullptr, nullptr};

// Handlers of the AER page.
#define Q64_AER_HANDLERS(X)                                                                         \
    X(OnTextctrlDataCap000101Updated, 12006) X(OnTextctrlDataCap000102Updated, 12009)               \
    X(OnTextctrlDataCap000103Updated, 12012) X(OnTextctrlDataCap000104Updated, 12015)               \
    X(OnTextctrlDataCap000105Updated, 12018) X(OnTextctrlDataCap000106Updated, 12021)               \
    X(OnTextctrlDataCap000108Updated, 12061) X(OnTextctrlDataCap000109Updated, 12064)               \
    X(OnTextctrlDataCap00010aUpdated, 12067) X(OnTextctrlDataCap00010bUpdated, 12030)

// The Advanced Error Reporting capability (0001h); a bridge between PCI Express and PCI/PCI-X
// also shows its secondary registers.
class wxPanelPciExpressExtendedCapabilities1 : public wxScrolledWindow {
    Q64_CAPABILITY_PAGE_COMMON(wxPanelPciExpressExtendedCapabilities1, 12000, wxSize(300, -1))
    Q64_AER_HANDLERS(Q64_DECLARE_ROW_HANDLER)
};

// Handlers of the virtual-channel page.
#define Q64_VC_HANDLERS(X)                                                                          \
    X(OnTextctrlDataCap000203Updated, 13012) X(OnTextctrlDataCap000206Updated, 13021)               \
    X(OnTextctrlDataCap000209Updated, 13030)                                                        \
    X(OnTextctrlDataCap00020b00Updated, 13036) X(OnTextctrlDataCap00020b01Updated, 13037)           \
    X(OnTextctrlDataCap00020b02Updated, 13038) X(OnTextctrlDataCap00020b03Updated, 13039)           \
    X(OnTextctrlDataCap00020c00Updated, 13049) X(OnTextctrlDataCap00020c01Updated, 13050)           \
    X(OnTextctrlDataCap00020c02Updated, 13051) X(OnTextctrlDataCap00020c03Updated, 13052)           \
    X(OnTextctrlDataCap00020c04Updated, 13053) X(OnTextctrlDataCap00020c05Updated, 13054)           \
    X(OnTextctrlDataCap00020c06Updated, 13055) X(OnTextctrlDataCap00020c07Updated, 13056)           \
    X(OnTextctrlDataCap00020d00Updated, 13059) X(OnTextctrlDataCap00020d01Updated, 13060)           \
    X(OnTextctrlDataCap00020d02Updated, 13061) X(OnTextctrlDataCap00020d03Updated, 13062)           \
    X(OnTextctrlDataCap00020d04Updated, 13063) X(OnTextctrlDataCap00020d05Updated, 13064)           \
    X(OnTextctrlDataCap00020d06Updated, 13065) X(OnTextctrlDataCap00020d07Updated, 13066)

// The Virtual Channel capability (0002h): the port's registers, VC0 and VC1, the VC
// arbitration table and the port arbitration tables of VC0 and VC1.
class wxPanelPciExpressExtendedCapabilities2 : public wxScrolledWindow {
    Q64_CAPABILITY_PAGE_COMMON(wxPanelPciExpressExtendedCapabilities2, 13000, wxSize(300, -1))
    Q64_VC_HANDLERS(Q64_DECLARE_ROW_HANDLER)
};

// Handlers of the page of further extended capabilities.
#define Q64_EXTENDED_HANDLERS(X)                                                                    \
    X(OnTextctrlDataCap000401Updated, 14006) X(OnTextctrlDataCap000d01Updated, 15005)               \
    X(OnTextctrlDataCap000d02Updated, 15008) X(OnTextctrlDataCap001202Updated, 16008)               \
    X(OnTextctrlDataCap001203Updated, 16011) X(OnTextctrlDataCap001204Updated, 16014)               \
    X(OnTextctrlDataCap001205Updated, 16017) X(OnTextctrlDataCap001206Updated, 16020)               \
    X(OnTextctrlDataCap001207Updated, 16023) X(OnTextctrlDataCap001801Updated, 17005)               \
    X(OnTextctrlDataCap001802Updated, 17008) X(OnTextctrlDataCap001e02Updated, 18014)               \
    X(OnTextctrlDataCap001e03Updated, 18015)

// Device Serial Number (0003h), Power Budgeting (0004h), Access Control Services (000Dh),
// Multicast (0012h), Latency Tolerance Reporting (0018h) and L1 PM Substates (001Eh), each in a
// group of rows of its own.
class wxPanelPciExpressExtendedCapabilities3 : public wxScrolledWindow {
    Q64_CAPABILITY_PAGE_COMMON(wxPanelPciExpressExtendedCapabilities3, 14000, wxSize(300, -1))
    Q64_EXTENDED_HANDLERS(Q64_DECLARE_ROW_HANDLER)
};

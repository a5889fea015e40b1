// The capability pages: the classic capability list, the PCI Express capability, and the
// pages of the PCI Express extended capabilities. Each page finds its capabilities by walking
// the lists of the configuration image (pages/capwalk.h) and shows their registers at the
// offsets where it found them.
#pragma once

#include <cstdint>

#include <wx/panel.h>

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

class wxPanelPciCapabilities : public wxPanel {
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

class wxPanelPciExpressCapabilities : public wxPanel {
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
        wxPanel::Create(parent, id, pos, size, style, "panel");                                       \
        CreateControls();                                                                             \
        if (GetSizer()) GetSizer()->Fit(this);                                                        \
        return true;                                                                                  \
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

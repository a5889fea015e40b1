// The capability pages: the classic capability list, the PCI Express capability, and the
// pages of the PCI Express extended capabilities. Each page finds its capabilities by walking
// the lists of the configuration image (pagekit/capwalk.h) and shows their registers at the
// offsets where it found them.
#pragma once

#include <cstdint>

#include <wx/scrolwin.h>

#include "pages/engine/register_page.h"

// Handlers of the PCI capability list page: X(class, name, value control id).
#define Q64_PCI_CAPABILITIES_HANDLERS(X, cls)                                                            \
    X(cls, OnTextctrlPmControlStatusUpdated, 10109) X(cls, OnTextctrlVpdAddressUpdated, 10121)                \
    X(cls, OnTextctrlVpdDataUpdated, 10124) X(cls, OnTextctrlChassisNumberUpdated, 10133)                     \
    X(cls, OnTextctrlMessageControlUpdated, 10140) X(cls, OnTextctrlMessageAddressUpdated, 10143)             \
    X(cls, OnTextctrlMessageUpperAddressUpdated, 10146) X(cls, OnTextctrlMessageDataUpdated, 10149)           \
    X(cls, OnTextctrlMsiMaskUpdated, 10152) X(cls, OnTextctrlMsiStatusUpdated, 10155)                         \
    X(cls, OnTextctrlHotSwapControlStatusUpdated, 10162) X(cls, OnTextctrlHotSwapSwitchUpdated, 10165)        \
    X(cls, OnTextctrlPcixSecondaryStatusUpdated, 10171) X(cls, OnTextctrlPcixBridgeStatusUpdated, 10174)      \
    X(cls, OnTextctrlSecondaryUpstreamSplitUpdated, 10177) X(cls, OnTextctrlPrimaryUpstreamSplitUpdated, 10180)

class wxPanelPciCapabilities : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciCapabilities, 10100)
    void ShowRegisters(unsigned char* cfg);
    Q64_PCI_CAPABILITIES_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciCapabilities)
};

// Handlers of the PCI Express capability page.
#define Q64_PCI_EXPRESS_HANDLERS(X, cls)                                                                 \
    X(cls, OnTextctrlDataCap1003Updated, 11012) X(cls, OnTextctrlDataCap1004Updated, 11015)                   \
    X(cls, OnTextctrlDataCap1006Updated, 11021) X(cls, OnTextctrlDataCap1007Updated, 11024)                   \
    X(cls, OnTextctrlDataCap1009Updated, 11030) X(cls, OnTextctrlDataCap100aUpdated, 11033)                   \
    X(cls, OnTextctrlDataCap100fUpdated, 11048) X(cls, OnTextctrlDataCap1010Updated, 11051)                   \
    X(cls, OnTextctrlDataCap1012Updated, 11057) X(cls, OnTextctrlDataCap1013Updated, 11060)                   \
    X(cls, OnTextctrlDataCap1015Updated, 11066) X(cls, OnTextctrlDataCap1016Updated, 11069)

class wxPanelPciExpressCapabilities : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciExpressCapabilities, 11000)
    void ShowRegisters(unsigned char* cfg);
    Q64_PCI_EXPRESS_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciExpressCapabilities)
};

// Handlers of the AER page.
#define Q64_AER_HANDLERS(X, cls)                                                                         \
    X(cls, OnTextctrlDataCap000101Updated, 12006) X(cls, OnTextctrlDataCap000102Updated, 12009)               \
    X(cls, OnTextctrlDataCap000103Updated, 12012) X(cls, OnTextctrlDataCap000104Updated, 12015)               \
    X(cls, OnTextctrlDataCap000105Updated, 12018) X(cls, OnTextctrlDataCap000106Updated, 12021)               \
    X(cls, OnTextctrlDataCap000108Updated, 12061) X(cls, OnTextctrlDataCap000109Updated, 12064)               \
    X(cls, OnTextctrlDataCap00010aUpdated, 12067) X(cls, OnTextctrlDataCap00010bUpdated, 12030)

// The Advanced Error Reporting capability (0001h); a bridge between PCI Express and PCI/PCI-X
// also shows its secondary registers.
class wxPanelPciExpressExtendedCapabilities1 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciExpressExtendedCapabilities1, 12000)
    void ShowRegisters(unsigned char* cfg);
    Q64_AER_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciExpressExtendedCapabilities1)
};

// Handlers of the virtual-channel page.
#define Q64_VC_HANDLERS(X, cls)                                                                          \
    X(cls, OnTextctrlDataCap000203Updated, 13012) X(cls, OnTextctrlDataCap000206Updated, 13021)               \
    X(cls, OnTextctrlDataCap000209Updated, 13030)                                                        \
    X(cls, OnTextctrlDataCap00020b00Updated, 13036) X(cls, OnTextctrlDataCap00020b01Updated, 13037)           \
    X(cls, OnTextctrlDataCap00020b02Updated, 13038) X(cls, OnTextctrlDataCap00020b03Updated, 13039)           \
    X(cls, OnTextctrlDataCap00020c00Updated, 13049) X(cls, OnTextctrlDataCap00020c01Updated, 13050)           \
    X(cls, OnTextctrlDataCap00020c02Updated, 13051) X(cls, OnTextctrlDataCap00020c03Updated, 13052)           \
    X(cls, OnTextctrlDataCap00020c04Updated, 13053) X(cls, OnTextctrlDataCap00020c05Updated, 13054)           \
    X(cls, OnTextctrlDataCap00020c06Updated, 13055) X(cls, OnTextctrlDataCap00020c07Updated, 13056)           \
    X(cls, OnTextctrlDataCap00020d00Updated, 13059) X(cls, OnTextctrlDataCap00020d01Updated, 13060)           \
    X(cls, OnTextctrlDataCap00020d02Updated, 13061) X(cls, OnTextctrlDataCap00020d03Updated, 13062)           \
    X(cls, OnTextctrlDataCap00020d04Updated, 13063) X(cls, OnTextctrlDataCap00020d05Updated, 13064)           \
    X(cls, OnTextctrlDataCap00020d06Updated, 13065) X(cls, OnTextctrlDataCap00020d07Updated, 13066)

// The Virtual Channel capability (0002h): the port's registers, VC0 and VC1, the VC
// arbitration table and the port arbitration tables of VC0 and VC1.
class wxPanelPciExpressExtendedCapabilities2 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciExpressExtendedCapabilities2, 13000)
    void ShowRegisters(unsigned char* cfg);
    Q64_VC_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciExpressExtendedCapabilities2)
};

// Handlers of the page of further extended capabilities.
#define Q64_EXTENDED_HANDLERS(X, cls)                                                                    \
    X(cls, OnTextctrlDataCap000401Updated, 14006) X(cls, OnTextctrlDataCap000d01Updated, 15005)               \
    X(cls, OnTextctrlDataCap000d02Updated, 15008) X(cls, OnTextctrlDataCap001202Updated, 16008)               \
    X(cls, OnTextctrlDataCap001203Updated, 16011) X(cls, OnTextctrlDataCap001204Updated, 16014)               \
    X(cls, OnTextctrlDataCap001205Updated, 16017) X(cls, OnTextctrlDataCap001206Updated, 16020)               \
    X(cls, OnTextctrlDataCap001207Updated, 16023) X(cls, OnTextctrlDataCap001801Updated, 17005)               \
    X(cls, OnTextctrlDataCap001802Updated, 17008) X(cls, OnTextctrlDataCap001e02Updated, 18014)               \
    X(cls, OnTextctrlDataCap001e03Updated, 18015)

// Device Serial Number (0003h), Power Budgeting (0004h), Access Control Services (000Dh),
// Multicast (0012h), Latency Tolerance Reporting (0018h) and L1 PM Substates (001Eh), each in a
// group of rows of its own.
class wxPanelPciExpressExtendedCapabilities3 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciExpressExtendedCapabilities3, 14000)
    void ShowRegisters(unsigned char* cfg);
    Q64_EXTENDED_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciExpressExtendedCapabilities3)
};

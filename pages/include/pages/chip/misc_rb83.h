// The "Misc" page of the RB83 PCI Express-to-PCI bridges (RB-83 to RB-87) and the VD-11/12/13
// decoder bridge: 43 chip registers, 41 between 0x40 and 0xEF and two in the extended space
// (0x304, 0x310). While the bridge reports the PCI-to-PCI bridge sub-class (0x04) its BAR
// and memory-window rows are disabled and keep their texts.
#pragma once

#include "pages/engine/register_page.h"

// The 42 handlers (the secondary header type is read-only and has none).
#define Q64_MISC_RB83_HANDLERS(X, cls)                                                                   \
    X(cls, OnTextctrl040Updated, 22001) X(cls, OnTextctrl042Updated, 22002)                              \
    X(cls, OnTextctrl044Updated, 20009) X(cls, OnTextctrl046Updated, 20012)                              \
    X(cls, OnTextctrl048Updated, 20015) X(cls, OnTextctrl04CUpdated, 20018)                              \
    X(cls, OnTextctrl04DUpdated, 20021) X(cls, OnTextctrl050Updated, 20027)                              \
    X(cls, OnTextctrl054Updated, 20030) X(cls, OnTextctrl058Updated, 20033)                              \
    X(cls, OnTextctrl05CUpdated, 20036) X(cls, OnTextctrl060Updated, 20039)                              \
    X(cls, OnTextctrl064Updated, 20042) X(cls, OnTextctrl068Updated, 20045)                              \
    X(cls, OnTextctrl06BUpdated, 20048) X(cls, OnTextctrl06CUpdated, 20051)                              \
    X(cls, OnTextctrl06EUpdated, 20054) X(cls, OnTextctrl070Updated, 20057)                              \
    X(cls, OnTextctrl071Updated, 22005) X(cls, OnTextctrl072Updated, 22008)                              \
    X(cls, OnTextctrl078Updated, 22011) X(cls, OnTextctrl074Updated, 22014)                              \
    X(cls, OnTextctrl07CUpdated, 22017) X(cls, OnTextctrl07DUpdated, 22020)                              \
    X(cls, OnTextctrl07EUpdated, 22023) X(cls, OnTextctrl07FUpdated, 22026)                              \
    X(cls, OnTextctrl088Updated, 22029) X(cls, OnTextctrl08CUpdated, 22032)                              \
    X(cls, OnTextctrl098Updated, 22035) X(cls, OnTextctrl09CUpdated, 25003)                              \
    X(cls, OnTextctrl0A4Updated, 25006) X(cls, OnTextctrl0A8Updated, 25009)                              \
    X(cls, OnTextctrl0ACUpdated, 25012) X(cls, OnTextctrl0CCUpdated, 25015)                              \
    X(cls, OnTextctrl0D0Updated, 25018) X(cls, OnTextctrl0D4Updated, 25021)                              \
    X(cls, OnTextctrl0E0Updated, 25024) X(cls, OnTextctrl0E4Updated, 25027)                              \
    X(cls, OnTextctrl0E8Updated, 25030) X(cls, OnTextctrl0ECUpdated, 25033)                              \
    X(cls, OnTextctrl304Updated, 25036) X(cls, OnTextctrl310Updated, 25039)

class wxPanelMiscRB83 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscRB83, 25000)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_RB83_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscRB83)
};

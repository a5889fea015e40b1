// The "Misc" page of the RG-47 and RG-48 PCI Express-to-PCI bridges: 27 chip registers, 18
// between 0x40 and 0xE3 and 9 in the extended space at 0x300 to 0x327 (shown only when the
// image reaches them). The first three take any typed character, up to their typing limit.
#pragma once

#include "pages/engine/register_page.h"

#define Q64_MISC_RG47_HANDLERS(X, cls)                                                                   \
    X(cls, OnTextctrl040Updated, 22001) X(cls, OnTextctrl048Updated, 22002)                              \
    X(cls, OnTextctrl050Updated, 20009) X(cls, OnTextctrl052Updated, 20012)                              \
    X(cls, OnTextctrl054Updated, 20015) X(cls, OnTextctrl058Updated, 20018)                              \
    X(cls, OnTextctrl05CUpdated, 20021) X(cls, OnTextctrl060Updated, 20024)                              \
    X(cls, OnTextctrl068Updated, 20027) X(cls, OnTextctrl070Updated, 20030)                              \
    X(cls, OnTextctrl078Updated, 20033) X(cls, OnTextctrl088Updated, 20036)                              \
    X(cls, OnTextctrl08CUpdated, 20039) X(cls, OnTextctrl0A4Updated, 20042)                              \
    X(cls, OnTextctrl0D4Updated, 20045) X(cls, OnTextctrl0D8Updated, 20048)                              \
    X(cls, OnTextctrl0DCUpdated, 20051) X(cls, OnTextctrl0E0Updated, 20054)                              \
    X(cls, OnTextctrl300Updated, 20057) X(cls, OnTextctrl310Updated, 22005)                              \
    X(cls, OnTextctrl312Updated, 22008) X(cls, OnTextctrl314Updated, 22011)                              \
    X(cls, OnTextctrl318Updated, 22014) X(cls, OnTextctrl31CUpdated, 22017)                              \
    X(cls, OnTextctrl320Updated, 22020) X(cls, OnTextctrl324Updated, 22023)                              \
    X(cls, OnTextctrl326Updated, 22026)

class wxPanelMiscRG47 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscRG47, 32602)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_RG47_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscRG47)
};

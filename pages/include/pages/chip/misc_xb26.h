// The "Misc" page of the XB26 PCI-X to PCI-X bridge: twenty chip registers between 0x40 and
// 0xBB (data buffering, chip and arbiter controls, retry counters and timers, the opaque
// memory window, the private device mask), each at its fixed offset and editable at its width.
#pragma once

#include "pages/engine/register_page.h"

// The handlers, one per row: X(cls, name, value control id).
#define Q64_MISC_XB26_HANDLERS(X, cls)                                                                   \
    X(cls, OnTextctrl040Updated, 22001) X(cls, OnTextctrl042Updated, 22002)                              \
    X(cls, OnTextctrl044Updated, 20009) X(cls, OnTextctrl048Updated, 20012)                              \
    X(cls, OnTextctrl049Updated, 20015) X(cls, OnTextctrl050Updated, 20018)                              \
    X(cls, OnTextctrl054Updated, 20021) X(cls, OnTextctrl058Updated, 20024)                              \
    X(cls, OnTextctrl05CUpdated, 20027) X(cls, OnTextctrl060Updated, 20030)                              \
    X(cls, OnTextctrl064Updated, 20033) X(cls, OnTextctrl068Updated, 20036)                              \
    X(cls, OnTextctrl06CUpdated, 20039) X(cls, OnTextctrl070Updated, 20042)                              \
    X(cls, OnTextctrl074Updated, 20045) X(cls, OnTextctrl076Updated, 20048)                              \
    X(cls, OnTextctrl078Updated, 20051) X(cls, OnTextctrl07CUpdated, 20054)                              \
    X(cls, OnTextctrl0B0Updated, 20057) X(cls, OnTextctrl0B8Updated, 22005)

class wxPanelMiscXB26 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscXB26, 23008)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_XB26_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscXB26)
};

// The "Misc" page of the SU6X PCI Express UARTs: five chip registers of the UART function
// (replay and acknowledge timers, driver selection, GPIO and the EEPROM register), each at
// its fixed offset, whose offset labels carry their final texts from the start.
#pragma once

#include "pages/engine/register_page.h"

#define Q64_MISC_SU68_HANDLERS(X, cls)                                                                   \
    X(cls, OnTextctrl0B0Updated, 26003) X(cls, OnTextctrl0B2Updated, 26006)                              \
    X(cls, OnTextctrl0B4Updated, 26009) X(cls, OnTextctrl0D0Updated, 26012)                              \
    X(cls, OnTextctrl0DCUpdated, 26015)

class wxPanelMiscSU68 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscSU68, 26000)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_SU68_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscSU68)
};

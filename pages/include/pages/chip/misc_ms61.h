// The "Misc" page of the first-generation packet switches and of the MX-10, MX-17B and MX-19B
// multimedia switches: fourteen vendor-specific registers between 0xA8 and 0xDF. The PHY
// control registers are shown read-only; four of them only the MX-17B and MX-19B have.
#pragma once

#include "pages/engine/register_page.h"

#define Q64_MISC_MS61_HANDLERS(X, cls)                                                             \
    X(cls, OnTextctrlXpipCsr0Updated, 20009) X(cls, OnTextctrlXpipCsr1Updated, 20012)              \
    X(cls, OnTextctrlReplayTimeoutCounterUpdated, 20015) X(cls, OnTextctrlAckLatencyTimerUpdated, 20018) \
    X(cls, OnTextctrlSwitchOperationModeUpdated, 20021) X(cls, OnTextctrlGpioDataControlUpdated, 20024) \
    X(cls, OnTextctrlEepromControlUpdated, 20027) X(cls, OnTextctrlEepromAddressUpdated, 20030)   \
    X(cls, OnTextctrlEepromDataUpdated, 20033)

class wxPanelMiscMS61 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscMS61, 23000)
    void ShowRegisters(unsigned short usDeviceId, unsigned char* cfg);
    Q64_MISC_MS61_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscMS61)
};

// The "Misc" page of the USB host controllers of the MX-17B and MX-19B switches: the EHCI
// function's release number, frame-length adjustment, port-wake capability and miscellaneous
// registers (0x60 to 0x69), and the four USB PHY control dwords of both functions.
#pragma once

#include "pages/engine/register_page.h"

#define Q64_MISC_USB_HANDLERS(X, cls)                                                              \
    X(cls, OnTextctrlFrameLenAdjustmentUpdated, 22002) X(cls, OnTextctrlPortWakeCapabilityUpdated, 20009) \
    X(cls, OnTextctrlMiscellaneousUpdated, 20012)

class wxPanelMiscUSB : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscUSB, 23001)
    void ShowRegisters(unsigned short usDeviceId, unsigned char* cfg);
    Q64_MISC_USB_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscUSB)
};

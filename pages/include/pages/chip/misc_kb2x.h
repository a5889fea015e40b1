// The "Misc" page of the KB-21 and KB-23 PCI-to-PCI bridges: their vendor-specific registers
// between 0x40 and 0xCF. One page serves both chips; the image's first dword chooses where
// each register lies, and the KB-21 lacks the last five.
#pragma once

#include "pages/engine/register_page.h"

#define Q64_MISC_KB2X_HANDLERS(X, cls)                                                             \
    X(cls, OnTextctrlDiagnosticChipControlUpdated, 20009) X(cls, OnTextctrlArbiterControlUpdated, 20012) \
    X(cls, OnTextctrlExtendedChipControlUpdated, 20015)                                            \
    X(cls, OnTextctrlSecondaryBusArbiterControlUpdated, 20018)                                     \
    X(cls, OnTextctrlPSerrEventDisableUpdated, 20021)                                              \
    X(cls, OnTextctrlSecondaryClockControlUpdated, 20024) X(cls, OnTextctrlPSerrStatusUpdated, 20027) \
    X(cls, OnTextctrlClkrunUpdated, 20030) X(cls, OnTextctrlPortOptionUpdated, 20033)              \
    X(cls, OnTextctrlPrimaryMasterTimeoutUpdated, 20036)                                           \
    X(cls, OnTextctrlSecondaryMasterTimeoutUpdated, 20039) X(cls, OnTextctrlMiscControlUpdated, 20042) \
    X(cls, OnTextctrlGpioControlUpdated, 20045) X(cls, OnTextctrlEepromControlUpdated, 20048)      \
    X(cls, OnTextctrlEepromAddressUpdated, 20051) X(cls, OnTextctrlEepromDataUpdated, 20054)       \
    X(cls, OnTextctrlEepromTestUpdated, 20057)

class wxPanelMiscKB2X : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscKB2X, 20000)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_KB2X_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscKB2X)
};

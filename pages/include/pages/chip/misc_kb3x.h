// The "Misc" page of the KB-35, KB-37 and KB-39 two-port bridges and the KB-53 three-port
// bridge: their vendor-specific registers between 0x40 and 0x9F. One page serves the four
// chips; the image's first dword chooses each row's offset, and the rows a chip lacks are
// disabled.
#pragma once

#include "pages/engine/register_page.h"

// Unlike the GS lists, the handlers here are named by register rather than by offset, because each
// register's offset depends on which of the four chips the image's first dword names. The ids run
// 22001 and 22002, then 20009 to 20057 by 3 (17 entries), then 22005 to 22035 by 3 (11 entries):
// 30 handlers, each with its own id.
#define Q64_MISC_KB3X_HANDLERS(X, cls)                                                             \
    X(cls, OnTextctrlDiagnosticChipControlUpdated, 22001) X(cls, OnTextctrlArbiterControlUpdated, 22002) \
    X(cls, OnTextctrlExtendedChipControlUpdated, 20009)                                            \
    X(cls, OnTextctrlUpstreamMemoryControlUpdated, 20012)                                          \
    X(cls, OnTextctrlHotSwapSwitchTimeSlotUpdated, 20015)                                          \
    X(cls, OnTextctrlUpstreamMemoryBaseUpdated, 20018)                                             \
    X(cls, OnTextctrlUpstreamMemoryLimitUpdated, 20021)                                            \
    X(cls, OnTextctrlUpstreamMemoryBaseUpperUpdated, 20024)                                        \
    X(cls, OnTextctrlUpstreamMemoryLimitUpperUpdated, 20027)                                       \
    X(cls, OnTextctrlPSerrEventDisableUpdated, 20030) X(cls, OnTextctrlGpioDataControlUpdated, 20033) \
    X(cls, OnTextctrlSecondaryClockControlUpdated, 20036) X(cls, OnTextctrlPSerrStatusUpdated, 20039) \
    X(cls, OnTextctrlPortOptionUpdated, 20042) X(cls, OnTextctrlRetryCounterUpdated, 20045)        \
    X(cls, OnTextctrlPrimaryMasterTimeoutUpdated, 20048)                                           \
    X(cls, OnTextctrlSecondaryMasterTimeoutUpdated, 20051)                                         \
    X(cls, OnTextctrlEepromAutoloadUpdated, 20054) X(cls, OnTextctrlEepromControlUpdated, 20057)   \
    X(cls, OnTextctrlEepromAddressUpdated, 22005) X(cls, OnTextctrlEepromDataUpdated, 22008)       \
    X(cls, OnTextctrlSamplingTimerUpdated, 22011)                                                  \
    X(cls, OnTextctrlSecondaryIoReadCounterUpdated, 22014)                                         \
    X(cls, OnTextctrlSecondaryIoWriteCounterUpdated, 22017)                                        \
    X(cls, OnTextctrlSecondaryMemoryReadCounterUpdated, 22020)                                     \
    X(cls, OnTextctrlSecondaryMemoryWriteCounterUpdated, 22023)                                    \
    X(cls, OnTextctrlPrimaryIoReadCounterUpdated, 22026)                                           \
    X(cls, OnTextctrlPrimaryIoWriteCounterUpdated, 22029)                                          \
    X(cls, OnTextctrlPrimaryMemoryReadCounterUpdated, 22032)                                       \
    X(cls, OnTextctrlPrimaryMemoryWriteCounterUpdated, 22035)

// A single class serves all four chips. A row that a chip lacks is disabled rather than removed,
// so the class and its handler list stay the same whichever chip the image holds.
class wxPanelMiscKB3X : public wxScrolledWindow {
    // wxPanelMiscKB2X registers under 20000 and declares many handlers with the same names, such
    // as OnTextctrlDiagnosticChipControlUpdated, under other ids. Being members of different
    // classes keeps them apart.
    Q64_REGISTER_PAGE(wxPanelMiscKB3X, 22000)
    void ShowRegisters(unsigned char* cfg);
    // Each entry above becomes a declared handler. A handler defined in the source without an
    // entry fails to compile, and an entry without a definition fails at link time once the
    // handler is referenced.
    Q64_MISC_KB3X_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscKB3X)
};

// The "Misc" page of the GS85 switches (GS-84A, GS-85A, GS-80P, GS-81A/80P, GS-86A, GS-81E)
// and of the other vendor's 0x10B5:0x8606 built on the same design, whose registers of the
// first 256 bytes lie 0x44 higher.
#pragma once

#include <wx/panel.h>

#include "pages/engine/register_page.h"

#define Q64_MISC_GS85_HANDLERS(X, cls)                                                             \
    X(cls, OnTextctrlMsic00Updated, 22001) X(cls, OnTextctrlMsic01Updated, 22002)                  \
    X(cls, OnTextctrlMsic02Updated, 20009) X(cls, OnTextctrlMsic03Updated, 20012)                  \
    X(cls, OnTextctrlMsic04Updated, 20015) X(cls, OnTextctrlMsic08Updated, 20027)                  \
    X(cls, OnTextctrlMsic10Updated, 20033) X(cls, OnTextctrlMsic11Updated, 20036)                  \
    X(cls, OnTextctrlMsic15Updated, 20048) X(cls, OnTextctrlMsic16Updated, 20051)                  \
    X(cls, OnTextctrlMsic17Updated, 20054) X(cls, OnTextctrlMsic18Updated, 20057)                  \
    X(cls, OnTextctrlMsic19Updated, 22005) X(cls, OnTextctrlMsic21Updated, 22011)                  \
    X(cls, OnTextctrlMsic25Updated, 22023) X(cls, OnTextctrlMsic26Updated, 22026)                  \
    X(cls, OnTextctrlMsic27Updated, 22029) X(cls, OnTextctrlMsic28Updated, 22032)                  \
    X(cls, OnTextctrlMsic29Updated, 22035) X(cls, OnTextctrlMsic30Updated, 25003)

class wxPanelMiscGS85 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscGS85, 23003)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_GS85_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscGS85)
};

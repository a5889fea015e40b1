// The "Misc" pages of the GS73 switches and of their low-power variants: the same 22
// vendor-specific registers of a switch port between 0x68 and 0xBF, at fixed offsets.
#pragma once

#include <wx/panel.h>

#include "pages/engine/register_page.h"

// The boxes whose edits are stored, named by their register's offset.
#define Q64_MISC_GS73_HANDLERS(X, cls)                                                             \
    X(cls, OnTextctrl068Updated, 20009) X(cls, OnTextctrl06CUpdated, 20012)                        \
    X(cls, OnTextctrl070Updated, 20015) X(cls, OnTextctrl072Updated, 20018)                        \
    X(cls, OnTextctrl074Updated, 20021) X(cls, OnTextctrl080Updated, 20048)                        \
    X(cls, OnTextctrl088Updated, 20054) X(cls, OnTextctrl08CUpdated, 20057)                        \
    X(cls, OnTextctrl0B8Updated, 20024) X(cls, OnTextctrl0BCUpdated, 20027)                        \
    X(cls, OnTextctrl0BDUpdated, 20030) X(cls, OnTextctrl0BEUpdated, 20033)

// GS-73B, GS-72B and GS-71E (device ids 0x4E73, 0x4E72, 0x4E71).
class wxPanelMiscGS73 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscGS73, 23002)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_GS73_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscGS73)
};

// Their low-power variants (device ids 0x4F73, 0x4F72, 0x4F71): the same rows.
class wxPanelMiscGS73L : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscGS73L, 23009)
    void ShowRegisters(unsigned char* cfg);
    Q64_MISC_GS73_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscGS73L)
};

// The configuration-header pages: the Type 0 header, the Type 1 (bridge) header, and the
// Type 1 header of non-transparent bridges with their BAR-configuration registers.
#pragma once

#include <cstdint>

#include <wx/scrolwin.h>

#include "pages/engine/register_page.h"

// Handlers of the Type 0 page: X(class, name, value control id).
#define Q64_TYPE0_HANDLERS(X, cls)                                                                        \
    X(cls, OnTextctrl004Updated, 10007) X(cls, OnTextctrl00CUpdated, 10011) X(cls, OnTextctrl00DUpdated, 10012)     \
    X(cls, OnTextctrl010Updated, 10015) X(cls, OnTextctrl014Updated, 10016) X(cls, OnTextctrl018Updated, 10017)     \
    X(cls, OnTextctrl01CUpdated, 10018) X(cls, OnTextctrl020Updated, 10019) X(cls, OnTextctrl024Updated, 10020)     \
    X(cls, OnTextctrl028Updated, 10022) X(cls, OnTextctrl030Updated, 10025) X(cls, OnTextctrl03CUpdated, 10027)     \
    X(cls, OnTextctrl03DUpdated, 10029) X(cls, OnTextctrl03EUpdated, 10030) X(cls, OnTextctrl03FUpdated, 10031)

// Page of the Type 0 header. Its fifteen handlers run from 004 to 03F. The rows 004, 028, 030,
// 03C, 03D and 03E use the same value control ids (10007, 10022, 10025, 10027, 10029, 10030) as
// the Type 1 page, so a change to one of those ids touches both pages.
class wxPanelPciConfigSpaceType0 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciConfigSpaceType0, 10004)
    void ShowRegisters(unsigned char* cfg);
    // Q64_DECLARE_PAGE_HANDLER is applied to every entry of the list above, so a row's handler is
    // added or removed in the list alone.
    Q64_TYPE0_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciConfigSpaceType0)
};

// Handlers of the Type 1 page.
#define Q64_TYPE1_HANDLERS(X, cls)                                                                        \
    X(cls, OnTextctrl004Updated, 10007) X(cls, OnTextctrl00CUpdated, 10049) X(cls, OnTextctrl00DUpdated, 10050)     \
    X(cls, OnTextctrl010Updated, 10053) X(cls, OnTextctrl014Updated, 10054) X(cls, OnTextctrl018Updated, 10055)     \
    X(cls, OnTextctrl019Updated, 10056) X(cls, OnTextctrl01AUpdated, 10057) X(cls, OnTextctrl01BUpdated, 10058)     \
    X(cls, OnTextctrl01CUpdated, 10059) X(cls, OnTextctrl01DUpdated, 10060) X(cls, OnTextctrl020Updated, 10062)     \
    X(cls, OnTextctrl022Updated, 10063) X(cls, OnTextctrl024Updated, 10064) X(cls, OnTextctrl026Updated, 10065)     \
    X(cls, OnTextctrl028Updated, 10022) X(cls, OnTextctrl02CUpdated, 10066) X(cls, OnTextctrl030Updated, 10025)     \
    X(cls, OnTextctrl032Updated, 10068) X(cls, OnTextctrl038Updated, 10069) X(cls, OnTextctrl03CUpdated, 10027)     \
    X(cls, OnTextctrl03DUpdated, 10029) X(cls, OnTextctrl03EUpdated, 10030)

// Page of the Type 1 header, with 23 handlers. Unlike the Type 0 page it has none for 03F. It
// gives each byte from 018 to 01B and each word from 020 to 026 a row of its own. Its rows 00C to
// 024 use ids 10049 to 10064, which the non-transparent page reuses.
class wxPanelPciConfigSpaceType1 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciConfigSpaceType1, 10044)
    void ShowRegisters(unsigned char* cfg);
    // The Type 1 list, applied entry by entry like the Type 0 one.
    Q64_TYPE1_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciConfigSpaceType1)
};

// Handlers of the non-transparent Type 1 page.
#define Q64_TYPE1_1_HANDLERS(X, cls)                                                                      \
    X(cls, OnTextctrl004Updated, 10007) X(cls, OnTextctrl00CUpdated, 10049) X(cls, OnTextctrl00DUpdated, 10050)     \
    X(cls, OnTextctrl010Updated, 10053) X(cls, OnTextctrl014Updated, 10054) X(cls, OnTextctrl018Updated, 10055)     \
    X(cls, OnTextctrl01CUpdated, 10059) X(cls, OnTextctrl020Updated, 10062) X(cls, OnTextctrl024Updated, 10064)     \
    X(cls, OnTextctrl03CUpdated, 10027) X(cls, OnTextctrl0D0Updated, 10034) X(cls, OnTextctrl0D4Updated, 10035)     \
    X(cls, OnTextctrl0D8Updated, 10036) X(cls, OnTextctrl0DCUpdated, 10037) X(cls, OnTextctrl0E0Updated, 10038)     \
    X(cls, OnTextctrl0E4Updated, 10039) X(cls, OnTextctrl0E8Updated, 10040) X(cls, OnTextctrl0ECUpdated, 10041)     \
    X(cls, OnTextctrl0F0Updated, 10042) X(cls, OnTextctrl0F4Updated, 10043)

// Non-transparent Type 1 page. It keeps the header rows 004 to 024 and 03C with the ids of the
// Type 1 page, has no rows for 019 to 01B, 01D, 022, 026, 028 to 038, 03D or 03E, and adds ten
// dword rows from 0D0 to 0F4 with the ids 10034 to 10043.
class wxPanelPciConfigSpaceType1_1 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelPciConfigSpaceType1_1, 10045)
    // `device`: the device number of the selected function. Device 0 (the link side) edits
    // the NT Link BAR configuration, every other device the NT Virtual one.
    void ShowRegisters(uint8_t device, unsigned char* cfg);
    // The twenty entries of the non-transparent list, applied one by one.
    Q64_TYPE1_1_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelPciConfigSpaceType1_1)
};

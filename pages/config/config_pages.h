// The configuration-header pages: the Type 0 header, the Type 1 (bridge) header, and the
// Type 1 header of non-transparent bridges with their BAR-configuration registers.
#pragma once

#include <cstdint>

#include <wx/scrolwin.h>

#include "pages/engine/register_rows.h"

// Handlers of the Type 0 page: X(name, value control id).
#define Q64_TYPE0_HANDLERS(X)                                                                        \
    X(OnTextctrl004Updated, 10007) X(OnTextctrl00CUpdated, 10011) X(OnTextctrl00DUpdated, 10012)     \
    X(OnTextctrl010Updated, 10015) X(OnTextctrl014Updated, 10016) X(OnTextctrl018Updated, 10017)     \
    X(OnTextctrl01CUpdated, 10018) X(OnTextctrl020Updated, 10019) X(OnTextctrl024Updated, 10020)     \
    X(OnTextctrl028Updated, 10022) X(OnTextctrl030Updated, 10025) X(OnTextctrl03CUpdated, 10027)     \
    X(OnTextctrl03DUpdated, 10029) X(OnTextctrl03EUpdated, 10030) X(OnTextctrl03FUpdated, 10031)

// Endpoint header page. Each entry of Q64_TYPE0_HANDLERS pairs a handler, whose name carries the
// register offset (OnTextctrl028Updated for 0x28), with the value id of the editable box at that
// offset in the page's row table (10022 for CardBus CIS Pointer). The list both declares the
// handlers here and is passed to Q64_REGISTER_PAGE_IMPLEMENT, so a box id changed in the table
// needs its entry changed too.
class wxPanelPciConfigSpaceType0 : public wxScrolledWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPanelPciConfigSpaceType0);
    wxDECLARE_EVENT_TABLE();

public:
    wxPanelPciConfigSpaceType0();
    // Default window id is 10004, where the two other pages use 10044 and 10045; the width is 300
    // pixels and the height, -1, is left to the wxWidgets default.
    wxPanelPciConfigSpaceType0(wxWindow* parent, wxWindowID id = 10004, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxSize(300, -1), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    void CreateControls();
    // Keeps cfg in m_pCfg and shows every row from it; the rows read offsets 0x00 to 0x3F, so the
    // 64 header bytes are all that this page reads.
    void ShowRegisters(unsigned char* cfg);

    Q64_TYPE0_HANDLERS(Q64_DECLARE_ROW_HANDLER)

    regpage::RegisterRows& Rows() { return m_rows; }

private:
    // Static because m_rows is built from it in its member initializer, while the object is still
    // being constructed.
    static std::span<const regpage::Row> RowTable();
    regpage::RegisterRows m_rows{RowTable()};
    // Null until the first ShowRegisters call stores the image the rows were filled from.
    unsigned char* m_pCfg = nullptr;
};

// Handlers of the Type 1 page.
#define Q64_TYPE1_HANDLERS(X)                                                                        \
    X(OnTextctrl004Updated, 10007) X(OnTextctrl00CUpdated, 10049) X(OnTextctrl00DUpdated, 10050)     \
    X(OnTextctrl010Updated, 10053) X(OnTextctrl014Updated, 10054) X(OnTextctrl018Updated, 10055)     \
    X(OnTextctrl019Updated, 10056) X(OnTextctrl01AUpdated, 10057) X(OnTextctrl01BUpdated, 10058)     \
    X(OnTextctrl01CUpdated, 10059) X(OnTextctrl01DUpdated, 10060) X(OnTextctrl020Updated, 10062)     \
    X(OnTextctrl022Updated, 10063) X(OnTextctrl024Updated, 10064) X(OnTextctrl026Updated, 10065)     \
    X(OnTextctrl028Updated, 10022) X(OnTextctrl02CUpdated, 10066) X(OnTextctrl030Updated, 10025)     \
    X(OnTextctrl032Updated, 10068) X(OnTextctrl038Updated, 10069) X(OnTextctrl03CUpdated, 10027)     \
    X(OnTextctrl03DUpdated, 10029) X(OnTextctrl03EUpdated, 10030)

// Bridge header page with 23 editable boxes. Where an editable register sits at the same offset as
// on the Type 0 page, the id is the same (10007 at 0x04, 10022 at 0x28, 10030 at 0x3E), while 0x0C
// and 0x0D use 10049 and 10050 here instead of 10011 and 10012.
class wxPanelPciConfigSpaceType1 : public wxScrolledWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPanelPciConfigSpaceType1);
    wxDECLARE_EVENT_TABLE();

public:
    wxPanelPciConfigSpaceType1();
    wxPanelPciConfigSpaceType1(wxWindow* parent, wxWindowID id = 10044, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxSize(300, -1), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    void CreateControls();
    void ShowRegisters(unsigned char* cfg);

    Q64_TYPE1_HANDLERS(Q64_DECLARE_ROW_HANDLER)

    regpage::RegisterRows& Rows() { return m_rows; }

private:
    static std::span<const regpage::Row> RowTable();
    regpage::RegisterRows m_rows{RowTable()};
    unsigned char* m_pCfg = nullptr;
};

// Handlers of the non-transparent Type 1 page.
#define Q64_TYPE1_1_HANDLERS(X)                                                                      \
    X(OnTextctrl004Updated, 10007) X(OnTextctrl00CUpdated, 10049) X(OnTextctrl00DUpdated, 10050)     \
    X(OnTextctrl010Updated, 10053) X(OnTextctrl014Updated, 10054) X(OnTextctrl018Updated, 10055)     \
    X(OnTextctrl01CUpdated, 10059) X(OnTextctrl020Updated, 10062) X(OnTextctrl024Updated, 10064)     \
    X(OnTextctrl03CUpdated, 10027) X(OnTextctrl0D0Updated, 10034) X(OnTextctrl0D4Updated, 10035)     \
    X(OnTextctrl0D8Updated, 10036) X(OnTextctrl0DCUpdated, 10037) X(OnTextctrl0E0Updated, 10038)     \
    X(OnTextctrl0E4Updated, 10039) X(OnTextctrl0E8Updated, 10040) X(OnTextctrl0ECUpdated, 10041)     \
    X(OnTextctrl0F0Updated, 10042) X(OnTextctrl0F4Updated, 10043)

// Non-transparent bridge page: its list covers the editable header boxes and the ten
// BAR-configuration dwords at 0xD0 to 0xF4 (ids 10034 to 10043). It has no 0x3D entry because
// Interrupt Pin is read-only on this page, unlike on the Type 1 page.
class wxPanelPciConfigSpaceType1_1 : public wxScrolledWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPanelPciConfigSpaceType1_1);
    wxDECLARE_EVENT_TABLE();

public:
    wxPanelPciConfigSpaceType1_1();
    wxPanelPciConfigSpaceType1_1(wxWindow* parent, wxWindowID id = 10045, const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxSize(300, -1), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    void CreateControls();
    // `device`: the device number of the selected function. Device 0 (the link side) edits
    // the NT Link BAR configuration, every other device the NT Virtual one.
    void ShowRegisters(uint8_t device, unsigned char* cfg);

    Q64_TYPE1_1_HANDLERS(Q64_DECLARE_ROW_HANDLER)

    regpage::RegisterRows& Rows() { return m_rows; }

private:
    static std::span<const regpage::Row> RowTable();
    regpage::RegisterRows m_rows{RowTable()};
    unsigned char* m_pCfg = nullptr;
};

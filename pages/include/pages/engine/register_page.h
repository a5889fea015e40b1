// The shell that every register page class shares: its constructors, Create, the builder,
// the run-time class registration, the static event table of its row handlers and its
// binding for the frame. A page is then its row table (kRows), its top sizer (kLayout), its
// handler list and its ShowRegisters:
//
//   // the header
//   #define Q64_MISC_XYZ_HANDLERS(X, cls) X(cls, OnTextctrl40Updated, 23011) X(cls, ...)
//   class wxPanelMiscXYZ : public wxScrolledWindow {   // a wxPanel that scrolls
//       Q64_REGISTER_PAGE(wxPanelMiscXYZ, 23008)
//       void ShowRegisters(unsigned char* cfg);                 // or (unsigned short, unsigned char*)
//       Q64_MISC_XYZ_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscXYZ)
//   };
//   // the source file, after kRows and kLayout
//   Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscXYZ, "XYZ only", Q64_MISC_XYZ_HANDLERS)
//   const PageBinding g_BindingMiscXYZ = regpage::Binding<wxPanelMiscXYZ>::value;
//
// Each named handler is a thin member that stores its own row through the engine.
#pragma once

#include <span>

#include <wx/scrolwin.h>

#include "pagekit/page_binding.h"
#include "controls/page_panel.h"
#include "hw/devices.h"
#include "pages/engine/register_rows.h"

// Inside the class body: the constructors, Create, CreateControls, the rows and the image
// pointer of the last fill. Leaves the class body in its public section.
#define Q64_REGISTER_PAGE(cls, windowId)                                                              \
    wxDECLARE_DYNAMIC_CLASS(cls);                                                                     \
    wxDECLARE_EVENT_TABLE();                                                                          \
                                                                                                      \
public:                                                                                               \
    cls();                                                                                            \
    cls(wxWindow* parent, wxWindowID id = windowId, const wxPoint& pos = wxDefaultPosition,           \
        const wxSize& size = wxSize(300, -1), long style = wxTAB_TRAVERSAL);                          \
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style); \
    void CreateControls();                                                                            \
    regpage::RegisterRows& Rows() { return m_rows; }                                                  \
    static std::span<const regpage::Row> RowTable();                                                  \
    static std::span<const regpage::Item> LayoutTable();                                              \
                                                                                                      \
private:                                                                                              \
    regpage::RegisterRows m_rows{RowTable()};                                                         \
    unsigned char* m_pCfg = nullptr;                                                                  \
                                                                                                      \
    Q64_PAGE_FOCUS

// A handler list names each handler as X(cls, handler name, value control id).
#define Q64_DECLARE_PAGE_HANDLER(cls, name, id) void name(wxCommandEvent& event);
#define Q64_DEFINE_PAGE_HANDLER(cls, name, id) \
    void cls::name(wxCommandEvent&) { m_rows.Store(id); }
#define Q64_PAGE_HANDLER_ENTRY(cls, name, id) EVT_TEXT(id, cls::name)

// In the page's source file, after its kRows and kLayout: defines what Q64_REGISTER_PAGE
// declares and the handlers of `handlers` (a list macro as above) with their event table.
// `caption` is the page's help text and tooltip (null: none).
#define Q64_REGISTER_PAGE_IMPLEMENT(cls, caption, handlers)                                           \
    wxIMPLEMENT_DYNAMIC_CLASS(cls, wxPanel);                                                          \
    std::span<const regpage::Row> cls::RowTable() { return kRows; }                                   \
    std::span<const regpage::Item> cls::LayoutTable() { return kLayout; }                             \
    cls::cls() = default;                                                                             \
    cls::cls(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {   \
        Create(parent, id, pos, size, style);                                                         \
    }                                                                                                 \
    bool cls::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,         \
                     long style) {                                                                    \
        return CreatePagePanel(this, parent, id, pos, size, style);                                   \
    }                                                                                                 \
    void cls::CreateControls() { m_rows.Build(this, caption, kLayout); }                              \
    wxBEGIN_EVENT_TABLE(cls, wxPanel)                                                                 \
        handlers(Q64_PAGE_HANDLER_ENTRY, cls)                                                         \
    wxEND_EVENT_TABLE()                                                                               \
    handlers(Q64_DEFINE_PAGE_HANDLER, cls)

// A list of no handlers, for a page whose rows are all read-only.
#define Q64_NO_HANDLERS(X, cls)

// The ShowRegisters of a page whose registers all lie at fixed offsets: keeps the image and
// shows every row at its table offset (RegisterRows::ShowFixed).
#define Q64_FIXED_PAGE_SHOW_REGISTERS(cls)            \
    void cls::ShowRegisters(unsigned char* cfg) {     \
        m_pCfg = cfg;                                 \
        regpage::RegisterRows::Fill fill(m_rows, cfg); \
        m_rows.ShowFixed();                           \
    }

namespace regpage {

// The frame's binding of a register page class: its constructor, and ShowRegisters called
// with the arguments its signature takes (the device id and the image, or the image alone).
template <class Page>
struct Binding {
    static void Show(wxPanel* panel, const DeviceRecord& record, unsigned char* image) {
        Page* page = static_cast<Page*>(panel);
        if constexpr (requires { page->ShowRegisters(record.usDeviceId, image); })
            page->ShowRegisters(record.usDeviceId, image);
        else
            page->ShowRegisters(image);
    }
    static wxSize Measure(SampleControls& samples) {
        return RegisterRows::Measure(Page::RowTable(), Page::LayoutTable(), samples);
    }
    static constexpr PageBinding value = {CreatePageOf<Page>, Show, nullptr, nullptr, nullptr, Measure, nullptr, nullptr};
};

}  // namespace regpage

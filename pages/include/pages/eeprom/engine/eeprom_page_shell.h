// The shell that every EEPROM page class shares: its constructors, Create, the builder, the
// run-time class registration and its empty event table. A page is then its PageSpec (const
// data in its source file), its three methods with the signatures its chip's pages take, each
// forwarding to the engine in one line, and its binding:
//
//   // the header
//   class wxPanelEEPROMXYZ : public wxScrolledWindow {   // a wxPanel that scrolls
//       Q64_EEPROM_PAGE(wxPanelEEPROMXYZ, 32100)
//       void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
//       CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
//       void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
//           m_fields.LoadDefault(0x1C3A, deviceId, image);
//       }
//   };
//   // the source file, after kSpec
//   Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMXYZ, kSpec)
//   const PageBinding g_BindingEEPROMXYZ = eepage::Binding<wxPanelEEPROMXYZ>::value;
#pragma once

#include <wx/scrolwin.h>

#include "pagekit/collect_result.h"
#include "controls/page_panel.h"
#include "pages/eeprom/engine/eeprom_binding.h"
#include "pages/eeprom/engine/eeprom_page.h"

// Inside the class body: the constructors, Create, CreateControls, the page's spec and its
// fields. Leaves the class body in its public section.
#define Q64_EEPROM_PAGE(cls, windowId)                                                                \
    wxDECLARE_DYNAMIC_CLASS(cls);                                                                     \
    wxDECLARE_EVENT_TABLE();                                                                          \
                                                                                                      \
public:                                                                                               \
    cls();                                                                                            \
    cls(wxWindow* parent, wxWindowID id = windowId, const wxPoint& pos = wxDefaultPosition,           \
        const wxSize& size = wxSize(300, -1), long style = wxTAB_TRAVERSAL);                          \
    ~cls() override;                                                                                  \
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style); \
    void CreateControls();                                                                            \
    const eepage::EepromPage& Fields() const { return m_fields; }                                     \
    static const eepage::PageSpec& Spec();                                                            \
                                                                                                      \
private:                                                                                              \
    eepage::EepromPage m_fields;                                                                      \
                                                                                                      \
    Q64_PAGE_FOCUS

// In the page's source file: defines what Q64_EEPROM_PAGE declares; `spec` is the page's
// PageSpec. The event table has no entries: the boxes keep the user's edits until a collect.
#define Q64_EEPROM_PAGE_IMPLEMENT(cls, spec)                                                          \
    wxIMPLEMENT_DYNAMIC_CLASS(cls, wxPanel);                                                          \
    wxBEGIN_EVENT_TABLE(cls, wxPanel)                                                                 \
    wxEND_EVENT_TABLE()                                                                               \
    cls::cls() = default;                                                                             \
    cls::cls(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {   \
        Create(parent, id, pos, size, style);                                                         \
    }                                                                                                 \
    cls::~cls() = default;                                                                            \
    bool cls::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,         \
                     long style) {                                                                    \
        m_fields = eepage::EepromPage();                                                              \
        return CreatePagePanel(this, parent, id, pos, size, style);                                   \
    }                                                                                                 \
    void cls::CreateControls() { m_fields.Build(this, spec); }                                        \
    const eepage::PageSpec& cls::Spec() { return spec; }

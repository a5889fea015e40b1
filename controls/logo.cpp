/*
 * Builds the page that shows the logo: Create hands construction to CreatePagePanel, which calls
 * CreateControls to set the help text, the optional tooltip and a 640 x 433 bitmap nested in three
 * box sizers, then fits the panel to them.
 */
#include "controls/logo.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "controls/page_panel.h"
#include "controls/tooltips.h"
#include "controls/xpm_image.h"

#include "logo.xpm"

wxIMPLEMENT_DYNAMIC_CLASS(wxPanelLogo, wxPanel);

wxBEGIN_EVENT_TABLE(wxPanelLogo, wxPanel)
wxEND_EVENT_TABLE()

wxPanelLogo::wxPanelLogo() = default;

// Calls Create at once; the default constructor instead leaves the window to a later Create.
wxPanelLogo::wxPanelLogo(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    Create(parent, id, pos, size, style);
}

wxPanelLogo::~wxPanelLogo() = default;

bool wxPanelLogo::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    return CreatePagePanel(this, parent, id, pos, size, style);
}

void wxPanelLogo::CreateControls() {
    SetHelpText(_("Corvane"));
    if (ShowToolTips()) SetToolTip(_("Corvane"));
    wxBoxSizer* outer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(outer);
    wxBoxSizer* middle = new wxBoxSizer(wxVERTICAL);
    outer->Add(middle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* inner = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(inner, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxStaticBitmap* bitmap = new wxStaticBitmap(this, wxID_STATIC, GetBitmapResource("logo.xpm"), wxDefaultPosition,
                                                wxSize(640, 433), 0, "staticBitmap");
    inner->Add(bitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxBitmap wxPanelLogo::GetBitmapResource(const wxString& name) {
    // Decoded from the compiled-in XPM on every call; any other name gives wxNullBitmap.
    if (name == "logo.xpm") return wxBitmap(ImageFromXpm(logo_xpm));
    return wxNullBitmap;
}

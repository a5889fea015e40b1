// wxPanelLogo: the page the notebook shows while no device is selected, with the product
// logo centred.
#pragma once

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

class wxPanelLogo : public wxScrolledWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPanelLogo);
    wxDECLARE_EVENT_TABLE();

public:
    wxPanelLogo();
    wxPanelLogo(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~wxPanelLogo() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();
    static wxBitmap GetBitmapResource(const wxString& name);
};

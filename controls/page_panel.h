// The construction every page of the notebook shares, the logo page's included: the panel
// window (named "panel"), then the page's own controls, then the panel fitted to its sizer.
// It answers true whatever the toolkit's window creation did.
#pragma once

#include <wx/panel.h>
#include <wx/sizer.h>

template <class Page>
bool CreatePagePanel(Page* page, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    page->wxPanel::Create(parent, id, pos, size, style, "panel");
    page->CreateControls();
    if (wxSizer* sizer = page->GetSizer()) sizer->Fit(page);
    return true;
}

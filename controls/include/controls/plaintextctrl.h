// wxPlainTextCtrl: the plain value box of some EEPROM pages and register pages. Any
// character can be typed, up to the box's maximum length (kept by wxLimitedTextCtrl, so a
// text the page sets is always shown whole), and the text keeps its colour whether the page
// or the user set it.
#pragma once

#include "controls/limitedtextctrl.h"

class wxPlainTextCtrl : public wxLimitedTextCtrl {
public:
    wxPlainTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~wxPlainTextCtrl() override;

    void OnChar(wxKeyEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

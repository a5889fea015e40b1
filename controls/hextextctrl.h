// wxHexTextCtrl: the hexadecimal entry box. Hexadecimal digits, Backspace and Delete pass
// and turn the text red; Left and Right pass; every other key is swallowed. A value set by
// the program is black. Its maximum length limits typing and pasting only (see
// wxLimitedTextCtrl): a value the program sets is never cut.
#pragma once

#include "controls/limitedtextctrl.h"

class wxHexTextCtrl : public wxLimitedTextCtrl {
public:
    wxHexTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~wxHexTextCtrl() override;

    void SetValue(const wxString& value) override;
    void SetLabel(const wxString& label) override;

    void OnChar(wxKeyEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

// wxHexTextCtrl: the hexadecimal entry box. Hexadecimal digits, Backspace and Delete pass
// and turn the text red; Left and Right pass; every other key is swallowed. A value set by
// the program is black. A disabled box (itself or through its page) shows its text in the
// toolkit's disabled colour, and takes its black or red again when it is enabled. Its maximum
// length limits typing and pasting only (see wxLimitedTextCtrl): a value the program sets is
// never cut.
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
    // Black for the program's value, red for the user's, and no colour of its own (the
    // toolkit's, which shows a disabled box as disabled) while the box is disabled.
    void SetTextColour(bool typed);
    void ShowTextColour();

    bool m_typed = false;  // the text is the user's
    unsigned long m_stateWatch = 0;
    wxDECLARE_EVENT_TABLE();
};

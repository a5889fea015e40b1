// wxHexTextCtrl: the hexadecimal entry box. Hexadecimal digits, Backspace and Delete pass
// and turn the text red; Left and Right pass; every other key is swallowed. A value set by
// the program is black. The maximum length limits typing only: a value the program sets is
// never cut (the native GTK limit would cut it, or empty the box).
#pragma once

#include <wx/textctrl.h>

class wxHexTextCtrl : public wxTextCtrl {
public:
    wxHexTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~wxHexTextCtrl() override;

    void SetValue(const wxString& value) override;
    void SetLabel(const wxString& label) override;
    // Limits what typing can enter; the box also grows, if need be, to show that many digits.
    void SetMaxLength(unsigned long length) override;
    unsigned long GetMaxLength() const { return m_maxLength; }

    void OnChar(wxKeyEvent& event);

private:
    unsigned long m_maxLength = 0;  // 0: no limit
    wxDECLARE_EVENT_TABLE();
};

// Gives a text box (a hex box or a plain box) at least the width that its digits need in
// the current font, keeping the requested size as the minimum.
void FitBoxToDigits(wxTextCtrl* box, unsigned digits);

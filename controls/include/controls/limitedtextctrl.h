// A one-line text box whose maximum length limits what typing and pasting can enter, and
// nothing else: the native GTK limit would also cut a value the program sets (or empty the
// box), and a value set by the program is always shown whole. The hexadecimal boxes and the
// plain boxes of the pages derive from it.
#pragma once

#include <wx/textctrl.h>

class wxLimitedTextCtrl : public wxTextCtrl {
public:
    wxLimitedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                      long style);
    ~wxLimitedTextCtrl() override;

    // Limits typing and pasting (0: no limit); the box also grows, if need be, to show that
    // many digits.
    void SetMaxLength(unsigned long length) override;
    unsigned long GetMaxLength() const { return m_maxLength; }

    void OnPaste(wxClipboardTextEvent& event);

protected:
    // Whether one more character fits in place of the selection.
    bool HasRoom() const { return !m_maxLength || Room() > 0; }

private:
    // How many characters can still be entered in place of the selection.
    long Room() const;

    unsigned long m_maxLength = 0;
    wxDECLARE_EVENT_TABLE();
};

// The size a text box asks to show `digits` of the widest hexadecimal digit in its font: as
// wide as they need, and as tall as the toolkit makes a box for that font.
wxSize SizeForDigits(wxTextCtrl* box, unsigned digits);

// Gives a text box at least that size, keeping the requested size as the minimum.
void FitBoxToDigits(wxTextCtrl* box, unsigned digits);
// The same over a box's minimum size as given, and SizeForDigits.
wxSize FitToDigits(const wxSize& minimum, const wxSize& forDigits);

// wxPlainTextCtrl: the plain value box of the EEPROM pages. Any character can be typed, up
// to the box's maximum length, and the text keeps its colour whether the page or the user set
// it. The limit lives in the box's own key and paste filters: the native limit of GTK would
// also cut (or empty) a text that the page sets, which must always be shown whole.
#pragma once

#include <wx/textctrl.h>

class wxPlainTextCtrl : public wxTextCtrl {
public:
    wxPlainTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~wxPlainTextCtrl() override;

    // Limits what typing and pasting can enter (0: no limit); the box also grows, if need
    // be, to show that many characters.
    void SetMaxLength(unsigned long length) override;
    unsigned long GetMaxLength() const { return m_maxLength; }

    void OnChar(wxKeyEvent& event);
    void OnPaste(wxClipboardTextEvent& event);

private:
    // How many characters can still be entered in place of the selection.
    long Room() const;

    unsigned long m_maxLength = 0;
    wxDECLARE_EVENT_TABLE();
};

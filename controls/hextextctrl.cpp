#include "controls/hextextctrl.h"

wxBEGIN_EVENT_TABLE(wxHexTextCtrl, wxLimitedTextCtrl)
    EVT_CHAR(wxHexTextCtrl::OnChar)
wxEND_EVENT_TABLE()

wxHexTextCtrl::wxHexTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxLimitedTextCtrl(parent, id, value, pos, size, style) {}

wxHexTextCtrl::~wxHexTextCtrl() = default;

void wxHexTextCtrl::SetValue(const wxString& value) {
    SetForegroundColour(*wxBLACK);
    DoSetValue(value, SetValue_SendEvent);
}

void wxHexTextCtrl::SetLabel(const wxString& label) {
    // The window text of a text box is its value.
    SetForegroundColour(*wxBLACK);
    DoSetValue(label, SetValue_SendEvent);
}

void wxHexTextCtrl::OnChar(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    bool digit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f');
    if (digit) {
        if (!HasRoom()) return;  // the box is full: the key has no effect
        SetForegroundColour(*wxRED);
        event.Skip();
        return;
    }
    if (key == WXK_BACK || key == WXK_DELETE) {
        SetForegroundColour(*wxRED);
        event.Skip();
        return;
    }
    if (key == WXK_LEFT || key == WXK_RIGHT) {
        event.Skip();
        return;
    }
    // Every other key is consumed and has no effect.
}

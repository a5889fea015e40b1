#include "controls/hextextctrl.h"

#include "controls/gtk_native.h"

wxBEGIN_EVENT_TABLE(wxHexTextCtrl, wxLimitedTextCtrl)
    EVT_CHAR(wxHexTextCtrl::OnChar)
wxEND_EVENT_TABLE()

wxHexTextCtrl::wxHexTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxLimitedTextCtrl(parent, id, value, pos, size, style) {
    // Disabling the box, or its page, changes its GTK state.
    m_stateWatch = WatchState(this, [](void* box) { static_cast<wxHexTextCtrl*>(box)->ShowTextColour(); }, this);
}

wxHexTextCtrl::~wxHexTextCtrl() { StopWatchingState(this, m_stateWatch); }

void wxHexTextCtrl::SetTextColour(bool typed) {
    m_typed = typed;
    ShowTextColour();
}

void wxHexTextCtrl::ShowTextColour() {
    SetForegroundColour(!IsSensitive(this) ? wxNullColour : m_typed ? *wxRED : *wxBLACK);
}

void wxHexTextCtrl::SetValue(const wxString& value) {
    SetTextColour(false);
    DoSetValue(value, SetValue_SendEvent);
}

void wxHexTextCtrl::SetLabel(const wxString& label) {
    // The window text of a text box is its value.
    SetTextColour(false);
    DoSetValue(label, SetValue_SendEvent);
}

void wxHexTextCtrl::OnChar(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    bool digit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f');
    if (digit) {
        if (!HasRoom()) return;  // the box is full: the key has no effect
        SetTextColour(true);
        event.Skip();
        return;
    }
    if (key == WXK_BACK || key == WXK_DELETE) {
        SetTextColour(true);
        event.Skip();
        return;
    }
    if (key == WXK_LEFT || key == WXK_RIGHT) {
        event.Skip();
        return;
    }
    // Every other key is consumed and has no effect.
}

#include "controls/hextextctrl.h"

#include <algorithm>
#include <string>

#include <algorithm>

#include "controls/compact_style.h"

wxBEGIN_EVENT_TABLE(wxHexTextCtrl, wxTextCtrl)
    EVT_CHAR(wxHexTextCtrl::OnChar)
wxEND_EVENT_TABLE()

wxHexTextCtrl::wxHexTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, "text") {
    InstallCompactEntryStyle();
}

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

void wxHexTextCtrl::SetMaxLength(unsigned long length) {
    m_maxLength = length;
    FitBoxToDigits(this, unsigned(length));
}

void wxHexTextCtrl::OnChar(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    bool digit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f');
    if (digit) {
        // The length limit, kept here rather than in the native control.
        long from, to;
        GetSelection(&from, &to);
        if (m_maxLength && GetLastPosition() - (to - from) >= long(m_maxLength)) return;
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

void FitBoxToDigits(wxTextCtrl* box, unsigned digits) {
    if (!box || digits == 0) return;
    wxSize minimum = box->GetMinSize();
    // As wide as the widest hexadecimal digit needs, so that no value is clipped.
    int widest = 0;
    for (char digit : std::string("0123456789ABCDEF"))
        widest = std::max(widest, box->GetTextExtent(wxString(digit, digits)).x);
    wxSize wanted = box->GetSizeFromTextSize(widest);
    wxSize size(std::max(minimum.x, wanted.x), std::max(minimum.y, wanted.y));
    box->SetMinSize(size);
}

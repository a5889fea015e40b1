#include "controls/plaintextctrl.h"

wxBEGIN_EVENT_TABLE(wxPlainTextCtrl, wxLimitedTextCtrl)
    EVT_CHAR(wxPlainTextCtrl::OnChar)
wxEND_EVENT_TABLE()

wxPlainTextCtrl::wxPlainTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxLimitedTextCtrl(parent, id, value, pos, size, style) {}

wxPlainTextCtrl::~wxPlainTextCtrl() = default;

void wxPlainTextCtrl::OnChar(wxKeyEvent& event) {
    // A key that enters a character counts against the limit; editing and navigation keys,
    // and keys with Ctrl or Alt (copy, paste, select all), pass as they are.
    wxChar character = event.GetUnicodeKey();
    bool enters = character != WXK_NONE && character >= ' ' && character != WXK_DELETE && !event.ControlDown() &&
                  !event.AltDown();
    if (enters && !HasRoom()) return;  // swallowed: the box is full
    event.Skip();
}

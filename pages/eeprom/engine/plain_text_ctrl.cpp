#include "pages/eeprom/engine/plain_text_ctrl.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "controls/compact_style.h"
#include "controls/hextextctrl.h"

wxBEGIN_EVENT_TABLE(wxPlainTextCtrl, wxTextCtrl)
    EVT_CHAR(wxPlainTextCtrl::OnChar)
    EVT_TEXT_PASTE(wxID_ANY, wxPlainTextCtrl::OnPaste)
wxEND_EVENT_TABLE()

wxPlainTextCtrl::wxPlainTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, "text") {
    InstallCompactEntryStyle();
}

wxPlainTextCtrl::~wxPlainTextCtrl() = default;

void wxPlainTextCtrl::SetMaxLength(unsigned long length) {
    m_maxLength = length;
    FitBoxToDigits(this, unsigned(length));
}

long wxPlainTextCtrl::Room() const {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    return long(m_maxLength) - (GetLastPosition() - (to - from));
}

void wxPlainTextCtrl::OnChar(wxKeyEvent& event) {
    // A key that enters a character counts against the limit; editing and navigation keys,
    // and keys with Ctrl or Alt (copy, paste, select all), pass as they are.
    wxChar character = event.GetUnicodeKey();
    bool enters = character != WXK_NONE && character >= ' ' && character != WXK_DELETE && !event.ControlDown() &&
                  !event.AltDown();
    if (enters && m_maxLength && Room() <= 0) return;  // swallowed: the box is full
    event.Skip();
}

void wxPlainTextCtrl::OnPaste(wxClipboardTextEvent& event) {
    if (!m_maxLength) {
        event.Skip();
        return;
    }
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
            if (wxTheClipboard->GetData(data)) text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    // A single-line box takes the first line only, and no more of it than fits.
    text = text.BeforeFirst('\n').BeforeFirst('\r');
    long room = Room();
    if (room <= 0 || text.empty()) return;
    WriteText(text.Left(size_t(room)));
}

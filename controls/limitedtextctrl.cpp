/*
 * Keeps a text box's limit outside GTK: SetMaxLength records it and widens the box, Room counts
 * what fits in place of the selection, and OnPaste trims pasted text to that room; the sizing
 * helpers raise a box's minimum size to fit its digits.
 */
#include "controls/limitedtextctrl.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

#include "controls/compact_style.h"
#include "controls/text_extent.h"

wxBEGIN_EVENT_TABLE(wxLimitedTextCtrl, wxTextCtrl)
    EVT_TEXT_PASTE(wxID_ANY, wxLimitedTextCtrl::OnPaste)
wxEND_EVENT_TABLE()

wxLimitedTextCtrl::wxLimitedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, "text") {
    InstallCompactEntryStyle();
}

wxLimitedTextCtrl::~wxLimitedTextCtrl() = default;

void wxLimitedTextCtrl::SetMaxLength(unsigned long length) {
    // Only stored here; the native limit is left unset, so a value the program sets is never cut.
    m_maxLength = length;
    FitBoxToDigits(this, unsigned(length));
}

long wxLimitedTextCtrl::Room() const {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    // Characters left once the selection is replaced: a limit of 8 and a text of 6 with 2 selected
    // gives 8 - (6 - 2) = 4.
    return long(m_maxLength) - (GetLastPosition() - (to - from));
}

void wxLimitedTextCtrl::OnPaste(wxClipboardTextEvent& event) {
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
    // A one-line box takes the first line only, and no more of it than fits.
    text = text.BeforeFirst('\n').BeforeFirst('\r');
    // The event is not skipped from here on, so the native paste never runs; with no room, or
    // nothing to paste, nothing is inserted.
    long room = Room();
    if (room <= 0 || text.empty()) return;
    WriteText(text.Left(size_t(room)));
}

wxSize SizeForDigits(wxTextCtrl* box, unsigned digits) {
    int widest = TextMeasure(box).WidestDigits(digits).x;
    wxSize wanted = box->GetSizeFromTextSize(widest);
    // The text shows in what the entry's padding and border leave, and the caret (a pixel)
    // follows the last digit.
    if (int frame = EntryFrameWidth(box); frame >= 0) wanted.x = widest + frame + 1;
    return wanted;
}

wxSize FitToDigits(const wxSize& minimum, const wxSize& forDigits) {
    // Part by part, so an unset (-1) part of the minimum takes the digits' size.
    return wxSize(std::max(minimum.x, forDigits.x), std::max(minimum.y, forDigits.y));
}

void FitBoxToDigits(wxTextCtrl* box, unsigned digits) {
    if (!box || digits == 0) return;
    box->SetMinSize(FitToDigits(box->GetMinSize(), SizeForDigits(box, digits)));
}

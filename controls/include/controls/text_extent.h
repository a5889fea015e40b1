// Text extents measured once per font and text. The pages measure the same few texts (runs
// of digits, the offset labels) for thousands of controls, and each measurement lays the
// text out anew; the extent of a text depends only on the font it is shown in.
#pragma once

#include <unordered_map>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

class TextMeasure {
public:
    // Measures in the window's font, as the window's own GetTextExtent does.
    explicit TextMeasure(const wxWindow* window);
    // The extent of `text` in that font (width and height, as GetTextExtent gives them).
    wxSize Extent(const wxString& text);
    // The extent of the widest run of `digits` equal hexadecimal digits: what a value of that
    // many digits can need (in a proportional font a letter digit is wider than 0).
    wxSize WidestDigits(unsigned digits);
    // The width of the widest line of a multi-line text (0 for a text without characters).
    int WidestLine(const wxString& text);

private:
    const wxWindow* m_window;
    wxFont m_font;
    // The extents measured so far in that font (null when the window has no font of its own).
    std::unordered_map<wxString, wxSize>* m_extents = nullptr;
};

#include "controls/text_extent.h"

#include <algorithm>
#include <unordered_map>

#include <string_view>

#include <wx/arrstr.h>
#include <wx/window.h>

namespace {

// By font (its description), then by text. Only the GUI thread measures.
using Extents = std::unordered_map<wxString, wxSize>;
std::unordered_map<wxString, Extents>& Cache() {
    static std::unordered_map<wxString, Extents> cache;
    return cache;
}

}  // namespace

TextMeasure::TextMeasure(const wxWindow* window) : m_window(window), m_font(window->GetFont()) {
    // Elements of an unordered_map stay where they are when it grows.
    if (m_font.IsOk()) m_extents = &Cache()[m_font.GetNativeFontInfoDesc()];
}

wxSize TextMeasure::Extent(const wxString& text) {
    int x = 0, y = 0;
    if (!m_extents) {
        m_window->GetTextExtent(text, &x, &y);
        return wxSize(x, y);
    }
    if (auto found = m_extents->find(text); found != m_extents->end()) return found->second;
    m_window->GetTextExtent(text, &x, &y, nullptr, nullptr, &m_font);
    m_extents->emplace(text, wxSize(x, y));
    return wxSize(x, y);
}

wxSize TextMeasure::WidestDigits(unsigned digits) {
    wxSize widest;
    for (char digit : std::string_view("0123456789ABCDEF")) {
        wxSize extent = Extent(wxString(digit, digits));
        widest.x = std::max(widest.x, extent.x);
        widest.y = std::max(widest.y, extent.y);
    }
    return widest;
}

int TextMeasure::WidestLine(const wxString& text) {
    int widest = 0;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        if (!line.empty()) widest = std::max(widest, Extent(line).x);
    return widest;
}

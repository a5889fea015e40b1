#include "controls/text_extent.h"

#include <algorithm>
#include <unordered_map>

#include <map>
#include <string_view>
#include <utility>

#include <wx/arrstr.h>
#include <wx/window.h>

#include "controls/gtk_native.h"

namespace {

// By font (its description), then by text. Only the GUI thread measures.
using Extents = std::unordered_map<wxString, wxSize>;
std::unordered_map<wxString, Extents>& Cache() {
    static std::unordered_map<wxString, Extents> cache;
    return cache;
}

// A window's own font: set on it, or inherited from a parent that has one set (invalid for a
// window that shows its toolkit widget's default font).
struct OwnFont : wxWindow {
    static const wxFont& Of(const wxWindow* window) { return window->*(&OwnFont::m_font); }
};

// The font the window shows its text in, as its GetFont answers it. A window without a font of
// its own answers its toolkit widget's default, which the toolkit finds by a style lookup on
// every call; it is the same for every widget of a kind, so it is looked up once per kind.
wxFont FontOf(const wxWindow* window) {
    if (const wxFont& own = OwnFont::Of(window); own.IsOk()) return own;
    const char* native = NativeTypeName(window);
    if (!native) return window->GetFont();
    // GTK's type names are interned: one pointer per type.
    static std::map<std::pair<const wxClassInfo*, const char*>, wxFont> defaults;
    auto kind = std::make_pair(window->GetClassInfo(), native);
    auto found = defaults.find(kind);
    if (found == defaults.end()) found = defaults.emplace(kind, window->GetFont()).first;
    return found->second;
}

}  // namespace

TextMeasure::TextMeasure(const wxWindow* window) : m_window(window), m_font(FontOf(window)) {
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

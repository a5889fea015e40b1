// Test support for the EEPROM pages of the large switches (GS95, MX10, MS71): images, the
// boxes and labels of a page, and simulated parts given as text.
#pragma once

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/limitedtextctrl.h"
#include "eeprompage_support.h"
#include "frame_support.h"

namespace largepages {

using eepromtest::Image;
using eepromtest::RandomImage;

inline wxTextCtrl* Text(wxWindow* window) { return dynamic_cast<wxTextCtrl*>(window); }
inline std::string Value(wxWindow* window) { return Text(window) ? Text(window)->GetValue().ToStdString() : "?"; }
inline unsigned long Limit(wxWindow* window) {
    auto* box = dynamic_cast<wxLimitedTextCtrl*>(window);
    return box ? box->GetMaxLength() : 0;
}

// The static text of the page that shows exactly `text`, or null.
inline wxStaticText* FindLabel(wxWindow* page, const std::string& text) {
    for (wxWindow* child : page->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel() == wxString(text)) return label;
    return nullptr;
}

inline std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Bytes as the text of an EEPROM contents entry ("16 15 3C ...").
inline std::string BytesText(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty()) text += ' ';
        text += Hex(byte, 2);
    }
    return text;
}

inline void PutWord(std::vector<uint8_t>& bytes, size_t at, unsigned value, size_t width = 2) {
    if (bytes.size() < at + width) bytes.insert(bytes.end(), at + width - bytes.size(), 0);
    for (size_t i = 0; i < width; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

inline Image Ep() {
    Image image;
    std::copy(std::begin(ep), std::end(ep), image.begin());
    return image;
}
inline void SetEp(const Image& image) { std::copy(image.begin(), image.end(), std::begin(ep)); }

inline bool InNotebook(frametest::FrameRun& run, wxWindow* page) {
    for (wxWindow* shown : run.Pages())
        if (shown == page) return true;
    return false;
}

}  // namespace largepages

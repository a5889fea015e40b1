#include "app/eeprom_file.h"

#include "controls/hexvalue.h"

#include <cstdio>

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One field: at most three characters from `p`.
unsigned ReadField(const std::string& text, size_t p) {
    size_t end = p + 3 < text.size() ? p + 3 : text.size();
    while (p < end && IsWhite(text[p])) ++p;
    unsigned value = 0;
    for (; p < end && HexDigitValue(text[p]) >= 0; ++p) value = value * 16 + unsigned(HexDigitValue(text[p]));
    return value;
}

// The parse of one layout: `header` formats the header of byte index i, `skip` is the
// distance from a header's start to its first field.
template <typename Header>
unsigned Parse(const std::string& text, unsigned char* image, Header header, size_t skip) {
    unsigned stored = 0;
    size_t p = 0;
    for (unsigned i = 0; i < kEepromImageSize; ++i) {
        if (i % 16 == 0) {
            size_t at = text.find(header(i));
            if (at == std::string::npos) break;
            p = at + skip;
        }
        while (p < text.size() && text[p] == ' ') ++p;
        if (p >= text.size()) break;
        image[i] = static_cast<unsigned char>(ReadField(text, p) & 0xFF);
        stored = i + 1;
        p += 2;
        if (p > text.size()) break;
    }
    return stored;
}

}  // namespace

std::string FormatEepromFile(const std::string& title, const unsigned char* image, unsigned length) {
    if (length > kEepromImageSize) length = kEepromImageSize;
    std::string out = title + " EEPROM\n\n";
    char piece[16];
    for (unsigned row = 0; row < length; row += 16) {
        std::snprintf(piece, sizeof piece, "%04X : ", row);
        out += piece;
        for (unsigned i = row; i < row + 16 && i < length; ++i) {
            std::snprintf(piece, sizeof piece, "%02X ", unsigned(image[i]));
            out += piece;
        }
        out += '\n';
    }
    return out;
}

unsigned ParseEepromFile(const std::string& raw, unsigned char* image) {
    // A line end is one line feed; a carriage return before it belongs to it.
    std::string text;
    text.reserve(raw.size());
    for (size_t k = 0; k < raw.size(); ++k)
        if (!(raw[k] == '\r' && k + 1 < raw.size() && raw[k + 1] == '\n')) text += raw[k];

    auto headerA = [](unsigned i) {
        char h[16];
        std::snprintf(h, sizeof h, "%04X : ", i);
        return std::string(h);
    };
    if (text.find(headerA(0)) != std::string::npos) return Parse(text, image, headerA, 7);
    auto headerB = [](unsigned i) {
        char h[16];
        std::snprintf(h, sizeof h, "%03Xx:", i / 16);
        return std::string(h);
    };
    return Parse(text, image, headerB, 6);
}

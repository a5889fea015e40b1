/*
 * Turns an XPM table into a wxImage with a quick reader that accepts only one strict form: one or
 * two characters per pixel, and each colour written as #RRGGBB. Any other table, or any fault in
 * one, leaves that reader's image empty, and ImageFromXpm then hands the table to the toolkit's
 * own XPM reader. The reader maps each pixel key to its palette entry, then fills the image row by
 * row from that map.
 */
#include "controls/xpm_image.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The value of one hex digit in either case; -1 for any other character, which makes ReadColour
// refuse the line.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour of a colour line "<chars> c #RRGGBB" (nothing else on the line); false for any
// other form.
bool ReadColour(const char* line, int charsPerPixel, unsigned char rgb[3]) {
    // The key, then " c #" and six hex digits: with one character per pixel a colour line is
    // exactly 11 characters long.
    if (std::strlen(line) != size_t(charsPerPixel) + 10) return false;
    const char* rest = line + charsPerPixel;
    if (std::strncmp(rest, " c #", 4) != 0) return false;
    for (int i = 0; i < 3; ++i) {
        int high = HexDigit(rest[4 + 2 * i]), low = HexDigit(rest[5 + 2 * i]);
        if (high < 0 || low < 0) return false;
        rgb[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

// The pixel's one or two characters as one number, the first in the high byte, so it stays below
// the 256 or 65536 entries of the table sized for that width.
unsigned Key(const char* at, int charsPerPixel) {
    unsigned key = static_cast<unsigned char>(at[0]);
    if (charsPerPixel == 2) key = key << 8 | static_cast<unsigned char>(at[1]);
    return key;
}

}  // namespace

wxImage ImageFromTableXpm(const char* const* xpm) {
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    char extra = 0;
    // The %c catches anything after the four numbers; sscanf then answers 5 and the header is
    // refused.
    if (!xpm || !xpm[0] ||
        std::sscanf(xpm[0], "%d %d %d %d%c", &width, &height, &colours, &charsPerPixel, &extra) != 4)
        return wxImage();
    if (width <= 0 || height <= 0 || colours <= 0 || (charsPerPixel != 1 && charsPerPixel != 2)) return wxImage();
    // Which colour each key stands for: -1 for none.
    std::vector<int> index(charsPerPixel == 1 ? 256 : 65536, -1);
    std::vector<unsigned char> palette(size_t(colours) * 3);
    for (int c = 0; c < colours; ++c) {
        const char* line = xpm[1 + c];
        if (!line || std::strlen(line) < size_t(charsPerPixel)) return wxImage();
        if (!ReadColour(line, charsPerPixel, &palette[size_t(c) * 3])) return wxImage();
        int& slot = index[Key(line, charsPerPixel)];
        if (slot >= 0) return wxImage();  // two colours of one key
        slot = c;
    }
    // The image's data starts unfilled; every pixel is written below, or the image is dropped.
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        // Each row must hold exactly width keys, no more and no fewer.
        if (!row || std::strlen(row) != size_t(width) * size_t(charsPerPixel)) return wxImage();
        for (int x = 0; x < width; ++x, out += 3) {
            int colour = index[Key(row + x * charsPerPixel, charsPerPixel)];
            // A key with no colour refuses the whole image.
            if (colour < 0) return wxImage();
            std::memcpy(out, &palette[size_t(colour) * 3], 3);
        }
    }
    return image;
}

wxImage ImageFromXpm(const char* const* xpm) {
    wxImage image = ImageFromTableXpm(xpm);
    // An empty answer means the table has another form or a fault, and wxImage reads it the
    // general way.
    return image.IsOk() ? image : wxImage(xpm);
}

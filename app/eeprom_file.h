// The EEPROM image text file: the layout "Save EEPROM File" writes and the two row layouts
// "Load EEPROM File" reads. Plain functions over text and byte buffers.
#pragma once

#include <string>

// The largest image the file can carry: the size of the EEPROM image.
constexpr unsigned kEepromImageSize = 512;

// The saved text: the title line ("<title> EEPROM"), an empty line, then one row per 16
// bytes of the first `length` bytes of `image` ("%04X : " and "%02X " per byte). `length`
// is taken as at most 512.
std::string FormatEepromFile(const std::string& title, const unsigned char* image, unsigned length);

// Reads a saved text into `image` (512 bytes). Rows are found by their header text wherever
// they stand, the first occurrence winning: "%04X : " by byte index, or, when the text holds
// no "0000 : " at all, the second layout "%03Xx:" by row number followed by one character
// that is skipped. Fields are read two characters apart from the first non-blank after the
// header, each from at most three characters (white space, line ends included, skipped,
// then the hexadecimal digits; no digits gives 0), and the low byte is stored. A carriage
// return before a line feed belongs to the line end. Bytes after the last one stored keep
// their content; nothing beyond 512 bytes is ever stored. Returns the number of bytes
// stored (0 for a text in neither layout).
unsigned ParseEepromFile(const std::string& text, unsigned char* image);

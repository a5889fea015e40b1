// The EEPROM image text file: the layout "Save EEPROM File" writes, the two row layouts
// "Load EEPROM File" reads, and the reading of such a file from disk. Plain functions over
// text and byte buffers, without the toolkit.
#pragma once

#include <string>

#include "hw/eeprom_image.h"

// The largest file "Save EEPROM File" writes: a title line of a list line of at most 259
// characters and " EEPROM", an empty line, and 32 rows of 16 bytes ("%04X : " and 16 times
// "%02X "), every line ended by a carriage return and a line feed. The second row layout
// ("%03Xx:", one character, 16 times "%02X ") is shorter.
constexpr unsigned kLargestSavedEepromFile = (259 + 7 + 2) + 2 + 32 * (7 + 16 * 3 + 2);
// The largest file "Load EEPROM File" reads: the largest saved file and a generous margin
// for a title line (or notes) of the user's own. A larger file holds no EEPROM image.
constexpr unsigned kEepromFileMaxBytes = kLargestSavedEepromFile + 30 * 1024;

// The saved text: the title line ("<title> EEPROM"), an empty line, then one row per 16
// bytes of the first `length` bytes of `image` ("%04X : " and "%02X " per byte, a line feed
// after each row). `length` is taken as at most kEepromImageSize.
std::string FormatEepromFile(const std::string& title, const unsigned char* image, unsigned length);

// A text's first line: up to its line end, a carriage return before the line feed not counted.
std::string EepromFileFirstLine(const std::string& text);

// The title a text's first line gives, as FormatEepromFile wrote it: the first line without
// its " EEPROM" ending. Empty when the first line does not end in " EEPROM" or holds nothing
// before it.
std::string EepromFileTitle(const std::string& text);

// What ParseEepromFile made of a text.
struct EepromFileParse {
    bool loaded = false;  // false: the text is refused and the image was not touched
    unsigned stored = 0;  // the bytes stored, from byte 0 on (at least 1 when loaded)
    unsigned line = 0;    // the line a refusal names (1 is the first), 0 when it names none
    std::string fault;    // why the text is refused, as a short phrase
};

// Reads a saved text into `image` (kEepromImageSize bytes), or refuses it as a whole.
//
// Line ends: a line feed; a carriage return just before it belongs to it.
// Rows: a row is a line that starts (after blanks) with a row header: in the first layout
// "%04X : " with the row's first byte index (0000, 0010, ... 01F0), in the second "%03Xx:"
// with the row number (000x:, 001x:, ... 01Fx:) followed by one character of any kind but a
// line end, which is skipped. The digits may be of either case. The first layout is read when
// a line starts with its row of byte 0, otherwise the second; any other line (the title, a
// note of the user's own) may hold anything, and rows may stand in any order.
// The rows are taken from row 0 on, in the order of their byte indexes, until a row does not
// occur, a row holds fewer than 16 bytes (the last row of a short image), or the image is full.
// A row's fields: the text after its header up to the row's line end, cut at blanks (spaces
// and tabs; any number, also before the first and after the last field).
// A complete row: 1 to 16 fields, each exactly two hexadecimal digits of either case, then
// the line end (a row of all 16 fields may also end the text without one). Each field is
// stored at its own index: the row's first byte index plus the field's place in the row;
// nothing is stored after the last field of the last row taken.
//
// Refused, with `image` untouched, the line named where there is one:
// - a text without a row of byte 0 in either layout;
// - a row that stands twice, a row beyond the bytes of the image (0200 and on), and in
//   the first layout a header that starts no row (an index that is no multiple of 10h);
// - a row taken whose field is not exactly two hexadecimal digits;
// - a row taken with no field, or with more than 16;
// - a row taken that is cut off: the text ends inside it, without a line end, before its
//   16 fields;
// - rows that stop early: the rows taken end (a row does not occur, or a row holds fewer
//   than 16 bytes) while a later row occurs, so that bytes between would be missing or the
//   later row would go unread.
// A loaded text stores the bytes of the rows taken and leaves every other byte of `image` as
// it was.
EepromFileParse ParseEepromFile(const std::string& text, unsigned char* image);

// What ReadEepromFileText found.
enum class EepromFileRead {
    Read,        // the text holds the whole file
    CannotOpen,  // the file cannot be opened (systemError tells why)
    NotRegular,  // not a regular file (a pipe, a device, a folder): it is not opened to read
    TooLarge,    // larger than kEepromFileMaxBytes
    ReadError,   // reading failed (systemError tells why)
};

struct EepromFileText {
    EepromFileRead result = EepromFileRead::CannotOpen;
    std::string text;
    int systemError = 0;  // errno of a failed open or read
};

// Reads an EEPROM image file from disk: a regular file of at most kEepromFileMaxBytes. Its
// type is looked at before it is opened, and it is opened without waiting for a writer, so
// that a named pipe or a device never blocks or floods the program.
EepromFileText ReadEepromFileText(const std::string& path);

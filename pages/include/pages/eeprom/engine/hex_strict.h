// Reading the text of an EEPROM page's box as a number, strictly: the whole text must be one
// hexadecimal number of at most 32 bits, so that "Program" never writes a value that the user
// did not write. (The register pages read leniently, ReadHexLenient in controls/hexvalue.h.)
//
// The form accepted: leading white space (blank, tab, line end, vertical tab, form feed),
// then an optional + or - sign, then an optional 0x or 0X prefix, then one or more hexadecimal
// digits of either case that run to the end of the text. Leading zeros do not count against
// the 32 bits. A minus sign negates the number modulo 2^32 (-1 reads as FFFFFFFF).
// Everything else is refused: an empty text, a sign or prefix without digits, white space
// inside or after the number, any other character, and a number beyond FFFFFFFF.
#pragma once

#include <cstdint>
#include <string_view>

// True and the value when the text is such a number; false, and *value left alone, otherwise.
bool ReadHexStrict(std::string_view text, uint32_t* value);

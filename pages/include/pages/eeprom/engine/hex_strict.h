// Reading the text of an EEPROM page's box as a number, strictly: the whole text must be one
// hexadecimal number, so that "Program" never writes a value that the user did not write.
// (The register pages read leniently, ReadHexLenient in controls/hexvalue.h.)
//
// The form accepted: leading white space (blank, tab, line end, vertical tab, form feed),
// then an optional + or - sign, then an optional 0x or 0X prefix, then one or more hexadecimal
// digits of either case that run to the end of the text. Everything else is refused: an empty
// text, a sign or prefix without digits, white space inside or after the number, and any other
// character. A number of any length is read: whether it fits is the field's question
// (HexNumberInField), so that a number too long is told apart from text that is no number.
#pragma once

#include <cstdint>
#include <string_view>

// A number as the text gives it: its sign and its magnitude (UINT64_MAX for every magnitude
// beyond 64 bits, which no field holds either).
struct HexNumber {
    bool negative = false;
    uint64_t magnitude = 0;
};

// True and the number when the text is such a number; false, and *number left alone, otherwise.
bool ReadHexStrict(std::string_view text, HexNumber* number);

// The value of the number in a field of `bytes` bytes (1 to 4): its magnitude must fit the
// field's digits, whatever its sign (leading zeros do not count); a negative number counts
// down from the field's end (-1 is all ones, -FF in one byte is 01h). False, and *value left
// alone, when the magnitude does not fit.
bool HexNumberInField(const HexNumber& number, unsigned bytes, uint32_t* value);

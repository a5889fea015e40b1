/*
 * Parses hexadecimal text strictly and checks whether the parsed number fits a field of one to
 * four bytes. ReadHexStrict accepts leading blanks, an optional sign and an optional "0x" prefix,
 * then only hex digits, and yields a sign and a 64-bit magnitude. HexNumberInField then rejects
 * any magnitude the field cannot hold and stores a negative number as its two's complement in that
 * width.
 */
#include "pages/eeprom/engine/hex_strict.h"

#include <cstdint>

#include "controls/hexvalue.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool ReadHexStrict(std::string_view text, HexNumber* number) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A lone prefix has no digit: for "0x", i becomes 2, which equals n, so the next line rejects
    // it.
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    if (i == n) return false;  // no digit at all
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        int digit = HexDigitValue(text[i]);
        if (digit < 0) return false;  // anything but a digit after the number's start
        // Beyond 64 bits the magnitude stays at its largest: too long for any field.
        magnitude = magnitude > (UINT64_MAX >> 4) ? UINT64_MAX : magnitude * 16 + uint64_t(digit);
    }
    number->negative = negative;
    number->magnitude = magnitude;
    return true;
}

bool HexNumberInField(const HexNumber& number, unsigned bytes, uint32_t* value) {
    if (bytes == 0 || bytes > 4) return false;
    const uint64_t room = uint64_t(1) << (8 * bytes);
    if (number.magnitude >= room) return false;
    // Negation is taken modulo the field's size: for one byte, "-1" gives (256 - 1) & 255 = 0xFF,
    // and "-0" gives 256 & 255 = 0.
    const uint64_t field = number.negative ? (room - number.magnitude) & (room - 1) : number.magnitude;
    *value = uint32_t(field);
    return true;
}

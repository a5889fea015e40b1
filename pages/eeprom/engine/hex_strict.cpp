#include "pages/eeprom/engine/hex_strict.h"

#include "controls/hexvalue.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool ReadHexStrict(std::string_view text, uint32_t* value) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    if (i == n) return false;  // no digit at all
    uint64_t number = 0;
    for (; i < n; ++i) {
        int digit = HexDigitValue(text[i]);
        if (digit < 0) return false;  // anything but a digit after the number's start
        number = number * 16 + uint64_t(digit);
        if (number > 0xFFFFFFFFull) return false;
    }
    uint32_t result = uint32_t(number);
    *value = negative ? uint32_t(0u - result) : result;
    return true;
}

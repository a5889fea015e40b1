#include "controls/hexvalue.h"

#include <cctype>

uint32_t ReadHexLenient(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // "0x" counts as a prefix only when a hexadecimal digit follows it; otherwise the 0 is
    // the number and the x ends it.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigitValue(p[2]) >= 0) p += 2;
    if (HexDigitValue(*p) < 0) return 0;
    uint64_t value = 0;
    bool overflow = false;
    for (; HexDigitValue(*p) >= 0; ++p) {
        value = value * 16 + uint64_t(HexDigitValue(*p));
        if (value > 0xFFFFFFFFull) overflow = true;
        if (overflow) value = 0xFFFFFFFFull;
    }
    if (overflow) return 0xFFFFFFFFu;
    uint32_t result = uint32_t(value);
    return negative ? uint32_t(0u - result) : result;
}

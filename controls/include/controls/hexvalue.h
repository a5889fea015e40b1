// Reading a hexadecimal text the way the register pages and the frame do: the standard
// base-16 text-to-unsigned conversion with 32-bit results. Leading white space is skipped,
// an optional sign and an optional 0x prefix are taken, then the longest run of hexadecimal
// digits; a text without digits reads as 0, a value beyond 32 bits as 0xFFFFFFFF, a minus
// sign negates modulo 2^32, and whatever follows the digits is ignored.
#pragma once

#include <cstdint>

uint32_t ReadHexLenient(const char* text);

// The value of one hexadecimal digit of either case, or -1 for any other character.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

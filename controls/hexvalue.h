// Reading a hexadecimal text the way the register pages and the frame do: the standard
// base-16 text-to-unsigned conversion with 32-bit results. Leading white space is skipped,
// an optional sign and an optional 0x prefix are taken, then the longest run of hexadecimal
// digits; a text without digits reads as 0, a value beyond 32 bits as 0xFFFFFFFF, a minus
// sign negates modulo 2^32, and whatever follows the digits is ignored.
#pragma once

#include <cstdint>

uint32_t ReadHexLenient(const char* text);

/*
 * Builds the register dump text from byte buffers. Each block is rows of sixteen hex bytes, each
 * prefixed by its offset, followed by blank lines. The memory block takes its base from BAR 0.
 */
#include "app/register_dump.h"

#include <cstdio>

namespace {

void AppendRows(std::string& out, const unsigned char* bytes, unsigned length) {
    char piece[8];
    // Only whole rows are written: a length of 20 gives one row, and the last 4 bytes are dropped.
    for (unsigned row = 0; row + 16 <= length; row += 16) {
        std::snprintf(piece, sizeof piece, "%04X : ", row);
        out += piece;
        for (unsigned i = row; i < row + 16; ++i) {
            std::snprintf(piece, sizeof piece, "%02X ", unsigned(bytes[i]));
            out += piece;
        }
        out += '\n';
    }
}

}  // namespace

std::string RegisterDumpHeader() { return "\nQuillon Version 3.97 20181225\n\n"; }

std::string RegisterDumpFunction(const char* name, const unsigned char* config, unsigned cfgSize) {
    std::string out = std::string(name ? name : "") + "\n\n";
    AppendRows(out, config, cfgSize);
    out += "\n\n\n";
    return out;
}

bool RegisterDumpMemoryBase(uint32_t bar0, uint32_t* base) {
    // A value of 0 means there is no BAR, and bit 0 set marks an I/O BAR. Clearing bits 3:0 turns
    // 0xFEB0000C into 0xFEB00000.
    if (bar0 == 0 || (bar0 & 1)) return false;
    *base = bar0 & ~0xFu;
    return true;
}

std::string RegisterDumpMemory(uint32_t base, const unsigned char* memory256) {
    char title[32];
    std::snprintf(title, sizeof title, "Base Addr=%x\n", unsigned(base));
    std::string out = title;
    AppendRows(out, memory256, 256);
    out += "\n\n\n";
    return out;
}

// The register dump text: header, configuration rows, and the BAR 0 memory block rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_dump.h"

TEST(RegisterDump, HeaderAndFunctionBlocks) {
    EXPECT_EQ(RegisterDumpHeader(), "\nQuillon Version 3.97 20181225\n\n");
    std::vector<unsigned char> config(4096);
    // Each byte holds its offset modulo 256, so the rows at 00F0 and 0FF0 both begin F0 F1, which
    // the checks below rely on.
    for (size_t i = 0; i < config.size(); ++i) config[i] = static_cast<unsigned char>(i);
    std::string small = RegisterDumpFunction("00:00:0  Unknown", config.data(), 256);
    EXPECT_EQ(small.rfind("00:00:0  Unknown\n\n0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n", 0), 0u);
    EXPECT_NE(small.find("\n00F0 : F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF \n\n\n\n"), std::string::npos);
    // One " : " per 16-byte row: 256 bytes give 16 rows, 4096 bytes give 256.
    auto rows = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find(" : "); at != std::string::npos; at = text.find(" : ", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(rows(small), 16u);
    std::string large = RegisterDumpFunction("x", config.data(), 4096);
    EXPECT_EQ(rows(large), 256u);
    EXPECT_NE(large.find("\n0FF0 : F0 F1"), std::string::npos);
    // The block ends with the last row's trailing blank and three more newlines.
    EXPECT_EQ(large.substr(large.size() - 5), " \n\n\n\n");
}

TEST(RegisterDump, MemoryBarRules) {
    struct Case {
        uint32_t bar0;
        bool dumped;
        uint32_t base;
    } cases[] = {
        {0x00000000, false, 0},           // no BAR
        {0x0000E001, false, 0},           // an I/O BAR
        {0xF7D00000, true, 0xF7D00000},   // 32-bit memory
        {0xF7D0000C, true, 0xF7D00000},   // 64-bit prefetchable: the flag bits go
        {0xE0000008, true, 0xE0000000},   // prefetchable
    };
    for (const Case& c : cases) {
        // A seed that no case expects, so a true result that left the base unwritten fails.
        uint32_t base = 0x12345678;
        // A zero BAR or an I/O BAR (bit 0 set) gives no dump; a memory BAR gives its base with the
        // flag bits seen here cleared.
        EXPECT_EQ(RegisterDumpMemoryBase(c.bar0, &base), c.dumped) << std::hex << c.bar0;
        if (c.dumped) {
            EXPECT_EQ(base, c.base) << std::hex << c.bar0;
        }
    }
    std::vector<unsigned char> memory(256, 0x5A);
    std::string block = RegisterDumpMemory(0xF7D00000, memory.data());
    // The header shows the base in lowercase hex, the rows in uppercase.
    EXPECT_EQ(block.rfind("Base Addr=f7d00000\n0000 : 5A 5A", 0), 0u);
    EXPECT_NE(block.find("\n00F0 : 5A"), std::string::npos);
    EXPECT_EQ(block.substr(block.size() - 5), " \n\n\n\n");
}

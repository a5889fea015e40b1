// The EEPROM image text file: the saved layout and the loader's rules.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "app/eeprom_file.h"

namespace {

std::array<unsigned char, 512> Filled(unsigned char value) {
    std::array<unsigned char, 512> image;
    image.fill(value);
    return image;
}

}  // namespace

TEST(EepromFile, SavedLayoutHasTitleRowsAndShortLastRow) {
    std::array<unsigned char, 512> image{};
    for (int i = 0; i < 512; ++i) image[i] = static_cast<unsigned char>(i * 7 + 1);
    std::string text = FormatEepromFile("03:00:0  Corvane KB-23 Bridge", image.data(), 22);
    EXPECT_EQ(text,
              "03:00:0  Corvane KB-23 Bridge EEPROM\n\n"
              "0000 : 01 08 0F 16 1D 24 2B 32 39 40 47 4E 55 5C 63 6A \n"
              "0010 : 71 78 7F 86 8D 94 \n");
    EXPECT_EQ(FormatEepromFile("x", image.data(), 0), "x EEPROM\n\n");
    // A length beyond the image is cut to the image: 32 rows.
    std::string full = FormatEepromFile("x", image.data(), 4096);
    EXPECT_NE(full.find("01F0 : "), std::string::npos);
    EXPECT_EQ(full.find("0200 : "), std::string::npos);
}

TEST(EepromFile, RoundTripGivesTheBytesBackAndZeroesTheByteAfterAShortLastRow) {
    for (unsigned length : {22u, 32u, 0x160u, 512u}) {
        std::array<unsigned char, 512> saved{};
        for (int i = 0; i < 512; ++i) saved[i] = static_cast<unsigned char>(0xA5 ^ (i * 13));
        std::string text = FormatEepromFile("02:00:0  Corvane GS-73B GENII PCI Express Packet Switch", saved.data(), length);
        auto loaded = Filled(0xEE);
        unsigned stored = ParseEepromFile(text, loaded.data());
        for (unsigned i = 0; i < length; ++i) ASSERT_EQ(loaded[i], saved[i]) << "length " << length << " byte " << i;
        if (length % 16 != 0) {
            // The line end after the short row reads as one more field of 0.
            EXPECT_EQ(stored, length + 1);
            EXPECT_EQ(loaded[length], 0);
            for (unsigned i = length + 1; i < 512; ++i) EXPECT_EQ(loaded[i], 0xEE);
        } else {
            EXPECT_EQ(stored, length);
            for (unsigned i = length; i < 512; ++i) EXPECT_EQ(loaded[i], 0xEE);
        }
    }
}

TEST(EepromFile, RowsAreFoundByHeaderInAnyOrderFirstOccurrenceWins) {
    std::string text =
        "anything at all\r\n"
        "0010 : 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F \r\n"
        "0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n"
        "0010 : FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF \r\n";
    auto image = Filled(0x55);
    ParseEepromFile(text, image.data());
    for (int i = 0; i < 32; ++i) EXPECT_EQ(image[i], i) << i;
    EXPECT_EQ(image[32], 0x55);
}

TEST(EepromFile, FieldsAreReadTwoCharactersApartFromAtMostThree) {
    struct Case {
        const char* row;
        std::array<int, 4> bytes;  // the first four bytes after loading
    } cases[] = {
        {"0000 : A 01 02 03 ", {0x0A, 0x01, 0x02, 0x03}},     // one digit, then a blank
        {"0000 : 1G 02 03 04 ", {0x01, 0x02, 0x03, 0x04}},    // a non-digit after the first digit
        {"0000 : 123 45 67 89", {0x23, 0x03, 0x45, 0x67}},    // three digits; the next field starts at the third
        {"0000 :     7F    80 ", {0x7F, 0x80, 0x00, 0x00}},   // blanks before a field are skipped
        {"0000 : zz 01 02 03 ", {0x00, 0x01, 0x02, 0x03}},    // no digits read as 0
    };
    for (const Case& c : cases) {
        auto image = Filled(0x00);
        ParseEepromFile(std::string(c.row), image.data());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(image[i], c.bytes[i]) << c.row << " byte " << i;
    }
}

TEST(EepromFile, AShortRowFollowedByAnotherShiftsTheFollowingBytes) {
    std::string text = "0000 : 01 02 \n0010 : 11 12 \n";
    auto image = Filled(0xEE);
    EXPECT_EQ(ParseEepromFile(text, image.data()), 9u);
    // After byte 1 the loader reads on through the line end and the next row's header, so
    // the following row's bytes land at 6 and 7, and the text ends before byte 16.
    const int expected[9] = {0x01, 0x02, 0x00, 0x10, 0x00, 0x00, 0x11, 0x12, 0x00};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(image[i], expected[i]) << i;
    EXPECT_EQ(image[16], 0xEE);
    EXPECT_EQ(image[17], 0xEE);
}

TEST(EepromFile, SecondLayoutIsReadOnlyWithoutTheFirstLayoutsHeader) {
    std::string b =
        "000x: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
        "001x:\t10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n";
    auto image = Filled(0xEE);
    EXPECT_GE(ParseEepromFile(b, image.data()), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(image[i], i) << i;

    // The same rows with a first-layout header of byte 0 anywhere: only that layout is read.
    auto other = Filled(0xEE);
    ParseEepromFile("0000 : 99 \n" + b, other.data());
    EXPECT_EQ(other[0], 0x99);
    EXPECT_EQ(other[16], 0xEE);
}

TEST(EepromFile, TextInNeitherLayoutLeavesTheImage) {
    for (const char* text : {"", "hello\n", "0001 : 01 02", "00x: 01", "0000 :01"}) {
        auto image = Filled(0x3C);
        EXPECT_EQ(ParseEepromFile(text, image.data()), 0u) << text;
        for (unsigned char byte : image) ASSERT_EQ(byte, 0x3C) << text;
    }
}

TEST(EepromFile, NeverStoresMoreThan512Bytes) {
    // Rows up to 0x3F0 with a guard after the image: nothing past byte 511 is touched.
    std::string text;
    char header[16];
    for (unsigned row = 0; row < 1024; row += 16) {
        std::snprintf(header, sizeof header, "%04X : ", row);
        text += header;
        for (int k = 0; k < 16; ++k) text += "AB ";
        text += "\n";
    }
    std::array<unsigned char, 600> buffer;
    buffer.fill(0x11);
    EXPECT_EQ(ParseEepromFile(text, buffer.data()), 512u);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(buffer[i], 0xAB);
    for (int i = 512; i < 600; ++i) ASSERT_EQ(buffer[i], 0x11);
}

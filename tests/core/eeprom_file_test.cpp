// The EEPROM image text file: the saved layout, the loader's rules (what it takes and what it
// refuses as a whole), and the reading of a file from disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "app/eeprom_file.h"
#include "support/sim_environment.h"

using testsupport::TempDir;

namespace {

std::array<unsigned char, kEepromImageSize> Filled(unsigned char value) {
    std::array<unsigned char, kEepromImageSize> image;
    image.fill(value);
    return image;
}

std::array<unsigned char, kEepromImageSize> Pattern() {
    std::array<unsigned char, kEepromImageSize> image;
    for (unsigned i = 0; i < kEepromImageSize; ++i) image[size_t(i)] = static_cast<unsigned char>(0xA5 ^ (i * 13));
    return image;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The second row layout: "%03Xx:", one character (a tab here), the bytes.
std::string FormatB(const unsigned char* image, unsigned length) {
    std::string out = "second layout\n";
    char piece[16];
    for (unsigned row = 0; row < length; row += 16) {
        std::snprintf(piece, sizeof piece, "%03Xx:\t", row / 16);
        out += piece;
        for (unsigned i = row; i < row + 16 && i < length; ++i) {
            std::snprintf(piece, sizeof piece, "%02X ", unsigned(image[i]));
            out += piece;
        }
        out += '\n';
    }
    return out;
}

}  // namespace

TEST(EepromFile, SavedLayoutHasTitleRowsAndShortLastRow) {
    std::array<unsigned char, kEepromImageSize> image{};
    for (unsigned i = 0; i < kEepromImageSize; ++i) image[i] = static_cast<unsigned char>(i * 7 + 1);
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

TEST(EepromFile, TheTitleIsTheFirstLineWithoutItsEepromEnding) {
    const std::array<unsigned char, kEepromImageSize> image = Pattern();
    struct Case {
        std::string text;
        std::string title;
    } cases[] = {
        {FormatEepromFile("03:00:0  Corvane KB-23 Bridge", image.data(), 22), "03:00:0  Corvane KB-23 Bridge"},
        {"10:00:0  GS-95 EEPROM\r\n\r\n0000 : 01 \r\n", "10:00:0  GS-95"},
        {"RG-47 EEPROM", "RG-47"},
        // No " EEPROM" at the end of the first line, or nothing before it.
        {" EEPROM\n\n0000 : 01 \n", ""},
        {"EEPROM\n", ""},
        {"03:00:0  KB-23 EEPROM image\n", ""},
        {"0000 : 01 02 \n03:00:0  KB-23 EEPROM\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EepromFileTitle(c.text), c.title) << c.text;
}

TEST(EepromFile, TheReadBoundHoldsTheLargestSavedFileWithRoomForATitle) {
    // The longest list line, the whole image, carriage returns and line feeds: the largest
    // file "Save EEPROM File" writes is exactly the named size.
    auto image = Pattern();
    std::string largest = WithCrLf(FormatEepromFile(std::string(259, 'N'), image.data(), 512));
    EXPECT_EQ(largest.size(), kLargestSavedEepromFile);
    EXPECT_GE(FormatB(image.data(), 512).size(), 32u * 54);
    EXPECT_LE(WithCrLf(FormatB(image.data(), 512)).size(), kLargestSavedEepromFile);
    EXPECT_GE(kEepromFileMaxBytes, kLargestSavedEepromFile + 16 * 1024);
    EXPECT_LE(kEepromFileMaxBytes, 64u * 1024);
}

TEST(EepromFile, SavedFilesLoadBackExactlyInBothLayoutsAndLineEnds) {
    auto saved = Pattern();
    for (unsigned length : {1u, 22u, 30u, 32u, 0x160u, 512u}) {
        const std::string a = FormatEepromFile("02:00:0  Corvane GS-73B GENII PCI Express Packet Switch", saved.data(),
                                               length);
        const std::string b = FormatB(saved.data(), length);
        for (const std::string& text : {a, WithCrLf(a), b, WithCrLf(b)}) {
            auto loaded = Filled(0xEE);
            EepromFileParse result = ParseEepromFile(text, loaded.data());
            ASSERT_TRUE(result.loaded) << "length " << length << ": " << result.fault;
            EXPECT_EQ(result.stored, length);
            EXPECT_EQ(result.line, 0u);
            for (unsigned i = 0; i < length; ++i) ASSERT_EQ(loaded[i], saved[i]) << "length " << length << " byte " << i;
            // Nothing after the last byte: no line end is read as one more field.
            for (unsigned i = length; i < kEepromImageSize; ++i) ASSERT_EQ(loaded[i], 0xEE) << "length " << length << " byte " << i;
        }
    }
}

TEST(EepromFile, RowsStandInAnyOrderAtTheStartOfTheirLinesInEitherCase) {
    std::string text =
        "anything at all, even 0000 : in the title: a header inside a line starts no row\r\n"
        "  00a0 : A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF \r\n"
        "some note of the user's own\r\n";
    for (unsigned row = 0; row < 0xA0; row += 16) {
        char line[80];
        std::snprintf(line, sizeof line, "%04x : ", row);
        text += line;
        for (unsigned i = row; i < row + 16; ++i) {
            std::snprintf(line, sizeof line, "%02x ", i);
            text += line;
        }
        text += "\r\n";
    }
    auto image = Filled(0x55);
    EepromFileParse result = ParseEepromFile(text, image.data());
    ASSERT_TRUE(result.loaded) << result.fault;
    EXPECT_EQ(result.stored, 0xB0u);
    for (unsigned i = 0; i < 0xB0; ++i) ASSERT_EQ(image[i], i) << i;
    EXPECT_EQ(image[0xB0], 0x55);
}

TEST(EepromFile, FieldsMayBeSeparatedByAnyBlanksInEitherCase) {
    struct Case {
        const char* text;
        unsigned stored;
        std::array<int, 4> bytes;  // the first four bytes after loading (-1: kept)
    } cases[] = {
        {"0000 : 0a 0B cd EF\n", 4, {0x0A, 0x0B, 0xCD, 0xEF}},        // either case
        {"0000 :     7F \t  80\t\n", 2, {0x7F, 0x80, -1, -1}},          // blanks and tabs
        {"0000 : 01 02 03\r\n", 3, {0x01, 0x02, 0x03, -1}},             // no blank before the line end
        {"000x: 01 02\n", 2, {0x01, 0x02, -1, -1}},                     // the second layout
        {"title\n000x:\t01\t02 03\n", 3, {0x01, 0x02, 0x03, -1}},       // its skipped character a tab
        {"000x:x01 02\n", 2, {0x01, 0x02, -1, -1}},                     // ... or anything but a line end
        {"0000 : 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10", 16,  // a whole last row may
         {0x01, 0x02, 0x03, 0x04}},                                     // end the file without a line end
    };
    for (const Case& c : cases) {
        auto image = Filled(0x77);
        EepromFileParse result = ParseEepromFile(c.text, image.data());
        ASSERT_TRUE(result.loaded) << c.text << result.fault;
        EXPECT_EQ(result.stored, c.stored) << c.text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(image[size_t(i)], c.bytes[size_t(i)] < 0 ? 0x77 : c.bytes[size_t(i)]) << c.text << i;
        for (unsigned i = c.stored; i < kEepromImageSize; ++i) ASSERT_EQ(image[i], 0x77) << c.text;
    }
}

TEST(EepromFile, DamagedTextsAreRefusedAsAWholeNamingTheLine) {
    // A saved 0x160-byte file cut inside the field of byte 46h ("82" left as "8").
    auto saved = Pattern();
    saved[0x46] = 0x82;
    std::string whole = FormatEepromFile("16:00:0  Corvane GS-81A/80P", saved.data(), 0x160);
    std::string cutInField = whole.substr(0, whole.find("0040 : ") + 7 + 6 * 3 + 1);
    ASSERT_EQ(cutInField.back(), '8');
    std::string cutAfterField = cutInField + "2";  // the row ends at a field, without its line end

    struct Case {
        std::string text;
        unsigned line;
        const char* fault;  // a part of the fault phrase
    } cases[] = {
        {cutInField, 7, "the row of bytes 40h-4Fh is cut off: the file ends inside it"},
        {WithCrLf(cutInField), 7, "is cut off"},
        {cutAfterField, 7, "is cut off"},
        {"title\n\n0000 : zz yy\n", 3, "\"zz\" in the row of bytes 00h-0Fh is not a byte of two hexadecimal digits"},
        {"0000 : A 01\n", 1, "\"A\" in the row"},
        {"0000 : 01 1G\n", 1, "\"1G\" in the row"},
        {"0000 : 01 123 45\n", 1, "\"123\" in the row"},
        {"0000 : 01,02\n", 1, "\"01,02\" in the row"},
        {"0000 : 01 02\r03\n", 1, "\"02?03\" in the row"},
        {"0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10\n", 1,
         "the row of bytes 00h-0Fh holds more than 16 bytes"},
        {"0000 : \n", 1, "the row of bytes 00h-0Fh holds no byte"},
        {"000x:\n", 1, "the row of bytes 00h-0Fh holds no byte"},
        {"000x:16 15\n", 1, "\"6\" in the row"},  // the skipped character was the first digit
        {"0000 : 01 02 \n0010 : 11 12 \n", 2,
         "the row of bytes 00h-0Fh holds only 2 bytes, but the row of bytes 10h-1Fh follows"},
        // A row the loader would not take: one that stands twice, one beyond the image, one
        // whose index starts no row.
        {"0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n0010 : 01\nnote\n0000 : 01 02\n", 4,
         "the row of bytes 00h-0Fh stands twice, in line 1 and here"},
        {"000x: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n000X: 01\n000x: 07\n", 3, "stands twice"},
        {"0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n0200 : 01 02\n", 2,
         "the row of bytes 200h-20Fh lies beyond the 512 bytes of the image"},
        {"0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\nFFF0 : 01\n", 2, "lies beyond the 512 bytes"},
        {"000x:\t00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n020x: 01\n", 2, "lies beyond the 512 bytes"},
        {"0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n0008 : 01\n", 2,
         "the row at 0008h does not start a row of 16 bytes"},
        {"0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\nx\n0020 : 20\n", 3,
         "no row of bytes 10h-1Fh, but the row of bytes 20h-2Fh follows"},
        {"", 0, "it holds no row of byte 0"},
        {"hello\n", 0, "it holds no row of byte 0"},
        {"0001 : 01 02\n", 0, "it holds no row of byte 0"},
        {"00x: 01\n", 0, "it holds no row of byte 0"},
        {"0000 :01\n", 0, "it holds no row of byte 0"},
    };
    for (const Case& c : cases) {
        auto image = Filled(0x3C);
        EepromFileParse result = ParseEepromFile(c.text, image.data());
        EXPECT_FALSE(result.loaded) << c.text;
        EXPECT_EQ(result.stored, 0u) << c.text;
        EXPECT_EQ(result.line, c.line) << c.text;
        EXPECT_NE(result.fault.find(c.fault), std::string::npos) << c.text << " gave: " << result.fault;
        for (unsigned char byte : image) ASSERT_EQ(byte, 0x3C) << c.text;
    }
}

TEST(EepromFile, RowsBeyondTheImageRefuseTheFileWithoutAnyStore) {
    // Rows up to 0x3F0 with a guard after the image: the file is refused at the first row
    // beyond the image, and nothing is stored (nothing past byte 511 above all).
    std::string text;
    char header[16];
    for (unsigned row = 0; row < 1024; row += 16) {
        std::snprintf(header, sizeof header, "%04X : ", row);
        text += header;
        for (int k = 0; k < 16; ++k) text += row < 512 ? "AB " : "CD ";
        text += "\n";
    }
    std::array<unsigned char, 600> buffer;
    buffer.fill(0x11);
    EepromFileParse result = ParseEepromFile(text, buffer.data());
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.line, 33u);
    for (unsigned char byte : buffer) ASSERT_EQ(byte, 0x11);
}

TEST(EepromFile, OnlyABoundedRegularFileIsRead) {
    TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) {
        std::string path = dir.Path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    auto image = Pattern();
    std::string saved = FormatEepromFile("t", image.data(), 512);
    EepromFileText file = ReadEepromFileText(write("saved.txt", saved));
    EXPECT_EQ(file.result, EepromFileRead::Read);
    EXPECT_EQ(file.text, saved);

    // The bound itself is read; one byte more is refused.
    file = ReadEepromFileText(write("bound.txt", std::string(kEepromFileMaxBytes, 'x')));
    EXPECT_EQ(file.result, EepromFileRead::Read);
    EXPECT_EQ(file.text.size(), kEepromFileMaxBytes);
    file = ReadEepromFileText(write("over.txt", std::string(kEepromFileMaxBytes + 1, 'x')));
    EXPECT_EQ(file.result, EepromFileRead::TooLarge);
    EXPECT_TRUE(file.text.empty());

    // A named pipe without a writer: refused at once, never opened (opening would wait).
    std::string fifo = dir.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadEepromFileText(fifo).result, EepromFileRead::NotRegular);
    // A device that never ends, and a folder.
    EXPECT_EQ(ReadEepromFileText("/dev/zero").result, EepromFileRead::NotRegular);
    EXPECT_EQ(ReadEepromFileText(dir.Path()).result, EepromFileRead::NotRegular);

    file = ReadEepromFileText(dir.Path() + "/missing.txt");
    EXPECT_EQ(file.result, EepromFileRead::CannotOpen);
    EXPECT_EQ(file.systemError, ENOENT);
}

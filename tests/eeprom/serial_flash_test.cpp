// The serial-flash protocol over the simulated flash engines: the address-mode detection,
// reads sized by the length word, erase and verified programming, and their failures.
#include <algorithm>
#include <cstring>
#include <functional>

#include "eeprom/engine.h"
#include "eeprom_fixture.h"
#include "hw/driver.h"
#include "hw/flags.h"
#include "platform/platform.h"

using namespace eepromtest;

namespace {

constexpr uint32_t kSmall = 0x10000;   // two address bytes
constexpr uint32_t kLarge = 0x20000;   // three address bytes
constexpr uint16_t kLength = 0x015C;   // content bytes after the 4-byte header (0x160 in all)

// Header (signature, length word) and content words; the last two content words lie at byte
// indexes length and length + 2.
std::vector<uint16_t> FlashWords(uint16_t length = kLength) {
    std::vector<uint16_t> words = {0x1516, length};
    for (uint32_t i = 0; i < uint32_t(length + 1) / 2; ++i) words.push_back(uint16_t(0x2000 + i));
    return words;
}

Image ImageOfWords(const std::vector<uint16_t>& words) {
    Image image = ImageOf({}, 0xFF);
    for (size_t i = 0; i < words.size() && i < 256; ++i) SetWord(image, uint32_t(2 * i), words[i]);
    return image;
}

class SerialFlash : public EepromTest {
protected:
    // A GS95 switch (0x4E95, registers 0x87C/0x880) or an HS switch (0x3A42, 0x308/0x30C).
    void BootFlash(uint32_t size, const std::vector<uint16_t>& words, const std::string& extra = "",
                   uint16_t type = 0x4E95) {
        m_type = type;
        std::string entry = std::string(R"({"controller": ")") +
                            (type == 0x4E95 ? "serial_flash_87c" : "serial_flash_308") + R"(", "size": )" +
                            std::to_string(size) + R"(, "file": "flash-)" + std::to_string(++m_boots) + R"(.txt")";
        if (!words.empty()) entry += R"(, "initial": ")" + HexOfWords(words) + "\"";
        if (!extra.empty()) entry += ", " + extra;
        entry += "}";
        Boot(MachineText({ChipFunction("01:00.0", type, entry)}));
    }
    uint32_t Read(Image& image, uint32_t length = 0x160) {
        return eeprom_read(kBase, 1, 0, 0, m_type, image.data(), length);
    }
    int Write(Image& next, Image& old) { return eeprom_write(kBase, 1, 0, 0, m_type, next.data(), old.data(), 0x160); }
    // What the flash holds, as an image.
    Image FlashImage() {
        Image image;
        for (uint32_t a = 0; a < kEepromImageSize; a += 2) SetWord(image, a, Chip()->Word(a));
        return image;
    }
    uint16_t m_type = 0x4E95;
    int m_boots = 0;  // each chip persists in a file of its own
};

TEST_F(SerialFlash, DetectsTheAddressModeWithoutWritingTheFlash) {
    struct Case {
        const char* what;
        uint32_t size;
        uint32_t modeBefore;
        uint16_t type;
    };
    const Case cases[] = {
        {"small flash, first detection", kSmall, 0x80000000u, 0x4E95},
        {"small flash after a small one", kSmall, 0, 0x4E95},
        {"large flash, first detection", kLarge, 0x80000000u, 0x4E95},
        {"large flash after a small one", kLarge, 0, 0x4E95},
        {"HS switch, small flash", kSmall, 0x80000000u, 0x3A42},
        {"HS switch, large flash after a small one", kLarge, 0, 0x3A42},
    };
    const auto words = FlashWords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootFlash(c.size, words, "", c.type);
        over64k = c.modeBefore;
        Image ep = ImageOf({}, 0x00);
        EXPECT_EQ(Read(ep), uint32_t(words.size()));
        for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(WordOf(ep, uint32_t(2 * i)), words[i]) << "word " << i;
        EXPECT_EQ(over64k, c.size > kSmall ? 0x80000000u : 0u);
        EXPECT_EQ(g_eFlashMode, FlashMode::Established);
        EXPECT_TRUE(HasLine(c.size > kSmall ? "Corvane: size is over 64k" : "Corvane: size is less than 64k"));
        EXPECT_EQ(Chip()->Stats().writes, 0u);
        EXPECT_EQ(Chip()->Stats().erases, 0u);
        EXPECT_TRUE(busy.Balanced());
    }
}

TEST_F(SerialFlash, BlankFlashDecidesNothingAndIsNeitherErasedNorWritten) {
    for (uint32_t size : {kSmall, kLarge}) {
        SCOPED_TRACE(size);
        BootFlash(size, {});
        over64k = 0x80000000u;
        Image ep = ImageOf({}, 0x00);
        EXPECT_EQ(Read(ep), 1u) << "a blank length word ends the read";
        EXPECT_EQ(WordOf(ep, 0), 0xFFFF);
        EXPECT_EQ(WordOf(ep, 2), 0xFFFF);
        EXPECT_EQ(WordOf(ep, 4), 0x0000);
        EXPECT_EQ(g_eFlashMode, FlashMode::Blank);
        EXPECT_TRUE(HasLine("Corvane: can not know flash size, need erase and write one word to check"));
        EXPECT_EQ(Chip()->Stats().writes, 0u);
        EXPECT_EQ(Chip()->Stats().erases, 0u);
        EXPECT_TRUE(busy.Balanced());
    }
}

TEST_F(SerialFlash, LengthWordSizesTheRead) {
    struct Case {
        const char* what;
        uint16_t lengthWord;
        uint32_t result;
        size_t storedBytes;
    };
    const Case cases[] = {
        {"length 0: header only", 0x0000, 2, 4},
        {"blank length word", 0xFFFF, 1, 4},
        {"length 8", 0x0008, 6, 12},
        {"length beyond the image", 0x0300, 256, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> words = {0x1516, c.lengthWord};
        for (int i = 0; i < 300; ++i) words.push_back(uint16_t(0x3000 + i));
        BootFlash(kSmall, words);
        // The image with guard bytes after it: nothing may be stored past its 512 bytes.
        std::array<unsigned char, 600> buffer;
        buffer.fill(0xCC);
        EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, 0x4E95, buffer.data(), 0x10), c.result);
        EXPECT_NE(buffer[c.storedBytes - 1], 0xCC);
        for (size_t b = c.storedBytes; b < buffer.size(); ++b) ASSERT_EQ(buffer[b], 0xCC) << "byte " << b;
        EXPECT_TRUE(busy.Balanced());
    }
    EXPECT_TRUE(HasLineStartingWith("Corvane: size=300 runs past the image"));
}

TEST_F(SerialFlash, ZeroLengthWordIsReadFourTimesThenTaken) {
    BootFlash(kSmall, {0x1516, 0x0000, 0x1111});
    Image ep = ImageOf({}, 0xEE);
    EXPECT_EQ(Read(ep), 2u);
    EXPECT_EQ(WordOf(ep, 2), 0x0000);
    EXPECT_EQ(CountLines("read back data=0000, read again!"), 3);
    EXPECT_EQ(WordOf(ep, 4), 0xEEEE);
}

TEST_F(SerialFlash, WordThatReadsZeroIsReadAgain) {
    auto words = FlashWords(8);
    for (int bad : {3, 4}) {
        SCOPED_TRACE(bad);
        BootFlash(kSmall, words, R"("faults": {"bad_reads": )" + std::to_string(bad) + R"(, "bad_read_at": 6})");
        Image ep = ImageOf({});
        EXPECT_EQ(Read(ep), 6u);
        EXPECT_EQ(WordOf(ep, 6), bad == 3 ? words[3] : 0x0000) << "the fourth read is taken whatever it holds";
    }
}

TEST_F(SerialFlash, WriteErasesAndProgramsTheWholeContent) {
    for (uint16_t type : {uint16_t(0x4E95), uint16_t(0x3A42)}) {
        SCOPED_TRACE(type);
        BootFlash(kSmall, FlashWords(), "", type);
        Image ep = ImageOf({});
        Read(ep);
        Image old = ep, next = ep;
        SetWord(next, 6, 0xC0DE);
        Chip()->Stats() = {};
        const int words = kLength / 2 + 2;
        EXPECT_EQ(Write(next, old), words);
        EXPECT_EQ(Chip()->Stats().erases, 1u);
        EXPECT_EQ(Chip()->Stats().writes, uint64_t(words)) << "every word of the content is programmed";
        Image flash = FlashImage();
        for (int i = 0; i < words; ++i) ASSERT_EQ(WordOf(flash, 2 * i), WordOf(next, 2 * i)) << "word " << i;
        EXPECT_TRUE(HasLine("Corvane: end of eeprom_write, iCount=" + std::to_string(words)));
        EXPECT_TRUE(busy.Balanced());

        PowerCycle();
        Image again = ImageOf({});
        EXPECT_EQ(Read(again), uint32_t(words));
        EXPECT_EQ(WordOf(again, 6), 0xC0DE);
    }
}

TEST_F(SerialFlash, ChangeInTheLastTwoWordsIsProgrammed) {
    BootFlash(kSmall, FlashWords());
    Image ep = ImageOf({});
    Read(ep);
    Image old = ep, next = ep;
    SetWord(next, kLength, 0x1111);
    SetWord(next, kLength + 2, 0x2222);
    EXPECT_EQ(Write(next, old), kLength / 2 + 2);
    EXPECT_EQ(Chip()->Word(kLength), 0x1111);
    EXPECT_EQ(Chip()->Word(kLength + 2), 0x2222);
}

TEST_F(SerialFlash, WritesThatNeedNoProgramming) {
    struct Case {
        const char* what;
        uint16_t lengthWord;
        bool change;
        int result;
        uint64_t erases;
    };
    const Case cases[] = {
        {"unchanged content", kLength, false, kLength / 2, 0},
        {"length 0", 0x0000, true, 0, 0},
        {"length 0, unchanged", 0x0000, false, 0, 0},
        {"length beyond the image", 0x0300, true, 0, 0},
        // An odd length: the content's last word is compared whole, and a flash that holds it
        // is not erased.
        {"odd length, unchanged", 0x015B, false, 0x15B / 2, 0},
        {"odd length, its last byte changed", 0x015B, true, (0x15B + 5) / 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto words = FlashWords(kLength);
        words[1] = c.lengthWord;
        BootFlash(kSmall, words);
        over64k = 0;  // the mode a read of this small flash leaves
        Image old = ImageOfWords(words);
        Image next = old;
        if (c.change) SetWord(next, c.lengthWord == 0x015B ? 0x15E : 8, 0x7777);
        EXPECT_EQ(Write(next, old), c.result);
        EXPECT_EQ(Chip()->Stats().erases, c.erases);
        EXPECT_EQ(eeprom_last_write().erased, c.erases > 0);
        if (c.erases == 0) {
            EXPECT_EQ(Chip()->Stats().writes, 0u);
        }
        EXPECT_TRUE(busy.Balanced());
    }
}

TEST_F(SerialFlash, BlankNewImageOnlyErases) {
    BootFlash(kSmall, FlashWords());
    Image ep = ImageOf({});
    Read(ep);
    Image old = ep;
    Image cleared = ImageOf({}, 0xFF);
    busy = CountingBusy();
    EXPECT_EQ(Write(cleared, old), 1);
    EXPECT_TRUE(HasLine("Corvane: eeprom is empty, stop4 (normal), data=ffff"));
    EXPECT_EQ(Chip()->Stats().erases, 1u);
    EXPECT_EQ(Chip()->Stats().writes, 0u);
    EXPECT_EQ(FlashImage(), ImageOf({}, 0xFF));
    EXPECT_EQ(busy.ends, 1);
    EXPECT_TRUE(busy.Balanced());
}

// A blank flash tells no address mode; the first write tests it after its erase, erases
// the test word again and programs in the mode found.
TEST_F(SerialFlash, WriteTestsTheSizeOfAFlashTheReadCouldNotTell) {
    for (uint32_t size : {kSmall, kLarge}) {
        SCOPED_TRACE(size);
        BootFlash(size, {});
        Image ep = ImageOf({});
        EXPECT_EQ(Read(ep), 1u);
        ASSERT_EQ(g_eFlashMode, FlashMode::Blank);
        Image old = ep;
        Image next = ImageOfWords(FlashWords());
        EXPECT_EQ(Write(next, old), kLength / 2 + 2);
        EXPECT_EQ(g_eFlashMode, FlashMode::Established);
        EXPECT_EQ(over64k, size > kSmall ? 0x80000000u : 0u);
        EXPECT_EQ(Chip()->Stats().erases, 2u);
        EXPECT_TRUE(HasLineStartingWith("Corvane: write 1c3a, read "));
        EXPECT_EQ(Chip()->Word(0x2000), 0xFFFF) << "the test word was erased again";
        for (uint32_t a = 0; a <= kLength + 2; a += 2) ASSERT_EQ(Chip()->Word(a), WordOf(next, a)) << "byte " << a;

        // The next detection finds the signature at once.
        over64k = 0x80000000u;
        Image again = ImageOf({});
        EXPECT_EQ(Read(again), uint32_t(kLength / 2 + 2));
        EXPECT_TRUE(busy.Balanced());
    }
}

TEST_F(SerialFlash, EraseThatStaysBusyIsRetriedThenGivenUp) {
    struct Case {
        const char* what;
        std::string extra;
        int result;
        bool resend;
    };
    // The status polls after an erase: one every 30 ms after two 2 ms waits; the 100th of
    // them times out whatever it shows.
    const Case cases[] = {
        {"erase ready on poll 99", R"("erase_us": 2959000)", kLength / 2 + 2, false},
        {"erase ready on poll 100: polled again", R"("erase_us": 2989000)", kLength / 2 + 2, true},
        {"erase never ends", R"("faults": {"erase_busy": true})", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootFlash(kSmall, FlashWords(), c.extra);
        Image ep = ImageOf({});
        Read(ep);
        Env().debugLines.clear();
        busy = CountingBusy();
        Image old = ep, next = ep;
        SetWord(next, 6, 0xC0DE);
        EXPECT_EQ(Write(next, old), c.result);
        EXPECT_EQ(HasLine("resend write command!"), c.resend);
        EXPECT_EQ(HasLine("erase again"), c.resend);
        if (c.result == 0) {
            EXPECT_EQ(CountLines("erase again"), 9);
            EXPECT_TRUE(HasLine("erase 10 times, give up!"));
            // An erase that did not end may have wiped any part of the flash: the report
            // says an erase was started and that no word was written.
            EXPECT_EQ(eeprom_last_write().stop, EepromWriteStop::EraseUnfinished);
            EXPECT_TRUE(eeprom_last_write().erased);
            for (bool written : eeprom_last_write().written) EXPECT_FALSE(written);
        } else {
            ExpectTheWrittenWordsHeld(next, *Chip());
            EXPECT_EQ(FlashImage(), next);
        }
        EXPECT_TRUE(busy.Balanced());
        EXPECT_EQ(busy.shows, 1);
    }
}

TEST_F(SerialFlash, ProgramRetriesAndGiveUp) {
    struct Case {
        const char* what;
        std::string faults;
        int result;
        const char* line;
        int lines;
        // The verify lines of the word at byte address 6: the word and the data register read.
        int wrongVerifies;
        int rightVerifies;
    };
    const Case cases[] = {
        {"verify reads wrong twice", R"("faults": {"bad_reads": 2, "bad_read_at": 6})", kLength / 2 + 2,
         "read data!=write data, rewrite again!", 2, 2, 1},
        {"program still busy at the last status poll", R"("write_us": 3500000)", kLength / 2 + 2, "write again!",
         kLength / 2 + 2, 0, 1},
        // The flash ends its write-enable latch with every program: each attempt enables anew.
        {"a program that does not take once", R"("faults": {"no_take": 1})", kLength / 2 + 2,
         "read data!=write data, rewrite again!", 1, 0, 1},
        {"program that never takes", R"("faults": {"no_take": -1})", 0, "write 10 times, give up!", 1, 0, 0},
        {"verify that never matches", R"("faults": {"bad_reads": -1, "bad_read_at": 6})", 0,
         "read data!=write data, rewrite again!", 9, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootFlash(kSmall, FlashWords(), c.faults);
        over64k = 0;  // the mode a read of this small flash leaves
        Image old = ImageOfWords(FlashWords());
        Image next = old;
        SetWord(next, 6, 0xC0DE);
        Chip()->Stats() = {};
        EXPECT_EQ(Write(next, old), c.result);
        EXPECT_EQ(CountLines(c.line), c.lines);
        EXPECT_EQ(CountLines("Corvane: w c0de, read 0006"), c.wrongVerifies);
        EXPECT_EQ(CountLines("Corvane: w c0de, read c0de0006"), c.rightVerifies);
        if (c.result == 0) {
            // Erased, and the words before the one it stopped at written: the report says so,
            // and the chip holds them.
            const EepromWriteReport report = eeprom_last_write();
            const uint32_t at = c.lines == 1 ? 0 : 6;  // no program takes: the first word
            EXPECT_EQ(report.stop, EepromWriteStop::Verify);
            EXPECT_EQ(report.at, at);
            EXPECT_TRUE(report.erased);
            for (uint32_t a = 0; a < kEepromImageSize; a += 2) EXPECT_EQ(report.written[a / 2], a < at) << a;
            ExpectTheWrittenWordsHeld(next, *Chip());
        } else {
            EXPECT_EQ(FlashImage(), next);
        }
        // A write enable before each attempt: the word that did not take once took at the next.
        if (c.faults == R"("faults": {"no_take": 1})") {
            EXPECT_EQ(Chip()->Stats().writes, uint64_t(kLength / 2 + 2 + 1));
        }
        EXPECT_TRUE(busy.Balanced());
    }
}

TEST_F(SerialFlash, PollRulesOfTheControlAndStatusPolls) {
    // The control poll: one read every 2 ms, 400 tries; an opcode that ends just before the
    // 399th read is seen, one that ends before the 400th is not.
    for (bool lastTry : {false, true}) {
        SCOPED_TRACE(lastTry);
        BootFlash(kSmall, FlashWords(8), lastTry ? R"("read_us": 799000)" : R"("read_us": 797000)");
        Env().debugLines.clear();
        Image ep = ImageOf({});
        EXPECT_EQ(Read(ep), lastTry ? 0u : 6u);
        EXPECT_EQ(HasLineStartingWith("Corvane: EEPROM_Wait_for_Stop(), ctrl="), lastTry);
        EXPECT_TRUE(busy.Balanced());
    }
}

TEST_F(SerialFlash, FaultsEndInFailureWithTheFlashKept) {
    struct Fault {
        const char* what;
        std::string extra;
        std::function<void(SerialFlash&)> arm;
        bool flashUnchanged;
    };
    const auto failRequests = [](DWORD failing) {
        return [failing](SerialFlash&) {
            platform::SetRequestFault([failing](unsigned long code, const void*, unsigned long) { return code == failing; });
        };
    };
    const Fault faults[] = {
        {"engine never clears its start bit", R"("faults": {"stuck": true})", nullptr, true},
        {"configuration reads fail outright", "", failRequests(IOCTL_KVRPCI_READ_MEMORY), false},
        {"configuration writes fail outright", "", failRequests(IOCTL_KVRPCI_WRITE_MEMORY), true},
        {"reads of the control register fail", "",
         [](SerialFlash&) {
             platform::SetRequestFault([](unsigned long code, const void* input, unsigned long size) {
                 KVRPCI_MEMORY_REQUEST request{};
                 std::memcpy(&request, input, std::min<size_t>(size, 8));
                 return code == IOCTL_KVRPCI_READ_MEMORY && request.address == uint32_t(kBase | 1u << 20 | 0x87C);
             });
         },
         true},
        {"control register cannot be mapped", "",
         [](SerialFlash& t) { t.M().FindFunction(machine::Bdf{1, 0, 0})->failingReads[0x87C] = -1; }, false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        BootFlash(kSmall, FlashWords(), f.extra);
        if (f.arm) f.arm(*this);
        Image ep = ImageOf({}, 0x00);
        EXPECT_EQ(Read(ep), 0u);
        Image old = ImageOfWords(FlashWords()), next = old;
        SetWord(next, 6, 0xC0DE);
        over64k = 0;  // the flash's own mode: only the fault can fail the write
        g_eFlashMode = FlashMode::Established;
        EXPECT_EQ(Write(next, old), 0);
        EXPECT_NE(eeprom_last_write().stop, EepromWriteStop::FlashModeUnknown);
        platform::SetRequestFault(nullptr);
        if (f.flashUnchanged) {
            EXPECT_EQ(Chip()->Stats().erases, 0u);
            EXPECT_EQ(FlashImage(), ImageOfWords(FlashWords()));
        }
        EXPECT_TRUE(busy.Balanced());
    }
}

// A flash that answered something the detection could not place (a read that went wrong)
// may hold content: no write erases it on a guess of the mode. A read that finds the
// signature in the mode in force settles the mode, and so does the next detection.
TEST_F(SerialFlash, AFlashWhoseModeWasNotToldIsNeitherErasedNorWritten) {
    struct Case {
        const char* what;
        uint32_t size;
        uint16_t type;
        int badReads;            // reads of the flash that deliver 0x0000, from the first
        bool settledByTheRead;   // the read after the detection finds the signature
    };
    const Case cases[] = {
        // Attempt 0 reads 0 in the flash's own mode, attempt 1 misreads it in the other.
        {"three-byte flash, its header read wrong in its own mode", kLarge, 0x3A42, 2, false},
        // The detection's reads in the flash's mode go wrong, the read's retries get through.
        {"two-byte flash, its header read right at the read's third try", kSmall, 0x4E95, 4, true},
        {"two-byte flash, its first word read wrong throughout", kSmall, 0x4E95, 6, false},
    };
    const auto words = FlashWords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootFlash(c.size, words, R"("faults": {"bad_reads": )" + std::to_string(c.badReads) + "}", c.type);
        over64k = 0x80000000u;  // as at program start
        Image ep = ImageOf({}, 0x00);
        Read(ep);
        EXPECT_EQ(g_eFlashMode, c.settledByTheRead ? FlashMode::Established : FlashMode::Unknown);
        EXPECT_EQ(HasLine("Corvane: signature read, the mode in force stays"), c.settledByTheRead);
        Image next = ImageOfWords(words);
        SetWord(next, 6, 0xC0DE);
        if (!c.settledByTheRead) {
            EXPECT_TRUE(HasLine("Corvane: size unknown and the flash not blank: no write until a read tells the size"));
            Image old = ep;
            EXPECT_EQ(Write(next, old), 0);
            EXPECT_EQ(eeprom_last_write().stop, EepromWriteStop::FlashModeUnknown);
            EXPECT_FALSE(eeprom_last_write().erased);
            EXPECT_TRUE(HasLine("Corvane: flash size unknown, nothing erased or written"));
            EXPECT_EQ(Chip()->Stats().erases, 0u);
            EXPECT_EQ(Chip()->Stats().writes, 0u);
            EXPECT_EQ(FlashImage(), ImageOfWords(words));
            // The next read's detection tells the mode.
            ep = ImageOf({}, 0x00);
            EXPECT_EQ(Read(ep), uint32_t(words.size()));
            EXPECT_EQ(g_eFlashMode, FlashMode::Established);
        }
        EXPECT_EQ(over64k, c.size > kSmall ? 0x80000000u : 0u);
        Image old = ep;
        EXPECT_EQ(Write(next, old), int(words.size()));
        EXPECT_NE(eeprom_last_write().stop, EepromWriteStop::FlashModeUnknown);
        EXPECT_EQ(FlashImage(), next);
        EXPECT_TRUE(busy.Balanced());
    }
}

// After the erase the flash reads blank; a read that says otherwise stops the write. The
// size of what is programmed never comes from a read of the flash.
TEST_F(SerialFlash, AnEraseCheckThatReadsWrongEndsTheWrite) {
    for (int bad : {1, 2}) {
        SCOPED_TRACE(bad);
        BootFlash(kSmall, FlashWords());
        Image ep = ImageOf({});
        Read(ep);
        Image old = ep, next = ep;
        SetWord(next, 6, 0xC0DE);
        Chip()->Faults().badReads = bad;  // the reads after the erase
        Chip()->Stats() = {};
        EXPECT_EQ(Write(next, old), 0);
        EXPECT_TRUE(eeprom_last_write().erased);
        EXPECT_TRUE(HasLine("Corvane: erased flash reads 0, not blank, give up!"));
        // The erase check's read of word 0 is the flash's only read: nothing more is read
        // back, its count word least of all, to size what is programmed.
        EXPECT_EQ(Chip()->Stats().reads, 1u);
        EXPECT_EQ(Chip()->Stats().writes, 0u) << "nothing programmed";
        // The erase ended, but the flash does not read blank: no word is programmed.
        EXPECT_EQ(eeprom_last_write().stop, EepromWriteStop::EraseCheck);
        EXPECT_EQ(eeprom_last_write().read, 0x0000);
        for (bool written : eeprom_last_write().written) EXPECT_FALSE(written);
        EXPECT_TRUE(busy.Balanced());
        // The old image still differs from the new one: the next write programs it all.
        Chip()->Faults().badReads = 0;
        EXPECT_EQ(Write(next, old), kLength / 2 + 2);
        EXPECT_EQ(FlashImage(), next);
    }
}

// Only an image blank all over its content just erases the flash; one blank in its
// signature alone is programmed like any other, and one whose blank count runs past the
// image is refused before the erase.
TEST_F(SerialFlash, AnImageBlankOnlyInPartIsProgrammedOrRefused) {
    BootFlash(kSmall, FlashWords());
    Image ep = ImageOf({});
    Read(ep);
    Image old = ep, next = ep;
    SetWord(next, 0, 0xFFFF);
    EXPECT_EQ(Write(next, old), kLength / 2 + 2);
    EXPECT_FALSE(HasLineStartingWith("Corvane: eeprom is empty"));
    EXPECT_EQ(FlashImage(), next);

    Image cleared = ImageOf({}, 0xFF);
    SetWord(cleared, 0x20, 0x1234);
    Chip()->Stats() = {};
    const Image flash = FlashImage();
    EXPECT_EQ(Write(cleared, old), 0);
    EXPECT_EQ(Chip()->Stats().erases, 0u);
    EXPECT_EQ(FlashImage(), flash);
    EXPECT_TRUE(busy.Balanced());
}

// An odd count announces a content whose last byte starts a word: that word is programmed.
TEST_F(SerialFlash, AnOddCountProgramsTheContentsLastByte) {
    const uint16_t length = 0x015B;
    BootFlash(kSmall, FlashWords(length));
    over64k = 0;  // the mode a read of this small flash leaves
    Image old = ImageOfWords(FlashWords(length)), next = old;
    next[length + 3] = 0x5A;  // the content's last byte
    EXPECT_EQ(Write(next, old), (length + 5) / 2);
    EXPECT_EQ(Chip()->Word(length + 3) & 0xFF, 0x5A);
    EXPECT_TRUE(eeprom_last_write().written[(length + 3) / 2]);
}

}  // namespace

namespace {

// The bytes an EEPROM page of a GS95 switch shows: the header and 29 pairs of six bytes.
Image Shown(uint32_t end = 0xB2) {
    Image shown{};
    for (uint32_t a = 0; a < end; ++a) shown[a] = 1;
    return shown;
}

bool ShownAt(const Image& shown, uint32_t a) { return shown[a] != 0; }

class SerialProgram : public SerialFlash {
protected:
    // A flash with a 3Ch-byte content and a pair beyond its count at 40h.
    std::vector<uint16_t> Words() {
        auto words = FlashWords(0x3C);
        words.resize(0x46 / 2, 0xFFFF);
        words[0x40 / 2] = 0x0080, words[0x42 / 2] = 0xBBAA, words[0x44 / 2] = 0xDDCC;
        return words;
    }
    EepromReadOutcome ReadShown(Image& image) {
        bool shown[kEepromImageSize];
        for (uint32_t a = 0; a < kEepromImageSize; ++a) shown[a] = ShownAt(m_shown, a);
        return eeprom_read_known(kBase, 1, 0, 0, m_type, image.data(), 4, shown);
    }
    EepromProgramOutcome Program(Image& image) {
        bool shown[kEepromImageSize];
        for (uint32_t a = 0; a < kEepromImageSize; ++a) shown[a] = ShownAt(m_shown, a);
        return eeprom_program(kBase, 1, 0, 0, m_type, image.data(), 0x40, shown);
    }
    Image m_shown = Shown();
};

}  // namespace

// The selection reads what the pages show, beyond the count too; "Program" erases the flash
// only when a byte must change, and before it decides it reads what it does not know. With
// nothing to write it costs one read of what the pages show; with a change, the write and one
// read.
TEST_F(SerialProgram, EraseOnlyWhenAByteMustChange) {
    BootFlash(kSmall, Words());
    Image image = ImageOf({}, 0x00);
    Chip()->Stats() = {};
    ASSERT_FALSE(ReadShown(image).failed);
    const uint64_t oneRead = Chip()->Stats().reads;
    for (uint32_t a = 0; a < 0xB2; a += 2) ASSERT_EQ(WordOf(image, a), Chip()->Word(a)) << "byte " << a << " shown";
    EXPECT_EQ(WordOf(image, 0x42), 0xBBAA) << "read beyond the count";
    for (uint32_t a = 0; a < 0xB2; ++a) ASSERT_TRUE(eeprom_record().known[a]) << a;

    // Nothing to write: neither erased nor written, and the flash read once.
    Chip()->Stats() = {};
    EepromProgramOutcome o = Program(image);
    EXPECT_TRUE(o.ok);
    EXPECT_FALSE(o.wroteAny);
    EXPECT_EQ(Chip()->Stats().erases + Chip()->Stats().writes, 0u);
    EXPECT_LE(Chip()->Stats().reads, oneRead);

    // Nothing known (a rescan): what the pages show is read, then nothing is written.
    eeprom_forget();
    Chip()->Stats() = {};
    o = Program(image);
    EXPECT_TRUE(o.ok);
    EXPECT_TRUE(o.preRead);
    EXPECT_EQ(Chip()->Stats().erases + Chip()->Stats().writes, 0u);
    EXPECT_LE(Chip()->Stats().reads, oneRead + 8) << "one read, and the size detection";

    // A change: erased and written, then read back once. Erased, the pair beyond the count
    // reads blank: the pages show it, and the count does not cover it.
    SetWord(image, 0x0C, 0x1234);
    Chip()->Stats() = {};
    o = Program(image);
    EXPECT_EQ(Chip()->Stats().erases, 1u);
    EXPECT_EQ(Chip()->Word(0x0C), 0x1234);
    const uint64_t verifies = Chip()->Stats().writes;  // one read of each word programmed
    EXPECT_LE(Chip()->Stats().reads, oneRead + verifies + 1);
    EXPECT_FALSE(o.ok);
    for (uint32_t a = 0; a < 0x40; ++a) ASSERT_EQ(o.found[a], EepromFound::Held) << a;
    for (uint32_t a = 0x40; a < 0x46; ++a) ASSERT_EQ(o.found[a], EepromFound::Blank) << a;
    EXPECT_EQ(Chip()->Word(0x42), 0xFFFF);
}

// A flash still busy when "Program" would read it is neither erased nor written, and says so;
// a mode the size test settled and the write then disproved is tested again by the next write.
TEST_F(SerialProgram, BusyFlashAndADisprovedModeTest) {
    BootFlash(kSmall, FlashWords(0x3C), R"("faults": {"erase_busy": true})");
    Image image = ImageOf({}, 0x00);
    ASSERT_FALSE(ReadShown(image).failed);
    SetWord(image, 0x0C, 0x1234);
    EepromProgramOutcome o = Program(image);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.write.stop, EepromWriteStop::EraseUnfinished);
    EXPECT_TRUE(o.readBackFlashBusy);
    Chip()->Stats() = {};
    o = Program(image);
    EXPECT_TRUE(o.refused);
    EXPECT_EQ(o.write.stop, EepromWriteStop::FlashBusy);
    EXPECT_EQ(Chip()->Stats().writes + Chip()->Stats().erases, 0u);
    // The erase ends: the next "Program" finds the flash blank and programs it.
    Chip()->Faults() = {};
    o = Program(image);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(Chip()->Word(0x0C), 0x1234);

    // A blank three-byte flash whose size test reads its test word wrong once: no word takes
    // in the mode that test found, so the write tests again and programs the flash, at the
    // first "Program".
    BootFlash(kLarge, {}, R"("faults": {"bad_reads": 1, "bad_read_at": 8192})", 0x3A42);
    Image blank = ImageOf({}, 0x00);
    ASSERT_FALSE(ReadShown(blank).failed);
    ASSERT_EQ(g_eFlashMode, FlashMode::Blank);
    Image next = ImageOfWords(FlashWords(0x3C));
    o = Program(next);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.write.stop, EepromWriteStop::None) << "the first round's stop is no stop of the write";
    EXPECT_EQ(o.write.at, 0u) << "nor is what it read back";
    EXPECT_EQ(o.write.wanted, 0u);
    EXPECT_EQ(o.write.read, 0u);
    EXPECT_EQ(over64k, 0x80000000u);
    for (uint32_t a = 0; a < 0x40; a += 2) ASSERT_EQ(Chip()->Word(a), WordOf(next, a)) << a;

    // A blank flash that takes no word at all: the second test settles no better mode, the
    // write gives up, and the next write tests the mode again.
    BootFlash(kLarge, {}, R"("faults": {"no_take": -1})", 0x3A42);
    ASSERT_FALSE(ReadShown(blank).failed);
    ASSERT_EQ(g_eFlashMode, FlashMode::Blank);
    o = Program(next);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.write.stop, EepromWriteStop::Verify);
    EXPECT_EQ(g_eFlashMode, FlashMode::Blank) << "no word took in the mode the test found";
    EXPECT_EQ(Chip()->Word(0), 0xFFFF);
}

// A flash taken for blank is read in a mode nothing has confirmed. A word that reads otherwise
// disproves that mode, and nothing read in it counts as read, the blank words read before that
// word included: in the wrong mode they came from other places of the flash. So "Program"
// never calls a byte held that the chip does not hold.
TEST_F(SerialProgram, AModeDisprovedTakesBackWhatWasReadInIt) {
    m_shown = Shown(kEepromImageSize);
    BootFlash(kLarge, {}, "", 0x3A42);  // blank, three address bytes
    Image image = ImageOf({}, 0x00);
    ASSERT_FALSE(ReadShown(image).failed);
    ASSERT_EQ(g_eFlashMode, FlashMode::Blank);
    ASSERT_EQ(over64k, 0u) << "taken for a flash of two address bytes";
    // The flash gets content behind the program's back: 1234h at 04h in its own mode, and a
    // byte that a read of the word at 10h in two-byte mode answers with.
    std::vector<uint8_t> content = Chip()->Contents();
    content[0x04] = 0x34;
    content[0x05] = 0x12;
    content[0x1000] = 0x00;
    Chip()->SetContents(content);

    Image blank = ImageOf({});
    const EepromProgramOutcome o = Program(blank);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.readBackModeUnknown);
    EXPECT_EQ(g_eFlashMode, FlashMode::Unknown);
    for (uint32_t a = 0; a < kEepromImageSize; ++a) {
        if (o.found[a] != EepromFound::Held) continue;
        ASSERT_EQ(Chip()->Contents()[a], blank[a]) << "called held at " << a;
    }
    EXPECT_EQ(o.found[0x04], EepromFound::NotReadBack);
    EXPECT_EQ(Chip()->Stats().writes + Chip()->Stats().erases, 0u);
}

// The bytes of an image that are the content, as "Program" sizes a serial flash's record and
// "Save EEPROM File" sizes the file: a serial flash's count word (the whole word), and pairs the
// pages show beyond it that are not blank; the others' length and what the pages show beyond it.
TEST_F(SerialProgram, ContentEnd) {
    struct Case {
        uint16_t type;
        uint16_t count;
        uint32_t length;
        uint32_t nonBlankAt;  // a byte beyond the count the pages show not blank (0: none)
        bool newGen3;
        uint32_t end;
    } cases[] = {
        {0x4E95, 0x005C, 0, 0, false, 0x60},   {0x4E95, 0x0100, 0, 0, false, 0x104},
        {0x4E95, 0x01FC, 0, 0, false, 0x200},  {0x4E95, 0x01FD, 0, 0, false, 0x200},
        {0x3A42, 0xFFFF, 0, 0, false, 0x200},  {0x4E95, 0x0000, 0, 0, false, 4},
        {0x4E95, 0x003C, 0, 0x45, false, 0x46}, {0x3A42, 0x003C, 0, 0x45, true, 0x4C},
        {0x4E95, 0x003C, 0, 0xB1, false, 0xB2}, {0x5C23, 0, 0x16, 0, false, 0x16},
        {0x9C47, 0, 0x200, 0, false, 0x200},   {0x5C23, 0, 0x10, 0, false, 0x16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.count) + " " + std::to_string(c.nonBlankAt));
        Image image = ImageOf({0x1516, c.count}, 0xFF);
        if (c.nonBlankAt) image[c.nonBlankAt] = 0x00;
        bool shown[kEepromImageSize] = {};
        const uint32_t shownEnd = c.type == 0x5C23 ? 0x16 : c.type == 0x9C47 ? 0x200 : 0xB2;
        for (uint32_t a = 0; a < shownEnd; ++a) shown[a] = true;
        g_blNewGen3 = c.newGen3;
        EXPECT_EQ(eeprom_content_end(c.type, image.data(), c.length, shown), c.end);
        g_blNewGen3 = false;
    }
}

// The address mode the engine found belongs to the flash it was found for. A rescan forgets
// it: the board at that bus may be another one now, and "Program" then finds the mode of the
// flash it meets (here a three-byte flash where a two-byte one was read).
TEST_F(SerialProgram, ARescanForgetsTheAddressModeOfTheFlashReadBefore) {
    BootFlash(kSmall, FlashWords(0x3C));
    Image image = ImageOf({}, 0x00);
    ASSERT_FALSE(ReadShown(image).failed);
    ASSERT_EQ(over64k, 0u);
    ASSERT_TRUE(eeprom_engine::serial_eeprom_mode_known(1));

    BootFlash(kLarge, FlashWords(0x3C));  // another board at bus 1
    eeprom_forget();
    EXPECT_FALSE(eeprom_engine::serial_eeprom_mode_known(1));
    SetWord(image, 0x12, 0x4321);
    EepromProgramOutcome o = Program(image);
    EXPECT_TRUE(o.ok) << int(o.write.stop);
    EXPECT_EQ(over64k, 0x80000000u);
    for (uint32_t a = 0; a < 0x40; a += 2) ASSERT_EQ(Chip()->Word(a), WordOf(image, a)) << a;
}

// The serial functions refuse a mode found for another flash by themselves, whoever calls
// them: they touch nothing of the flash at that bus, and say why.
TEST_F(SerialProgram, TheSerialFunctionsTakeNoModeOfAnotherFlash) {
    BootFlash(kSmall, Words());
    Image image = ImageOf({}, 0x00);
    ASSERT_FALSE(ReadShown(image).failed);  // the mode of the flash at bus 1
    const uint32_t otherBus = 2;
    M().SetLogging(true);
    M().ClearLog();

    bool known[kEepromImageSize] = {};
    bool want[kEepromImageSize];
    std::fill(std::begin(want), std::end(want), true);
    Image read = ImageOf({}, 0x5A);
    eeprom_engine::g_lastRead = {};
    EXPECT_FALSE(eeprom_engine::serial_eeprom_read_words(kBase, otherBus, 0x87C, 0x880, read.data(), known, want, 0x40));
    EXPECT_TRUE(eeprom_engine::g_lastRead.modeUnsettled);
    EXPECT_TRUE(std::none_of(std::begin(known), std::end(known), [](bool k) { return k; }));
    EXPECT_EQ(read, ImageOf({}, 0x5A));

    Image next = image;
    SetWord(next, 0x12, 0x4321);
    EXPECT_EQ(eeprom_engine::serial_eeprom_write(kBase, otherBus, 0x87C, 0x880, next.data(), image.data(), nullptr,
                                                 nullptr),
              0);
    EXPECT_EQ(eeprom_last_write().stop, EepromWriteStop::FlashModeUnknown);
    EXPECT_EQ(eeprom_engine::serial_eeprom_mode_unread(kBase, otherBus, 0x87C, 0x880), EepromWriteStop::None)
        << "nothing was read of that flash, so nothing of it was found unreadable";
    EXPECT_TRUE(M().Log().empty()) << "no access reached any flash";

    // At its own bus the mode counts.
    std::fill(std::begin(known), std::end(known), false);
    EXPECT_TRUE(eeprom_engine::serial_eeprom_read_words(kBase, 1, 0x87C, 0x880, read.data(), known, want, 0x40));
    for (uint32_t a = 0; a < 0x40; a += 2) ASSERT_EQ(WordOf(read, a), Chip()->Word(a)) << a;
}

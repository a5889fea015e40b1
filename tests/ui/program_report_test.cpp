// The texts "Program" ends with, built from what a write and the read-back after it found:
// the ranges, the bytes, and the verdict for each way a chip can end up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/program_report.h"

namespace {

TEST(ProgramReport, RangesAndBytes) {
    struct Case {
        std::vector<uint32_t> taken;
        const char* ranges;
    };
    const Case cases[] = {
        {{}, ""},
        {{0x40}, "40h"},
        {{0x40, 0x41, 0x7C, 0x7D}, "40h-41h, 7Ch-7Dh"},
        {{0x0F, 0x10, 0x1FF}, "0Fh-10h, 1FFh"},
    };
    for (const Case& c : cases) {
        auto ranges = ByteRangesWhere(0, 512, [&](uint32_t a) {
            return std::find(c.taken.begin(), c.taken.end(), a) != c.taken.end();
        });
        EXPECT_EQ(RangeListText(ranges).ToStdString(), c.ranges);
    }
    unsigned char bytes[512];
    for (unsigned a = 0; a < 512; ++a) bytes[a] = static_cast<unsigned char>(a);
    EXPECT_EQ(BytesText(bytes, {0x0C, 0x0D}).ToStdString(), "0C 0D");
    EXPECT_EQ(BytesText(bytes, {0x10, 0x17}).ToStdString(), "10 11 12 13 14 15 16 17");
    EXPECT_EQ(BytesText(bytes, {0x10, 0x18}).ToStdString(), "10 11 12 13 14 15 16 17 ...");
}

// An outcome over a small chip: 00h-1Fh shown and written, the chip as known before and
// after equal to the pages; each case then spoils it its own way.
struct Outcome {
    unsigned char shown[512];
    EepromProgramOutcome o;

    Outcome() {
        for (unsigned a = 0; a < 512; ++a) shown[a] = static_cast<unsigned char>(0x30 + a % 0x40);
        o.result = 16;
        o.reach = 0x100;
        o.length = 0x20;
        o.writeEnd = 0x20;
        for (unsigned a = 0; a < 0x20; ++a) o.compared[a] = true;
        std::copy(std::begin(shown), std::end(shown), o.before);
        std::copy(std::begin(shown), std::end(shown), o.after);
        std::fill(std::begin(o.beforeKnown), std::end(o.beforeKnown), true);
        std::fill(std::begin(o.afterKnown), std::end(o.afterKnown), true);
    }
    void Changed(unsigned address, unsigned char typed) {  // the user typed it; the write took it
        shown[address] = typed;
        o.after[address] = typed;
        o.write.written[address / 2] = true;
    }
    void Stop(EepromWriteStop stop, uint32_t at, uint16_t wanted, uint16_t read) {
        o.result = 0;
        o.write.stop = stop;
        o.write.at = at;
        o.write.wanted = wanted;
        o.write.read = read;
    }
    std::string Text() const { return ProgramVerdictOf(shown, o).text.ToStdString(); }
    bool Ok() const { return ProgramVerdictOf(shown, o).ok; }
};

TEST(ProgramReport, VerdictForEachWayTheChipEndsUp) {
    struct Case {
        const char* what;
        std::function<void(Outcome&)> make;
        bool ok;
        std::string text;
    };
    const std::string kept = "the image is kept: \"Program\" writes it again";
    const Case cases[] = {
        {"nothing to write, the chip holds it all", [](Outcome&) {}, true, "Programming OK"},
        {"a word written and read back", [](Outcome& c) { c.Changed(6, 0x24); }, true, "Programming OK"},
        {"bytes no command reaches, shown as a read shows them",
         [](Outcome& c) {
             c.o.length = 0x200;
             for (unsigned a = 0x100; a < 0x200; ++a) c.o.compared[a] = true, c.shown[a] = 0xFF;
         },
         true, "Programming OK; 100h-1FFh not read or written (the EEPROM controller reaches 00h-FFh only)"},
        {"bytes no command reaches, changed by the user",
         [](Outcome& c) {
             c.o.length = 0x200;
             for (unsigned a = 0x100; a < 0x200; ++a) c.o.compared[a] = true, c.shown[a] = 0xFF;
             c.shown[0x139] = 0x12, c.shown[0x13A] = 0x10;
         },
         false,
         "Programming fail: 139h-13Ah not read or written (the EEPROM controller reaches 00h-FFh only); nothing needed "
         "writing"},
        {"a write that did not take: the old content",
         [](Outcome& c) {
             c.shown[6] = 0x24, c.shown[7] = 0xA0;
             c.o.after[6] = c.o.before[6] = 0x23, c.o.after[7] = c.o.before[7] = 0xA0;
             c.Stop(EepromWriteStop::Verify, 6, 0xA024, 0xA023);
         },
         false,
         "Programming fail: the write stopped at 06h (it read back A023h, not A024h); 06h hold the old content; nothing "
         "programmed; " + kept},
        {"a word the selection read wrong: other values, and what was programmed",
         [](Outcome& c) {
             c.Changed(6, 0x24);
             c.shown[0x0C] = 0x00, c.shown[0x0D] = 0x00, c.o.before[0x0C] = 0x00, c.o.before[0x0D] = 0x00;
             c.o.after[0x0C] = 0x23, c.o.after[0x0D] = 0x5C;
         },
         false, "Programming fail: 0Ch-0Dh read back as 23 5C; 06h-07h programmed"},
        {"a long range of other values",
         [](Outcome& c) {
             for (unsigned a = 0x10; a < 0x20; ++a) c.o.after[a] = static_cast<unsigned char>(a);
         },
         false, "Programming fail: 10h-1Fh read back as 10 11 12 13 14 15 16 17 ...; nothing needed writing"},
        {"a blank word",
         [](Outcome& c) { c.o.after[0x10] = c.o.after[0x11] = 0xFF; }, false,
         "Programming fail: 10h-11h read back blank (FFh); nothing needed writing"},
        {"a read-back that stopped",
         [](Outcome& c) {
             c.Changed(2, 0x55);
             std::fill(c.o.afterKnown + 0x10, c.o.afterKnown + 0x20, false);
             c.o.readBackFailed = true;
         },
         false, "Programming fail: 10h-1Fh could not be read back; 02h-03h programmed"},
        {"a busy flash",
         [](Outcome& c) {
             std::fill(std::begin(c.o.afterKnown), std::end(c.o.afterKnown), false);
             c.o.readBackFlashBusy = true;
             c.o.write.erased = true;
             c.Stop(EepromWriteStop::EraseUnfinished, 0, 0, 0);
         },
         false,
         "Programming fail: the erase of the flash did not end; 00h-1Fh could not be read back (the flash is busy); "
         "nothing programmed; " + kept},
        {"a flash whose mode is not known",
         [](Outcome& c) {
             std::fill(std::begin(c.o.afterKnown), std::end(c.o.afterKnown), false);
             c.o.readBackModeUnknown = true;
             c.o.write.erased = true;
             c.Stop(EepromWriteStop::ModeTest, 0, 0, 0);
         },
         false,
         "Programming fail: the test of the flash's address mode did not end; 00h-1Fh could not be read back (the "
         "flash's address mode is not known); nothing programmed; " + kept},
        {"an erase that did not read blank",
         [](Outcome& c) {
             std::fill(c.o.after, c.o.after + 0x20, 0xFF);
             c.o.write.erased = true;
             c.Stop(EepromWriteStop::EraseCheck, 0, 0, 0x0000);
         },
         false,
         "Programming fail: the erased flash read 0000h at 00h, not FFFFh; 00h-1Fh read back blank (FFh); nothing "
         "programmed; " + kept},
        {"a pair beyond an odd count, wiped by the erase",
         [](Outcome& c) {
             c.o.serialFlash = true;
             c.o.count = 0x003D;
             c.o.writeEnd = 0x42;
             c.o.write.erased = true;
             for (unsigned a = 0; a < 0x42; a += 2) c.o.write.written[a / 2] = true;
             for (unsigned a = 0; a < 0x50; ++a) c.o.compared[a] = true;
             std::fill(c.o.after + 0x42, c.o.after + 0x50, 0xFF);
             std::fill(c.shown + 0x46, c.shown + 0x50, 0xFF);
         },
         false,
         "Programming fail: 42h-45h not written (the count word 003Dh covers 00h-40h only) and read back blank (FFh); "
         "00h-41h programmed"},
        {"bytes beyond the EEPROM's length",
         [](Outcome& c) {
             for (unsigned a = 0x20; a < 0x24; ++a) c.o.compared[a] = true;
             c.o.after[0x22] = 0x11;
         },
         false, "Programming fail: 22h not written (the EEPROM holds 00h-1Fh only) and read back as 11; nothing needed "
                "writing"},
        {"a count refused", [](Outcome& c) { c.o.refused = true, c.o.result = 0, c.o.write.stop = EepromWriteStop::CountRefused, c.o.write.count = 0x01FE; },
         false, "Programming fail: the count word 01FEh is outside 0001h-01FCh; nothing erased or written"},
        {"no protocol", [](Outcome& c) { c.o.refused = true, c.o.result = 0, c.o.write.stop = EepromWriteStop::NoProtocol; },
         false, "Programming fail: the program has no EEPROM protocol for this function; nothing written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        c.make(outcome);
        EXPECT_EQ(outcome.Ok(), c.ok);
        EXPECT_EQ(outcome.Text(), c.text);
    }
}

TEST(ProgramReport, WhatAChipDoesNotHoldOfTheImageShown) {
    unsigned char shown[512] = {}, held[512] = {};
    bool known[512] = {}, compared[512] = {};
    std::fill(compared, compared + 0x10, true);
    std::fill(known, known + 0x0C, true);
    held[4] = 0x55;
    EepromRecord record;
    record.function = 1;
    record.bytes = held;
    record.known = known;
    EXPECT_EQ(NotHeldText(shown, &record, compared).ToStdString(),
              ", which that chip does not hold at 04h, nor is it known to hold it at 0Ch-0Fh");
    held[4] = 0;
    EXPECT_EQ(NotHeldText(shown, &record, compared).ToStdString(), ", which that chip is not known to hold at 0Ch-0Fh");
    std::fill(known, known + 0x10, true);
    EXPECT_EQ(NotHeldText(shown, &record, compared).ToStdString(), "");
    EXPECT_EQ(NotHeldText(shown, nullptr, compared).ToStdString(), ", which that chip is not known to hold");
}

}  // namespace

// The texts "Program" ends with, built from what a write and the read-back after it found:
// the ranges, the bytes, and the verdict for each way a chip can end up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/program_report.h"

namespace {

// ByteRangesWhere groups the addresses its predicate accepts into runs, and RangeListText writes
// each run as first-last, or one address alone, in hex with an h suffix. For example, {0x0F, 0x10,
// 0x1FF} gives "0Fh-10h, 1FFh".
TEST(ProgramReport, RangesAndBytes) {
    struct Case {
        std::vector<uint32_t> taken;
        const char* ranges;
    };
    // An empty list yields an empty string. Neighbouring addresses merge into one run even across
    // a hex digit boundary, as 0Fh-10h shows.
    const Case cases[] = {
        {{}, ""},
        {{0x40}, "40h"},
        {{0x40, 0x41, 0x7C, 0x7D}, "40h-41h, 7Ch-7Dh"},
        {{0x0F, 0x10, 0x1FF}, "0Fh-10h, 1FFh"},
    };
    for (const Case& c : cases) {
        // The predicate is asked once per address across the image and answers by searching the
        // case's list.
        auto ranges = ByteRangesWhere(0, kEepromImageSize, [&](uint32_t a) {
            return std::find(c.taken.begin(), c.taken.end(), a) != c.taken.end();
        });
        EXPECT_EQ(RangeListText(ranges).ToStdString(), c.ranges);
    }
    // Each byte holds its own address, so the expected text shows exactly which addresses
    // BytesText printed.
    unsigned char bytes[kEepromImageSize];
    for (unsigned a = 0; a < kEepromImageSize; ++a) bytes[a] = static_cast<unsigned char>(a);
    // The pair names the first and last byte, both inclusive: {0x10, 0x17} prints eight bytes. One
    // byte more, as in {0x10, 0x18}, prints the same eight followed by " ...".
    EXPECT_EQ(BytesText(bytes, {0x0C, 0x0D}).ToStdString(), "0C 0D");
    EXPECT_EQ(BytesText(bytes, {0x10, 0x17}).ToStdString(), "10 11 12 13 14 15 16 17");
    EXPECT_EQ(BytesText(bytes, {0x10, 0x18}).ToStdString(), "10 11 12 13 14 15 16 17 ...");
}

// An outcome over a small chip: 00h-1Fh shown and written, every byte held and nothing written;
// each case then spoils it its own way, as the engine would have found it.
struct Outcome {
    // The outcome handed to ProgramVerdictOf. The cases set its fields directly or through the
    // helpers below.
    EepromProgramOutcome o;

    // The baseline: 32 bytes shown (length 0x20), a write end of 0x20, a controller reach of
    // 0x100, every shown byte held, and ok.
    Outcome() {
        o.result = 16;
        o.ok = true;
        o.reach = 0x100;
        o.length = 0x20;
        o.writeEnd = 0x20;
        Found(0x00, 0x1F, EepromFound::Held);
    }
    // Marks first..last inclusive. Any state other than Held or BeyondReachAsRead clears ok, and
    // nothing sets it back, so a case that only calls Found gets the ok its states imply.
    void Found(unsigned first, unsigned last, EepromFound found) {
        for (unsigned a = first; a <= last; ++a) o.found[a] = found;
        if (found != EepromFound::Held && found != EepromFound::BeyondReachAsRead) o.ok = false;
    }
    // Marks each byte as programmed and the word holding it as sent. Halving the address maps a
    // byte pair to its word, so Programmed(6, 7) sends word 3.
    void Programmed(unsigned first, unsigned last) {
        o.wroteAny = true;
        for (unsigned a = first; a <= last; ++a) o.programmed[a] = o.write.sent[a / 2] = true;
    }
    // Records where the write stopped and the word wanted and read there. ok is left as it was, so
    // a chip still found holding everything can be judged OK despite the stop.
    void Stop(EepromWriteStop stop, uint32_t at, uint16_t wanted, uint16_t read) {
        o.result = 0;
        o.write.stop = stop;
        o.write.at = at;
        o.write.wanted = wanted;
        o.write.read = read;
    }
    // A refusal before any write. Setting refused also exempts the case from the summary check
    // after the verdict.
    void Refused(EepromWriteStop stop) {
        o.result = 0;
        o.ok = false;
        o.refused = true;
        o.write.stop = stop;
    }
    ProgramVerdict Verdict() const { return ProgramVerdictOf(o); }
};

// Each case starts from the baseline, spoils it in one way, and pins both ok and the full text.
TEST(ProgramReport, VerdictForEachWayTheChipEndsUp) {
    struct Case {
        const char* what;
        std::function<void(Outcome&)> make;
        bool ok;
        std::string text;
    };
    // This suffix ends each failing case that calls Stop. The failures that only record found
    // states end without it.
    const std::string kept = "the image is kept: \"Program\" writes it again";
    const Case cases[] = {
        {"nothing to write, the chip holds it all", [](Outcome&) {}, true, "Programming OK; nothing needed writing"},
        {"a word written and read back", [](Outcome& c) { c.Programmed(6, 7); }, true, "Programming OK"},
        {"a check after a word that read wrong, the read-back found it held",
         [](Outcome& c) {
             // The check read 0000h where A024h was wanted, but every byte stays Held, so the
             // verdict is OK and merely notes the check.
             c.Programmed(6, 7);
             c.Stop(EepromWriteStop::Verify, 6, 0xA024, 0x0000);
         },
         true, "Programming OK; the check after writing 06h read 0000h, the read-back found it held"},
        {"bytes no command reaches, shown as a read shows them",
         [](Outcome& c) {
             // A length of 0x200 against a reach of 0x100 puts 100h-1FFh beyond the controller.
             // BeyondReachAsRead keeps ok true.
             c.o.length = 0x200;
             c.Found(0x100, 0x1FF, EepromFound::BeyondReachAsRead);
         },
         true,
         "Programming OK; nothing needed writing; 100h-1FFh not read or written (the EEPROM controller reaches 00h-FFh "
         "only)"},
        {"bytes no command reaches, changed by the user",
         [](Outcome& c) {
             c.o.length = 0x200;
             c.Found(0x100, 0x1FF, EepromFound::BeyondReachAsRead);
             // Marking 139h-13Ah as BeyondReach clears ok. The text then names only those two
             // bytes, not all of 100h-1FFh.
             c.Found(0x139, 0x13A, EepromFound::BeyondReach);
         },
         false,
         "Programming fail: the pages show bytes beyond the controller's reach: the chip holds every byte it reaches; "
         "nothing was written; 139h-13Ah not read or written (the EEPROM controller reaches 00h-FFh only)"},
        {"a write that did not take: the old content",
         [](Outcome& c) {
             // Word 3 is sent but no byte is programmed. OldContent at 06h leaves 31 of the 32
             // bytes held.
             c.o.write.sent[3] = c.o.wroteAny = true;
             c.Found(6, 6, EepromFound::OldContent);
             c.Stop(EepromWriteStop::Verify, 6, 0xA024, 0xA023);
         },
         false,
         "Programming fail: the check after writing 06h read A023h, not A024h: the chip holds 31 of the 32 bytes "
         "shown; nothing programmed; 06h hold the old content; " + kept},
        {"a flash that gave up a word",
         [](Outcome& c) {
             c.o.serialFlash = true;
             c.o.count = 0x1C;
             c.o.write.erased = true;
             // Bytes 0-5 are programmed and 06h-1Fh read back blank, so the chip holds 6 of 32.
             c.Programmed(0, 5);
             c.Found(6, 0x1F, EepromFound::Blank);
             c.Stop(EepromWriteStop::Verify, 6, 0xA024, 0xFFFF);
         },
         false,
         "Programming fail: the write gave up at 06h after ten attempts (it read back FFFFh, not A024h): the chip "
         "holds 6 of the 32 bytes shown; 00h-05h programmed; 06h-1Fh read back blank (FFh); " + kept},
        {"a word the selection read wrong: other values, and what was programmed",
         [](Outcome& c) {
             c.Programmed(6, 7);
             c.Found(0x0C, 0x0D, EepromFound::Other);
             // The after array gives the bytes the read-back found, which the text quotes as "23
             // 5C"; 30 of 32 bytes are held.
             c.o.after[0x0C] = 0x23, c.o.after[0x0D] = 0x5C;
         },
         false,
         "Programming fail: the read-back differs from the pages: the chip holds 30 of the 32 bytes shown; 06h-07h "
         "programmed; 0Ch-0Dh read back as 23 5C"},
        {"a long range of other values, and many words programmed",
         [](Outcome& c) {
             // Three separate programmed ranges are summarised as "3 words programmed". Their
             // ranges are listed after the read-back bytes, which are cut off at eight with "...".
             c.Programmed(0, 1), c.Programmed(4, 5), c.Programmed(8, 9);
             c.Found(0x10, 0x1F, EepromFound::Other);
             for (unsigned a = 0x10; a < 0x20; ++a) c.o.after[a] = static_cast<unsigned char>(a);
         },
         false,
         "Programming fail: the read-back differs from the pages: the chip holds 16 of the 32 bytes shown; 3 words "
         "programmed; 10h-1Fh read back as 10 11 12 13 14 15 16 17 ...; 00h-01h, 04h-05h, 08h-09h programmed"},
        {"a read-back that stopped",
         [](Outcome& c) {
             c.Programmed(2, 3);
             // Bytes that could not be read back count as not held: 16 of 32.
             c.Found(0x10, 0x1F, EepromFound::NotReadBack);
         },
         false,
         "Programming fail: the read-back stopped: the chip holds 16 of the 32 bytes shown; 02h-03h programmed; "
         "10h-1Fh could not be read back"},
        {"a busy flash",
         [](Outcome& c) {
             c.Found(0x00, 0x1F, EepromFound::NotReadBack);
             // With every byte unread, this flag adds "the flash is busy" to the range and leads
             // the text with nothing could be read back.
             c.o.readBackFlashBusy = true;
             c.o.write.erased = c.o.wroteAny = true;
             c.Stop(EepromWriteStop::EraseUnfinished, 0, 0, 0);
         },
         false,
         "Programming fail: the erase of the flash did not end: nothing could be read back; an erase of the flash "
         "was started, so what it holds is not known; 00h-1Fh could not be read back (the flash is busy); " + kept},
        {"a flash whose mode is not known",
         [](Outcome& c) {
             c.Found(0x00, 0x1F, EepromFound::NotReadBack);
             // The same pattern as the busy flash, but the range is qualified by the unknown
             // address mode instead.
             c.o.readBackModeUnknown = true;
             c.o.write.erased = c.o.wroteAny = true;
             c.Stop(EepromWriteStop::ModeTest, 0, 0, 0);
         },
         false,
         "Programming fail: the test of the flash's address mode did not end: nothing could be read back; the flash "
         "was erased, nothing programmed; 00h-1Fh could not be read back (the flash's address mode is not known); " +
             kept},
        {"an erase that did not read blank",
         [](Outcome& c) {
             c.Found(0x00, 0x1F, EepromFound::Blank);
             c.o.write.erased = c.o.wroteAny = true;
             // An erase check that read 0000h at 00h with every byte blank gives 0 of 32 held.
             c.Stop(EepromWriteStop::EraseCheck, 0, 0, 0x0000);
         },
         false,
         "Programming fail: the erased flash read 0000h at 00h, not FFFFh: the chip holds 0 of the 32 bytes shown; "
         "the flash was erased, nothing programmed; 00h-1Fh read back blank (FFh); " + kept},
        {"a pair beyond an odd count, wiped by the erase",
         [](Outcome& c) {
             c.o.serialFlash = true;
             c.o.count = 0x003D;
             c.o.writeEnd = 0x42;
             c.o.write.erased = true;
             // Found states past the length widen what is shown. Marks reaching 4Fh make 80 bytes
             // shown, and 42h-45h blank leaves 76 held.
             c.Programmed(0, 0x41);
             c.Found(0x20, 0x41, EepromFound::Held);
             c.Found(0x42, 0x45, EepromFound::Blank);
             c.Found(0x46, 0x4F, EepromFound::Held);
         },
         false,
         "Programming fail: the pages show pairs beyond the count: the chip holds 76 of the 80 bytes shown; 00h-41h "
         "programmed; 42h-45h not written (the count word 003Dh covers 00h-40h only) and read back blank (FFh)"},
        {"bytes beyond the EEPROM's length",
         [](Outcome& c) {
             // Marks at 20h-23h make 36 bytes shown while the length stays 0x20, so 22h falls
             // beyond the EEPROM and reads back as 11.
             c.Found(0x20, 0x21, EepromFound::Held);
             c.Found(0x22, 0x22, EepromFound::Other);
             c.Found(0x23, 0x23, EepromFound::Held);
             c.o.after[0x22] = 0x11;
         },
         false,
         "Programming fail: the pages show bytes beyond the EEPROM: the chip holds 35 of the 36 bytes shown; nothing "
         "was written; 22h not written (the EEPROM holds 00h-1Fh only) and read back as 11"},
        {"a count refused",
         [](Outcome& c) {
             c.Refused(EepromWriteStop::CountRefused);
             // The refused count word is quoted in the text against the range 0001h-01FCh.
             c.o.write.count = 0x01FE;
         },
         false, "Programming fail: the count word 01FEh is outside 0001h-01FCh; nothing erased or written"},
        {"no protocol", [](Outcome& c) { c.Refused(EepromWriteStop::NoProtocol); }, false,
         "Programming fail: the program has no EEPROM protocol for this function; nothing written"},
        {"a flash busy now", [](Outcome& c) { c.Refused(EepromWriteStop::FlashBusy); }, false,
         "Programming fail: the flash is busy (an erase or a write has not ended): nothing could be read back; nothing "
         "was written"},
        {"a flash busy when it was read",
         [](Outcome& c) {
             c.Refused(EepromWriteStop::FlashModeUnknown);
             // busyAtRead switches the FlashModeUnknown refusal to the busy-at-read wording.
             // Without it the text is kFlashModeUnknownText.
             c.o.write.busyAtRead = true;
         },
         false,
         "Programming fail: the flash was busy when it was read (an erase or a write had not ended), so nothing of it "
         "is known; nothing erased or written: select it again to read it"},
        {"a flash whose mode no read could tell", [](Outcome& c) { c.Refused(EepromWriteStop::FlashModeUnknown); },
         false, kFlashModeUnknownText},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's description.
        SCOPED_TRACE(c.what);
        Outcome outcome;
        c.make(outcome);
        const ProgramVerdict verdict = outcome.Verdict();
        EXPECT_EQ(verdict.ok, c.ok);
        EXPECT_EQ(verdict.text.ToStdString(), c.text);
        // The summary is the text's start, and ends before the first range of a failure.
        EXPECT_EQ(verdict.text.rfind(verdict.summary, 0), 0u) << verdict.summary;
        // A failure that is not a refusal must have exactly one ';' in its summary. Refusals are
        // left out of this count.
        if (!c.ok && !outcome.o.refused) {
            EXPECT_EQ(verdict.summary.Freq(';'), 1) << verdict.summary;
        }
    }
}

// NotHeldText compares the shown bytes with the record over the compared addresses. A known byte
// that differs is reported as not held, and an unknown byte as not known to be held. Here 00h-0Fh
// are compared, 00h-0Bh are known, and every shown byte is zero.
TEST(ProgramReport, WhatAChipDoesNotHoldOfTheImageShown) {
    unsigned char shown[kEepromImageSize] = {}, held[kEepromImageSize] = {};
    bool known[kEepromImageSize] = {}, compared[kEepromImageSize] = {};
    std::fill(compared, compared + 0x10, true);
    std::fill(known, known + 0x0C, true);
    // 55h at 04h differs from the shown zero.
    held[4] = 0x55;
    EepromRecord record;
    record.function = 1;
    record.bytes = held;
    record.known = known;
    EXPECT_EQ(NotHeldText(shown, &record, compared).ToStdString(),
              ", which that chip does not hold at 04h, nor is it known to hold it at 0Ch-0Fh");
    // With 04h matching again, only the unknown 0Ch-0Fh remain.
    held[4] = 0;
    EXPECT_EQ(NotHeldText(shown, &record, compared).ToStdString(), ", which that chip is not known to hold at 0Ch-0Fh");
    // Every compared byte is now known and equal, so the text is empty.
    std::fill(known, known + 0x10, true);
    EXPECT_EQ(NotHeldText(shown, &record, compared).ToStdString(), "");
    // Without a record nothing is known, and the text names no range.
    EXPECT_EQ(NotHeldText(shown, nullptr, compared).ToStdString(), ", which that chip is not known to hold");
}

}  // namespace

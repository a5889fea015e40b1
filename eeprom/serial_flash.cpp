// The serial flashes of the 16-port and third-generation switches: a control register that
// issues one flash opcode at a time and a data register for the address and the data word,
// both at function 0 of device 0. Size detection, reads, and writes with erase and verify.
#include <algorithm>
#include <vector>

#include "eeprom/eeprom.h"
#include "eeprom/engine.h"
#include "hw/debug.h"
#include "platform/win32.h"

uint32_t over64k = 0x80000000u;
FlashMode g_eFlashMode = FlashMode::Unknown;

namespace eeprom_engine {
uint32_t g_ulFlashModeBus = kNoBus;
bool g_blFlashBusyAtRead = false;
}  // namespace eeprom_engine

using namespace eeprom_engine;

namespace {

constexpr uint32_t kOver64k = 0x80000000u;
constexpr uint8_t kRead = 0x03, kProgram = 0x02, kReadStatus = 0x05, kWriteEnable = 0x06, kEraseAll = 0xC7;
constexpr uint16_t kSignature = 0x1516;
constexpr uint32_t kTestValue = 0x1C3A2000u;  // the maker's vendor id as data word, byte address 0x2000

unsigned long UL(uint32_t value) { return static_cast<unsigned long>(value); }

// The flash behind one register pair.
struct Flash {
    uint64_t base;
    uint32_t bus, ctrl, data;

    bool ReadData(uint32_t* value) const { return Read32(base, bus, 0, 0, data, value); }
    bool WriteData(uint32_t value) const { return Write32(base, bus, 0, 0, data, value); }
    // An opcode is the control word and then the same word with the start bit; over64k is
    // taken anew for each of the two writes.
    bool Issue(uint8_t opcode) const {
        if (!Write32(base, bus, 0, 0, ctrl, over64k | (uint32_t(opcode) << 16) | 0x20)) return false;
        return Write32(base, bus, 0, 0, ctrl, over64k | (uint32_t(opcode) << 16) | 0x21);
    }
    bool IssueAndWait(uint8_t opcode) const { return Issue(opcode) && EEPROM_Wait_for_Stop(base, ctrl, bus) == 1; }
    // Reads the word at a byte address in the mode in force; false when a step failed.
    bool ReadWord(uint32_t address, uint32_t* value) const {
        return WriteData(address) && IssueAndWait(kRead) && ReadData(value);
    }
};

// The mode in force was settled by the size test of a write (not by what the flash held): a
// write that then programs nothing disproves it, and the next write tests it again.
bool g_blModeFromTest = false;

bool HasFfByte(uint32_t word) { return (word & 0xFF) == 0xFF || (word & 0xFF00) == 0xFF00; }

void SayMode() { DebugLine(over64k ? "Corvane: size is over 64k" : "Corvane: size is less than 64k"); }

// Write enable, then erase commands until the status is ready, at most ten of them.
// Returns 1 erased, 2 gave up (still busy), 0 a step failed. *issued tells whether an erase
// command reached the flash (after which a failure leaves its content unknown).
int EraseAll(const Flash& f, const char* againLine, bool* issued) {
    *issued = false;
    if (!f.IssueAndWait(kWriteEnable)) return 0;
    for (int commands = 1; commands <= 10; ++commands) {
        *issued = true;
        if (!f.IssueAndWait(kEraseAll)) return 0;
        int busy = EEPROM_Check_Busy(f.base, f.ctrl, f.data, f.bus);
        if (busy == 1) return 1;
        if (busy == 0) return 0;
        if (commands == 10) {
            DebugLine("erase 10 times, give up!");
            return 2;
        }
        DebugLine("%s", againLine);
    }
    return 2;
}

// The size test on an erased flash: one word programmed at byte address 0x2000 in the
// over-64K mode and read back. Leaves the test word in the flash.
bool SizeTest(const Flash& f) {
    over64k = kOver64k;
    if (!f.IssueAndWait(kWriteEnable)) return false;
    uint32_t value;
    if (!f.WriteData(kTestValue) || !f.ReadData(&value)) return false;
    if (!f.IssueAndWait(kProgram)) return false;
    if (EEPROM_Check_Busy(f.base, f.ctrl, f.data, f.bus) == 0) return false;
    if (!f.ReadWord(kTestValue & 0xFFFF, &value)) return false;
    DebugLine("Corvane: write 1c3a, read %lx, over64k=%lx", UL(value), UL(over64k));
    if ((value >> 16) != (kTestValue >> 16)) over64k = 0;
    g_eFlashMode = FlashMode::Established;
    g_ulFlashModeBus = f.bus;
    g_blModeFromTest = true;
    SayMode();
    return true;
}

}  // namespace

int EEPROM_Wait_for_Stop(uint64_t base, uint32_t ulCtrlReg, uint32_t bus) {
    const uint32_t limit = 400;
    uint32_t value = 0;
    bool stopped = false;
    for (uint32_t tries = 1; tries <= limit; ++tries) {
        Sleep(2);
        if (!Read32(base, bus, 0, 0, ulCtrlReg, &value)) break;
        if (tries == limit) break;
        if (!(value & 1)) {
            stopped = true;
            break;
        }
    }
    DebugLine("Corvane: wait for stop, r ctrl=%08lx", UL(value));
    if (!stopped) {
        BusyEnd();
        DebugLine("Corvane: EEPROM_Wait_for_Stop(), ctrl=%lx", UL(value));
        return 0;
    }
    return 1;
}

int EEPROM_Check_Busy(uint64_t base, uint32_t ulCtrlReg, uint32_t ulDataReg, uint32_t bus) {
    Flash f{base, bus, ulCtrlReg, ulDataReg};
    uint32_t checkdata = over64k ? 0x30001u : 1u;
    if (!f.IssueAndWait(kReadStatus)) return 0;
    const uint32_t limit = 100;
    uint32_t value = 0;
    for (uint32_t tries = 1; tries <= limit; ++tries) {
        Sleep(30);
        if (!f.ReadData(&value)) return 0;
        DebugLine("Corvane: ulTry=%ld, read status value=%lx", long(tries - 1), UL(value));
        DebugLine("i=%ld, ulData=%lx, checkdata=%lx, & result=%lx", long(tries), UL(value), UL(checkdata),
              UL(value & checkdata));
        if (tries == limit) break;
        if (!(value & checkdata)) {
            DebugLine("Corvane: EEPROM_Check_Busy(), (data reg)ulData=%08lx, checkdata=%lx", UL(value), UL(checkdata));
            return 1;
        }
    }
    BusyEnd();
    DebugLine("resend write command!");
    return 2;
}

int EEPROM_Detect_Size(uint64_t base, uint32_t ulCtrlReg, uint32_t ulDataReg, uint32_t bus) {
    Flash f{base, bus, ulCtrlReg, ulDataReg};
    g_ulFlashModeBus = bus;
    g_blModeFromTest = false;
    g_blFlashBusyAtRead = false;
    const bool over64kTried = over64k != 0;
    uint32_t signature[2], size[2];
    // Whether every word read so far was blank: a flash with content answers something else
    // in at least one of the two modes.
    bool allBlank = true;
    // The words at byte addresses 0 and 2; a wait that times out does not stop the detection,
    // and a register that cannot be read counts as all ones.
    auto readWord = [&](uint32_t address) {
        uint32_t value = 0xFFFFFFFFu;
        f.WriteData(address);
        f.Issue(kRead);
        EEPROM_Wait_for_Stop(base, ulCtrlReg, bus);
        if (!f.ReadData(&value)) value = 0xFFFFFFFFu;
        if ((value >> 16) != 0xFFFF) allBlank = false;
        return value >> 16;
    };
    for (int i = 0; i < 2; ++i) {
        signature[i] = readWord(0);
        size[i] = readWord(2);
        DebugLine("Corvane: i=%d, signature=%lx, size=%lx", i, UL(signature[i]), UL(size[i]));
        if (signature[i] == kSignature) {
            g_eFlashMode = FlashMode::Established;
            SayMode();
            return 1;
        }
        over64k = 0;
    }
    if (signature[0] != size[0] && !HasFfByte(size[0])) {
        over64k = kOver64k;
    } else if (signature[1] != size[1] && !HasFfByte(size[1])) {
        over64k = 0;
    } else if (size[0] % 4 == 2) {
        over64k = kOver64k;
    } else if (size[1] % 4 == 2) {
        over64k = 0;
    } else {
        // Nothing in the content tells the mode. When this detection never read in the
        // over-64K mode, the signature is looked for there; nothing is erased or written.
        if (!over64kTried) {
            over64k = kOver64k;
            uint32_t word = readWord(0);
            DebugLine("Corvane: over-64k mode, signature=%lx", UL(word));
            if (word == kSignature) {
                g_eFlashMode = FlashMode::Established;
                SayMode();
                return 1;
            }
            over64k = 0;
        }
        DebugLine("Corvane: can not know flash size, need erase and write one word to check");
        if (allBlank) {
            DebugLine("Corvane: size unknown, two-byte addresses until a write checks it");
            g_eFlashMode = FlashMode::Blank;
        } else {
            // Something answered, so the flash may hold content: no write may erase it on a
            // guess. Whatever the reads gave, a read that goes wrong can give it too.
            DebugLine("Corvane: size unknown and the flash not blank: no write until a read tells the size");
            g_eFlashMode = FlashMode::Unknown;
        }
        return 1;
    }
    g_eFlashMode = FlashMode::Established;  // told by the size words
    SayMode();
    return 1;
}

namespace eeprom_engine {

namespace {

// Reads the word at a byte address into the image, as often as it reads blank or zero, at
// most four times (the fourth answer is taken whatever it is); false when a step failed.
bool ReadWordAgainAndAgain(const Flash& f, uint32_t a, unsigned char* image, uint16_t* word) {
    for (int attempt = 1; attempt <= 4; ++attempt) {
        uint32_t value;
        if (!f.ReadWord(a, &value)) return false;
        *word = uint16_t(value >> 16);
        PutWord(image, a, *word);
        DebugLine("r %d data=%04x", int(a), unsigned(*word));
        if ((*word != 0xFFFF && *word != 0) || attempt == 4) break;
        DebugLine("read back data=%04x, read again!", unsigned(*word));
    }
    g_lastRead.delivered = a + 2;
    return true;
}

// Reads the word at a byte address; a word that reads blank or zero (what a flash still busy
// or a read gone wrong answers) is read again until two reads in a row agree, four reads at
// most (the last is taken). False when a step failed.
bool ReadWordConfirmed(const Flash& f, uint32_t a, uint16_t* word) {
    uint32_t value;
    if (!f.ReadWord(a, &value)) return false;
    *word = uint16_t(value >> 16);
    for (int reads = 1; reads < 4 && (*word == 0xFFFF || *word == 0); ++reads) {
        if (!f.ReadWord(a, &value)) return false;
        const uint16_t again = uint16_t(value >> 16);
        if (again == *word) break;
        *word = again;
    }
    DebugLine("r %d data=%04x", int(a), unsigned(*word));
    return true;
}

}  // namespace

bool serial_eeprom_ready(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg) {
    // A flash that is still erasing or programming answers every read with 0xFFFF, which
    // would pass for a blank flash.
    int ready = EEPROM_Check_Busy(base, ulCtrlReg, ulDataReg, bus);
    if (ready == 2) {
        DebugLine("Corvane: the flash is busy, nothing read");
        g_lastRead.flashBusy = true;
    }
    return ready == 1;
}

uint32_t serial_eeprom_read(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* image,
                            uint32_t ulLength) {
    Flash f{base, bus, ulCtrlReg, ulDataReg};
    if (!serial_eeprom_ready(base, bus, ulCtrlReg, ulDataReg)) {
        // No detection ran for this flash: the mode in force may be another flash's, and no
        // write may erase this one on it.
        g_eFlashMode = FlashMode::Unknown;
        g_ulFlashModeBus = bus;
        g_blFlashBusyAtRead = g_lastRead.flashBusy;
        return 0;
    }
    EEPROM_Detect_Size(base, ulCtrlReg, ulDataReg, bus);
    if (ulLength == 0) return 0;
    uint32_t limit = ulLength;
    uint32_t count = 0;
    for (uint32_t a = 0; a < limit; a += 2) {
        if (a >= kEepromImageSize) {
            DebugLine("Corvane: size=%lx runs past the image, read stops at %x", UL(limit - 4), unsigned(kEepromImageSize));
            break;
        }
        uint16_t word = 0;
        if (!ReadWordAgainAndAgain(f, a, image, &word)) return 0;
        if (a == 0 && word == kSignature && g_eFlashMode != FlashMode::Established) {
            // The signature, read in the mode in force, tells the mode the detection could not.
            g_eFlashMode = FlashMode::Established;
            DebugLine("Corvane: signature read, the mode in force stays");
            SayMode();
        }
        ++count;
        if (a == 2) {
            if (word == 0xFFFF) return 1;  // blank: no content
            limit = uint32_t(word) + 4;
        }
    }
    return count;
}

bool serial_eeprom_read_words(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* image,
                              bool* known, const bool* want, uint32_t end) {
    Flash f{base, bus, ulCtrlReg, ulDataReg};
    if (!serial_eeprom_mode_known(bus)) {
        // Read in a mode that is only a guess, or another flash's, the flash could answer
        // anything.
        DebugLine("Corvane: flash size unknown, nothing read");
        g_lastRead.modeUnsettled = true;
        return false;
    }
    // A flash taken for blank is read in a mode nothing has confirmed: only blank words agree
    // with that.
    const bool guessed = g_eFlashMode == FlashMode::Blank;
    bool disproved = false;
    const std::vector<bool> knownBefore(known, known + kEepromImageSize);
    const bool read = ReadWanted(
        [&](uint32_t a, uint16_t* word) {
            if (!ReadWordConfirmed(f, a, word)) return false;
            if (guessed && *word != 0xFFFF) {
                DebugLine("Corvane: the flash taken for blank reads %04x at %x: its size is not known",
                          unsigned(*word), unsigned(a));
                disproved = true;
                return false;
            }
            return true;
        },
        image, known, want, end);
    if (disproved) {
        // Nothing read in the mode disproved counts as read.
        g_eFlashMode = FlashMode::Unknown;
        g_lastRead.modeUnsettled = true;
        std::copy(knownBefore.begin(), knownBefore.end(), known);
    }
    return read;
}

bool serial_eeprom_mode_known(uint32_t bus) { return g_ulFlashModeBus == bus && g_eFlashMode != FlashMode::Unknown; }

void serial_eeprom_forget() { g_ulFlashModeBus = kNoBus; }

namespace {

// Why a write stops at a flash that is not ready for it (FlashBusy, or Word when its status
// could not be read); None when it is ready. Starts a new read report.
EepromWriteStop NotReady(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg) {
    g_lastRead = {};
    if (serial_eeprom_ready(base, bus, ulCtrlReg, ulDataReg)) return EepromWriteStop::None;
    return g_lastRead.flashBusy ? EepromWriteStop::FlashBusy : EepromWriteStop::Word;
}

}  // namespace

EepromWriteStop serial_eeprom_mode_unread(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg) {
    if (g_ulFlashModeBus != bus || g_eFlashMode != FlashMode::Unknown) return EepromWriteStop::None;
    BusyShow();
    const EepromWriteStop stop = NotReady(base, bus, ulCtrlReg, ulDataReg);
    BusyEnd();
    if (stop != EepromWriteStop::None) return stop;
    g_lastWrite.busyAtRead = g_blFlashBusyAtRead;
    return EepromWriteStop::FlashModeUnknown;
}

EepromWriteStop serial_eeprom_read_before(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg,
                                          unsigned char* image, bool* known, const bool* want, uint32_t end,
                                          bool* read) {
    *read = true;
    BusyShow();
    EepromWriteStop stop = NotReady(base, bus, ulCtrlReg, ulDataReg);
    if (stop == EepromWriteStop::None) {
        if (g_ulFlashModeBus != bus) EEPROM_Detect_Size(base, ulCtrlReg, ulDataReg, bus);
        if (g_eFlashMode != FlashMode::Unknown && std::find(want, want + kEepromImageSize, true) != want + kEepromImageSize)
            *read = serial_eeprom_read_words(base, bus, ulCtrlReg, ulDataReg, image, known, want, end);
        // A flash taken for blank that then read otherwise has no mode either.
        if (g_eFlashMode == FlashMode::Unknown) stop = EepromWriteStop::FlashModeUnknown;
    }
    BusyEnd();
    return stop;
}

uint32_t SerialContentEnd(uint16_t count) { return std::min((uint32_t(count) + 4 + 1) & ~1u, kEepromImageSize); }

SerialComparison SerialCompare(const unsigned char* pNew, const unsigned char* pOld, const bool* known,
                               const bool* shown) {
    SerialComparison c;
    const uint32_t end = SerialContentEnd(GetWord(pNew, 2));
    for (uint32_t a = 0; a < kEepromImageSize; ++a) {
        // Beyond the content, the erase leaves FFh: only a byte the pages show blank there counts.
        if (a >= end && !(shown && shown[a] && pNew[a] == 0xFF)) continue;
        if (known && !known[a]) c.unknown = true;
        else if (pOld[a] != pNew[a]) c.differs = true;
    }
    return c;
}

namespace {

// The content of a new image: the 4-byte header and the count bytes after it. It has to lie in
// the image, unless the new image is blank all over it (as "Clear Content" leaves it), which
// only erases the flash.
bool BlankContent(const unsigned char* pNew) {
    const uint32_t end = SerialContentEnd(GetWord(pNew, 2));
    for (uint32_t t = 0; t < end; t += 2)
        if (GetWord(pNew, t) != 0xFFFF) return false;
    return true;
}

// Programs the content's words below `end`, each up to ten times until it reads back as
// written; *iCount counts the words that took. None when all did, else why the write stopped
// (StopAt has noted where).
EepromWriteStop ProgramContent(const Flash& f, const unsigned char* pNew, uint32_t end, int* iCount) {
    auto stopAt = [](uint32_t t, EepromWriteStop why) {
        StopAt(t, why);
        return why;
    };
    for (uint32_t t = 0; t < end; t += 2) {
        uint16_t word = GetWord(pNew, t);
        for (int attempt = 1;; ++attempt) {
            // The flash ends its write-enable latch with every program, taken or not: each
            // attempt enables the write anew.
            if (!f.IssueAndWait(kWriteEnable)) return stopAt(t, EepromWriteStop::Word);
            uint32_t dataValue = (uint32_t(word) << 16) | t;
            DebugLine("w %x to 0x%x", unsigned(dataValue), unsigned(f.data));
            uint32_t readBack;
            if (!f.WriteData(dataValue) || !f.ReadData(&readBack)) return stopAt(t, EepromWriteStop::Word);
            if (!f.Issue(kProgram)) return stopAt(t, EepromWriteStop::Word);
            MarkSent(t);
            DebugLine("w %x to 0x%x", unsigned(over64k | (uint32_t(kProgram) << 16) | 0x21), unsigned(f.ctrl));
            if (EEPROM_Wait_for_Stop(f.base, f.ctrl, f.bus) != 1) return stopAt(t, EepromWriteStop::Word);
            int busy = EEPROM_Check_Busy(f.base, f.ctrl, f.data, f.bus);
            if (busy == 0) return stopAt(t, EepromWriteStop::Word);
            if (busy == 1) {
                // Verify: read the word back at the address still in the data register.
                if (!f.IssueAndWait(kRead) || !f.ReadData(&readBack)) return stopAt(t, EepromWriteStop::Word);
                DebugLine("Corvane: w %04lx, read %04lx", UL(word), UL(readBack));
                if ((readBack >> 16) == word) break;
                if (attempt == 10) {
                    DebugLine("write 10 times, give up!");
                    g_lastWrite.wanted = word;
                    g_lastWrite.read = uint16_t(readBack >> 16);
                    return stopAt(t, EepromWriteStop::Verify);
                }
                DebugLine("read data!=write data, rewrite again!");
                continue;
            }
            if (attempt == 10) {
                DebugLine("write 10 times, give up!");
                return stopAt(t, EepromWriteStop::Word);
            }
            DebugLine("write again!");
        }
        MarkWritten(t);
        ++*iCount;
    }
    return EepromWriteStop::None;
}

}  // namespace

EepromWriteStop SerialCountRefusal(const unsigned char* pNew) {
    const uint32_t size = GetWord(pNew, 2);
    if (size == 0) return EepromWriteStop::CountRefused;  // no content to program
    if (size + 2 > kEepromImageSize - 2 && !BlankContent(pNew)) return EepromWriteStop::CountRefused;
    return EepromWriteStop::None;
}

int serial_eeprom_write(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* pNew,
                        const unsigned char* pOld, const bool* known, const bool* shown) {
    Flash f{base, bus, ulCtrlReg, ulDataReg};
    DebugLine("new=%x %x %x %x, old=%x %x %x %x", GetWord(pNew, 0), GetWord(pNew, 2), GetWord(pNew, 4), GetWord(pNew, 6),
          GetWord(pOld, 0), GetWord(pOld, 2), GetWord(pOld, 4), GetWord(pOld, 6));
    // The size of what is programmed comes from the new image alone, never from the flash.
    const uint32_t size = GetWord(pNew, 2);
    g_lastWrite.count = uint16_t(size);
    if (EepromWriteStop refusal = SerialCountRefusal(pNew); refusal != EepromWriteStop::None) {
        DebugLine("Corvane: size=%ld is no content the image holds, nothing written", long(size));
        return Stop(refusal);
    }
    if (g_eFlashMode == FlashMode::Unknown || g_ulFlashModeBus != bus) {
        // The mode in force is a guess, or another flash's: an erase on it could lose the
        // content for good.
        DebugLine("Corvane: flash size unknown, nothing erased or written");
        return Stop(EepromWriteStop::FlashModeUnknown);
    }
    const uint32_t end = SerialContentEnd(uint16_t(size));
    const bool blank = BlankContent(pNew);
    // Every word the write would program is compared, and so is every byte beyond the content
    // that the caller shows blank: the erase makes the flash hold FFh there, so a flash not
    // known to hold FFh there is erased and written. A flash that holds all of it already is
    // neither erased nor written.
    const SerialComparison compared = SerialCompare(pNew, pOld, known, shown);
    if (!compared.differs && !compared.unknown) return int(std::min(size, end) / 2);
    DebugLine("Corvane: size=%ld", long(size));

    // A mode the size test settled in which no word then takes is no mode: one glitch of the
    // test's own word (a program that did not take) settles the wrong one. The flash is erased
    // and tested once more before the write gives up; after that, the next write tests again.
    for (int round = 1;; ++round) {
        DebugLine("Corvane: ulIndex=0 case, erase first");
        bool issued = false;
        int erase = EraseAll(f, "erase again", &issued);
        g_lastWrite.erased = g_lastWrite.erased || issued;
        if (erase != 1) return Stop(EepromWriteStop::EraseUnfinished);
        if (g_eFlashMode == FlashMode::Blank) {
            // The size detection could not tell the mode; the flash is erased now, so the
            // size test may write its word, which a second erase removes again.
            if (!SizeTest(f)) return Stop(EepromWriteStop::ModeTest);
            if (EraseAll(f, "erase again", &issued) != 1) return Stop(EepromWriteStop::EraseUnfinished);
        }

        // The erased flash reads blank. Anything else is an erase that did not take or a read
        // that went wrong; either way nothing read back can say what to program, nor what the
        // flash now holds.
        uint32_t value;
        if (!f.ReadWord(0, &value)) {
            g_lastWrite.readFailed = true;
            return Stop(EepromWriteStop::EraseCheck);
        }
        if ((value >> 16) != 0xFFFF) {
            DebugLine("Corvane: erased flash reads %lx, not blank, give up!", UL(value));
            g_lastWrite.read = uint16_t(value >> 16);
            return Stop(EepromWriteStop::EraseCheck);
        }
        if (blank) {
            BusyEnd();
            DebugLine("Corvane: eeprom is empty, stop4 (normal), data=%lx", UL(GetWord(pNew, 0)));
            return 1;
        }

        int iCount = 0;
        const EepromWriteStop stop = ProgramContent(f, pNew, end, &iCount);
        if (stop == EepromWriteStop::None) {
            DebugLine("Corvane: end of eeprom_write, iCount=%ld", long(iCount));
            return iCount;
        }
        if (iCount == 0 && g_blModeFromTest) {
            g_eFlashMode = FlashMode::Blank;
            if (round == 1) {
                DebugLine("Corvane: no word took in the mode the size test found, test it again");
                // The stop of the first round is no stop of the write.
                RestartWrite();
                continue;
            }
            DebugLine("Corvane: no word took in the mode the size test found, the next write tests it again");
        }
        return Stop(stop);
    }
}


}  // namespace eeprom_engine

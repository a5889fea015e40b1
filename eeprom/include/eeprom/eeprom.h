// The EEPROM engine: reads and programs the EEPROM behind a chip through the chip's own
// EEPROM controller registers, one protocol per family, chosen by the type code ulType.
#pragma once

#include <cstdint>

#include "hw/eeprom_image.h"
// The busy indicator the engine shows while it talks to an EEPROM (the window connects it to
// the toolkit's busy cursor). Show and End are balanced by the engine; End without a Show
// has no effect.
class EepromBusyIndicator {
public:
    virtual ~EepromBusyIndicator() = default;
    virtual void Show() = 0;
    virtual void End() = 0;
};
void SetEepromBusyIndicator(EepromBusyIndicator* indicator);

// The images are buffers of kEepromImageSize bytes, 256 little-endian words: the word at EEPROM byte
// address a lies at bytes a and a + 1.

// Reads ulLength bytes (one word per even address below it) into the image; returns the
// number of words read, 0 on failure or refusal.
uint32_t eeprom_read(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                     unsigned char* image, uint32_t ulLength);

// Programs the words of pNew that differ from pOld (the serial flashes: the whole content);
// returns the number of words handled, 0 on failure or refusal. Every word it programs is read
// back through the protocol's own read; a word that reads back otherwise does not stop the
// command-register protocols (the next words are written all the same, and the result is 0).
// pOld is only compared with: what the EEPROM holds is known only from a read of it
// (eeprom_program reads it back after the write). eeprom_last_write tells what the call did and
// why it stopped.
int eeprom_write(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                 unsigned char* pNew, const unsigned char* pOld, uint32_t ulLength);

// Why the last eeprom_write returned 0, or None when it did not.
enum class EepromWriteStop : uint8_t {
    None,
    // Refusals: nothing reached the EEPROM.
    NoProtocol,        // no write protocol for the type code
    NotDeviceZero,     // the protocol programs through device 0 only
    UartSwitchOff,     // the UART EEPROMs only with g_blSu6xEP
    NoLength,          // nothing to program (a length of 0)
    BeyondReach,       // a changed word lies beyond what the controller addresses
    FlashBusy,         // a serial flash still busy with an erase or a write: nothing read or written
    FlashModeUnknown,  // a serial flash whose address mode the last read of it could not tell
    CountRefused,      // a serial flash's count word of 0, or one whose content runs past the image
    NotReadBefore,     // bytes the pages show unread could not be read before the write (see eeprom_program)
    // Failures after the EEPROM was reached.
    EraseUnfinished,  // the erase of a serial flash did not end (or could not be started)
    EraseCheck,       // the erased flash did not read blank, or could not be read
    ModeTest,         // the test word of the address-mode test could not be programmed or read
    Word,             // the write of the word at `at` did not end (timeout, failed access)
    Verify,           // the word at `at` read back as `read` (the first such word)
};

// Whether the stop is a refusal: the write ended before anything reached the EEPROM.
bool eeprom_refusal(EepromWriteStop stop);

// What the last eeprom_write did besides its result, for the caller's report.
struct EepromWriteReport {
    // An erase of the whole part was started (a serial flash).
    bool erased = false;
    EepromWriteStop stop = EepromWriteStop::None;
    uint32_t at = 0;        // Word, Verify: the byte address of the word the write stopped at
    uint16_t wanted = 0;    // Verify: the word written there
    uint16_t read = 0;      // Verify: the word read back; EraseCheck: the word read at 0
    bool readFailed = false;  // EraseCheck: the erased flash could not be read at all
    uint16_t count = 0;     // CountRefused: the count word
    bool busyAtRead = false;  // FlashModeUnknown: the flash was busy when it was read
    // Word k (EEPROM bytes 2k and 2k + 1) was sent to the EEPROM, taken or not.
    bool sent[256] = {};
    // Word k was programmed and read back as programmed.
    bool written[256] = {};
};
EepromWriteReport eeprom_last_write();

// The EEPROM bytes that the type code's protocol can address, from byte 0: the command
// registers carry eight address bits and reach 0x100 bytes; the address/data registers and the
// serial flashes reach the whole image (kEepromImageSize). A read leaves the words beyond the reach blank
// (0xFFFF), and eeprom_write refuses, before writing anything, a changed word beyond it.
uint32_t eeprom_reach(uint16_t ulType);

// Whether the type code is that of a serial flash (the protocol with size detection, erase
// and count word).
bool eeprom_serial_flash(uint16_t ulType);

// Whether eeprom_read has a protocol for the type code at that device number under the
// switches in force: a read it refuses returns 0 without having tried, a read it tries
// returns 0 only when it failed.
bool eeprom_read_possible(uint16_t ulType, uint32_t device);
// Why eeprom_read refuses the type code at that device number (NoProtocol, NotDeviceZero,
// UartSwitchOff), or None when it tries it. (/NOEP refuses every read besides.)
EepromWriteStop eeprom_read_refusal(uint16_t ulType, uint32_t device);

// ---- What the program knows an EEPROM holds ----

// A function's key: bus << 16 | device << 8 | function.
uint32_t eeprom_function_key(uint32_t bus, uint32_t device, uint32_t function);

// The engine's record: the EEPROM of one function (`function`) as the last read of it
// delivered, byte by byte where `known` is set. Only a read sets it: the read of
// eeprom_read_known (at selection and by "Read") and the reads of eeprom_program (before the
// write, of what it did not know, and the read-back after it). A byte the read delivered is
// known; a byte it could not read (it failed or was not to be trusted) is not, and a byte the
// controller cannot reach never is. Nothing a write reports about itself sets it.
struct EepromRecord {
    static constexpr uint32_t kNoFunction = 0xFFFFFFFFu;
    uint32_t function = kNoFunction;
    const unsigned char* bytes = nullptr;
    const bool* known = nullptr;
    bool Of(uint32_t key) const { return function != kNoFunction && function == key; }
    bool Holds(uint32_t address, unsigned char value) const { return known[address] && bytes[address] == value; }
};
EepromRecord eeprom_record();
// Forgets what the record knows, and the address mode of the serial flash last read: after a
// rescan, what the program knows of a chip comes again from a read.
void eeprom_forget();

// How a read of eeprom_read_known went.
struct EepromReadOutcome {
    uint32_t words = 0;        // what eeprom_read returned
    bool tried = false;        // false: refused (no protocol, device number, switch); nothing changed
    bool failed = false;       // tried and failed: the image is blank (FFh), nothing of it is known
    bool partial = false;      // the first read went well, a read of the words beyond it failed: the
                               // bytes it did not deliver are blank (FFh) and not known
    bool flashBusy = false;    // a serial flash reported busy (an erase or a write has not ended)
    bool modeUnknown = false;  // a serial flash whose address mode the read could not tell
};

// Reads the EEPROM into the image as eeprom_read does, then every word beyond what that read
// covers that holds a byte of `shown` (the bytes the caller's pages show; null for none) and
// that the controller reaches: a serial flash's bytes beyond its count included. The image is
// then what the reads showed of the chip: bytes they did not deliver are blank (FFh), and
// after a failed read all of it is. The record then holds what they delivered, for this
// function; a refused read changes neither the image nor the record.
EepromReadOutcome eeprom_read_known(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                                    unsigned char* image, uint32_t ulLength, const bool* shown = nullptr);

// What "Program" found at one byte of the image.
enum class EepromFound : uint8_t {
    NotCompared,        // neither shown by the pages nor covered by the write
    Held,               // the chip, read back, holds what the pages show
    NotReadBack,        // the read-back stopped before it, or could not be made
    OldContent,         // it differs, and the word holds what a read found there before the write
    Blank,              // it differs, and the word reads FFFFh
    Other,              // it differs otherwise
    BeyondReachAsRead,  // beyond the controller's reach, where the pages show FFh (as a read shows it)
    BeyondReach,        // beyond the controller's reach, where the pages show anything else
};

// What eeprom_program did: the write, the reads around it, and what it found byte by byte.
struct EepromProgramOutcome {
    int result = 0;              // what eeprom_write returned (0 when it was not called)
    EepromWriteReport write;     // what the write did and why it stopped
    bool refused = false;        // refused: nothing reached the chip (`write.stop` says why)
    bool ok = false;             // not refused, and the chip holds every byte the pages show
    uint32_t reach = 0;          // the bytes the controller reaches, from 0
    uint32_t length = 0;         // the EEPROM's content length (ulLength, at most the image)
    uint32_t writeEnd = 0;       // the write covers the bytes below it (a serial flash: its count)
    bool serialFlash = false;    // the write is sized by the count word `count` of the new image
    uint16_t count = 0;
    EepromFound found[kEepromImageSize] = {};
    // Bytes of words this "Program" wrote that the chip did not hold before, and that the
    // read-back found as the pages show them.
    bool programmed[kEepromImageSize] = {};
    bool wroteAny = false;       // a word or an erase reached the chip
    // The chip after it, as the read-back delivered it (FFh where it did not).
    unsigned char after[kEepromImageSize] = {};
    bool preRead = false;        // what was not known was read before anything was written
    bool readBackFlashBusy = false;    // the flash reported busy: nothing read back
    bool readBackModeUnknown = false;  // the flash's address mode is not known: nothing read back
    // Bytes that took what the chip holds for bits of `chipBits` (see eeprom_program), and
    // those that could not be read for them (NotReadBefore).
    bool tookChip[kEepromImageSize] = {};
    bool notRead[kEepromImageSize] = {};
};

// "Program": writes every reachable word of pNew where it differs from what the record knows
// of this function's EEPROM, or where the record knows nothing. Before a serial flash is
// erased, what is not known of the bytes the write covers and the pages show (`shown`) is
// read, and a flash that holds them already is neither erased nor written. Then every byte of
// `shown` and of the write's range that the controller reaches is read back (beyond a serial
// flash's count too) and kept in the record. ulLength as for eeprom_write.
// `chipBits` (null: none) marks, byte by byte, the bits of pNew that stand for nothing the user
// meant: the pages show them blank because a read could not deliver them, and the user left
// them so. Before anything is written, those bits take what the chip holds there (read now
// where the record does not know it), so that "Program" never writes over content the user
// never saw; when they cannot be read, nothing is written (NotReadBefore, `notRead` says
// where).
EepromProgramOutcome eeprom_program(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                                    unsigned char* pNew, uint32_t ulLength, const bool* shown,
                                    const uint8_t* chipBits = nullptr);

// The bytes of an image, from 0, that are the EEPROM's content for the type code: a serial
// flash's header and the content its count word announces, and every address/data pair the
// pages show beyond it (`shown`, null: none) that is not blank (pairs of six bytes from 04h
// on, or of eight in the third-generation layout); for the others ulLength, and every byte
// the pages show beyond it. At most the image.
uint32_t eeprom_content_end(uint16_t ulType, const unsigned char* image, uint32_t ulLength,
                            const bool* shown = nullptr);

// The count words a serial flash's write takes: the content (count bytes after the 4-byte
// header) has to lie in the image.
constexpr uint16_t kSerialFlashCountMin = 0x0001;
constexpr uint16_t kSerialFlashCountMax = 0x01FC;

// The serial flashes of the 16-port and third-generation switches.

// The address mode of the serial flashes: 0 (two address bytes) or 0x80000000 (the over-64K
// mode, three address bytes). 0x80000000 at start; each size detection sets it, and it is
// kept for the whole run (a write uses the mode the last read found).
extern uint32_t over64k;

// What the last size detection found out about over64k.
enum class FlashMode {
    // The signature was read in the mode in force, or the size words told the mode.
    Established,
    // Every word the detection read was blank in both modes: the flash holds no content, so
    // the next serial write may test the mode after its erase (a read never erases or writes).
    Blank,
    // The flash answered with something, but nothing it answered told the mode (a read that
    // went wrong, say): the mode in force is a guess, and a serial write is refused before it
    // erases anything. A later read that finds the signature in the mode in force settles it.
    Unknown,
};
// Unknown until a detection has run.
extern FlashMode g_eFlashMode;

// Polls the control register until the running opcode is done: 1, or 0 when it timed out.
int EEPROM_Wait_for_Stop(uint64_t base, uint32_t ulCtrlReg, uint32_t bus);
// Reads the flash status until it is ready: 1 ready, 2 still busy after the last poll,
// 0 when the read-status opcode itself did not finish.
int EEPROM_Check_Busy(uint64_t base, uint32_t ulCtrlReg, uint32_t ulDataReg, uint32_t bus);
// Chooses over64k for the flash behind the register pair; always returns 1.
int EEPROM_Detect_Size(uint64_t base, uint32_t ulCtrlReg, uint32_t ulDataReg, uint32_t bus);

// The EEPROM engine: reads and programs the EEPROM behind a chip through the chip's own
// EEPROM controller registers, one protocol per family, chosen by the type code ulType.
#pragma once

#include <cstdint>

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

// The images are 512-byte buffers of 256 little-endian words: the word at EEPROM byte
// address a lies at bytes a and a + 1.

// Reads ulLength bytes (one word per even address below it) into the image; returns the
// number of words read, 0 on failure or refusal.
uint32_t eeprom_read(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                     unsigned char* image, uint32_t ulLength);

// Programs the words of pNew that differ from pOld (the serial flashes: the whole content);
// returns the number of words handled, 0 on failure or refusal. Every word it programs is read
// back through the protocol's own read. pOld is only compared with: what the EEPROM holds is
// known only from a read of it (eeprom_program reads it back after the write).
// eeprom_last_write tells what the call did and why it stopped.
int eeprom_write(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                 unsigned char* pNew, unsigned char* pOld, uint32_t ulLength);

// Why the last eeprom_write returned 0, or None when it did not.
enum class EepromWriteStop : uint8_t {
    None,
    // Refusals: nothing reached the EEPROM.
    NoProtocol,        // no write protocol for the type code
    NotDeviceZero,     // the protocol programs through device 0 only
    UartSwitchOff,     // the UART EEPROMs only with g_blSu6xEP
    NoLength,          // nothing to program (a length of 0)
    BeyondReach,       // a changed word lies beyond what the controller addresses
    FlashModeUnknown,  // a serial flash whose address mode the last read could not tell
    CountRefused,      // a serial flash's count word of 0, or one whose content runs past the image
    // Failures after the EEPROM was reached.
    EraseUnfinished,  // the erase of a serial flash did not end (or could not be started)
    EraseCheck,       // the erased flash did not read blank, or could not be read
    ModeTest,         // the test word of the address-mode test could not be programmed or read
    Word,             // the write of the word at `at` did not end (timeout, failed access)
    Verify,           // the word at `at` read back as `read` after the last attempt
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
    // Word k (EEPROM bytes 2k and 2k + 1) was programmed and read back as programmed.
    bool written[256] = {};
};
EepromWriteReport eeprom_last_write();

// The EEPROM bytes that the type code's protocol can address, from byte 0: the command
// registers carry eight address bits and reach 0x100 bytes; the address/data registers and the
// serial flashes reach the whole image (512). A read leaves the words beyond the reach blank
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

// ep_old: the EEPROM of one function (`function`) as the last read of it delivered, byte by
// byte where `known` is set. Only a read sets it: the read of eeprom_read_known (at selection
// and by "Read") and the read-back of eeprom_program. A byte the read delivered is known; a
// byte it could not read (it failed or was not to be trusted, it stopped where a serial
// flash's content ends) is not, and a byte the controller cannot reach never is. Nothing a
// write reports about itself sets it.
extern unsigned char ep_old[512];
struct EepromRecord {
    static constexpr uint32_t kNoFunction = 0xFFFFFFFFu;
    uint32_t function = kNoFunction;
    const unsigned char* bytes = ep_old;
    const bool* known = nullptr;
    bool Of(uint32_t key) const { return function != kNoFunction && function == key; }
    bool Holds(uint32_t address, unsigned char value) const { return known[address] && bytes[address] == value; }
};
EepromRecord eeprom_record();
// Forgets what the record knows (a rescan, a test).
void eeprom_forget();

// How a read of eeprom_read_known went.
struct EepromReadOutcome {
    uint32_t words = 0;        // what eeprom_read returned
    bool tried = false;        // false: refused (no protocol, device number, switch); nothing changed
    bool failed = false;       // tried and failed: the image is blank (FFh), nothing of it is known
    bool flashBusy = false;    // a serial flash reported busy (an erase or a write has not ended)
    bool modeUnknown = false;  // a serial flash whose address mode the read could not tell
};

// Reads the EEPROM into the image as eeprom_read does, then makes the image what the read
// showed of the chip: bytes the read did not deliver are blank (FFh), and after a failed read
// all of it is. The record then holds what the read delivered, for this function; a refused
// read changes neither the image nor the record.
EepromReadOutcome eeprom_read_known(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                                    unsigned char* image, uint32_t ulLength);

// What eeprom_program did: the write, and the read-back of the chip after it.
struct EepromProgramOutcome {
    int result = 0;              // what eeprom_write returned
    EepromWriteReport write;     // what the write did and why it stopped
    bool refused = false;        // the write was refused: nothing reached the chip, nothing was read
    uint32_t reach = 0;          // the bytes the controller reaches, from 0
    uint32_t length = 0;         // the EEPROM's content length (ulLength, at most the image)
    uint32_t writeEnd = 0;       // the write covers the bytes below it (a serial flash: its count)
    bool serialFlash = false;    // the write is sized by the count word `count` of the new image
    uint16_t count = 0;
    // The bytes the outcome is about: those the caller's pages show, and those the write covers.
    bool compared[512] = {};
    // The chip before the write, as the record knew it (nothing where it knew another function).
    unsigned char before[512] = {};
    bool beforeKnown[512] = {};
    // The chip after it, as the read-back delivered it (the record now), and why the read-back
    // stopped short where it did.
    unsigned char after[512] = {};
    bool afterKnown[512] = {};
    bool readBackFailed = false;     // the read-back stopped at a word that could not be read
    bool readBackFlashBusy = false;  // the flash reported busy: nothing read back
    bool readBackModeUnknown = false;  // the flash's address mode is not known: nothing read back
};

// "Program": writes every reachable word of pNew where it differs from what the record knows
// of this function's EEPROM, or where the record knows nothing (a serial flash is then erased
// and written whole), then reads back every byte of `shown` (the bytes the caller's pages
// show) and of the write's range that the controller reaches, beyond a serial flash's count
// too, and keeps that in the record. ulLength as for eeprom_write.
EepromProgramOutcome eeprom_program(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                                    unsigned char* pNew, uint32_t ulLength, const bool* shown);

// The count words a serial flash's write takes: the content (count bytes after the 4-byte
// header) has to lie in the 512-byte image.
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

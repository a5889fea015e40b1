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
// returns the number of words handled, 0 on failure or refusal. Whether it succeeds or not,
// pOld then holds what the EEPROM is known to hold: the new word where a word was written and
// read back, 0xFFFF where an erase left it blank, and, where a write or an erase did not end
// as it should, a word that differs from the new one (so that the next call writes it again).
// eeprom_last_write tells word by word what the call did.
int eeprom_write(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                 unsigned char* pNew, unsigned char* pOld, uint32_t ulLength);

// What the last eeprom_write did to each word of the image.
enum class EepromWordFate : uint8_t {
    // Not written: the EEPROM holds there what it held before the call.
    Untouched,
    // Programmed and read back as programmed: the EEPROM holds the new image's word.
    Written,
    // Erased with the whole flash and not programmed since: the EEPROM holds 0xFFFF.
    Erased,
    // A write or an erase reached it and did not end as it should (a controller that did not
    // finish, a read-back that differed, an erase not confirmed): what it holds is not known.
    Unverified,
};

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

// What the last eeprom_write did besides its result, for the caller's report.
struct EepromWriteReport {
    // The whole part was erased: a serial flash then holds 0xFF wherever the write did not
    // program a word.
    bool erased = false;
    EepromWriteStop stop = EepromWriteStop::None;
    uint32_t at = 0;        // Word, Verify: the byte address of the word the write stopped at
    uint16_t wanted = 0;    // Verify: the word written there
    uint16_t read = 0;      // Verify: the word read back; EraseCheck: the word read at 0
    bool readFailed = false;  // EraseCheck: the erased flash could not be read at all
    uint16_t count = 0;     // CountRefused: the count word
    // Word k covers the EEPROM bytes 2k and 2k + 1.
    EepromWordFate words[256] = {};
};
EepromWriteReport eeprom_last_write();

// The EEPROM bytes that the type code's protocol can address, from byte 0: register 0x70
// carries eight address bits and reaches 0x100 bytes; the others reach the whole image (512).
// eeprom_write refuses, before writing anything, a changed word at or beyond this reach.
uint32_t eeprom_reach(uint16_t ulType);

// Whether the type code is that of a serial flash (the protocol with size detection, erase
// and count word).
bool eeprom_serial_flash(uint16_t ulType);

// Whether eeprom_read has a protocol for the type code at that device number under the
// switches in force: a read it refuses returns 0 without having tried, a read it tries
// returns 0 only when it failed.
bool eeprom_read_possible(uint16_t ulType, uint32_t device);

// Fills pOld (512 bytes) with a stand-in for an old image that is not known (the read of the
// EEPROM failed): every word differs from the word of pNew that eeprom_write will compare,
// so that eeprom_write writes and verifies every word of its range. With `known` (one flag
// per byte), only the words not known in both bytes are replaced.
void eeprom_old_unknown(const unsigned char* pNew, unsigned char* pOld, const bool* known = nullptr);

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

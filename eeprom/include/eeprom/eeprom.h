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
// returns the number of words handled, 0 on failure or refusal. On success pOld mirrors the
// EEPROM again.
int eeprom_write(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                 unsigned char* pNew, unsigned char* pOld, uint32_t ulLength);

// What the last eeprom_write did besides its result, for the caller's report.
struct EepromWriteReport {
    // The whole part was erased: a serial flash then holds 0xFF wherever the write did not
    // program a word.
    bool erased = false;
    // A serial flash was refused before anything reached it: the last size detection did not
    // tell how the flash is addressed (see g_eFlashMode).
    bool flashModeUnknown = false;
};
EepromWriteReport eeprom_last_write();

// The EEPROM bytes that the type code's protocol can address, from byte 0: register 0x70
// carries eight address bits and reaches 0x100 bytes; the others reach the whole image (512).
// eeprom_write refuses, before writing anything, a changed word at or beyond this reach.
uint32_t eeprom_reach(uint16_t ulType);

// Whether eeprom_read has a protocol for the type code at that device number under the
// switches in force: a read it refuses returns 0 without having tried, a read it tries
// returns 0 only when it failed.
bool eeprom_read_possible(uint16_t ulType, uint32_t device);

// Fills pOld (512 bytes) with a stand-in for an old image that is not known (the read of the
// EEPROM failed): every word differs from the word of pNew that eeprom_write will compare,
// so that eeprom_write writes and verifies every word of its range.
void eeprom_old_unknown(const unsigned char* pNew, unsigned char* pOld);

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

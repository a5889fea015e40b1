// What the parts of the EEPROM engine share: the busy indicator of the running call,
// 32-bit register access that reports failure, and the word images.
#pragma once

#include <cstdint>
#include <functional>

#include "eeprom/eeprom.h"

namespace eeprom_engine {


// The busy indicator of the running call: shown once at the start, ended at most once.
void BusyShow();
void BusyEnd();

// 32-bit configuration accesses. They return false when the access did not reach the chip
// (the driver request failed or the range could not be mapped), and then send a line.
bool Read32(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t* value);
bool Write32(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t value);

inline uint16_t GetWord(const unsigned char* image, uint32_t address) {
    return uint16_t(image[address] | (image[address + 1] << 8));
}
inline void PutWord(unsigned char* image, uint32_t address, uint16_t word) {
    image[address] = uint8_t(word);
    image[address + 1] = uint8_t(word >> 8);
}

// What the running eeprom_write reports besides its result (reset when the call starts).
extern EepromWriteReport g_lastWrite;

// The word at an even byte address was sent to the EEPROM; was programmed and read back as
// programmed.
inline void MarkSent(uint32_t address) {
    if (address / 2 < kEepromImageSize / 2) g_lastWrite.sent[address / 2] = true;
}
inline void MarkWritten(uint32_t address) {
    if (address / 2 < kEepromImageSize / 2) g_lastWrite.written[address / 2] = true;
}
// The write stops at the word at `address`; returns 0.
int StopAt(uint32_t address, EepromWriteStop why);
// The write stops before it reached the EEPROM, or for a reason of the whole part; returns 0.
int Stop(EepromWriteStop why);
// The write starts over within one call (a serial flash tested once more): the report forgets
// why the earlier try stopped, what it read and which words took, and keeps what reached the
// EEPROM (an erase, the words sent) and the count word.
void RestartWrite();

// What the running read found besides the words it stored (reset when a read starts).
struct ReadReport {
    uint32_t delivered = 0;  // the bytes from 0 that the read stored, whatever ended it
    bool flashBusy = false;  // a serial flash reported busy, and nothing was read
    bool modeUnsettled = false;  // a serial flash's address mode is not settled: nothing read
};
extern ReadReport g_lastRead;

// A protocol's read of one word at an even byte address; false when it failed.
using WordReader = std::function<bool(uint32_t address, uint16_t* word)>;

// Reads, through `read`, each word below `end` (at most the image) that holds a byte of `want`,
// into the image, and marks its bytes in `known`; stops at the first word that cannot be read
// (false).
bool ReadWanted(const WordReader& read, unsigned char* image, bool* known, const bool* want, uint32_t end);

// Whether the write must program the word at `address`: the old image does not hold the new
// word there, or nothing is known of it (`known`, one flag per byte, null: all known).
inline bool WordChanged(const unsigned char* pNew, const unsigned char* pOld, const bool* known, uint32_t address) {
    if (known && !(known[address] && known[address + 1])) return true;
    return GetWord(pNew, address) != GetWord(pOld, address);
}

// ---- The serial flashes (registers at function 0 of device 0 on the bus) ----

// The bus whose flash the address mode in force (over64k, g_eFlashMode) was found for by its
// size detection or its size test; kNoBus when none was.
constexpr uint32_t kNoBus = 0xFFFFFFFFu;
extern uint32_t g_ulFlashModeBus;
// The mode of that flash is unknown because the flash was busy when a read would detect it.
extern bool g_blFlashBusyAtRead;

// The serial-flash branch of eeprom_read.
uint32_t serial_eeprom_read(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* image,
                            uint32_t ulLength);
// The serial-flash branch of eeprom_write. It compares with pOld where `known` says it is
// known (null: all of it); `shown` (null: none) marks the bytes beyond the count that the
// caller's pages show, where the erase makes the flash hold what the pages show when they
// show it blank.
int serial_eeprom_write(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* pNew,
                        const unsigned char* pOld, const bool* known, const bool* shown);
// Why the serial write refuses the new image before it touches the flash (its count word),
// or None.
EepromWriteStop SerialCountRefusal(const unsigned char* pNew);
// Whether the flash is ready for a read: false when it is busy (g_lastRead.flashBusy) or
// could not be asked.
bool serial_eeprom_ready(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg);
// Reads, in the address mode settled for this bus, each word below `end` that holds a byte of
// `want`, into the image, and marks its bytes in `known`. A word that reads FFFFh or 0000h is
// read again until two reads agree (four at most). False when the mode is not settled for this
// flash, or a read failed (the words read before it stay marked). A flash whose mode was only
// taken because it read blank is read as long as it reads blank: a word that does not leaves
// its mode unknown and nothing of the read marked.
bool serial_eeprom_read_words(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* image,
                              bool* known, const bool* want, uint32_t end);

// Whether the address mode in force was found for this flash (bus) and tells it (it is not
// unknown).
bool serial_eeprom_mode_known(uint32_t bus);
// Forgets which flash the mode in force was found for: the next access finds it anew.
void serial_eeprom_forget();
// A flash whose address mode the last read of it could not tell: nothing of it is known, and
// nothing may be erased or written on a guess. None for any other flash; else why a write
// stops before anything else: FlashBusy (still busy, or Word when its status could not be
// read) or FlashModeUnknown (busyAtRead in the report: it was busy when it was read).
EepromWriteStop serial_eeprom_mode_unread(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg);
// Readies a flash for a write: it must be ready, and its address mode known (detected now
// where the mode in force is another flash's). Then reads the words of `want` below `end`
// into the image and marks them in `known` (*read: false when one could not be read). None
// when the flash is ready with its mode known; else FlashBusy (Word: its status could not be
// read) or FlashModeUnknown, and `known` as it was.
EepromWriteStop serial_eeprom_read_before(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg,
                                          unsigned char* image, bool* known, const bool* want, uint32_t end,
                                          bool* read);

// The byte after the content a serial flash's count word announces (the header and the
// count bytes, the last word whole), at most the image.
uint32_t SerialContentEnd(uint16_t count);

// What is known of a flash (pOld where `known` says so; null: all of it) against a new image,
// over the bytes a serial write decides its erase on: the content the new count announces,
// and the bytes beyond it that `shown` marks and the new image holds blank (the erase leaves
// FFh there). `differs`: one of them is known to hold otherwise; `unknown`: one is not known.
struct SerialComparison {
    bool differs = false, unknown = false;
};
SerialComparison SerialCompare(const unsigned char* pNew, const unsigned char* pOld, const bool* known,
                               const bool* shown);

}  // namespace eeprom_engine

// What the parts of the EEPROM engine share: the busy indicator of the running call,
// 32-bit register access that reports failure, and the word images.
#pragma once

#include <cstdint>

#include "eeprom/eeprom.h"

namespace eeprom_engine {

// The images hold 256 words; nothing beyond them is read, stored or copied.
constexpr uint32_t kImageBytes = 512;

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

// The word at an even byte address was programmed and read back as programmed.
inline void MarkWritten(uint32_t address) {
    if (address / 2 < kImageBytes / 2) g_lastWrite.written[address / 2] = true;
}
// The write stops at the word at `address`; returns 0.
int StopAt(uint32_t address, EepromWriteStop why);
// The write stops before it reached the EEPROM, or for a reason of the whole part; returns 0.
int Stop(EepromWriteStop why);

// What the running read found besides the words it stored (reset when a read starts).
struct ReadReport {
    uint32_t delivered = 0;  // the bytes from 0 that the read stored, whatever ended it
    bool flashBusy = false;  // a serial flash reported busy, and nothing was read
    bool modeUnsettled = false;  // a serial flash's read-back found its address mode not settled
};
extern ReadReport g_lastRead;

// Whether the write must program the word at `address`: the old image does not hold the new
// word there, or nothing is known of it (`known`, one flag per byte, null: all known).
inline bool WordChanged(const unsigned char* pNew, const unsigned char* pOld, const bool* known, uint32_t address) {
    if (known && !(known[address] && known[address + 1])) return true;
    return GetWord(pNew, address) != GetWord(pOld, address);
}

// The serial-flash branches of eeprom_read and eeprom_write (registers at function 0 of
// device 0 on the bus). The write compares with pOld where `known` says it is known (null:
// all of it); `shown` (null: none) marks the bytes beyond the count that the caller's pages
// show, where the erase makes the flash hold what the pages show when they show it blank.
uint32_t serial_eeprom_read(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* image,
                            uint32_t ulLength);
int serial_eeprom_write(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* pNew,
                        const unsigned char* pOld, const bool* known, const bool* shown);
// Reads the words below `end` in the address mode the last detection or write settled, with
// no detection and whatever the count word says; false when the flash is busy, its mode is
// not settled, or a read failed (the words before it are stored).
bool serial_eeprom_read_back(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* image,
                             uint32_t end);

// The byte after the content a serial flash's count word announces (the header and the
// count bytes, the last word whole), at most the image.
uint32_t SerialContentEnd(uint16_t count);

}  // namespace eeprom_engine

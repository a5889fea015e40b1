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

// Records what the running write did to the word at an even byte address.
inline void SetFate(uint32_t address, EepromWordFate fate) {
    if (address / 2 < kImageBytes / 2) g_lastWrite.words[address / 2] = fate;
}
inline void SetFates(EepromWordFate fate) {
    for (EepromWordFate& word : g_lastWrite.words) word = fate;
}
// The write stops at the word at `address`, whose content is not known now; returns 0.
int StopAt(uint32_t address, EepromWriteStop why);
// The write stops before it reached the EEPROM, or for a reason of the whole part; returns 0.
int Stop(EepromWriteStop why);

// The serial-flash branches of eeprom_read and eeprom_write (registers at function 0 of
// device 0 on the bus).
uint32_t serial_eeprom_read(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* image,
                            uint32_t ulLength);
int serial_eeprom_write(uint64_t base, uint32_t bus, uint32_t ulCtrlReg, uint32_t ulDataReg, unsigned char* pNew,
                        unsigned char* pOld);

}  // namespace eeprom_engine

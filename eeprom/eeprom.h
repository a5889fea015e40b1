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

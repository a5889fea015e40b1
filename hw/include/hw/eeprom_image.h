// The size of an EEPROM image, as every layer passes one: the window's `ep`, the EEPROM
// engine's images and record, the EEPROM pages and the image files. 256 little-endian words
// (the word at byte address a lies at bytes a and a + 1): the largest EEPROM length the device
// catalogue holds.
#pragma once

#include <cstdint>

constexpr uint32_t kEepromImageSize = 512;

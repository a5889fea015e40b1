// Test support that every EEPROM page test shares: the image and a random one.
#pragma once

#include <array>
#include <random>

#include "hw/eeprom_image.h"

namespace eepromtest {

using Image = std::array<unsigned char, kEepromImageSize>;

// An image of random bytes; the same seed gives the same image.
inline Image RandomImage(unsigned seed) {
    std::mt19937 random(seed);
    Image image;
    for (auto& byte : image) byte = static_cast<unsigned char>(random());
    return image;
}

}  // namespace eepromtest

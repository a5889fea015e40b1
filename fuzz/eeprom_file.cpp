// Fuzz target: the EEPROM image text loader. Whatever the text, it stores at most 512 bytes
// into the image and touches nothing after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/eeprom_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    unsigned char buffer[512 + 64];
    std::memset(buffer, 0x5A, sizeof buffer);
    unsigned stored = ParseEepromFile(text, buffer);
    if (stored > 512) std::abort();
    for (size_t i = 512; i < sizeof buffer; ++i)
        if (buffer[i] != 0x5A) std::abort();
    // What was stored saves and loads back to the same bytes.
    std::string saved = FormatEepromFile("fuzz", buffer, stored);
    unsigned char again[512];
    std::memset(again, 0, sizeof again);
    ParseEepromFile(saved, again);
    if (std::memcmp(again, buffer, stored) != 0) std::abort();
    return 0;
}

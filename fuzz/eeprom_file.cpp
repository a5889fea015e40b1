// Fuzz target: the EEPROM image text loader. Whatever the text, it either refuses it and
// leaves the image untouched, or stores the bytes of its rows from byte 0 on: at most the image,
// nothing after the last byte it reports, and those bytes save and load back unchanged, under
// the title they were saved with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/eeprom_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    unsigned char buffer[kEepromImageSize + 64];
    std::memset(buffer, 0x5A, sizeof buffer);
    // A title is what the text starts with, " EEPROM" after it.
    const std::string title = EepromFileTitle(text);
    if (!title.empty() && text.compare(0, title.size() + 7, title + " EEPROM") != 0) std::abort();
    EepromFileParse result = ParseEepromFile(text, buffer);
    if (!result.loaded) {
        // Refused as a whole: nothing stored, and a reason given.
        if (result.stored != 0 || result.fault.empty()) std::abort();
        for (unsigned char byte : buffer)
            if (byte != 0x5A) std::abort();
        return 0;
    }
    if (result.stored == 0 || result.stored > kEepromImageSize || result.line != 0) std::abort();
    for (size_t i = result.stored; i < sizeof buffer; ++i)
        if (buffer[i] != 0x5A) std::abort();
    // What was stored saves and loads back to the same bytes.
    std::string saved = FormatEepromFile("fuzz", buffer, result.stored);
    if (EepromFileTitle(saved) != "fuzz") std::abort();
    unsigned char again[kEepromImageSize];
    std::memset(again, 0, sizeof again);
    EepromFileParse back = ParseEepromFile(saved, again);
    if (!back.loaded || back.stored != result.stored) std::abort();
    if (std::memcmp(again, buffer, result.stored) != 0) std::abort();
    return 0;
}

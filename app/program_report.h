// What "Program" reports: "Programming OK" only when the chip, as the program knows it, holds
// every byte of the image the EEPROM pages show; otherwise "Programming fail" and what the
// chip now holds where it does not hold the image.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "eeprom/eeprom.h"

// Bytes first to last of the image, both included.
struct ByteRange {
    uint32_t first = 0, last = 0;
    bool operator==(const ByteRange&) const = default;
};

// The bytes from begin to end - 1 for which take(address) holds, neighbours joined.
std::vector<ByteRange> ByteRangesWhere(uint32_t begin, uint32_t end, const std::function<bool(uint32_t)>& take);
// "40h-41h, 7Ch-7Dh" (a range of one byte as "40h").
wxString RangeListText(const std::vector<ByteRange>& ranges);

// What the program knows an EEPROM holds: ep_old, and which of its bytes it knows.
struct ChipImage {
    const unsigned char* bytes = nullptr;
    const bool* known = nullptr;
    bool Holds(uint32_t address, unsigned char value) const { return known[address] && bytes[address] == value; }
};

// Bytes that the EEPROM controller cannot address (from `reach` to `end`) are shown as FFh
// and never written: the program takes the chip to hold FFh there, so that only a page that
// shows something else there fails to be programmed.
void KnowBeyondReach(unsigned char* bytes, bool* known, uint32_t reach, uint32_t end);

// Where "Program" stops writing the image: the bytes from `limit` on are never written,
// because the controller cannot address them, because the EEPROM ends there, or because the
// serial flash's count word says that its content ends before them.
struct ProgramLimit {
    enum class Why { Reach, Length, Count };
    Why why = Why::Reach;
    uint32_t limit = 0;
    uint16_t count = 0;  // the count word, for Why::Count
};

struct ProgramFacts {
    const unsigned char* shown = nullptr;  // the image the pages show, as "Program" wrote it
    ChipImage before;                      // the chip as known before the write
    ChipImage after;                       // ... and after it
    const bool* compared = nullptr;        // the bytes of the image that stand for the chip's content
    ProgramLimit limit;
    int result = 0;                        // what eeprom_write returned
    const EepromWriteReport* report = nullptr;
};

// "Programming OK", or "Programming fail: ..." naming every range of the image that the chip
// does not hold, and what became of the chip there.
wxString ProgramStatusText(const ProgramFacts& facts);

// The status of a "Program" that eeprom_write refused (`count`: the count word it refused),
// or an empty text when the stop was no refusal.
wxString ProgramRefusalText(EepromWriteStop stop, uint16_t count = 0);

// The status of a serial flash that "Program" refuses while the read at selection could not
// tell how the flash is addressed.
extern const char* const kFlashModeUnknownText;
// The status of a selection whose read of a serial flash could not tell its address mode.
extern const char* const kFlashModeUnreadText;

// What a chip does not hold of the image the pages show, for the words after a description
// of whose image it is: ", which that chip does not hold at 40h-41h" and the like; empty
// when the chip holds all of it.
wxString NotHeldText(const unsigned char* shown, const ChipImage& chip, const bool* compared);

// What "Program" reports: "Programming OK" only when the chip, read back after the write,
// holds every byte of the image the EEPROM pages show that the program can reach; otherwise
// "Programming fail" and what the read-back found where the chip does not hold the image.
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
// The bytes of a range as the chip holds them: "23 5C", the first eight and "..." for a longer
// range.
wxString BytesText(const unsigned char* bytes, const ByteRange& range);

// The verdict of a "Program": whether the chip holds the image, and the status text. The
// text's first words say what happened and what the chip holds as a whole (the summary, short
// enough for the status bar); the ranges follow.
struct ProgramVerdict {
    bool ok = false;
    wxString text;
    wxString summary;
};

// "Programming OK" when the engine found the chip holding every byte the pages show that its
// controller reaches (and the pages show the bytes beyond the reach as a read shows them, FFh;
// those are named then, as not read or written). Otherwise "Programming fail: ", why, what
// the chip holds as a whole and what was written, then each range the chip does not hold by
// what the read-back found there.
ProgramVerdict ProgramVerdictOf(const EepromProgramOutcome& outcome);

// The status of a "Program" that eeprom_write refused (`count`: the count word it refused;
// `busyAtRead`: a flash whose mode is unknown was busy when it was read), or an empty text
// when the stop was no refusal.
wxString ProgramRefusalText(EepromWriteStop stop, uint16_t count = 0, bool busyAtRead = false);

// The status of a "Program" that refuses a serial flash whose address mode could not be told.
extern const char* const kFlashModeUnknownText;
// The status of a selection whose read of a serial flash could not tell its address mode.
extern const char* const kFlashModeUnreadText;

// What a chip does not hold of the image the pages show (`compared`: the bytes they show that
// its controller reaches), for the words after a description of whose image it is: ", which
// that chip does not hold at 40h-41h" and the like; empty when the chip holds all of it.
// `record` is what a read of that chip delivered, or null when nothing is known of it.
wxString NotHeldText(const unsigned char* shown, const EepromRecord* record, const bool* compared);

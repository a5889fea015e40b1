// The buffers and flags the frame shares with its pages.
#pragma once

#include <cstdint>

#include "hw/eeprom_image.h"
// The configuration image of the selected function: g_nCfgSize bytes (0x100, 0x400 or
// 0x1000) at their configuration offsets, registers little-endian. Null and 0 before the
// first selection; owned by the frame.
extern unsigned char* g_pCfgImage;
extern int g_nCfgSize;

// One entry per configuration byte: 0 for no pending edit, else the width in bytes of the
// edited register that covers it. "Set" writes what it records.
extern unsigned char g_ucModifiedWidth[4096];

// The register pages record edits only while it is set; the frame clears it while it fills.
extern bool g_blEditEnabled;

// The EEPROM image the EEPROM pages show and collect into (256 little-endian words: the word
// at byte address a lies at ep[a] and ep[a + 1]). What the chip holds, as a read of it
// delivered, is the EEPROM engine's own record (eeprom_record(), eeprom/eeprom.h).
extern unsigned char ep[kEepromImageSize];

// Records an edit of the register of `width` bytes at `offset` for "Set": its entries of
// g_ucModifiedWidth get the width. No typed byte is ever dropped, and no byte belongs to two
// records (so "Set" never writes across two registers):
// - an edit that lies inside a pending record leaves that record as it is: the image holds
//   the new bytes, and the record writes them with its register;
// - a pending record that lies inside the new one goes (the new one writes its bytes);
// - a pending record that the new one partly overlaps goes, and its bytes outside the new
//   record stay recorded on their own, as naturally aligned bytes and words.
// An edit that does not lie wholly inside the image is not recorded.
void RecordEdit(unsigned offset, unsigned width);

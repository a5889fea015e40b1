#include "pages/eeprom/eeprom_gs95.h"

#include "hw/flags.h"
#include "pages/bindings.h"
#include "platform/win32.h"

namespace {

using namespace eepage;

// The header words and the pair fields. A word shows four digits in a box 32 pixels wide, a
// double word eight digits in a box 64 wide; the address double words of pairs 23 and 25 of
// the eight-byte layout show at least four digits ("%04X") and take eight when typed.
constexpr Field Word(const char* label, uint16_t offset, int id) { return {label, offset, 2, Kind::Hex, id, 4, 32}; }
constexpr Field Dword(const char* label, uint16_t offset, int id, uint8_t showDigits = 8) {
    return {label, offset, 4, Kind::Hex, id, 8, 64, showDigits};
}
// Six-byte pairs: pair k is the address word at 04h + 6k and the data double word at 06h + 6k.
constexpr Field Addr6(int k, const char* label, int id) { return Word(label, uint16_t(0x04 + 6 * k), id); }
constexpr Field Data6(int k, const char* label, int id) { return Dword(label, uint16_t(0x06 + 6 * k), id); }
// Eight-byte pairs: the address double word at 04h + 8k, the data double word at 08h + 8k.
constexpr Field Addr8(int k, const char* label, int id, uint8_t showDigits = 8) {
    return Dword(label, uint16_t(0x04 + 8 * k), id, showDigits);
}
constexpr Field Data8(int k, const char* label, int id) { return Dword(label, uint16_t(0x08 + 8 * k), id); }

// Both layouts in the same order: the signature, the count, then each pair's address and data.
constexpr Field kSixBytePairs[] = {
    Word("Signature (00h)", 0x00, 29016), Word("Count (02h)", 0x02, 29017),
    Addr6(0, "CFG Addr 0 (04h)", 29018), Data6(0, "CFG Data 0 (06h)", 29019),
    Addr6(1, "CFG Addr 1 (0Ah)", 29020), Data6(1, "CFG Data 1 (0Ch)", 29021),
    Addr6(2, "CFG Addr 2 (10h)", 29022), Data6(2, "CFG Data 2 (12h)", 29023),
    Addr6(3, "CFG Addr 3 (16h) ", 29024), Data6(3, "CFG Data 3 (18h)", 29025),
    Addr6(4, "CFG Addr 4 (1Ch)", 29026), Data6(4, "CFG Data 4 (1Eh)", 29027),
    Addr6(5, "CFG Addr 5 (22h)", 29028), Data6(5, "CFG Data 5 (24h)", 29029),
    Addr6(6, "CFG Addr 6 (28h)", 29030), Data6(6, "CFG Data 6 (2Ah)", 29031),
    Addr6(7, "CFG Addr 7 (2Eh)", 29032), Data6(7, "CFG Data 7 (30h)", 29033),
    Addr6(8, "CFG Addr 8 (34h)", 29034), Data6(8, "CFG Data 8 (36h)", 29035),
    Addr6(9, "CFG Addr 9  (3Ah)", 29036), Data6(9, "CFG Data 9  (3Ch)", 29038),
    Addr6(10, "CFG Addr 10 (40h)", 29039), Data6(10, "CFG Data 10 (42h)", 29040),
    Addr6(11, "CFG Addr 11 (46h)", 29041), Data6(11, "CFG Data 11 (48h)", 29042),
    Addr6(12, "CFG Addr 12 (4Ch)", 29043), Data6(12, "CFG Data 12 (4Eh)", 29044),
    Addr6(13, "CFG Addr 13 (52h)", 29045), Data6(13, "CFG Data 13 (54h)", 29046),
    Addr6(14, "CFG Addr 14 (58h)", 29047), Data6(14, "CFG Data 14 (5Ah)", 29048),
    Addr6(15, "CFG Addr 15 (5Eh)", 29049), Data6(15, "CFG Data 15 (60h)", 29050),
    Addr6(16, "CFG Addr 16 (64h)", 29051), Data6(16, "CFG Data 16 (66h)", 29052),
    Addr6(17, "CFG Addr 17 (6Ah)", 29053), Data6(17, "CFG Data 17 (6Ch)", 29054),
    Addr6(18, "CFG Addr 18 (70h)", 29055), Data6(18, "CFG Data 18 (72h)", 29056),
    Addr6(19, "CFG Addr 19 (76h)", 29057), Data6(19, "CFG Data 19 (78h)", 29058),
    Addr6(20, "CFG Addr 20 (7Ch)", 29059), Data6(20, "CFG Data 20 (7Eh)", 29060),
    Addr6(21, "CFG Addr 21 (82h)", 29061), Data6(21, "CFG Data 21 (84h)", 29062),
    Addr6(22, "CFG Addr 22 (88h)", 29063), Data6(22, "CFG Data 22 (8Ah)", 29064),
    Addr6(23, "CFG Addr 23 (8Eh)", 29065), Data6(23, "CFG Data 23 (90h)", 29066),
    Addr6(24, "CFG Addr 24 (94h)", 29067), Data6(24, "CFG Data 24 (96h)", 29068),
    Addr6(25, "CFG Addr 25 (9Ah)", 29069), Data6(25, "CFG Data 25 (9Ch)", 29070),
    Addr6(26, "CFG Addr 26 (A0h)", 29071), Data6(26, "CFG Data 26 (A2h)", 29072),
    Addr6(27, "CFG Addr 27 (A6h)", 29073), Data6(27, "CFG Data 27 (A8h)", 29074),
    Addr6(28, "CFG Addr 28 (ACh)", 29075), Data6(28, "CFG Data 28 (AEh)", 29076),
};

constexpr Field kEightBytePairs[] = {
    Word("Signature (00h)", 0x00, 29016), Word("Count (02h)", 0x02, 29017),
    Addr8(0, "CFG Addr 0 (04h)", 29018), Data8(0, "CFG Data 0 (08h)", 29019),
    Addr8(1, "CFG Addr 1 (0Ch)", 29020), Data8(1, "CFG Data 1 (10h)", 29021),
    Addr8(2, "CFG Addr 2 (14h)", 29022), Data8(2, "CFG Data 2 (18h)", 29023),
    Addr8(3, "CFG Addr 3 (1Ch) ", 29024), Data8(3, "CFG Data 3 (20h)", 29025),
    Addr8(4, "CFG Addr 4 (24h)", 29026), Data8(4, "CFG Data 4 (28h)", 29027),
    Addr8(5, "CFG Addr 5 (2Ch)", 29028), Data8(5, "CFG Data 5 (30h)", 29029),
    Addr8(6, "CFG Addr 6 (34h)", 29030), Data8(6, "CFG Data 6 (38h)", 29031),
    Addr8(7, "CFG Addr 7 (3Ch)", 29032), Data8(7, "CFG Data 7 (40h)", 29033),
    Addr8(8, "CFG Addr 8 (44h)", 29034), Data8(8, "CFG Data 8 (48h)", 29035),
    Addr8(9, "CFG Addr 9  (4Ch)", 29036), Data8(9, "CFG Data 9  (50h)", 29038),
    Addr8(10, "CFG Addr 10 (54h)", 29039), Data8(10, "CFG Data 10 (58h)", 29040),
    Addr8(11, "CFG Addr 11 (5Ch)", 29041), Data8(11, "CFG Data 11 (60h)", 29042),
    Addr8(12, "CFG Addr 12 (64h)", 29043), Data8(12, "CFG Data 12 (68h)", 29044),
    Addr8(13, "CFG Addr 13 (6Ch)", 29045), Data8(13, "CFG Data 13 (70h)", 29046),
    Addr8(14, "CFG Addr 14 (74h)", 29047), Data8(14, "CFG Data 14 (78h)", 29048),
    Addr8(15, "CFG Addr 15 (7Ch)", 29049), Data8(15, "CFG Data 15 (80h)", 29050),
    Addr8(16, "CFG Addr 16 (84h)", 29051), Data8(16, "CFG Data 16 (88h)", 29052),
    Addr8(17, "CFG Addr 17 (8Ch)", 29053), Data8(17, "CFG Data 17 (90h)", 29054),
    Addr8(18, "CFG Addr 18 (94h)", 29055), Data8(18, "CFG Data 18 (98h)", 29056),
    Addr8(19, "CFG Addr 19 (9Ch)", 29057), Data8(19, "CFG Data 19 (A0h)", 29058),
    Addr8(20, "CFG Addr 20 (A4h)", 29059), Data8(20, "CFG Data 20 (A8h)", 29060),
    Addr8(21, "CFG Addr 21 (ACh)", 29061), Data8(21, "CFG Data 21 (B0h)", 29062),
    Addr8(22, "CFG Addr 22 (B4h)", 29063), Data8(22, "CFG Data 22 (B8h)", 29064),
    Addr8(23, "CFG Addr 23 (BCh)", 29065, 4), Data8(23, "CFG Data 23 (C0h)", 29066),
    Addr8(24, "CFG Addr 24 (C4h)", 29067), Data8(24, "CFG Data 24 (C8h)", 29068),
    Addr8(25, "CFG Addr 25 (CCh)", 29069, 4), Data8(25, "CFG Data 25 (D0h)", 29070),
    Addr8(26, "CFG Addr 26 (D4h)", 29071), Data8(26, "CFG Data 26 (D8h)", 29072),
    Addr8(27, "CFG Addr 27 (DCh)", 29073), Data8(27, "CFG Data 27 (E0h)", 29074),
    Addr8(28, "CFG Addr 28 (E4h)", 29075), Data8(28, "CFG Data 28 (E8h)", 29076),
};

const std::span<const Field> kLayouts[] = {kSixBytePairs, kEightBytePairs};

int PairLayout() { return g_blNewGen3 ? 1 : 0; }

void LaidOut(int layout) {
    if (layout == 1) OutputDebugStringA("in eeprom show sub, new gen3 board");
}

// A run of rows of the page: each its name 110 pixels wide, then its box.
constexpr Item FieldRows(int first, int last) { return {.op = Op::Rows, .field = first, .width = 110, .last = last}; }

// Three columns: the header rows and pairs 0 to 8, pairs 9 to 18, pairs 19 to 28, each after
// a vertical line.
const Item kLayout[] = {
    {.op = Op::HBox},  // the page's sizer
    {.op = Op::VLine, .flags = wxLEFT | wxRIGHT, .border = 5},
    {.op = Op::VBox, .flags = 0, .border = 5},
    FieldRows(0, 19),
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxLEFT | wxTOP | wxBOTTOM, .border = 5},
    FieldRows(20, 39),
    {.op = Op::End},
    {.op = Op::VLine},
    {.op = Op::VBox, .flags = wxLEFT | wxTOP | wxBOTTOM, .border = 5},
    FieldRows(40, 59),
    {.op = Op::End},
    {.op = Op::End},
};

// The default content is 144 zero bytes: a blank form with no signature, no count and no
// pair, for the user to fill in. Its length word announces no content, so a flash programmed
// from it as it stands takes nothing ("Program" then fails, and says so).

const PageSpec kSpec = {
    .className = "wxPanelEEPROMGS95",
    .caption = nullptr,
    .tooltip = false,
    .fields = kSixBytePairs,
    .grids = {},
    .layout = kLayout,
    .fixed = {},
    .defaults = {.bytes = {}, .ids = {}, .copyLength = 144},
    .variants = kLayouts,
    .variant = PairLayout,
    .laidOut = LaidOut,
};

}  // namespace

Q64_EEPROM_PAGE_IMPLEMENT(wxPanelEEPROMGS95, kSpec)

const PageBinding g_BindingEEPROMGS95 = eepage::Binding<wxPanelEEPROMGS95>::value;

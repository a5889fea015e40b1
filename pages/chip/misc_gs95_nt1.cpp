// The "NT Misc" page of the non-transparent bridge of the GS95 family and the HS switches.
// The memory translation BARs are 32-bit registers: shown in eight digits and stored whole, so
// that an edit never clears the top byte of a translated base. The interrupt registers lie four
// bytes apart but are 16 bits wide; the fail-over register is one byte. "Scratchpad 2" stores
// its edits like the other seven scratchpads.
#include "pages/bindings.h"
#include "pages/chip/misc_gs95.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    Box("Memory Translation BAR 2", 0xC3C, 22001, 4),
    Box("Memory Translation BAR 3", 0xC40, 22002, 4),
    Box("Memory Translation BAR 4", 0xC44, 20009, 4),
    Box("Memory Translation BAR 5", 0xC48, 20012, 4),
    Box("Virtual IF IRQ Set", 0xC4C, 20015, 2),
    Box("Virtual IF IRQ Clear", 0xC50, 20018, 2),
    Box("Virtual IF IRQ Mask Set", 0xC54, 20021, 2),
    Box("Virtual IF IRQ Mask Clear", 0xC58, 20024, 2),
    Box("Link IF IRQ Set", 0xC5C, 20027, 2),
    Box("Link IF IRQ Clear", 0xC60, 20030, 2),
    Box("Link IF IRQ Mask Set", 0xC64, 20033, 2),
    Box("Link IF IRQ Mask Clear", 0xC68, 20036, 2),
    // second column
    Box("Scratchpad 0", 0xC6C, 20039, 4),
    Box("Scratchpad 1", 0xC70, 20042, 4),
    Box("Scratchpad 2", 0xC74, 20045, 4),
    Box("Scratchpad 3", 0xC78, 20048, 4),
    Box("Scratchpad 4", 0xC7C, 20051, 4),
    Box("Scratchpad 5", 0xC80, 20054, 4),
    Box("Scratchpad 6", 0xC84, 20057, 4),
    Box("Scratchpad 7", 0xC88, 22005, 4),
    Box("Fail-Over CSR", 0xDF4, 22008, 1),
    Box("EEPROM Scratchpad", 0xFB0, 22011, 4),
};

constexpr Item kLayout[] = {Separator(), Column(0, 11), Separator(), Column(12, 21)};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscGS95NT1, "GS95 only", Q64_MISC_GS95NT1_HANDLERS)
const PageBinding g_BindingMiscGS95NT1 = regpage::Binding<wxPanelMiscGS95NT1>::value;
Q64_FIXED_PAGE_SHOW_REGISTERS(wxPanelMiscGS95NT1)

/*
 * Builds the XB26-only misc page: twenty register rows from 0x40 to 0xB8, each an editable hex box
 * of one, two or four bytes, laid out in two columns between separators. ShowRegisters points the
 * page at a configuration image and fills every row from it.
 */
#include "pages/chip/misc_xb26.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    Box("Primary Data Buffering\n   Control", 0x40, 22001, 2).Ids(20003, 20002),
    Box("Secondary Data Buffering\n   Control", 0x42, 22002, 2).Ids(20006, 20005),
    Box("Misc Control", 0x44, 20009, 1).Ids(24000, 20008),
    Box("Extended Chip Control 1", 0x48, 20012, 1).Ids(24001, 20011),
    Box("Extended Chip Control 2", 0x49, 20015, 1).Ids(24002, 20014),
    Box("Arbiter Mode", 0x50, 20018, 2).Ids(24003, 20017),
    Box("Arbiter Enable", 0x54, 20021, 1).Ids(24004, 20020),
    Box("Arbiter Priority", 0x58, 20024, 1).Ids(24005, 20023),
    Box("SERR# Disable", 0x5C, 20027, 1).Ids(24006, 20026),
    Box("Primary Retry Counter", 0x60, 20030, 4).Ids(24007, 20029),
    Box("Secondary Retry Counter", 0x64, 20033, 4).Ids(24008, 20032),
    Box("Discard Timer Control", 0x68, 20036, 1).Ids(24009, 20035),
    Box("Retry && Timer Status", 0x6C, 20039, 1).Ids(24010, 20038),
    // second column
    Box("Opaque Memory Enable", 0x70, 20042, 1).Ids(24011, 20041),
    Box("Opaque Memory Base", 0x74, 20045, 2).Ids(24012, 20044),
    Box("Opaque Memory Limit", 0x76, 20048, 2).Ids(24013, 20047),
    Box("Opaque Memory Base \n   Upper 32-bit", 0x78, 20051, 4).Ids(24014, 20050),
    Box("Opaque Memory Limit \n   Upper 32-bit", 0x7C, 20054, 4).Ids(24015, 20053),
    Box("Secondary Bus Private \n   Device Mask", 0xB0, 20057, 4).Ids(24016, 20056),
    Box("Misc Control 2", 0xB8, 22005, 2).Ids(24017, 22004),
};

// Column bounds are inclusive row indices: 0 to 12 end at Retry && Timer Status and 13 to 19 start
// at Opaque Memory Enable, so adding a row to kRows means moving these bounds.
constexpr Item kLayout[] = {Separator(), Column(0, 12), Separator(), Column(13, 19), Separator()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscXB26, "XB26 only", Q64_MISC_XB26_HANDLERS)
const PageBinding g_BindingMiscXB26 = regpage::Binding<wxPanelMiscXB26>::value;

// Every register lies at its fixed offset below 0x100, inside every image of the chip.
void wxPanelMiscXB26::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    // fill lives until the closing brace, so ShowTable runs while it still exists; keep the call
    // inside this scope.
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ShowTable();
}

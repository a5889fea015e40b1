// The "Misc2" page of the GS95 family and the HS switches: error, PHY test, SerDes, GPIO and
// debug registers at fixed offsets. "Even Port PHY Test" and "Comm PHY Cmd & Status" are
// writable PHY registers: their edits are stored at width 4 like their neighbours'.
#include "pages/bindings.h"
#include "pages/chip/misc_gs95.h"

using namespace regpage;

namespace {

// Rows follow offset order from 0x1C0 to 0xFE0, all beyond the first 256 bytes, with gaps such as
// 0x1D4 to 0x1F3; the dword at 0x634 is not shown. The six Text rows are the status, data and
// count registers, and the rest are Box. The four GPIO input and output data rows are 2 bytes wide
// but lie 4 bytes apart, so bytes 2–3 of each of those dwords appear in no row. Unlike the Misc
// page, no row sets its label ids with Ids.
constexpr Row kRows[] = {
    Text("Device Specific Error Status", 0x1C0, 22001, 4),
    Box("Device Specific Error Mask", 0x1C4, 22002, 4),
    Box("ECC Error Check Disable", 0x1C8, 20009, 4),
    Text("Error Handle 32-Bits Error Status", 0x1CC, 20012, 4),
    Box("Error Handle 32-Bits Error Mask", 0x1D0, 20015, 4),
    Text("Software Lane Status", 0x1F4, 20018, 4),
    Box("Even Port for Electrical Ctrl & Status", 0x200, 20021, 4),
    Box("Odd Port for Electrical Ctrl & Status", 0x204, 20024, 4),
    Box("Even Port PHY Cmd & Status", 0x220, 20027, 4),
    Box("Odd Port PHY Cmd & Status", 0x224, 20030, 4),
    Box("Even Port PHY Test", 0x228, 20033, 4),
    Box("Odd Port PHY Test", 0x22C, 20036, 4),
    Box("Even Port Dis/Quiet/Test Pattern Rate", 0x230, 20039, 4),
    Box("Odd Port Dis/Quiet/Test Pattern Rate", 0x234, 20042, 4),
    Box("Comm PHY Cmd & Status", 0x238, 20045, 4),
    Box("Cmd PHY Safety and Test", 0x23C, 20048, 4),
    Box("Even Port SerDes Quad 0 Diag Data", 0x240, 20051, 4),
    Box("Odd Port SerDes Quad 2 Diag Data", 0x244, 20054, 4),
    Box("Even Port SerDes Quad 1 Diag Data", 0x248, 20057, 4),
    Box("Odd Port SerDes Quad 3 Diag Data", 0x24C, 22005, 4),
    // second column
    Box("Even Port Bist Mode", 0x250, 22008, 4),
    Box("Odd Port Bist Mode", 0x254, 22011, 4),
    Box("Even Port User Test Pattern Delay", 0x258, 22014, 4),
    Box("Odd Port User Test Pattern Delay", 0x25C, 22017, 4),
    Box("GPIO 0-15 Direction Ctrl", 0x62C, 22020, 4),
    Box("GPIO 16-31 Direction Ctrl", 0x630, 22023, 4),
    Box("GPIO Input De-bounce", 0x638, 22026, 4),
    Box("GPIO 0-15 Input Data", 0x63C, 22029, 2),
    Box("GPIO 16-31 Input Data", 0x640, 22032, 2),
    Box("GPIO 0-15 Output Data", 0x644, 22035, 2),
    Box("GPIO 16-31 Output Data", 0x648, 25003, 2),
    Box("GPIO 0-31 Interrupt Polarity", 0x64C, 25006, 4),
    Text("GPIO 0-31 Interrupt Status", 0x650, 25009, 4),
    Box("GPIO 0-31 Interrupt Mask", 0x654, 25012, 4),
    Box("Debugout Ctrl", 0x884, 25015, 4),
    Text("Debugout Data", 0x888, 25018, 4),
    Text("PRBS Error Count 95-64", 0xFE0, 25021, 4),
};

// These are inclusive row indices: 0–19 are the 20 rows from 0x1C0 to the Quad 3 diag data at
// 0x24C, and 20–36 the 17 from Even Port Bist Mode at 0x250. Both bounds must move with any row
// added to or removed from kRows.
constexpr Item kLayout[] = {Separator(), Column(0, 19), Separator(), Column(20, 36)};

}  // namespace

// The title and registration follow the Misc page, with a handler set of this page's own.
Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscGS95_2, "GS95 only", Q64_MISC_GS95_2_HANDLERS)
const PageBinding g_BindingMiscGS95_2 = regpage::Binding<wxPanelMiscGS95_2>::value;
// Rows are shown at their kRows offsets through the shared fixed-page macro, with no device check
// in this file.
Q64_FIXED_PAGE_SHOW_REGISTERS(wxPanelMiscGS95_2)

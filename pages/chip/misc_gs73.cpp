// The "Misc" pages of the GS73 switches and their low-power variants. Both classes show the
// same rows at the same fixed offsets for every function the frame shows them for; every
// register lies below 0x100, so every configuration image holds it.
#include "pages/chip/misc_gs73.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// A row whose name and offset labels carry the two ids below its value's; a two-digit value
// is 18 pixels wide.
constexpr Row R(Row row) {
    row = row.Ids(row.valueId - 2, row.valueId - 1);
    return row.digits == 2 ? row.Size(18) : row;
}

constexpr Row kRows[] = {
    R(Box("XPIP CSR0", 0x068, 20009, 4)),
    R(Box("XPIP CSR1", 0x06C, 20012, 4)),
    R(Box("Replay Timeout Counter", 0x070, 20015, 2)),
    R(Box("Ack Latency Timer", 0x072, 20018, 2)).RowFlags(kGrow),
    R(Box("Switch Operation Mode", 0x074, 20021, 2)),
    R(Text("PHY Param 0", 0x076, 20036, 2)),
    R(Text("XPIP_CSR2", 0x078, 20039, 2)),
    R(Text("PHY Param 1", 0x07A, 20042, 2)),
    R(Text("PHY Param 2", 0x07C, 20045, 4)),
    R(Box("XPIP_CSR3", 0x080, 20048, 4)),
    R(Text("XPIP_CSR4", 0x084, 20051, 4)),
    R(Box("XPIP_CSR5", 0x088, 20054, 4)),
    R(Box("TL_CSR", 0x08C, 20057, 2)),
    R(Text("XPIP_CSR6", 0x08E, 22005, 1)),
    R(Text("XPIP_CSR7", 0x08F, 22011, 1)),
    // Its value text shares the id 22005 with XPIP_CSR6's; its labels have ids of their own.
    R(Text("PHY Param 3", 0x090, 22005, 4)).Ids(22006, 22007),
    R(Text("PHY Param 4", 0x094, 22014, 4)),
    R(Text("Operation Mode", 0x098, 22017, 4)),
    // A 16-bit register (0xB8 and 0xB9), shown and stored in four digits; 0xBA and 0xBB are
    // neither shown nor touched.
    R(Box("GPIO Data && Control", 0x0B8, 20024, 2)),
    R(Box("EEPROM Control", 0x0BC, 20027, 1)),
    R(Box("EEPROM Address", 0x0BD, 20030, 1)),
    R(Box("EEPROM Data", 0x0BE, 20033, 2)),
};

constexpr Item kLayout[] = {Separator(), Column(0, 21), Separator(), EmptySizer()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscGS73, "GS73 only", Q64_MISC_GS73_HANDLERS)
Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscGS73L, "GS73 Low Power only", Q64_MISC_GS73_HANDLERS)

Q64_FIXED_PAGE_SHOW_REGISTERS(wxPanelMiscGS73)
Q64_FIXED_PAGE_SHOW_REGISTERS(wxPanelMiscGS73L)

const PageBinding g_BindingMiscGS73 = regpage::Binding<wxPanelMiscGS73>::value;
const PageBinding g_BindingMiscGS73L = regpage::Binding<wxPanelMiscGS73L>::value;

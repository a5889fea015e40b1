// The "Misc" page of the GS95 family and the HS switches: the same 35 registers on every
// function of the family, at fixed offsets. The name and offset labels of a row take the two
// window ids below its value control's.
#include "pages/bindings.h"
#include "pages/chip/misc_gs95.h"

using namespace regpage;

namespace {

// With a value id of 20018 the name label gets 20016 and the offset label 20017. Value ids in
// kRows step by 3, so each row's three ids stay clear of its neighbour's, and a jump such as 20057
// to 22005 starts a fresh run.
constexpr Row M(Row row) { return row.Ids(row.valueId - 2, row.valueId - 1); }

// Every offset lies at 0x1DC or above, beyond the first 256 bytes of configuration space. Rows go
// in offset order and all are 4 bytes wide except Port Misc 3, which is 2 bytes at 0x8B8. Only Hot
// Plug Select and Decode VGA are built with Text rather than Box.
constexpr Row kRows[] = {
    M(Box("NT-UP Port Selection", 0x1DC, 20018, 4)),
    M(Box("PM/HP Configuration", 0x1E0, 20021, 4)),
    M(Box("De-emp/Rate Control", 0x208, 20024, 4)),
    M(Box("Compliance Mode", 0x20C, 20027, 2)),
    M(Box("SMBUS/I2C Ctrl and STatus", 0x344, 20030, 4)),
    M(Text("Hot Plug Select", 0x348, 20033, 4)),
    M(Box("Disable DW Port Hot Reset", 0x34C, 20036, 4)),
    M(Box("XPIP_CSR 0", 0x844, 20039, 4)),
    M(Box("XPIP_CSR 1", 0x848, 20042, 4)),
    M(Text("Decode VGA", 0x84C, 20045, 4)),
    M(Box("Switch Operation Mode", 0x850, 20048, 4)),
    M(Box("PHY Param 1 / XPIP_CSR2", 0x854, 20051, 4)),
    M(Box("PHY Param 2", 0x858, 20054, 4)),
    M(Box("PHY Param 3", 0x85C, 20057, 4)),
    M(Box("PHY Param 4", 0x860, 22005, 4)),
    M(Box("XPIP_CSR 3", 0x864, 22008, 4)),
    M(Box("XPIP_CSR 4", 0x868, 22011, 4)),
    M(Box("XPIP_CSR 5", 0x86C, 22014, 4)),
    // second column
    M(Box("Non Transfer Mode", 0x870, 22017, 4)),
    M(Box("Operation Mode", 0x874, 22020, 4)),
    M(Box("Device Specific PM Event", 0x878, 22023, 4)),
    M(Box("EEPROM Ctrl", 0x87C, 22026, 4)),
    M(Box("EEPROM Addr and Data", 0x880, 22029, 4)),
    M(Box("LTSSM CSR", 0x88C, 22032, 4)),
    M(Box("MAC CSR 1", 0x890, 22035, 4)),
    M(Box("Power Saving Disable", 0x8A4, 25003, 4)),
    M(Box("Transaction Layer CSR", 0x8A8, 25006, 4)),
    M(Box("ACK / Replay Timer", 0x8AC, 25009, 4)),
    M(Box("PHY Param 0 / Port Misc 1", 0x8B0, 25012, 4)),
    M(Box("XPIP_CSR 6&7 / Port Misc 2", 0x8B4, 25015, 4)),
    M(Box("Port Misc 3", 0x8B8, 25018, 2)),
    M(Box("LED Display CSR", 0x8BC, 25021, 4)),
    M(Box("EEPROM Scratchpad", 0xFB0, 25024, 4)),
    M(Box("Cock Buffer Ctrl", 0xFF8, 25027, 4)),
    M(Box("Clock Buffer Port Select", 0xFFC, 25030, 4)),
};

// Column bounds are inclusive row indices into kRows: 0–17 is the 18 rows up to XPIP_CSR 5, and
// 18–34 the 17 from Non Transfer Mode on. Adding or removing a row means moving these bounds.
constexpr Item kLayout[] = {Separator(), Column(0, 17), Separator(), Column(18, 34)};

}  // namespace

// The title string is the same one the Misc2 and both NT pages register with.
Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscGS95, "GS95 only", Q64_MISC_GS95_HANDLERS)
const PageBinding g_BindingMiscGS95 = regpage::Binding<wxPanelMiscGS95>::value;
// No ShowRegisters in this file reads the first dword to pick a layout, unlike the GS85 and KB
// pages.
Q64_FIXED_PAGE_SHOW_REGISTERS(wxPanelMiscGS95)

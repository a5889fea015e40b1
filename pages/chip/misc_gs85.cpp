// The "Misc" page of the GS85 switches. Twenty-two registers lie in the first 256 bytes, where
// the other vendor's 0x10B5:0x8606 (first dword 0x860610B5) has them 0x44 higher than the
// GS85 parts; nine lie in extended configuration space at the same offsets in both, and stay
// reset and disabled when the function's image has only 256 bytes.
#include "pages/chip/misc_gs85.h"

#include <algorithm>
#include <iterator>

#include "pages/bindings.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    // Left column.
    Box("XPIP CSR0", 0x068, 22001, 4),
    Box("XPIP CSR1", 0x06C, 22002, 4),
    // The two halves of one 32-bit register: each is typed and stored as 16 bits, and either
    // edit makes "Set" write the whole dword, the other half as the image holds it.
    Box("Replay Timeout Counter", 0x070, 20009, 2).Records(0, 4).EditLine("msic_02, offset=%lx, data=%lx"),
    Box("Ack Latency Timer", 0x072, 20012, 2).Records(-2, 4).EditLine("msic_03, offset=%lx, data=%lx").RowFlags(kGrow),
    Box("Switch Operation Mode", 0x074, 20015, 4),
    Text("XPIP CSR2", 0x078, 20018, 2),
    Text("PHY Paramater 1", 0x07A, 20021, 2),
    Text("PHY Paramater 2", 0x07C, 20024, 4),
    Box("XPIP CSR3", 0x080, 20027, 4),
    Text("XPIP CSR4", 0x084, 20030, 4),
    Box("XPIP CSR5", 0x088, 20033, 4),
    Box("TL CSR", 0x08C, 20036, 4),
    Text("PHY Parameter 3", 0x090, 20039, 4),
    Text("PHY Parameter 4", 0x094, 20042, 4),
    Text("Operation Mode", 0x098, 20045, 4).Initial("0000"),
    Box("Device Specific PM Event", 0x09C, 20048, 4),
    // Right column.
    Box("EEPROM Control Register", 0x0A0, 20051, 2),
    Box("EEPROM Address Register", 0x0A4, 20054, 2),
    Box("EEPROM Data Register", 0x0A6, 20057, 2),
    Box("Debugout Control Register", 0x0A8, 22005, 4),
    Text("Debugout Data Register", 0x0AC, 22008, 4),
    Box("GPIO Control Register", 0x0B8, 22011, 4),
    Text("LTSSM_CSR", 0x33C, 22014, 1).ValueBorder(1),
    Text("HOTPLUG_CSR", 0x340, 22017, 2).ValueBorder(2),
    Text("MAC_CSR1", 0x342, 22020, 2).ValueBorder(2),
    Box("SMBUS/I2C Control", 0x344, 22023, 4),
    Box("CPLD Flow Control Enable", 0x350, 22026, 1).ValueBorder(1),
    Box("X1/X2 CPLD Flow Control Threshold", 0x354, 22029, 4),
    Box("X4 CPLD Flow Control Threshold", 0x358, 22032, 2).ValueBorder(2),
    Box("Power Saving Disable", 0x360, 22035, 1).ValueBorder(1),
    Box("LED Display CSR", 0x364, 25003, 1).ValueBorder(1),
};

constexpr Item kLayout[] = {Separator(), Column(0, 15), Separator(), Column(16, 30)};

// The GS85 parts have each row at its table offset; the 0x10B5:0x8606 part at these, in row
// order.
constexpr int kShifted[] = {
    0x0AC, 0x0B0, 0x0B4, 0x0B6, 0x0B8, 0x0BC, 0x0BE, 0x0C0, 0x0C4, 0x0C8, 0x0CC,
    0x0D0, 0x0D4, 0x0D8, 0x0DC, 0x0E0, 0x0E4, 0x0E8, 0x0EA, 0x0EC, 0x0F0, 0x0FC,
    0x33C, 0x340, 0x342, 0x344, 0x350, 0x354, 0x358, 0x360, 0x364,
};
constexpr int kFirstExtended = 22;

constexpr bool ShiftedByTheFirstBlock() {
    if (std::size(kShifted) != std::size(kRows)) return false;
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        int shift = i < kFirstExtended ? 0x44 : 0;
        if (kShifted[i] != kRows[i].offset + shift) return false;
    }
    return true;
}
static_assert(ShiftedByTheFirstBlock(), "the 0x8606 part has the first 22 registers 0x44 higher, the rest in place");

constexpr uint32_t kShiftedPart = 0x860610B5;  // the first dword of the 0x10B5:0x8606 part
constexpr regpage::Layout kShiftedLayout = {kShiftedPart, kShifted};

// The device ids of the parts with the base layout (0x8606 under any other vendor id).
constexpr uint16_t kBaseDevices[] = {0x4E80, 0x4E81, 0x4E84, 0x4E85, 0x4E86, 0x4F81, 0x8606};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscGS85, "GS85 only", Q64_MISC_GS85_HANDLERS)

// The layout is chosen anew from the image on every fill. A function that is none of these
// parts gets every row reset and disabled, so that no row keeps an offset of an earlier fill.
void wxPanelMiscGS85::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    uint32_t first = m_rows.Read(0, 4);
    uint16_t deviceId = uint16_t(first >> 16);
    if (first == kShiftedPart)
        m_rows.ShowLayout(kShiftedLayout);
    else if (std::find(std::begin(kBaseDevices), std::end(kBaseDevices), deviceId) != std::end(kBaseDevices))
        m_rows.ShowTable();
    else
        m_rows.ResetAll();
}

const PageBinding g_BindingMiscGS85 = regpage::Binding<wxPanelMiscGS85>::value;

#include "pages/chip/misc_rg47.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// A hex box whose labels have the ids just below its own (name, offset label, box).
constexpr Row B(const char* name, int offset, int valueId, int width) {
    return Box(name, offset, valueId, width).Ids(valueId - 2, valueId - 1);
}

constexpr Row kRows[] = {
    // Plain boxes: any character may be typed; a text that is not a hexadecimal number
    // stores what the lenient reading gives (0 without a leading digit).
    PlainBox("Chip/PCI Data Buffering Control", 0x40, 22001, 4).Ids(20001, 20002),
    PlainBox("Arbiter Enable/Mode/Priority", 0x48, 22002, 4).Ids(20004, 20005),
    PlainBox("Opaque Memory Base Register", 0x50, 20009, 2).Ids(20007, 20008),
    B("Opaque Memory Limit Register", 0x52, 20012, 2),
    B("Opaque Memory Base Upper 32 Register", 0x54, 20015, 4),
    B("Opaque Memory Limit Upper 32 Register", 0x58, 20018, 4),
    B("Exended CFG Access Address Register", 0x5C, 20021, 4),
    B("Extended CFG Access Data Register", 0x60, 20024, 4),
    B("Upstream/Opaque Memory Control Register", 0x68, 20027, 4),
    B("EEPROM Autoload Control/Status", 0x70, 20030, 4),
    B("GPIO Data/Control Register", 0x78, 20033, 4),
    B("Upstream Split Transaction", 0x88, 20036, 4),
    B("Dnstream Split Transaction", 0x8C, 20039, 4),
    B("PCI Clk & Clkrun Control", 0xA4, 20042, 4),
    B("Device Cap. 2 Register", 0xD4, 20045, 4),
    B("Device Control/Status 2 Register", 0xD8, 20048, 4),
    B("Link Cap. 2 Register", 0xDC, 20051, 4),
    B("Link Control/Status Register", 0xE0, 20054, 4),
    // the extended space
    B("Extended GPIO Control", 0x300, 20057, 4),
    B("Replay Timer", 0x310, 22005, 2),
    B("Ack Latency Timer", 0x312, 22008, 2),
    B("XPIO Configuration 0", 0x314, 22011, 4),
    // second column
    B("XPIP Configuration 1", 0x318, 22014, 4),
    B("XPIP Configuration 2", 0x31C, 22017, 4),
    B("PCS Tx Drive/Lane Rx", 0x320, 22020, 4),
    B("PCS Data Control/Status", 0x324, 22023, 2),
    B("PCS Tx Drive Setting 1", 0x326, 22026, 2),
};

constexpr Item kLayout[] = {Separator(), Column(0, 21), Separator(), Column(22, 26), Separator()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscRG47, "RG-47 only", Q64_MISC_RG47_HANDLERS)
const PageBinding g_BindingMiscRG47 = regpage::Binding<wxPanelMiscRG47>::value;

// Every register at its fixed offset; those at 0x300 and above stay reset and disabled while
// the image is 256 bytes long.
void wxPanelMiscRG47::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ShowTable();
}

// The KB-21/KB-23 bridge register page: 17 rows, every one an editable register of one or two
// bytes. The KB-23 has all of them; the KB-21 has the first twelve, its chip and arbiter
// controls four bytes higher.
#include "pages/chip/misc_kb2x.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// A row whose name and offset labels have the two ids below its box's.
constexpr Row R(const char* name, int offset, int box, int width) {
    return Box(name, offset, box, width).Ids(box - 2, box - 1);
}

constexpr Row kRows[] = {
    R("Diagnostic/Chip Control", 0x40, 20009, 2),
    R("Arbiter Control", 0x42, 20012, 2),
    R("Extended Chip Control", 0x48, 20015, 2),
    R("2nd Bus Arbiter control", 0x4F, 20018, 1).RowFlags(kGrow),
    R("P_SERR# Event Disable", 0x64, 20021, 1),
    R("2nd Clock Control", 0x68, 20024, 2),
    R("P_SERR# Status", 0x6A, 20027, 1),
    R("CLKRUN", 0x6F, 20030, 1),
    R("Port Option", 0x74, 20033, 2),
    R("Primary Master Timeout", 0x88, 20036, 2),
    R("Secondary Master Timeout", 0x8A, 20039, 2),
    R("Misc Control", 0xC1, 20042, 1),
    R("GPIO Control", 0xC5, 20045, 2),  // a word at an odd offset: bytes 0xC5 and 0xC6
    R("EEPROM Control", 0xC8, 20048, 1),
    R("EEPROM Address", 0xC9, 20051, 1),
    R("EEPROM Data", 0xCA, 20054, 2),
    R("EEPROM Test", 0xCF, 20057, 1),
};

constexpr Item kLayout[] = {Separator(), Column(0, 16), Separator(), EmptySizer()};

// Where each chip has each row; the KB-21 has no GPIO and EEPROM registers.
constexpr int kKB23[] = {0x40, 0x42, 0x48, 0x4F, 0x64, 0x68, 0x6A, 0x6F, 0x74,
                         0x88, 0x8A, 0xC1, 0xC5, 0xC8, 0xC9, 0xCA, 0xCF};
constexpr int kKB21[] = {0x44, 0x46, 0x48, 0x4F, 0x64, 0x68, 0x6A, 0x6F, 0x74, 0x88, 0x8A, 0xC1};
constexpr regpage::Layout kLayouts[] = {
    {0x5C231C3A, kKB23},
    {0x5C211C3A, kKB21},
};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscKB2X, "KB2X only", Q64_MISC_KB2X_HANDLERS)

void wxPanelMiscKB2X::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    // The first dword (vendor and device id) tells the chip. A chip the page does not know
    // shows no register, so that no row keeps an offset of an earlier chip.
    if (const regpage::Layout* layout = FindLayout(kLayouts, m_rows.Read(0, 4)))
        m_rows.ShowLayout(*layout);
    else
        m_rows.ResetAll();
}

const PageBinding g_BindingMiscKB2X = regpage::Binding<wxPanelMiscKB2X>::value;

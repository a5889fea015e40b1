// The KB-35/KB-37/KB-39/KB-53 bridge register page: 30 editable rows in two columns. Each chip
// has its own subset at its own offsets: the KB-35 and KB-53 keep the upstream memory window
// eight bytes lower than the KB-39, only the KB-39 has the EEPROM registers, only the KB-53
// the sampling timer and the transaction counters.
#include "pages/chip/misc_kb3x.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// A row whose name and offset labels have the two ids below its box's.
constexpr Row R(const char* name, int offset, int box, int width) {
    return Box(name, offset, box, width).Ids(box - 2, box - 1);
}

constexpr Row kRows[] = {
    // first column
    Box("Diagnostic/Chip Control", 0x40, 22001, 2).Ids(20001, 20002),
    Box("Arbiter Control", 0x42, 22002, 2).Ids(20004, 20005),
    R("Extended Chip Control", 0x48, 20009, 2),
    R("Upstream Memory Control", 0x4A, 20012, 2).RowFlags(kGrow),
    R("Hot Swap Switch Time Slot", 0x4C, 20015, 4).RowFlags(kGrow),
    R("Upstream (S-P) Memory Base", 0x58, 20018, 2).RowFlags(kGrow),
    R("Upstream (S-P) Memory Limit", 0x5A, 20021, 2).RowFlags(kGrow),
    R("Upstream (S-P) Memory \n   Base Upper 32-bit", 0x5C, 20024, 4).RowFlags(kGrow),
    R("Upstream (S-P) Memory Limit\n   Upper 32-bit", 0x60, 20027, 4).RowFlags(kGrow),
    R("P_SERR# Event Disable", 0x64, 20030, 1),
    R("GPIO Data && Control", 0x65, 20033, 3),  // bytes 0x65 to 0x67; 0x68 is the clock control
    R("Secondary Clock Control", 0x68, 20036, 2),
    R("P_SERR# Status", 0x6A, 20039, 1),
    R("Port Option", 0x74, 20042, 2),
    R("Retry Counter", 0x78, 20045, 4),
    R("Primary Master Timeout", 0x80, 20048, 2),
    R("Secondary Master Timeout", 0x82, 20051, 2),
    // second column
    R("EEPROM Autoload", 0x52, 20054, 2),
    R("EEPROM Control", 0x54, 20057, 1),
    R("EEPROM Address", 0x55, 22005, 1),
    R("EEPROM Data", 0x56, 22008, 2),
    R("Sampling Timer", 0x7C, 22011, 4),
    R("Secondary Successful \n   I/O Read Counter", 0x80, 22014, 4),
    R("Secondary Successful\n   I/O Write Counter", 0x84, 22017, 4),
    R("Secondary Successful \n   Memory Read Counter", 0x88, 22020, 4),
    R("Secondary Successful \n   Memory Write Counter", 0x8C, 22023, 4),
    R("Primary Successful \n   I/O Read Counter", 0x90, 22026, 4),
    R("Primary Successful \n   I/O Write Counter", 0x94, 22029, 4),
    R("Primary Successful \n   Memory Read Counter", 0x98, 22032, 4),
    R("Primary Successful \n   Memory Write Counter", 0x9C, 22035, 4),
};

constexpr Item kLayout[] = {Separator(), Column(0, 16), Separator(), Column(17, 29), Separator()};

// Where each chip has each row, in table order; kOff: the chip lacks the register.
constexpr int kOff = kAbsent;
constexpr int kKB53[] = {0x40, 0x42, kOff, 0x4A, 0x4C, 0x50, 0x52, 0x54, 0x58, 0x64, kOff, 0x68, kOff, 0x74, 0x78,
                         0x76, kOff, kOff, kOff, kOff, kOff, 0x7C, 0x80, 0x84, 0x88, 0x8C, 0x90, 0x94, 0x98, 0x9C};
constexpr int kKB35[] = {0x40, 0x42, 0x48, 0x4A, 0x4C, 0x50, 0x52, 0x54, 0x58,
                         0x64, 0x65, 0x68, 0x6A, 0x74, 0x78, 0x80, 0x82};
constexpr int kKB37[] = {0x40, 0x42, 0x48, 0x4A, 0x4C, kOff, kOff, kOff, kOff,
                         0x64, kOff, 0x68, 0x6A, 0x74, kOff, 0x80, 0x82};
constexpr int kKB39[] = {0x40, 0x42, 0x48, 0x4A, 0x4C, 0x58, 0x5A, 0x5C, 0x60, 0x64, 0x65,
                         0x68, 0x6A, 0x74, kOff, 0x80, 0x82, 0x52, 0x54, 0x55, 0x56};
constexpr regpage::Layout kLayouts[] = {
    {0x5C531C3A, kKB53},
    {0x5C351C3A, kKB35},
    {0x5C371C3A, kKB37},
    {0x5C391C3A, kKB39},
};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscKB3X, "KB3X/KB53 only", Q64_MISC_KB3X_HANDLERS)

void wxPanelMiscKB3X::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    const regpage::Layout* layout = FindLayout(kLayouts, m_rows.Read(0, 4));
    if (!layout) {
        // A chip the page does not know: no row may keep an offset of an earlier chip.
        m_rows.ResetAll();
        return;
    }
    for (int row = 0; row < m_rows.RowCount(); ++row) {
        int offset = row < int(layout->offsets.size()) ? layout->offsets[row] : kAbsent;
        if (offset != kAbsent)
            m_rows.Show(row, offset);
        else
            m_rows.Enable(row, false, false, false);  // the chip lacks it: disabled, its texts kept
    }
}

const PageBinding g_BindingMiscKB3X = regpage::Binding<wxPanelMiscKB3X>::value;

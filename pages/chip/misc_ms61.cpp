// The MS61 switch register page. Nine registers take edits; the PHY control rows are
// read-only displays whose boxes stay greyed while their labels do not. The MX-17B and
// MX-19B have four registers more (0xB8 to 0xC3); for every other switch those rows show
// "(000)" and zeros.
#include "pages/chip/misc_ms61.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// A read-only register shown in a box that takes no input.
constexpr Row Shown(const char* name, int offset, int box, int width) {
    return UnstoredBox(name, offset, box, width).BuiltDisabled();
}

constexpr Row kRows[] = {
    Box("XPIP CSR0", 0xA8, 20009, 4).Ids(20007, 20008),
    Box("XPIP CSR1", 0xAC, 20012, 4).Ids(20010, 20011),
    Box("Replay Timeout Counter", 0xB0, 20015, 2).Ids(20013, 20014),
    Box("Ack Latency Timer", 0xB2, 20018, 2).Ids(20016, 20017).RowFlags(kGrow),
    Box("Switch Operation Mode", 0xB4, 20021, 2).Ids(20019, 20020),
    Shown("PHY Control 0", 0xB6, 20036, 2).Ids(20034, 20035),
    // MX-17B and MX-19B only; the first shares its box's id with the row above.
    Shown("XPIP CSR2/TL CSR", 0xB8, 20036, 2).Ids(20037, 20038),
    Shown("PHY Control 1", 0xBA, 20039, 2).Ids(20040, 20041),
    Shown("PHY Control 2", 0xBC, 20042, 4).Ids(20043, 20044),
    Shown("PHY Control 3", 0xC0, 20048, 4).Ids(20046, 20047),
    Box("GPIO Data && Control", 0xD8, 20024, 4).Ids(20022, 20023),
    Box("EEPROM Control", 0xDC, 20027, 1).Ids(20025, 20026).Size(18),
    Box("EEPROM Address", 0xDD, 20030, 1).Ids(20028, 20029).Size(18),
    Box("EEPROM Data", 0xDE, 20033, 2).Ids(20031, 20032),
};

constexpr Item kLayout[] = {Separator(), Column(0, 13), Separator(), EmptySizer()};

constexpr int kPhyControl0 = 5;
constexpr int kFirstMx = 6, kLastMx = 9;  // the rows only the MX-17B and MX-19B have

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscMS61, "MS61 only", Q64_MISC_MS61_HANDLERS)

void wxPanelMiscMS61::ShowRegisters(unsigned short usDeviceId, unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    bool mx = usDeviceId == 0x7D19 || usDeviceId == 0x7D17;
    for (int row = 0; row < m_rows.RowCount(); ++row) {
        if (row >= kFirstMx && row <= kLastMx && !mx)
            m_rows.Reset(row);
        else
            m_rows.Show(row, m_rows.Entry(row).offset);
        // The PHY control rows are read-only: only their boxes are greyed.
        if (row >= kPhyControl0 && row <= kLastMx) m_rows.Enable(row, true, true, false);
    }
}

const PageBinding g_BindingMiscMS61 = regpage::Binding<wxPanelMiscMS61>::value;

// The MX17/19 USB function register page: rows 1 to 4 belong to the EHCI function (device id
// 0x7D1F) and are reset and greyed for the OHCI function; the PHY control dwords are shown,
// read-only, for both.
#include "pages/chip/misc_usb.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// The read-only values of rows 1 and 5 to 8 carry the id of a label of their own row.
constexpr Row kRows[] = {
    Text("Serial Bus Release Number", 0x60, 20002, 1).Ids(20001, 20002),
    Box("Frame Len. Adjustment", 0x61, 22002, 1).Ids(20004, 20005),
    Box("Port Wake Capability", 0x62, 20009, 2).Ids(20007, 20008),
    Box("Miscellaneous", 0x68, 20012, 2).Ids(20010, 20011).RowFlags(kGrow),
    Text("USB PHY Control (Port 1)", 0xA0, 20013, 4).Ids(20013, 20014),
    Text("USB PHY Control (Port 2)", 0xA4, 20016, 4).Ids(20016, 20017),
    Text("USB PHY Control (Port 3)", 0xA8, 20019, 4).Ids(20019, 20020),
    Text("USB PHY Control (Port 4)", 0xAC, 20022, 4).Ids(20022, 20023),
};

constexpr Item kLayout[] = {Separator(), Column(0, 7), Separator(), EmptySizer()};

constexpr int kLastEhciRow = 3;

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscUSB, "MX17/19 only", Q64_MISC_USB_HANDLERS)

void wxPanelMiscUSB::ShowRegisters(unsigned short usDeviceId, unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    bool ehci = usDeviceId == 0x7D1F;
    for (int row = 0; row < m_rows.RowCount(); ++row) {
        if (row <= kLastEhciRow && !ehci)
            m_rows.Reset(row);
        else
            m_rows.Show(row, m_rows.Entry(row).offset);
    }
}

const PageBinding g_BindingMiscUSB = regpage::Binding<wxPanelMiscUSB>::value;

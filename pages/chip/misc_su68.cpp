#include "pages/chip/misc_su68.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// The offset labels are built with their texts; the fill sets the same texts again.
constexpr Row kRows[] = {
    Box("Replay Timeout Counter", 0xB0, 26003, 2).Ids(26001, 26002).LabelBuilt(),
    Box("Acknowledge Latency Timer", 0xB2, 26006, 2).Ids(26004, 26005).LabelBuilt(),
    Box("Driver Selection", 0xB4, 26009, 4).Ids(26007, 26008).LabelBuilt(),
    Box("GPIO", 0xD0, 26012, 4).Ids(26010, 26011).LabelBuilt(),
    Box("EEPROM", 0xDC, 26015, 4).Ids(26013, 26014).LabelBuilt(),
};

constexpr Item kLayout[] = {Separator(), Column(0, 4), Separator(), EmptySizer()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscSU68, "SU6X only", Q64_MISC_SU68_HANDLERS)
const PageBinding g_BindingMiscSU68 = regpage::Binding<wxPanelMiscSU68>::value;

// The five registers lie below 0x100, inside every image of the UART.
void wxPanelMiscSU68::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ShowTable();
}

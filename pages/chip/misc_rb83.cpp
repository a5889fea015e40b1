#include "pages/chip/misc_rb83.h"

#include "pages/bindings.h"

using namespace regpage;

namespace {

// A hex box whose labels have the ids just below its own (name, offset label, box).
constexpr Row B(const char* name, int offset, int valueId, int width) {
    return Box(name, offset, valueId, width).Ids(valueId - 2, valueId - 1);
}
// A byte row 18 pixels wide whose name is centred in its row.
constexpr Row Centred(Row row) { return row.Size(18).NameFlags(kLabelFlags | kCentreVertical); }

constexpr Row kRows[] = {
    Box("PCI Data Buffering Control", 0x40, 22001, 2).Ids(20001, 20002),
    Box("Chip Control", 0x42, 22002, 2).Ids(20004, 20005),
    B("Secondary Command", 0x44, 20009, 2),
    B("Secondary Status", 0x46, 20012, 2),
    B("Arbiter Enable-Mode-Priority", 0x48, 20015, 4),
    Centred(B("Secondary Cache Line Size", 0x4C, 20018, 1)),
    Centred(B("Secondary Latency Timer", 0x4D, 20021, 1)),
    Centred(Text("Secondary Header Type", 0x4E, 24005, 1).Ids(20022, 20023)),
    B("2nd CSR && Memory 0 BAR", 0x50, 20027, 4),
    B("2nd CSR && I/O BAR", 0x54, 20030, 4),
    B("Upstream BAR 1", 0x58, 20033, 4),
    B("Upstream BAR 2", 0x5C, 20036, 4),
    B("Upstream BAR 3", 0x60, 20039, 4),
    B("Upstream BAR 3 Upper-32", 0x64, 20042, 4),
    B("PCI Express Tx Rx Control", 0x68, 20045, 2),
    B("Mem Addr Forward Control", 0x6B, 20048, 1),
    B("SVID", 0x6C, 20051, 2),
    B("SSID", 0x6E, 20054, 2),
    B("EEPROM Control && Status", 0x70, 20057, 1),
    B("EEPROM Address", 0x71, 22005, 1),
    B("EEPROM Data", 0x72, 22008, 2),
    B("GPIO Data && Control", 0x78, 22011, 4),
    // The dword at 0x74: the one register between the EEPROM registers and the secondary
    // interrupt registers that no other row shows.
    B("Bridge Control && Status", 0x74, 22014, 4),
    // second column
    Centred(B("2nd Interrupt Line", 0x7C, 22017, 1)),
    Centred(B("2nd Interrupt Pin", 0x7D, 22020, 1)),
    Centred(B("2nd Min_Gnt", 0x7E, 22023, 1)),
    Centred(B("2nd Max Lat", 0x7F, 22026, 1)),
    B("Upstream Split Transaction", 0x88, 22029, 4),
    B("Dnstream Split Transaction", 0x8C, 22032, 4),
    B("Dnstream Mem 0 Base", 0x98, 22035, 4),
    B("Dnstream Mem 0 Seup", 0x9C, 25003, 4),
    B("PCI CLK && CLKRUN Control", 0xA4, 25006, 4),
    B("Dnstream Mem 1 Base", 0xA8, 25009, 4),
    B("Dnstream Mem 1 Setup", 0xAC, 25012, 4),
    B("XPIP Config 0", 0xCC, 25015, 4),
    B("XPIP Config 1", 0xD0, 25018, 4),
    B("XPIP Config 2", 0xD4, 25021, 4),
    B("Upstream Mem 0 Base", 0xE0, 25024, 4),
    B("Upstream Mem 0 Setup", 0xE4, 25027, 4),
    B("Upstream Mem 1 Base", 0xE8, 25030, 4),
    B("Upstream Mem 1 Setup", 0xEC, 25033, 4),
    B("Extended GPIO\n   Data && Control", 0x304, 25036, 4),
    B("Replay && Acknowledge\n   Latency Timer", 0x310, 25039, 4),
};

constexpr Item kLayout[] = {Separator(), Column(0, 22), Separator(), Column(23, 42), Separator()};

// The BAR and memory-window rows: disabled, keeping their texts, while the sub-class is 0x04.
constexpr int kWindowRows[] = {8, 9, 10, 11, 12, 13, 29, 30, 32, 33, 37, 38, 39, 40};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscRB83, "RB-83 only", Q64_MISC_RB83_HANDLERS)
const PageBinding g_BindingMiscRB83 = regpage::Binding<wxPanelMiscRB83>::value;

// Every register at its fixed offset; the two in the extended space stay reset and disabled
// while the image is 256 bytes long.
void wxPanelMiscRB83::ShowRegisters(unsigned char* cfg) {
    m_pCfg = cfg;
    RegisterRows::Fill fill(m_rows, cfg);
    m_rows.ShowTable();
    if (m_rows.Read(0x0A, 1) == 0x04)
        for (int row : kWindowRows) m_rows.Enable(row, false, false, false);
}

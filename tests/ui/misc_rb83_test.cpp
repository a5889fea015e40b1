// The RB83 "Misc" page through the main window: the BAR and memory-window rows follow the
// sub-class of each fill (disabled with their texts kept on a PCI-to-PCI bridge, editable
// otherwise), the rows in the extended space stay reset on a 256-byte image, the secondary
// header type takes no input, "Bridge Control & Status" has a register of its own, and the
// three EEPROM registers of one dword are written one by one at their own widths.
#include <gtest/gtest.h>

#include "chip_page_support.h"
#include "frame_support.h"
#include "pages/chip/misc_rb83.h"
#include "regpage_support.h"

using namespace regtest;

namespace {

// Two RB-83 bridges: a PCI-to-PCI bridge (sub-class 0x04) with a 256-byte configuration
// space, and one that reports the "other bridge" sub-class (0x80) with its extended space.
const char* kBridges = R"({
  "ecam_base": "0xE0000000", "acpi": {},
  "functions": [
    {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x8E83", "class": "0x060400", "config_size": 256,
     "secondary_bus": 2, "subordinate_bus": 2,
     "capabilities": [{"type": "pm", "at": "0x80"},
                      {"type": "pcie", "port_type": "pcie_to_pci", "version": 1, "max_link_speed": 1, "at": "0xB0"}],
     "config": {"0x4E": "00", "0x50": "00 00 F0 F7", "0x74": "02 00 00 00", "0x78": "A0 00 00 00", "0xEC": "09 F0 FF FF"}},
    {"at": "03:00.0", "vendor": "0x1C3A", "device": "0x8E83", "class": "0x068000",
     "secondary_bus": 4, "subordinate_bus": 4,
     "capabilities": [{"type": "pm", "at": "0x80"},
                      {"type": "pcie", "port_type": "pcie_to_pci", "version": 1, "max_link_speed": 1, "at": "0xB0"}],
     "extended_capabilities": [{"type": "aer"}],
     "config": {"0x50": "00 00 E0 F7", "0x304": "78 56 34 12", "0x310": "60 02 C8 00"},
     "rw": {"0x50": "0xFFFFF000", "0x98": "0xFFFFF000", "0xE0": "0xFFFFF000", "0xEC": "0xFFFFF009",
            "0x304": "0x0000FFFF", "0x310": "0x0FFF0FFF"}}]})";

// The 14 BAR and memory-window rows, by value id.
const int kWindowBoxes[] = {20027, 20030, 20033, 20036, 20039, 20042, 22035,
                            25003, 25009, 25012, 25024, 25027, 25030, 25033};
const int kExtendedBoxes[] = {25036, 25039};  // 0x304 and 0x310

bool IsWindowRow(int valueId) {
    for (int id : kWindowBoxes)
        if (id == valueId) return true;
    return false;
}

}  // namespace

TEST(MiscRB83, WindowRowsFollowTheSubClassAndExtendedRowsTheImageSize) {
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(kBridges, state.Path()));
    auto* page = static_cast<wxPanelMiscRB83*>(run.frame->Page(kPageMiscRB83));
    regpage::RegisterRows& rows = page->Rows();

    // Other bridge (0x80), 1024 bytes: every row but the read-only one takes edits.
    int other = run.Select("03:00:0");
    ASSERT_GE(other, 0);
    ASSERT_EQ(g_nCfgSize, 0x400);
    for (int r = 0; r < rows.RowCount(); ++r) EXPECT_TRUE(RowEnabled(rows, rows.Entry(r).valueId)) << rows.Entry(r).name;
    EXPECT_EQ(ValueText(page, 25036), "12345678");
    EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, chiptest::BdfOf(run, other)), 42);

    // PCI-to-PCI bridge (0x04), 256 bytes: the window rows keep their offsets and values but
    // are disabled; the two registers beyond the image are reset; the rest is editable.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after Refresh" : "after the selection");
        if (pass == 0) ASSERT_GE(run.Select("01:00:0"), 0);
        else run.Menu(ID_MENU_REFRESH);
        ASSERT_EQ(g_nCfgSize, 0x100);
        for (int r = 0; r < rows.RowCount(); ++r) {
            const regpage::Row& row = rows.Entry(r);
            SCOPED_TRACE(row.name);
            bool extended = row.offset >= 0x100;
            if (IsWindowRow(row.valueId)) {
                EXPECT_TRUE(RowDisabled(rows, row.valueId));
                EXPECT_EQ(OffsetText(rows, row.valueId), chiptest::OffsetLabelText(unsigned(row.offset)));
                EXPECT_EQ(ValueText(page, row.valueId), chiptest::Hex(regpage::ReadLE(g_pCfgImage + row.offset, 4), 8));
            } else if (extended) {
                EXPECT_TRUE(RowDisabled(rows, row.valueId));
                EXPECT_EQ(rows.Offset(r), -1);
                EXPECT_EQ(OffsetText(rows, row.valueId), "(000)");
                EXPECT_EQ(ValueText(page, row.valueId), "00000000");
            } else {
                EXPECT_TRUE(RowEnabled(rows, row.valueId));
            }
        }
        EXPECT_EQ(ValueText(page, 20027), "F7F00000");
        EXPECT_EQ(ValueText(page, 25033), "FFFFF009");
    }
    // Text forced into a disabled or reset box is no edit.
    std::vector<unsigned char> before(g_pCfgImage, g_pCfgImage + g_nCfgSize);
    g_blEditEnabled = true;
    for (int id : {20027, 25033, 25036, 25039}) Type(page, id, "12345678");
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(std::vector<unsigned char>(g_pCfgImage, g_pCfgImage + g_nCfgSize), before);

    // A fill from the other bridge again enables the window rows.
    ASSERT_GE(run.Select("03:00:0"), 0);
    for (int id : kWindowBoxes) EXPECT_TRUE(RowEnabled(rows, id)) << id;
    for (int id : kExtendedBoxes) EXPECT_TRUE(RowEnabled(rows, id)) << id;
}

TEST(MiscRB83, HeaderTypeIsReadOnlyAndBridgeControlHasItsOwnRegister) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("32:00:0"), 0);
    auto* page = static_cast<wxPanelMiscRB83*>(run.frame->Page(kPageMiscRB83));
    regpage::RegisterRows& rows = page->Rows();

    // Row 8 is a bordered static text showing byte 0x4E; no box carries its id.
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(page->FindWindow(24005)), nullptr);
    EXPECT_EQ(ValueText(page, 24005), chiptest::Hex(g_pCfgImage[0x4E], 2));
    EXPECT_EQ(OffsetText(rows, 24005), "(04E)");

    // "Bridge Control && Status" shows the dword at 0x74; "GPIO Data && Control" keeps 0x78.
    EXPECT_EQ(OffsetText(rows, 22014), "(074)");
    EXPECT_EQ(OffsetText(rows, 22011), "(078)");
    Type(page, 22014, "00000003");
    EXPECT_EQ(Recorded(), Register(0x74, 4));
    EXPECT_EQ(regpage::ReadLE(g_pCfgImage + 0x74, 4), 0x00000003u);

    // The EEPROM control, address and data registers of one dword, edited together, are
    // written in ascending order at their own widths.
    machine::SimMachine& m = run.Machine();
    run.Menu(ID_MENU_REFRESH);
    m.SetLogging(true);
    m.ClearLog();
    Type(page, 20057, "00");
    Type(page, 22005, "10");
    Type(page, 22008, "BEEF");
    run.Menu(ID_MENU_SET);
    std::vector<std::pair<uint32_t, int>> writes;
    for (const machine::ConfigAccess& a : m.Log())
        if (a.write) writes.emplace_back(a.offset, a.width);
    m.SetLogging(false);
    EXPECT_EQ(writes, (std::vector<std::pair<uint32_t, int>>{{0x70, 1}, {0x71, 1}, {0x72, 2}}));
    EXPECT_EQ(ValueText(page, 22005), "10");
    EXPECT_EQ(ValueText(page, 22008), "BEEF");
}

// The RG47 "Misc" page through the main window: its first three boxes are plain text boxes
// (any character, typing limits 8, 8 and 4, values the program sets shown whole) whose text
// is read the lenient way; the nine registers of the extended space are reset and disabled
// on a 256-byte image, leaving no offset from an earlier fill behind.
#include <gtest/gtest.h>

#include "chip_page_support.h"
#include "controls/hextextctrl.h"
#include "controls/plaintextctrl.h"
#include "frame_support.h"
#include "pages/chip/misc_rg47.h"
#include "regpage_support.h"

using namespace regtest;

TEST(MiscRG47, PlainBoxesTakeAnyTextAndStoreWhatTheLenientReadingGives) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("02:00:0");
    ASSERT_GE(index, 0);
    auto* page = static_cast<wxPanelMiscRG47*>(run.frame->Page(kPageMiscRG47));

    struct PlainCase {
        int id;
        unsigned maxLength;
        uint32_t offset;
        int width;
    };
    for (PlainCase c : {PlainCase{22001, 8, 0x40, 4}, PlainCase{22002, 8, 0x48, 4}, PlainCase{20009, 4, 0x50, 2}}) {
        auto* box = dynamic_cast<wxPlainTextCtrl*>(page->FindWindow(c.id));
        ASSERT_NE(box, nullptr) << c.id;
        EXPECT_EQ(box->GetMaxLength(), c.maxLength);
        EXPECT_EQ(box->GetValue().ToStdString(),
                  chiptest::Hex(regpage::ReadLE(g_pCfgImage + c.offset, unsigned(c.width)), 2 * c.width));
    }
    EXPECT_NE(dynamic_cast<wxHexTextCtrl*>(page->FindWindow(20012)), nullptr);  // row 4 on: hex boxes

    struct TextCase {
        int id;
        const char* text;
        uint32_t offset;
        int width;
        uint32_t stored;
    };
    const TextCase cases[] = {
        {22001, "xyz", 0x40, 4, 0x00000000},      // no digit: 0, recorded all the same
        {22001, "12 34", 0x40, 4, 0x00000012},    // digits up to the blank
        {22002, " 0x1F", 0x48, 4, 0x0000001F},    // blank and prefix skipped
        {20009, "-1", 0x50, 2, 0xFFFF},           // negated, cut to the register's width
        {20009, "", 0x50, 2, 0x0000},             // an emptied box
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        run.Menu(ID_MENU_REFRESH);
        unsigned char after = g_pCfgImage[c.offset + unsigned(c.width)];
        Type(page, c.id, c.text);
        EXPECT_EQ(Recorded(), Register(int(c.offset), c.width));
        EXPECT_EQ(regpage::ReadLE(g_pCfgImage + c.offset, unsigned(c.width)), c.stored);
        EXPECT_EQ(g_pCfgImage[c.offset + unsigned(c.width)], after);
    }
    // "Set" writes the last edit at its width.
    machine::SimMachine& m = run.Machine();
    m.SetLogging(true);
    m.ClearLog();
    run.Menu(ID_MENU_SET);
    EXPECT_EQ(chiptest::BytesWritten(m, chiptest::BdfOf(run, index)), (std::map<uint32_t, int>{{0x50, 0}, {0x51, 0}}));
    m.SetLogging(false);
}

TEST(MiscRG47, ExtendedRowsAreResetOnA256ByteImage) {
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(R"({
      "ecam_base": "0xE0000000", "acpi": {},
      "functions": [
        {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x9C47", "class": "0x060400",
         "secondary_bus": 2, "subordinate_bus": 2,
         "capabilities": [{"type": "pcie", "port_type": "pcie_to_pci", "at": "0xB0"}],
         "extended_capabilities": [{"type": "aer"}],
         "config": {"0x40": "44 33 22 11", "0x300": "F0 00 00 00", "0x326": "0C 0C"}},
        {"at": "03:00.0", "vendor": "0x1C3A", "device": "0x9C48", "class": "0x060400", "config_size": 256,
         "secondary_bus": 4, "subordinate_bus": 4,
         "capabilities": [{"type": "pcie", "port_type": "pcie_to_pci", "at": "0xB0"}],
         "config": {"0x40": "88 77 66 55"}}]})",
                                                         state.Path()));
    auto* page = static_cast<wxPanelMiscRG47*>(run.frame->Page(kPageMiscRG47));
    regpage::RegisterRows& rows = page->Rows();

    ASSERT_GE(run.Select("01:00:0"), 0);
    ASSERT_EQ(g_nCfgSize, 0x400);
    EXPECT_EQ(ValueText(page, 20057), "000000F0");
    EXPECT_EQ(ValueText(page, 22026), "0C0C");

    ASSERT_GE(run.Select("03:00:0"), 0);
    ASSERT_EQ(g_nCfgSize, 0x100);
    EXPECT_EQ(ValueText(page, 22001), "55667788");
    for (int r = 0; r < rows.RowCount(); ++r) {
        const regpage::Row& row = rows.Entry(r);
        SCOPED_TRACE(row.name);
        if (row.offset < 0x100) {
            EXPECT_EQ(rows.Offset(r), row.offset);
            EXPECT_TRUE(RowEnabled(rows, row.valueId));
            continue;
        }
        EXPECT_EQ(rows.Offset(r), -1);
        EXPECT_TRUE(RowDisabled(rows, row.valueId));
        EXPECT_EQ(OffsetText(rows, row.valueId), "(000)");
        EXPECT_EQ(ValueText(page, row.valueId), std::string(row.digits, '0'));
        // Text forced into the reset box is no edit.
        Type(page, row.valueId, "1234");
        EXPECT_TRUE(Recorded().empty());
    }
    EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, machine::Bdf{0x03, 0x00, 0}), 18);
}

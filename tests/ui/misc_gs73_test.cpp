// The "Misc" pages of the GS73 switches and of their low-power variants, through the main
// window: what each demo port shows, every editable row's edit reaching the function through
// "Set", the 16-bit GPIO register, the single-byte EEPROM control, the shared value id, and a
// port whose configuration image has 256 bytes.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <map>
#include <string>
#include <vector>

#include "chip_page_support.h"
#include "frame_support.h"
#include "pages/chip/misc_gs73.h"
#include "regpage_support.h"
#include "switch_page_support.h"

using namespace regtest;

namespace {

using switchtest::MiscPage;

regpage::RegisterRows* RowsOf(wxWindow* page) {
    if (auto* p = dynamic_cast<wxPanelMiscGS73*>(page)) return &p->Rows();
    if (auto* p = dynamic_cast<wxPanelMiscGS73L*>(page)) return &p->Rows();
    return nullptr;
}

struct Port {
    const char* line;  // the list line's start
    int number;        // the page it gets
    const char* caption;
    int windowId;
};
const Port kPorts[] = {
    {"12:00:0", kPageMiscGS73, "GS73 only", 23002},              // upstream port, EEPROM controller at 0xBC
    {"13:01:0", kPageMiscGS73, "GS73 only", 23002},              // downstream port
    {"2E:00:0", kPageMiscGS73L, "GS73 Low Power only", 23009},   // upstream port
    {"2F:01:0", kPageMiscGS73L, "GS73 Low Power only", 23009},   // downstream port
};

// Every row's offset label, in row order.
const char* const kOffsets[] = {"(068)", "(06C)", "(070)", "(072)", "(074)", "(076)", "(078)", "(07A)",
                                "(07C)", "(080)", "(084)", "(088)", "(08C)", "(08E)", "(08F)", "(090)",
                                "(094)", "(098)", "(0B8)", "(0BC)", "(0BD)", "(0BE)"};

}  // namespace

TEST(MiscGS73Pages, EachPortShowsItsRegistersAndEveryEditReachesTheFunction) {
    testsupport::TempDir state;
    frametest::FrameRun run(switchtest::DemoMachineWithQuickEeproms(state.Path()));
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.line);
        std::optional<machine::Bdf> selected = switchtest::SelectAndRefresh(run, port.line);
        ASSERT_TRUE(selected);
        machine::Bdf bdf = *selected;
        wxWindow* page = port.number == kPageMiscGS73 ? static_cast<wxWindow*>(MiscPage<wxPanelMiscGS73>(run, port.number))
                                                      : MiscPage<wxPanelMiscGS73L>(run, port.number);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetId(), port.windowId);
        EXPECT_EQ(page->GetToolTipText(), port.caption);
        regpage::RegisterRows& rows = *RowsOf(page);
        ASSERT_EQ(rows.RowCount(), 22);

        switchtest::ExpectRowsShowTheFunction(run, rows, bdf, kOffsets);
        // The demo's chip registers are not blank.
        EXPECT_EQ(rows.ValueText(0), "00C80101");
        EXPECT_EQ(rows.ValueText(18), "00F5");  // GPIO Data & Control: four digits

        // Twelve boxes, XPIP_CSR3, XPIP_CSR5 and TL_CSR among them.
        EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, bdf), 12);
    }
}

TEST(MiscGS73Pages, TheLowPowerPageHasTheSameRowsAsTheGS73Page) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("12:00:0"), 0);
    regpage::RegisterRows& gs73 = static_cast<wxPanelMiscGS73*>(run.frame->Page(kPageMiscGS73))->Rows();
    regpage::RegisterRows& low = static_cast<wxPanelMiscGS73L*>(run.frame->Page(kPageMiscGS73L))->Rows();
    ASSERT_GE(run.Select("2E:00:0"), 0);
    ASSERT_EQ(gs73.RowCount(), low.RowCount());
    for (int r = 0; r < gs73.RowCount(); ++r) {
        EXPECT_EQ(gs73.NameLabel(r)->GetLabelText(), low.NameLabel(r)->GetLabelText());
        EXPECT_EQ(gs73.OffsetLabel(r)->GetLabel(), low.OffsetLabel(r)->GetLabel());
        EXPECT_EQ(gs73.ValueControl(r)->GetId(), low.ValueControl(r)->GetId());
        EXPECT_EQ(gs73.Entry(r).digits, low.Entry(r).digits);
    }
    // The doubled ampersand shows as one.
    EXPECT_EQ(low.NameLabel(18)->GetLabelText(), "GPIO Data & Control");
}

TEST(MiscGS73Pages, GpioIsSixteenBitsAndEepromControlOneByte) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("13:01:0");
    ASSERT_GE(index, 0);
    machine::Bdf bdf = chiptest::BdfOf(run, index);
    machine::SimMachine& m = run.Machine();
    auto* page = MiscPage<wxPanelMiscGS73>(run, kPageMiscGS73);
    ASSERT_NE(page, nullptr);
    regpage::RegisterRows& rows = page->Rows();

    // The GPIO register holds 0x1234; the two bytes above it belong to no row.
    m.FindFunction(bdf)->SetDword(0xB8, 0x56781234);
    run.Menu(ID_MENU_REFRESH);
    EXPECT_EQ(ValueText(page, 20024), "1234");
    Type(page, 20024, "9876");
    EXPECT_EQ(Recorded(), Register(0xB8, 2));
    EXPECT_EQ(g_pCfgImage[0xB8], 0x76);
    EXPECT_EQ(g_pCfgImage[0xB9], 0x98);
    EXPECT_EQ(g_pCfgImage[0xBA], 0x78);
    EXPECT_EQ(g_pCfgImage[0xBB], 0x56);
    m.SetLogging(true);
    m.ClearLog();
    run.Menu(ID_MENU_SET);
    EXPECT_EQ(chiptest::BytesWritten(m, bdf), (std::map<uint32_t, int>{{0xB8, 0x76}, {0xB9, 0x98}}));
    EXPECT_EQ(m.ConfigRead(bdf, 0xB8, 4), 0x56789876u);
    m.SetLogging(false);

    // "5" in EEPROM Control is one byte at 0xBC; its neighbours are not recorded.
    Type(page, 20027, "5");
    EXPECT_EQ(Recorded(), Register(0xBC, 1));
    EXPECT_EQ(g_pCfgImage[0xBC], 0x05);

    // The read-only rows are static texts; XPIP_CSR6 and PHY Param 3 share their value's id,
    // and PHY Param 3's labels have ids of their own.
    EXPECT_EQ(rows.ValueControl(13)->GetId(), 22005);
    EXPECT_EQ(rows.ValueControl(15)->GetId(), 22005);
    EXPECT_EQ(rows.NameLabel(15)->GetId(), 22006);
    EXPECT_EQ(rows.OffsetLabel(15)->GetId(), 22007);
    EXPECT_EQ(rows.ValueText(15), chiptest::Hex(m.ConfigRead(bdf, 0x90, 4), 8));
    EXPECT_EQ(rows.NameLabel(0)->GetId(), 20007);
    EXPECT_EQ(rows.OffsetLabel(0)->GetId(), 20008);
}

TEST(MiscGS73Pages, APortWithA256ByteImageShowsEveryRow) {
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(R"({
      "ecam_base": "0xE0000000", "acpi": {},
      "functions": [
        {"at": "00:01.0", "vendor": "0x1C3A", "device": "0x4E72", "class": "0x060400", "secondary_bus": 1,
         "subordinate_bus": 1, "config_size": 256, "capabilities": [{"type": "pm"}],
         "config": {"0x68": "78 56 34 12", "0xBC": "AA BB CC DD"}}]})"));
    ASSERT_GE(run.Select("00:01:0"), 0);
    ASSERT_EQ(g_nCfgSize, 0x100);
    auto* page = MiscPage<wxPanelMiscGS73>(run, kPageMiscGS73);
    ASSERT_NE(page, nullptr);
    regpage::RegisterRows& rows = page->Rows();
    for (int r = 0; r < rows.RowCount(); ++r) {
        EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), kOffsets[r]) << r;
        EXPECT_TRUE(rows.ValueControl(r)->IsThisEnabled()) << r;
    }
    EXPECT_EQ(rows.ValueText(0), "12345678");
    EXPECT_EQ(rows.ValueText(21), "DDCC");  // EEPROM Data, the last word of the image
}

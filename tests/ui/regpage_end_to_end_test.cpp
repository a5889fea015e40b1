// Register pages through the real main window on the demo machine: an edit typed into a page,
// "Set", the configuration writes the simulated function received, and the refreshed page.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "frame_support.h"
#include "pages/capability/capability_pages.h"
#include "pages/config/config_pages.h"
#include "regpage_support.h"
#include "chip_page_support.h"

using namespace regtest;

namespace {

using chiptest::BytesWritten;

// The bytes of registers written with these values.
struct Register_ {
    uint32_t offset;
    int width;
    uint32_t value;
};
std::map<uint32_t, int> Bytes(std::initializer_list<Register_> registers) {
    std::map<uint32_t, int> out;
    for (const Register_& r : registers)
        for (int i = 0; i < r.width; ++i) out[r.offset + i] = int((r.value >> (8 * i)) & 0xFF);
    return out;
}

using chiptest::Hex;

bool InNotebook(frametest::FrameRun& run, wxWindow* page) {
    for (wxWindow* p : run.Pages())
        if (p == page) return true;
    return false;
}

const machine::Bdf kBridge{0x02, 0x00, 0};  // the RG-47 PCI Express-to-PCI bridge

}  // namespace

TEST(RegisterPagesThroughTheFrame, SetWritesExactlyTheEditedRegisters) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("02:00:0"), 0);
    machine::SimMachine& m = run.Machine();

    auto* header = static_cast<wxPanelPciConfigSpaceType1*>(run.frame->Page(kPageType1));
    auto* express = static_cast<wxPanelPciExpressCapabilities*>(run.frame->Page(kPagePciExpress));
    ASSERT_TRUE(header && express);
    ASSERT_TRUE(InNotebook(run, header));
    ASSERT_TRUE(InNotebook(run, express));
    EXPECT_TRUE(Recorded().empty());

    // Device Control 2 lies beside Device Status 2 in one dword: only the 16 bits typed are
    // written, so the status half (and its write-one-to-clear bits) is left alone.
    long control2 = express->Rows().Offset(RowOf(express->Rows(), 11048));
    ASSERT_GT(control2, 0x40);
    m.ConfigWrite(kBridge, uint32_t(control2 + 2), 2, 0x0000);
    uint32_t status2 = m.ConfigRead(kBridge, uint32_t(control2 + 2), 2);

    m.SetLogging(true);
    m.ClearLog();
    Type(express, 11048, "0010");
    Type(header, 10058, "40");  // Secondary Latency Timer
    run.Menu(ID_MENU_SET);
    EXPECT_EQ(BytesWritten(m, kBridge), Bytes({{0x1B, 1, 0x40}, {uint32_t(control2), 2, 0x0010}}));
    EXPECT_EQ(m.ConfigRead(kBridge, uint32_t(control2 + 2), 2), status2);

    // The refreshed pages show what the function kept, in black, and nothing is pending.
    EXPECT_EQ(ValueText(express, 11048), Hex(m.ConfigRead(kBridge, uint32_t(control2), 2), 4));
    EXPECT_EQ(ValueText(header, 10058), Hex(m.ConfigRead(kBridge, 0x1B, 1), 2));
    EXPECT_EQ(express->FindWindow(11048)->GetForegroundColour(), *wxBLACK);
    EXPECT_TRUE(Recorded().empty());
}

TEST(RegisterPagesThroughTheFrame, ExtendedCapabilityEditsReachTheFunction) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("02:00:0"), 0);
    machine::SimMachine& m = run.Machine();

    auto* aer = static_cast<wxPanelPciExpressExtendedCapabilities1*>(run.frame->Page(kPageAer));
    auto* vc = static_cast<wxPanelPciExpressExtendedCapabilities2*>(run.frame->Page(kPageVc));
    auto* ext = static_cast<wxPanelPciExpressExtendedCapabilities3*>(run.frame->Page(kPageExtended));
    ASSERT_TRUE(aer && vc && ext);
    ASSERT_TRUE(InNotebook(run, aer));
    ASSERT_TRUE(InNotebook(run, vc));

    // A PCI Express-to-PCI bridge: its AER capability shows the secondary registers.
    EXPECT_TRUE(RowEnabled(aer->Rows(), 12061));
    EXPECT_TRUE(RowEnabled(aer->Rows(), 12034));
    // The serial number is shown, read-only.
    EXPECT_TRUE(RowEnabled(ext->Rows(), 12073));
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(ext->FindWindow(12073)), nullptr);

    long mask = aer->Rows().Offset(RowOf(aer->Rows(), 12009));
    long secondaryMask = aer->Rows().Offset(RowOf(aer->Rows(), 12064));
    long portControl = vc->Rows().Offset(RowOf(vc->Rows(), 13012));
    ASSERT_GE(mask, 0x100);
    ASSERT_GE(secondaryMask, 0x100);
    ASSERT_GE(portControl, 0x100);

    m.SetLogging(true);
    m.ClearLog();
    Type(aer, 12009, "00400000");
    Type(aer, 12064, "1000");
    Type(vc, 13012, "0001");
    run.Menu(ID_MENU_SET);
    EXPECT_EQ(BytesWritten(m, kBridge), Bytes({{uint32_t(mask), 4, 0x00400000},
                                               {uint32_t(secondaryMask), 4, 0x00001000},
                                               {uint32_t(portControl), 2, 0x0001}}));

    EXPECT_EQ(ValueText(aer, 12009), Hex(m.ConfigRead(kBridge, uint32_t(mask), 4), 8));
    EXPECT_EQ(ValueText(aer, 12064), Hex(m.ConfigRead(kBridge, uint32_t(secondaryMask), 4), 8));
    EXPECT_EQ(ValueText(vc, 13012), Hex(m.ConfigRead(kBridge, uint32_t(portControl), 2), 4));
    EXPECT_TRUE(Recorded().empty());
}

TEST(RegisterPagesThroughTheFrame, EveryEditableHeaderAndCapabilityRowReachesTheFunction) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    // A GS-95 downstream port: its capabilities lie clear of the chip's own registers.
    int index = run.Select("11:01:0");
    ASSERT_GE(index, 0);
    machine::Bdf bdf = chiptest::BdfOf(run, index);
    for (int number : {kPageType1, kPageCapabilities, kPagePciExpress, kPageAer}) {
        SCOPED_TRACE(PageRow(number).className);
        wxWindow* page = run.frame->Page(number);
        ASSERT_TRUE(page && InNotebook(run, page));
        regpage::RegisterRows* rows = nullptr;
        if (number == kPageType1) rows = &static_cast<wxPanelPciConfigSpaceType1*>(page)->Rows();
        if (number == kPageCapabilities) rows = &static_cast<wxPanelPciCapabilities*>(page)->Rows();
        if (number == kPagePciExpress) rows = &static_cast<wxPanelPciExpressCapabilities*>(page)->Rows();
        if (number == kPageAer) rows = &static_cast<wxPanelPciExpressExtendedCapabilities1*>(page)->Rows();
        EXPECT_GT(chiptest::ExpectEveryEditReachesTheFunction(run, page, *rows, bdf), 3);
    }
}

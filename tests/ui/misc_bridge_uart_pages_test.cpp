// The "Misc" pages of the XB26, RB83 and RG47 bridges and the SU6X UARTs through the main
// window on the demo machine: each function of these families shows its page last among its
// register pages, every row shows its register of the image, every editable row's edit reaches
// the simulated chip through "Set", and no chip register shares its bytes with a register that
// another page shows under another name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "chip_page_support.h"
#include "frame_support.h"
#include "pages/capability/capability_pages.h"
#include "pages/chip/misc_rb83.h"
#include "pages/chip/misc_rg47.h"
#include "pages/chip/misc_su68.h"
#include "pages/chip/misc_xb26.h"
#include "regpage_support.h"

using namespace regtest;

namespace {

// The rows of a register page of the frame, or null for a page without a row table here.
regpage::RegisterRows* RowsOf(frametest::FrameRun& run, int number) {
    wxPanel* page = run.frame->Page(number);
    switch (number) {
        case kPageCapabilities: return &static_cast<wxPanelPciCapabilities*>(page)->Rows();
        case kPagePciExpress: return &static_cast<wxPanelPciExpressCapabilities*>(page)->Rows();
        case kPageAer: return &static_cast<wxPanelPciExpressExtendedCapabilities1*>(page)->Rows();
        case kPageVc: return &static_cast<wxPanelPciExpressExtendedCapabilities2*>(page)->Rows();
        case kPageExtended: return &static_cast<wxPanelPciExpressExtendedCapabilities3*>(page)->Rows();
        case kPageMiscXB26: return &static_cast<wxPanelMiscXB26*>(page)->Rows();
        case kPageMiscRB83: return &static_cast<wxPanelMiscRB83*>(page)->Rows();
        case kPageMiscRG47: return &static_cast<wxPanelMiscRG47*>(page)->Rows();
        case kPageMiscSU68: return &static_cast<wxPanelMiscSU68*>(page)->Rows();
        default: return nullptr;
    }
}

bool InNotebook(frametest::FrameRun& run, wxWindow* page) {
    for (wxWindow* p : run.Pages())
        if (p == page) return true;
    return false;
}

// The configuration bytes a shown row reads, stores or records, each with the row's name.
std::map<long, std::string> BytesOfRows(regpage::RegisterRows& rows) {
    std::map<long, std::string> bytes;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const regpage::Row& row = rows.Entry(r);
        long offset = rows.Offset(r);
        if (offset < 0 || row.kind == regpage::Value::None) continue;
        for (int k = 0; k < row.count; ++k) {
            long at = offset + 4 * k;
            for (int i = 0; i < row.readWidth; ++i) bytes[at + row.readDelta + i] = row.name;
            for (int i = 0; i < row.storeWidth; ++i) bytes[at + i] = row.name;
            unsigned recordWidth = row.recordWidth ? row.recordWidth : row.storeWidth;
            for (unsigned i = 0; i < recordWidth; ++i) bytes[at + row.recordDelta + long(i)] = row.name;
        }
    }
    return bytes;
}

struct DemoFunction {
    const char* line;  // the list line's start
    int page;
    int shownRows;     // rows whose register the page shows
    int editedAtLeast; // boxes the walk edits (the RB83 windows are disabled on a PCI-to-PCI bridge)
};

const DemoFunction kFunctions[] = {
    {"03:05:0", kPageMiscXB26, 20, 20},  // XB-26 PCI-X bridge
    {"32:00:0", kPageMiscRB83, 43, 28},  // RB-83 (sub-class 0x04: 14 rows disabled, row 8 read-only)
    {"36:00:0", kPageMiscRB83, 43, 28},  // RB-84
    {"3A:00:0", kPageMiscRB83, 43, 28},  // VD-11 decoder bridge
    {"02:00:0", kPageMiscRG47, 27, 27},  // RG-47
    {"01:00:0", kPageMiscSU68, 5, 5},    // SU-68 UART
};

}  // namespace

TEST(MiscBridgeUartPages, EachDemoFunctionShowsItsRegistersAndEveryEditReachesTheChip) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (const DemoFunction& f : kFunctions) {
        SCOPED_TRACE(f.line);
        int index = run.Select(f.line);
        ASSERT_GE(index, 0);
        machine::Bdf bdf = chiptest::BdfOf(run, index);
        wxPanel* page = run.frame->Page(f.page);
        ASSERT_TRUE(page && InNotebook(run, page));
        EXPECT_EQ(page->GetToolTipText(), PageRow(f.page).helpText);
        // The Misc page is the last register page, under its title.
        std::vector<wxWindow*> pages = run.Pages();
        std::vector<std::string> tabs = run.Tabs();
        size_t at = size_t(std::find(pages.begin(), pages.end(), page) - pages.begin());
        EXPECT_EQ(tabs[at], "Misc");
        if (at + 1 < pages.size()) {
            EXPECT_EQ(tabs[at + 1].rfind("EEPROM", 0), 0u) << tabs[at + 1];
        }

        regpage::RegisterRows& rows = *RowsOf(run, f.page);
        int shown = 0;
        for (int r = 0; r < rows.RowCount(); ++r) {
            const regpage::Row& row = rows.Entry(r);
            SCOPED_TRACE(row.name);
            ASSERT_EQ(rows.Offset(r), row.offset);
            ++shown;
            EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), wxString::Format("(%03X)", unsigned(row.offset)));
            EXPECT_EQ(rows.ValueText(r).ToStdString(),
                      chiptest::Hex(regpage::ReadLE(g_pCfgImage + row.offset, row.readWidth), row.digits));
        }
        EXPECT_EQ(shown, f.shownRows);
        EXPECT_GE(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, bdf), f.editedAtLeast);
    }
}

// The demo functions' capabilities lie where the chip's own registers leave room: no byte that
// a Misc page shows or edits is shown by a capability page under another name. The RG-47's
// second set of PCI Express device and link registers (0xD4-0xE3) are the chip registers of
// the same names: its PCI Express capability lies at 0xB0.
TEST(MiscBridgeUartPages, ChipRegistersHaveOneMeaningOnTheDemoMachine) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (const DemoFunction& f : kFunctions) {
        SCOPED_TRACE(f.line);
        ASSERT_GE(run.Select(f.line), 0);
        std::map<long, std::string> chip = BytesOfRows(*RowsOf(run, f.page));
        for (int number : {kPageCapabilities, kPagePciExpress, kPageAer, kPageVc, kPageExtended}) {
            if (!InNotebook(run, run.frame->Page(number))) continue;
            SCOPED_TRACE(PageRow(number).className);
            for (const auto& [at, name] : BytesOfRows(*RowsOf(run, number))) {
                if (!chip.count(at)) continue;
                bool sameRegister = f.page == kPageMiscRG47 && at >= 0xD4 && at <= 0xE3 && number == kPagePciExpress;
                EXPECT_TRUE(sameRegister) << "byte 0x" << std::hex << at << ": \"" << chip[at] << "\" and \"" << name
                                          << "\"";
            }
        }
        if (f.page == kPageMiscRG47) {
            regpage::RegisterRows& express = *RowsOf(run, kPagePciExpress);
            EXPECT_EQ(express.Offset(RowOf(express, 11045)), 0xD4);  // Device Capabilities 2
            EXPECT_EQ(express.Offset(RowOf(express, 11057)), 0xE0);  // Link Control 2
        }
    }
}

// Before the first selection: "(000)" in every offset label but the UART page's, which are
// built with their texts, the initial zeros in every box, and every row enabled.
TEST(MiscBridgeUartPages, UnfilledPagesShowTheirBuiltTexts) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (int number : {kPageMiscXB26, kPageMiscRB83, kPageMiscRG47, kPageMiscSU68}) {
        SCOPED_TRACE(PageRow(number).className);
        wxPanel* page = run.frame->Page(number);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetId(), PageRow(number).windowId);
        EXPECT_FALSE(page->IsShown());
        regpage::RegisterRows& rows = *RowsOf(run, number);
        for (int r = 0; r < rows.RowCount(); ++r) {
            const regpage::Row& row = rows.Entry(r);
            SCOPED_TRACE(row.name);
            std::string label = number == kPageMiscSU68 ? chiptest::OffsetLabelText(unsigned(row.offset)) : "(000)";
            EXPECT_EQ(OffsetText(rows, row.valueId), label);
            EXPECT_EQ(ValueText(page, row.valueId), std::string(row.digits, '0'));
            EXPECT_TRUE(RowEnabled(rows, row.valueId));
        }
    }
}

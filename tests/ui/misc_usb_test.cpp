// The "Misc" page of the MX-10's USB functions through the main window: the EHCI registers only
// for the EHCI function, the PHY control dwords read-only for both, and the EHCI edits through
// "Set".
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "misc_page_support.h"
#include "pages/chip/misc_usb.h"

using namespace regtest;
using misctest::ExpectReset;
using misctest::ExpectShows;

TEST(MiscUSB, TheEhciRegistersBelongToTheEhciFunctionAndThePhyControlsToBoth) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    auto* page = static_cast<wxPanelMiscUSB*>(run.frame->Page(kPageMiscUSB));
    regpage::RegisterRows& rows = page->Rows();
    const long offsets[] = {0x60, 0x61, 0x62, 0x68, 0xA0, 0xA4, 0xA8, 0xAC};
    // OHCI, then EHCI (which enables the first four rows again), then OHCI once more.
    for (const char* at : {"28:00:0", "28:00:1", "28:00:0"}) {
        SCOPED_TRACE(at);
        int index = run.Select(at);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(misctest::InNotebook(run, page));
        machine::Bdf bdf = chiptest::BdfOf(run, index);
        bool ehci = bdf.function == 1;
        for (int r = 0; r < rows.RowCount(); ++r) {
            if (r < 4 && !ehci) {
                ExpectReset(rows, r);
                continue;
            }
            ExpectShows(rows, r, offsets[r]);
            // The release number and the PHY controls are read-only texts.
            bool box = r >= 1 && r <= 3;
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(rows.ValueControl(r)) != nullptr, box) << rows.Entry(r).name;
            EXPECT_TRUE(rows.ValueControl(r)->IsThisEnabled());
        }
        EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, bdf), ehci ? 3 : 0);
    }
    EXPECT_NE(rows.ValueText(4), "00000000");
}

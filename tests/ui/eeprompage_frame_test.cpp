// The UART EEPROM pages through the real main window on the demo machine: the page comes up
// with its UART, "Load Default Content" and "Program" put exactly the expected bytes into the
// simulated UART's EEPROM, and a box without a hexadecimal number stops "Program" with nothing
// written.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/ids.h"
#include "frame_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_su68.h"
#include "pages/eeprom/eeprom_su88.h"

namespace {

struct Uart {
    const char* at;  // the list line's start
    machine::Bdf bdf;
    int page;
    const eepage::PageSpec& (*spec)();
    // The content's 30 bytes (the catalogue's length) after "Load Default Content" and
    // "Program": the signature, the defaults the page shows, zeros from the cleared image.
    std::array<uint8_t, 0x1E> programmed;
};

const Uart kUarts[] = {
    {"01:00:0", {0x01, 0x00, 0}, kPageEepromSU68, &wxPanelEEPROMSU68::Spec,
     {0x68, 0xA8, 0x3A, 0x1C, 0x68, 0x0E, 0x3A, 0x1C, 0x68, 0x0E, 0x3E, 0x0A, 0x00, 0x00, 0x00,
      0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0x80, 0x00, 0x00}},
    {"33:00:0", {0x33, 0x00, 0}, kPageEepromSU88, &wxPanelEEPROMSU88::Spec,
     {0x68, 0xA8, 0x3A, 0x1C, 0x88, 0x0F, 0x3A, 0x1C, 0x88, 0x0F, 0x00, 0x00, 0xFF, 0xFF, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

bool InNotebook(frametest::FrameRun& run, wxWindow* page) {
    std::vector<wxWindow*> pages = run.Pages();
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

wxTextCtrl* Box(wxWindow* page, const eepage::PageSpec& spec, size_t field) {
    return dynamic_cast<wxTextCtrl*>(page->FindWindow(spec.fields[field].id));
}

}  // namespace

TEST(EepromPagesThroughTheFrame, TheSu68PageNeedsTheSwitchTheSu88PageDoesNot) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select(kUarts[0].at), 0);
    EXPECT_FALSE(InNotebook(run, run.frame->Page(kPageEepromSU68)));
    ASSERT_GE(run.Select(kUarts[1].at), 0);
    EXPECT_TRUE(InNotebook(run, run.frame->Page(kPageEepromSU88)));
}

TEST(EepromPagesThroughTheFrame, DefaultsProgrammedReachTheUartEepromExactly) {
    // One window for both UARTs: each has its own EEPROM.
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    for (const Uart& uart : kUarts) {
        std::shared_ptr<machine::SimEeprom> part = machine::FindEeprom(run.Machine(), uart.bdf);
        ASSERT_TRUE(part) << "the demo machine gives the UART at " << uart.at << " an EEPROM";
        std::vector<uint8_t> before = part->Contents();

        ASSERT_GE(run.Select(uart.at), 0);
        wxPanel* page = run.frame->Page(uart.page);
        ASSERT_TRUE(page);
        ASSERT_TRUE(InNotebook(run, page)) << uart.at;

        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        EXPECT_EQ(run.Status(), "Done");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK") << uart.at;

        std::vector<uint8_t> want = before;
        std::copy(uart.programmed.begin(), uart.programmed.end(), want.begin());
        EXPECT_EQ(part->Contents(), want) << uart.at;
        // The page shows what was programmed.
        EXPECT_EQ(Box(page, uart.spec(), 0)->GetValue(), "1C3A");
    }
}

TEST(EepromPagesThroughTheFrame, ABoxWithoutANumberStopsProgramAndNothingIsWritten) {
    // One window for both UARTs: each has its own EEPROM.
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    for (const Uart& uart : kUarts) {
        std::shared_ptr<machine::SimEeprom> part = machine::FindEeprom(run.Machine(), uart.bdf);
        ASSERT_TRUE(part) << "the demo machine gives the UART at " << uart.at << " an EEPROM";

        ASSERT_GE(run.Select(uart.at), 0);
        wxPanel* page = run.frame->Page(uart.page);
        ASSERT_TRUE(page && InNotebook(run, page));
        std::vector<uint8_t> before = part->Contents();
        uint64_t writes = part->Stats().writes;
        std::array<unsigned char, kEepromImageSize> image;
        std::copy(std::begin(ep), std::end(ep), image.begin());

        wxTextCtrl* vendor = Box(page, uart.spec(), 0);
        vendor->ChangeValue("1C3G");  // a typo
        run.Menu(ID_MENU_PROGRAM_EEPROM);

        EXPECT_EQ(run.Status(), "Programming fail: \"Vendor ID\" holds no hexadecimal number; nothing written") << uart.at;
        EXPECT_EQ(part->Stats().writes, writes) << "nothing reached the part";
        EXPECT_EQ(part->Contents(), before);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), std::begin(ep))) << "ep is left as it was";
        EXPECT_EQ(vendor->GetValue(), "1C3G") << "the box keeps the user's text";
        EXPECT_EQ(run.frame->m_pNotebook->GetCurrentPage(), page);

        // Mended, the same command programs the value typed.
        vendor->ChangeValue("1C3B");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK") << uart.at;
        EXPECT_EQ(part->Word(0x02), 0x1C3B) << uart.at;
    }
}

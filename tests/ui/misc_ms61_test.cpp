// The "Misc" page of the MS61 switches and the MX multimedia switches through the main window:
// the registers of every demo port, every edit through "Set", and the rows only the MX-17B and
// MX-19B have, shown read-only.
#include <gtest/gtest.h>

#include "misc_page_support.h"
#include "pages/chip/misc_ms61.h"

using namespace regtest;
using misctest::ExpectReset;
using misctest::ExpectShows;

namespace {

constexpr int kPhyControl0 = 5, kFirstMx = 6, kLastMx = 9;
constexpr long kOffsets[] = {0xA8, 0xAC, 0xB0, 0xB2, 0xB4, 0xB6, 0xB8, 0xBA, 0xBC, 0xC0, 0xD8, 0xDC, 0xDD, 0xDE};

regpage::RegisterRows& RowsOf(frametest::FrameRun& run) {
    return static_cast<wxPanelMiscMS61*>(run.frame->Page(kPageMiscMS61))->Rows();
}

// The rows every switch has show their registers; the PHY control rows take no input.
void ExpectCommonRows(regpage::RegisterRows& rows) {
    for (int r = 0; r < rows.RowCount(); ++r) {
        if (r >= kFirstMx && r <= kLastMx) continue;
        ExpectShows(rows, r, kOffsets[r]);
        EXPECT_EQ(rows.ValueControl(r)->IsThisEnabled(), r != kPhyControl0) << rows.Entry(r).name;
    }
}

}  // namespace

TEST(MiscMS61, EverySwitchPortShowsItsRegistersAndEveryEditReachesTheFunction) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    wxWindow* page = run.frame->Page(kPageMiscMS61);
    regpage::RegisterRows& rows = RowsOf(run);
    // MS-61A, MX-10 and MS-71 ports, upstream and downstream.
    for (const char* at : {"22:00:0", "23:01:0", "23:02:0", "26:00:0", "27:01:0", "2A:00:0", "2B:01:0"}) {
        SCOPED_TRACE(at);
        int index = run.Select(at);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(misctest::InNotebook(run, page));
        machine::Bdf bdf = chiptest::BdfOf(run, index);
        ExpectCommonRows(rows);
        // Not an MX-17B or MX-19B: the four rows are blank, their labels not greyed.
        for (int r = kFirstMx; r <= kLastMx; ++r) ExpectReset(rows, r, true);
        EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, bdf), 9);
    }
}

TEST(MiscMS61, TheMx17AndMx19ShowTheirPhyControlsReadOnly) {
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(R"({
      "functions": [
        {"at": "00:01.0", "vendor": "0x1C3A", "device": "0x7D19", "class": "0x060400",
         "config": {"0xA8": "01 00 1F 00", "0xB4": "01 00 03 00 21 43 65 87 A9 CB ED 0F 78 56 34 12"}},
        {"at": "00:02.0", "vendor": "0x1C3A", "device": "0x7D17", "class": "0x060400",
         "config": {"0xB8": "11 00 22 00 33 00 00 00 44 00 00 00"}},
        {"at": "00:03.0", "vendor": "0x1C3A", "device": "0x6A61", "class": "0x060400",
         "config": {"0xB8": "55 55 55 55 55 55 55 55 55 55 55 55"}}]})"));
    wxWindow* page = run.frame->Page(kPageMiscMS61);
    regpage::RegisterRows& rows = RowsOf(run);
    for (const char* at : {"00:01:0", "00:03:0", "00:02:0"}) {
        SCOPED_TRACE(at);
        ASSERT_GE(run.Select(at), 0);
        ExpectCommonRows(rows);
        bool mx = std::string(at) != "00:03:0";
        for (int r = kFirstMx; r <= kLastMx; ++r) {
            if (mx) {
                ExpectShows(rows, r, kOffsets[r]);
                EXPECT_FALSE(rows.ValueControl(r)->IsThisEnabled());
            } else {
                ExpectReset(rows, r, true);
            }
        }
        // Nothing typed into a PHY control box is stored or written.
        for (int r = kPhyControl0; r <= kLastMx; ++r) Type(page, rows.Entry(r).valueId, "12345678");
        EXPECT_TRUE(Recorded().empty());
    }
}

TEST(MiscMS61, EditsAreStoredAtTheirRegistersWidth) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    run.Select("23:01:0");
    wxWindow* page = run.frame->Page(kPageMiscMS61);
    struct Case {
        int box;
        const char* text;
        int offset, width;
        uint32_t stored;
    } cases[] = {
        {20027, "1A", 0xDC, 1, 0x1A},              // EEPROM Control
        {20009, "12345678", 0xA8, 4, 0x12345678},  // XPIP CSR0
        {20018, "", 0xB2, 2, 0},                   // Ack Latency Timer emptied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        Type(page, c.box, c.text);
        EXPECT_EQ(Recorded(), Register(c.offset, c.width));
        EXPECT_EQ(regpage::ReadLE(g_pCfgImage + c.offset, unsigned(c.width)), c.stored);
    }
}

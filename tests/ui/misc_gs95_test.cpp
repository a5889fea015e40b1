// The chip-register pages of the GS95 family and the HS switches through the main window: "Misc"
// and "Misc2" on every function of the family, "LTT Entry" and "NT Misc" on the
// non-transparent bridge. Every shown row displays what the function holds, every editable row's
// edit reaches the function through "Set" at its register and width, and on 256- and 1024-byte
// images the rows beyond the image stay reset and disabled, with their offset labels still
// naming their registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "chip_page_support.h"
#include "frame_support.h"
#include "pages/chip/misc_gs95.h"
#include "regpage_support.h"

using namespace regtest;
using frametest::FrameRun;
using testsupport::TempDir;

namespace {

constexpr int kMisc = kPageMiscGS95, kMisc2 = kPageMiscGS95_2, kNtMisc = kPageMiscGS95NT1, kLtt = kPageMiscGS95NT2;

regpage::RegisterRows& RowsOf(FrameRun& run, int number) {
    wxPanel* page = run.frame->Page(number);
    if (number == kMisc) return static_cast<wxPanelMiscGS95*>(page)->Rows();
    if (number == kMisc2) return static_cast<wxPanelMiscGS95_2*>(page)->Rows();
    if (number == kNtMisc) return static_cast<wxPanelMiscGS95NT1*>(page)->Rows();
    return static_cast<wxPanelMiscGS95NT2*>(page)->Rows();
}

bool InNotebook(FrameRun& run, wxWindow* page) {
    for (wxWindow* p : run.Pages())
        if (p == page) return true;
    return false;
}

std::string Label(long offset) {
    char text[16];
    std::snprintf(text, sizeof text, "(%03X)", unsigned(offset));
    return text;
}

// Every row whose register lies inside the image shows the register as the frame read it (the
// EEPROM read that follows may change the controller's registers), at its width;
// every other row is disabled, shows its initial zeros, and its label still names its register.
// Answers how many shown rows hold a value that is not 0.
int ExpectRowsShowTheImage(regpage::RegisterRows& rows) {
    int nonzero = 0;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const regpage::Row& row = rows.Entry(r);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rows.OffsetLabel(r)->GetLabel().ToStdString(), Label(row.offset));
        if (row.offset + row.readWidth > g_nCfgSize) {
            EXPECT_TRUE(RowDisabled(rows, row.valueId));
            EXPECT_EQ(rows.Offset(r), -1);
            EXPECT_EQ(rows.ValueText(r).ToStdString(), std::string(row.digits, '0'));
            continue;
        }
        EXPECT_TRUE(RowEnabled(rows, row.valueId));
        uint32_t value = regpage::ReadLE(g_pCfgImage + row.offset, row.readWidth);
        EXPECT_EQ(rows.ValueText(r).ToStdString(), chiptest::Hex(value, row.digits));
        if (value) ++nonzero;
    }
    return nonzero;
}

// The rows of a page whose edits are stored, inside an image of `size` bytes.
int StoringRows(regpage::RegisterRows& rows, int size) {
    int count = 0;
    for (int r = 0; r < rows.RowCount(); ++r)
        if (rows.Entry(r).storeWidth && rows.Entry(r).offset + rows.Entry(r).storeWidth <= size) ++count;
    return count;
}

}  // namespace

TEST(MiscGS95Pages, EachFunctionOfTheFamilyShowsItsRegistersAndEveryEditReachesIt) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    struct Case {
        const char* at;
        std::vector<int> pages;
    } cases[] = {
        {"10:00:0", {kMisc, kMisc2}},                  // GS-95 upstream port (its EEPROM controller at 0x87C)
        {"11:01:0", {kMisc, kMisc2}},                  // a downstream port
        {"11:10:0", {kMisc, kMisc2, kLtt, kNtMisc}},   // the non-transparent port, sub-class 0x80
        {"1E:00:0", {kMisc, kMisc2}},                  // HS-42 upstream port
        {"1F:01:0", {kMisc, kMisc2}},                  // HS-42 downstream port
    };
    // Rows that store their edits, per page: every box has a handler, the boxes the
    // register tables left without one included.
    const std::map<int, int> storing = {{kMisc, 33}, {kMisc2, 31}, {kNtMisc, 22}, {kLtt, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        int index = run.Select(c.at);
        ASSERT_GE(index, 0);
        ASSERT_EQ(g_nCfgSize, 0x1000);
        machine::Bdf bdf = chiptest::BdfOf(run, index);
        // The chip pages follow the capability pages in this order ("LTT Entry" before "NT Misc").
        std::vector<std::string> tabs = run.Tabs();
        auto first = std::find(tabs.begin(), tabs.end(), "Misc");
        ASSERT_LE(std::ptrdiff_t(c.pages.size()), tabs.end() - first);
        for (size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(first[std::ptrdiff_t(i)], PageRow(c.pages[i]).title);
        EXPECT_TRUE(Recorded().empty());  // the fill recorded nothing
        for (int number : c.pages) {
            SCOPED_TRACE(PageRow(number).className);
            wxPanel* page = run.frame->Page(number);
            ASSERT_TRUE(page && InNotebook(run, page));
            regpage::RegisterRows& rows = RowsOf(run, number);
            EXPECT_GT(ExpectRowsShowTheImage(rows), 0);
            EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, bdf), storing.at(number));
        }
    }
    // A transparent port of the family has no non-transparent pages.
    run.Select("11:01:0");
    EXPECT_FALSE(InNotebook(run, run.frame->Page(kLtt)));
    EXPECT_FALSE(InNotebook(run, run.frame->Page(kNtMisc)));
}

TEST(MiscGS95Pages, NonTransparentRowsStoreTheirRegistersAtTheirOwnWidths) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("11:10:0");
    ASSERT_GE(index, 0);
    machine::Bdf bdf = chiptest::BdfOf(run, index);
    machine::SimMachine& m = run.Machine();
    wxPanel* ntMisc = run.frame->Page(kNtMisc);
    wxPanel* ltt = run.frame->Page(kLtt);

    // A translation BAR is a 32-bit register: all eight digits are shown, the top byte too.
    EXPECT_EQ(ValueText(ntMisc, 22001), chiptest::Hex(m.ConfigRead(bdf, 0xC3C, 4), 8));
    EXPECT_EQ(ValueText(ntMisc, 22001), "80000000");

    struct Case {
        wxPanel* page;
        int id;
        const char* text;
        int at, width;
        std::vector<int> bytes;  // the image bytes from `at` on after the edit
    } cases[] = {
        {ntMisc, 22001, "90300000", 0xC3C, 4, {0x00, 0x00, 0x30, 0x90}},  // BAR 2, the top byte kept
        {ntMisc, 20027, "1234", 0xC5C, 2, {0x34, 0x12}},                   // Link IF IRQ Set: 16 bits
        {ntMisc, 22008, "A5", 0xDF4, 1, {0xA5}},                           // Fail-Over CSR: one byte
        {ntMisc, 20045, "CAFE", 0xC74, 4, {0xFE, 0xCA, 0x00, 0x00}},       // Scratchpad 2
        {ntMisc, 22011, "", 0xFB0, 4, {0, 0, 0, 0}},                       // an emptied box stores 0
        // The LTT Entry page's boxes carry the same ids as NT Misc's: each edit stays on its page.
        {ltt, 22001, "81003C5A", 0xD94, 4, {0x5A, 0x3C, 0x00, 0x81}},
        {ltt, 22017, "ABC", 0xDF0, 4, {0xBC, 0x0A, 0x00, 0x00}},
        {ltt, 20045, "00130011", 0xDCC, 4, {0x11, 0x00, 0x13, 0x00}},      // Link IF 12-13
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<unsigned char> before(g_pCfgImage, g_pCfgImage + g_nCfgSize);
        Type(c.page, c.id, c.text);
        std::vector<unsigned char> after(g_pCfgImage, g_pCfgImage + g_nCfgSize);
        for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(after[size_t(c.at) + i], c.bytes[i]) << i;
        for (int i : Changed(before, after)) EXPECT_TRUE(i >= c.at && i < c.at + c.width) << i;
        EXPECT_EQ(Recorded(), Register(c.at, c.width));

        m.SetLogging(true);
        m.ClearLog();
        run.Menu(ID_MENU_SET);
        std::map<uint32_t, int> written;
        for (int i = 0; i < c.width; ++i) written[uint32_t(c.at + i)] = after[size_t(c.at + i)];
        EXPECT_EQ(chiptest::BytesWritten(m, bdf), written);
        m.SetLogging(false);
        EXPECT_TRUE(Recorded().empty());
    }
    // The BAR kept the bits of its 1 MB window.
    EXPECT_EQ(m.ConfigRead(bdf, 0xC3C, 4), 0x90300000u & 0xFFF00000u);
    EXPECT_EQ(ValueText(ntMisc, 22001), "90300000");
}

TEST(MiscGS95Pages, RowsBeyondASmallImageStayResetAndDisabled) {
    TempDir state;
    // GS-88P functions come with 1024-byte images, and a function whose byte 0x100 reads 0 with
    // 256 bytes; a GS-95 non-transparent port with 4096 bytes fills the pages first.
    FrameRun run(testsupport::MachineFromJson(R"({
      "ecam_base": "0xE0000000", "acpi": {},
      "functions": [
        {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x068000", "header_type": 0,
         "capabilities": [{"type": "pcie", "port_type": "endpoint"}], "extended_capabilities": [{"type": "aer"}],
         "config": {"0x1DC": "10 01 00 00", "0xC3C": "00 00 00 80", "0xD94": "01 00 10 00", "0xFFC": "01 00 00 00"},
         "rw": {"0x1DC": "0x000001FF", "0xC3C": "0xFFF00000", "0xD94": "0xFFFFFFFF", "0xFFC": "0x0000001F"}},
        {"at": "01:01.0", "vendor": "0x1C3A", "device": "0x4E88", "class": "0x068000", "header_type": 0,
         "capabilities": [{"type": "pcie", "port_type": "endpoint"}], "extended_capabilities": [{"type": "aer"}],
         "config": {"0x1DC": "10 01 00 00", "0x20C": "CD AB 00 00", "0x25C": "78 56 34 12", "0xC3C": "00 00 00 80"},
         "rw": {"0x1DC": "0x000001FF", "0x20C": "0x0000FFFF", "0x25C": "0xFFFFFFFF", "0xC3C": "0xFFF00000"}},
        {"at": "01:02.0", "vendor": "0x1C3A", "device": "0x4E88", "class": "0x060400",
         "capabilities": [{"type": "pcie", "port_type": "downstream"}], "extended_capabilities": [{"type": "aer"}],
         "config": {"0x1DC": "10 01 00 00"}},
        {"at": "01:03.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x068000", "header_type": 0,
         "config_size": 256}]})"));
    struct Case {
        const char* at;
        int size;
        std::vector<int> pages;
        std::map<int, int> storing;  // rows inside the image that store their edits, per page
    } cases[] = {
        {"01:00:0", 0x1000, {kMisc, kMisc2, kLtt, kNtMisc}, {{kMisc, 33}, {kMisc2, 31}, {kLtt, 24}, {kNtMisc, 22}}},
        // Misc: rows 1 to 7 inside 1024 bytes (one read-only); Misc2: rows 1 to 24 (three).
        {"01:01:0", 0x400, {kMisc, kMisc2, kLtt, kNtMisc}, {{kMisc, 6}, {kMisc2, 21}, {kLtt, 0}, {kNtMisc, 0}}},
        {"01:02:0", 0x400, {kMisc, kMisc2}, {{kMisc, 6}, {kMisc2, 21}}},
        {"01:03:0", 0x100, {kMisc, kMisc2, kLtt, kNtMisc}, {{kMisc, 0}, {kMisc2, 0}, {kLtt, 0}, {kNtMisc, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        int index = run.Select(c.at);
        ASSERT_GE(index, 0);
        ASSERT_EQ(g_nCfgSize, c.size);
        machine::Bdf bdf = chiptest::BdfOf(run, index);
        for (int number : c.pages) {
            SCOPED_TRACE(PageRow(number).className);
            wxPanel* page = run.frame->Page(number);
            ASSERT_TRUE(InNotebook(run, page));
            regpage::RegisterRows& rows = RowsOf(run, number);
            ExpectRowsShowTheImage(rows);
            EXPECT_EQ(StoringRows(rows, c.size), c.storing.at(number));
            // Typing into a row beyond the image changes neither the image nor what "Set" writes,
            // although an earlier fill showed the same row at its register.
            std::vector<unsigned char> before(g_pCfgImage, g_pCfgImage + g_nCfgSize);
            for (int r = 0; r < rows.RowCount(); ++r)
                if (rows.Entry(r).kind == regpage::Value::HexBox && rows.Entry(r).offset + rows.Entry(r).readWidth > c.size)
                    Type(page, rows.Entry(r).valueId, "1234");
            EXPECT_EQ(std::vector<unsigned char>(g_pCfgImage, g_pCfgImage + g_nCfgSize), before);
            EXPECT_TRUE(Recorded().empty());
            EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, bdf), c.storing.at(number));
        }
    }
}

// Edits, "Set", "Refresh", "Rescan devices" and "Quit" on the real window over the demo
// machine: what reaches the chip, and what the pages show afterwards.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <map>

#include "hw/driver.h"

#include "controls/logo.h"
#include "frame_support.h"

using frametest::FrameRun;
using testsupport::TempDir;

namespace {

constexpr int kCommandBox = 10007;         // Type 1 header: Command, 2 bytes at 0x04
constexpr int kCacheLineSizeBox = 10049;   // Type 1 header: Cache Line Size, 1 byte at 0x0C

wxTextCtrl* Box(FrameRun& run, int page, int id) {
    wxPanel* panel = run.frame->Page(page);
    return panel ? dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id, panel)) : nullptr;
}

std::vector<machine::ConfigAccess> Writes(const machine::SimMachine& m) {
    std::vector<machine::ConfigAccess> writes;
    for (const auto& a : m.Log())
        if (a.write) writes.push_back(a);
    return writes;
}

bool NoPendingEdit() {
    return std::all_of(std::begin(g_ucModifiedWidth), std::end(g_ucModifiedWidth), [](unsigned char w) { return w == 0; });
}

machine::Bdf BdfOf(const DeviceRecord& r) { return {uint8_t(r.ulBus), uint8_t(r.ulDevice), uint8_t(r.ulFunction)}; }

}  // namespace

TEST(FrameEdit, SetWritesEachEditedRegisterOnceAtItsWidthAndShowsWhatTheChipKept) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("10:00:0");
    ASSERT_GE(index, 0);
    wxTextCtrl* command = Box(run, kPageType1, kCommandBox);
    wxTextCtrl* cacheLine = Box(run, kPageType1, kCacheLineSizeBox);
    if (!command || !cacheLine) GTEST_SKIP() << "the Type 1 header page is not part of the program yet";
    machine::Bdf bdf = BdfOf(g_arrDevices[size_t(index)]);
    uint32_t commandBefore = run.Machine().ConfigRead(bdf, 0x04, 2);

    // Edits: the boxes' text-updated events reach the page, which records them.
    command->SetValue("FFFF");
    cacheLine->SetValue("10");
    EXPECT_EQ(g_ucModifiedWidth[0x04], 2);
    EXPECT_EQ(g_ucModifiedWidth[0x05], 2);
    EXPECT_EQ(g_ucModifiedWidth[0x0C], 1);
    EXPECT_EQ(std::count_if(std::begin(g_ucModifiedWidth), std::end(g_ucModifiedWidth), [](unsigned char w) { return w; }), 3);

    // One driver write request per edited register, at its width; the machine sees the
    // register's bytes and nothing else.
    std::vector<std::pair<uint32_t, uint32_t>> requests;  // address, length
    platform::SetRequestFault([&](unsigned long code, const void* input, unsigned long inputSize) {
        if (code == IOCTL_KVRPCI_WRITE_MEMORY || code == IOCTL_KVRPCI_WRITE_CONFIG) {
            uint32_t words[4] = {};
            std::memcpy(words, input, std::min<size_t>(inputSize, sizeof words));
            if (code == IOCTL_KVRPCI_WRITE_MEMORY) requests.emplace_back(words[0], words[1]);
            else requests.emplace_back(words[2], words[3]);
        }
        return false;
    });
    run.Machine().SetLogging(true);
    run.Machine().ClearLog();
    run.lines.clear();
    run.Menu(ID_MENU_SET);
    platform::SetRequestFault(nullptr);
    uint32_t ecam = uint32_t(run.frame->m_ulMmcfg) | bdf.bus << 20 | bdf.device << 15 | bdf.function << 12;
    EXPECT_EQ(requests, (std::vector<std::pair<uint32_t, uint32_t>>{{ecam | 0x04, 2}, {ecam | 0x0C, 1}}));
    std::map<uint32_t, uint32_t> bytes;  // offset -> value, from the machine's log
    for (const auto& w : Writes(run.Machine())) {
        EXPECT_EQ(w.bdf, bdf);
        for (int k = 0; k < w.width; ++k) bytes[w.offset + uint32_t(k)] = (w.value >> (8 * k)) & 0xFF;
    }
    EXPECT_EQ(bytes, (std::map<uint32_t, uint32_t>{{0x04, 0xFF}, {0x05, 0xFF}, {0x0C, 0x10}}));
    EXPECT_EQ(run.LinesStartingWith("OnMenuSetClick, iIndex="),
              (std::vector<std::string>{"OnMenuSetClick, iIndex=4, data=ff", "OnMenuSetClick, iIndex=c, data=10"}));
    EXPECT_EQ(run.LinesStartingWith("write, and read back=").size(), 2u);

    // The refresh shows what the chip kept, in black, with nothing pending.
    uint32_t kept = run.Machine().ConfigRead(bdf, 0x04, 2);
    EXPECT_NE(kept, 0xFFFFu) << "the Command register takes only some bits";
    EXPECT_NE(kept, commandBefore);
    EXPECT_EQ(g_pCfgImage[4] | g_pCfgImage[5] << 8, int(kept));
    EXPECT_EQ(ReadHexLenient(command->GetValue().c_str()), kept);
    EXPECT_EQ(command->GetForegroundColour(), *wxBLACK);
    EXPECT_TRUE(NoPendingEdit());
    EXPECT_TRUE(g_blEditEnabled);

    // "Set" with nothing pending writes nothing but reads the image again.
    run.Machine().ClearLog();
    run.lines.clear();
    run.Menu(ID_MENU_SET);
    EXPECT_TRUE(Writes(run.Machine()).empty());
    EXPECT_TRUE(run.LinesStartingWith("OnMenuSetClick").empty());
    EXPECT_GE(run.Machine().Log().size(), size_t(g_nCfgSize / 4));
}

TEST(FrameEdit, OverlappingEditsAndEntriesOutsideTheImageNeverWriteAcrossRegisters) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("04:06:0");  // another vendor's 256-byte function
    ASSERT_GE(index, 0);
    ASSERT_EQ(g_nCfgSize, 0x100);
    machine::Bdf bdf = BdfOf(g_arrDevices[size_t(index)]);
    // A 2-byte edit at 0x3C, then a 1-byte edit of 0x3D that overlaps it: the older record
    // goes, so one 1-byte register is written. A 4-byte edit at 0x40 replaces a 2-byte one at 0x42.
    g_pCfgImage[0x3C] = 0x0B;
    g_pCfgImage[0x3D] = 0x02;
    RecordEdit(0x3C, 2);
    RecordEdit(0x3D, 1);
    RecordEdit(0x42, 2);
    RecordEdit(0x40, 4);
    EXPECT_EQ(g_ucModifiedWidth[0x3C], 0);
    EXPECT_EQ(g_ucModifiedWidth[0x3D], 1);
    // Outside the image: not recorded; and a stray entry there is never acted on.
    RecordEdit(0xFE, 4);
    RecordEdit(0x100, 1);
    EXPECT_EQ(g_ucModifiedWidth[0xFE], 0);
    EXPECT_EQ(g_ucModifiedWidth[0x100], 0);
    g_ucModifiedWidth[0x200] = 1;
    g_ucModifiedWidth[0xFE] = 4;  // a run that would run past the image's end
    g_ucModifiedWidth[0xFF] = 4;

    run.Machine().SetLogging(true);
    run.Machine().ClearLog();
    run.Menu(ID_MENU_SET);
    auto writes = Writes(run.Machine());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].offset, 0x3Du);
    EXPECT_EQ(writes[0].width, 1);
    EXPECT_EQ(writes[1].offset, 0x40u);
    EXPECT_EQ(writes[1].width, 4);
    for (const auto& w : writes) EXPECT_EQ(w.bdf, bdf);
    EXPECT_TRUE(NoPendingEdit());
}

TEST(FrameEdit, FillsRecordNothingAndEditsAreOffWhileTheImageIsReplaced) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    run.Select("10:00:0");
    wxTextCtrl* command = Box(run, kPageType1, kCommandBox);
    if (!command) GTEST_SKIP() << "the Type 1 header page is not part of the program yet";
    command->SetValue("0007");
    ASSERT_EQ(g_ucModifiedWidth[4], 2);
    // While the next selection reads its image, editing is off and the edit map is cleared
    // before the pages are filled; the fills' own events record nothing.
    bool enabledDuringRead = true;
    platform::SetDebugHook([&](const char* line) {
        if (std::string(line).rfind("it is ", 0) == 0) enabledDuringRead = g_blEditEnabled;
    });
    run.Select("11:01:0");
    EXPECT_FALSE(enabledDuringRead);
    EXPECT_TRUE(NoPendingEdit());
    run.Menu(ID_MENU_REFRESH);
    EXPECT_TRUE(NoPendingEdit());
    // With editing off, a value change records nothing.
    g_blEditEnabled = false;
    command->SetValue("0003");
    EXPECT_TRUE(NoPendingEdit());
    g_blEditEnabled = true;
}

TEST(FrameEdit, RefreshShowsTheChipsCurrentValuesInTheSamePages) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("12:00:0");
    ASSERT_GE(index, 0);
    auto pagesBefore = run.Pages();
    machine::Bdf bdf = BdfOf(g_arrDevices[size_t(index)]);
    run.Machine().ConfigWrite(bdf, 0x0C, 1, 0x20);
    RecordEdit(0x3C, 1);
    run.Menu(ID_MENU_REFRESH);
    EXPECT_EQ(g_pCfgImage[0x0C], 0x20);
    EXPECT_TRUE(NoPendingEdit());
    EXPECT_EQ(run.Pages(), pagesBefore);
    if (wxTextCtrl* box = Box(run, kPageType1, kCacheLineSizeBox)) {
        EXPECT_EQ(ReadHexLenient(box->GetValue().c_str()), 0x20u);
    }
}

TEST(FrameEdit, RescanReturnsToTheLogoAndSetWritesNothingUntilTheNextSelection) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int count = run.Count();
    run.Select("32:00:0");
    std::string title = run.frame->GetTitle().ToStdString();
    unsigned char* image = g_pCfgImage;
    RecordEdit(0x0C, 1);
    bool programOn = run.Enabled(ID_MENU_PROGRAM_EEPROM);
    run.Menu(ID_MENU_RESCAN);
    EXPECT_EQ(run.Count(), count);
    EXPECT_EQ(run.frame->m_iSelected, -1);
    EXPECT_EQ(run.Tabs(), std::vector<std::string>{"Corvane"});
    EXPECT_TRUE(run.frame->m_pLogo->IsShown());
    for (int n = 1; n <= kPageCount; ++n)
        if (wxPanel* page = run.frame->Page(n)) {
            EXPECT_FALSE(page->IsShown()) << n;
        }
    EXPECT_EQ(run.frame->GetTitle(), title);
    EXPECT_EQ(g_pCfgImage, image);
    EXPECT_EQ(g_ucModifiedWidth[0x0C], 1);
    EXPECT_EQ(run.Enabled(ID_MENU_PROGRAM_EEPROM), programOn);
    run.Machine().SetLogging(true);
    run.Machine().ClearLog();
    run.Menu(ID_MENU_SET);
    run.Menu(ID_MENU_REFRESH);
    EXPECT_TRUE(run.Machine().Log().empty());
    // A rescan under /all (as after programming an HS-44) lists every function.
    g_blAll = true;
    run.Menu(ID_MENU_RESCAN);
    EXPECT_GT(run.Count(), count);
}

TEST(FrameEdit, QuitFreesTheImageAndClosesTheWindow) {
    TempDir state;
    {
        FrameRun run(frametest::DemoMachine(state.Path()));
        run.Select("10:00:0");
        ASSERT_NE(g_pCfgImage, nullptr);
        run.Menu(ID_MENU_QUIT);
        EXPECT_EQ(g_pCfgImage, nullptr);
        EXPECT_EQ(g_nCfgSize, 0);
        EXPECT_FALSE(g_blEditEnabled);
        EXPECT_TRUE(wxPendingDelete.Member(run.frame));
    }
    {
        FrameRun run(frametest::DemoMachine(state.Path()));
        run.Menu(ID_MENU_QUIT);
        EXPECT_TRUE(wxPendingDelete.Member(run.frame));
    }
}

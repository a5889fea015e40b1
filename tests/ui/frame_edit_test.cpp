// Edits, "Set", "Refresh", "Rescan devices" and "Quit" on the real window over the demo
// machine: what reaches the chip, and what the pages show afterwards.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "hw/driver.h"

#include "controls/logo.h"
#include "frame_support.h"

using frametest::BdfOf;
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

TEST(FrameEdit, OverlappingEditsKeepEveryTypedByteAndNeverWriteAcrossRegisters) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("04:06:0");  // another vendor's 256-byte function
    ASSERT_GE(index, 0);
    ASSERT_EQ(g_nCfgSize, 0x100);
    machine::Bdf bdf = BdfOf(g_arrDevices[size_t(index)]);
    struct Edit {
        unsigned offset, width;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;               // in the order the pages record them
        std::vector<Edit> records;             // what "Set" writes, in ascending order
    } cases[] = {
        {"a byte inside a pending word: the word carries both typed bytes",
         {{0x3C, 2}, {0x3D, 1}}, {{0x3C, 2}}},
        {"a word inside a pending dword (two pages; the misaligned dword at 0x4A never arises)",
         {{0x48, 4}, {0x48, 2}}, {{0x48, 4}}},
        {"a dword over a pending word", {{0x42, 2}, {0x40, 4}}, {{0x40, 4}}},
        {"the same register twice", {{0x44, 2}, {0x44, 2}}, {{0x44, 2}}},
        {"a word over the end of a 3-byte register: its first two bytes stay, as a word",
         {{0x50, 3}, {0x52, 2}}, {{0x50, 2}, {0x52, 2}}},
        {"a 3-byte register over the start of a word: the word's last byte stays, as a byte",
         {{0x62, 2}, {0x60, 3}}, {{0x60, 3}, {0x63, 1}}},
        {"a dword across two words: a byte stays on each side, the word inside goes",
         {{0x70, 2}, {0x72, 2}, {0x74, 2}, {0x71, 4}}, {{0x70, 1}, {0x71, 4}, {0x75, 1}}},
        {"a word over the end of a dword: the dword's first half stays as a word",
         {{0x80, 4}, {0x82, 2}, {0x83, 2}}, {{0x80, 2}, {0x82, 1}, {0x83, 2}}},
        {"edits outside the image are not recorded", {{0xFE, 4}, {0x100, 1}}, {}},
    };
    for (const Case& c : cases) {
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        // Each edit stores its bytes in the image, as a page's handler does.
        std::map<uint32_t, int> typed;
        int serial = 0;
        for (const Edit& e : c.edits) {
            for (unsigned k = 0; k < e.width && e.offset + k < unsigned(g_nCfgSize); ++k) {
                g_pCfgImage[e.offset + k] = static_cast<unsigned char>(0xA0 + serial++);
                typed[e.offset + k] = g_pCfgImage[e.offset + k];
            }
            RecordEdit(e.offset, e.width);
        }
        run.Machine().SetLogging(true);
        run.Machine().ClearLog();
        run.lines.clear();
        run.Menu(ID_MENU_SET);
        // "Set" writes each record once, at its width.
        std::vector<std::string> expectLines;
        for (const Edit& r : c.records) {
            char line[80];
            std::snprintf(line, sizeof line, "OnMenuSetClick, iIndex=%x, data=%x", r.offset, unsigned(typed.at(r.offset)));
            expectLines.push_back(line);
        }
        EXPECT_EQ(run.LinesStartingWith("OnMenuSetClick, iIndex="), expectLines) << c.what;
        // The function receives every typed byte once, with the last value typed, and no
        // other byte; no access is misaligned or runs across a dword.
        std::map<uint32_t, int> written;
        for (const auto& w : Writes(run.Machine())) {
            EXPECT_EQ(w.bdf, bdf);
            EXPECT_EQ(w.offset % unsigned(w.width), 0u) << c.what << ": access at " << w.offset << " of " << w.width;
            EXPECT_LE(w.offset % 4 + unsigned(w.width), 4u) << c.what;
            for (int k = 0; k < w.width; ++k) {
                EXPECT_EQ(written.count(w.offset + unsigned(k)), 0u) << c.what << ": byte written twice";
                written[w.offset + unsigned(k)] = int((w.value >> (8 * k)) & 0xFF);
            }
        }
        if (c.records.empty()) typed.clear();  // nothing inside the image was typed
        EXPECT_EQ(written, typed) << c.what;
        EXPECT_TRUE(NoPendingEdit()) << c.what;
    }

    // A stray entry beyond the image, or a run that would run past its end, is never acted on.
    g_ucModifiedWidth[0x200] = 1;
    g_ucModifiedWidth[0xFE] = 4;
    g_ucModifiedWidth[0xFF] = 4;
    run.Machine().ClearLog();
    run.Menu(ID_MENU_SET);
    EXPECT_TRUE(Writes(run.Machine()).empty());
}

TEST(FrameEdit, TwoPagesEditingTheSameBytesWriteEveryTypedByte) {
    // A bridge whose capability pointer places a power-management capability at 0x38, in its
    // header: the PCI Capabilities page shows its Control/Status register (2 bytes at 0x3C)
    // over the Type 1 page's Interrupt Line (0x3C) and Interrupt Pin (0x3D).
    TempDir state;
    FrameRun run(testsupport::MachineFromJson(R"({
      "ecam_base": "0xE0000000", "acpi": {},
      "functions": [{"at": "00:1c.0", "vendor": "0x8086", "device": "0xA110", "class": "0x060400",
                     "secondary_bus": 1, "subordinate_bus": 1,
                     "config": {"0x34": "38", "0x38": "01 00 03 00 00 01"}}]})"),
                 {"quillon64", "/all"});
    constexpr int kLine = 10027, kPin = 10029, kPowerControl = 10109;
    struct Typed {
        int page, box;
        const char* text;
    };
    struct Case {
        const char* what;
        std::vector<Typed> typed;
        std::map<uint32_t, int> bytes;  // what reaches the function
        std::vector<int> widths;        // of the writes, in order
    } cases[] = {
        {"the control word, then the pin inside it",
         {{kPageCapabilities, kPowerControl, "8103"}, {kPageType1, kPin, "01"}}, {{0x3C, 0x03}, {0x3D, 0x01}}, {2}},
        {"the line, then the control word over it",
         {{kPageType1, kLine, "0B"}, {kPageCapabilities, kPowerControl, "8103"}}, {{0x3C, 0x03}, {0x3D, 0x81}}, {2}},
        {"the line and the pin alone", {{kPageType1, kLine, "0B"}, {kPageType1, kPin, "02"}},
         {{0x3C, 0x0B}, {0x3D, 0x02}}, {1, 1}},
    };
    for (const Case& c : cases) {
        int index = run.Select("00:1C:0");
        ASSERT_GE(index, 0);
        machine::Bdf bdf = BdfOf(g_arrDevices[size_t(index)]);
        for (const Typed& t : c.typed) {
            wxTextCtrl* box = Box(run, t.page, t.box);
            ASSERT_TRUE(box && box->IsEnabled()) << c.what << ": box " << t.box;
            box->SetValue(t.text);
        }
        run.Machine().SetLogging(true);
        run.Machine().ClearLog();
        run.Menu(ID_MENU_SET);
        std::map<uint32_t, int> written;
        std::vector<int> widths;
        for (const auto& w : Writes(run.Machine())) {
            EXPECT_EQ(w.bdf, bdf);
            widths.push_back(w.width);
            for (int k = 0; k < w.width; ++k) written[w.offset + unsigned(k)] = int((w.value >> (8 * k)) & 0xFF);
        }
        EXPECT_EQ(written, c.bytes) << c.what;
        EXPECT_EQ(widths, c.widths) << c.what;
    }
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
    wxTextCtrl* box = Box(run, kPageType1, kCacheLineSizeBox);
    ASSERT_TRUE(box);
    EXPECT_EQ(ReadHexLenient(box->GetValue().c_str()), 0x20u);
}

TEST(FrameEdit, RescanReturnsToTheWindowAsAtStartAndSetWritesNothingUntilTheNextSelection) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int count = run.Count();
    // The window as at start: its title, the menu items a selection switches, the status.
    const int eepromItems[] = {ID_MENU_LOAD_EEPROM_FILE, ID_MENU_SAVE_EEPROM_FILE, ID_MENU_LOAD_DEFAULT_CONTENT,
                               ID_MENU_CLEAR_EEPROM,     ID_MENU_READ_EEPROM,      ID_MENU_PROGRAM_EEPROM};
    auto window = [&] {
        std::vector<std::string> seen{run.frame->GetTitle().ToStdString(), run.Status()};
        for (int id : eepromItems) seen.push_back(run.Enabled(id) ? "on" : "off");
        return seen;
    };
    const std::vector<std::string> atStart = window();
    run.Select("32:00:0");
    ASSERT_TRUE(run.Enabled(ID_MENU_PROGRAM_EEPROM));
    ASSERT_NE(window(), atStart);
    unsigned char* image = g_pCfgImage;
    RecordEdit(0x0C, 1);
    run.Menu(ID_MENU_RESCAN);
    EXPECT_EQ(window(), atStart);
    // Nothing is selected: the EEPROM commands act on nothing, even when they arrive.
    const std::vector<unsigned char> epBefore(ep, ep + kEepromImageSize);
    {
        frametest::DialogAnswer answer(state.Path() + "/after-rescan.txt");
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        EXPECT_TRUE(answer.titles.empty()) << "no file dialog opens";
    }
    EXPECT_FALSE(std::filesystem::exists(state.Path() + "/after-rescan.txt"));
    EXPECT_EQ(std::vector<unsigned char>(ep, ep + kEepromImageSize), epBefore);
    EXPECT_EQ(run.Count(), count);
    EXPECT_EQ(run.frame->m_iSelected, -1);
    EXPECT_EQ(run.Tabs(), std::vector<std::string>{"Corvane"});
    EXPECT_TRUE(run.frame->m_pLogo->IsShown());
    for (int n = 1; n <= kPageCount; ++n)
        if (wxPanel* page = run.frame->Page(n)) {
            EXPECT_FALSE(page->IsShown()) << n;
        }
    EXPECT_EQ(g_pCfgImage, image);
    EXPECT_EQ(g_ucModifiedWidth[0x0C], 1);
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

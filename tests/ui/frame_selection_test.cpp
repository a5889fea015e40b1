// Selecting functions of every family on the demo machine: title, status texts, the image
// read, the EEPROM read or not, the menu items and the notebook's pages.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>

#include "accessible_support.h"
#include "controls/logo.h"
#include "frame_support.h"
#include "machine/sim_eeprom.h"
#include "native_complaints.h"
#include "wait_support.h"

using frametest::FrameRun;
using testsupport::TempDir;

namespace {

// The six EEPROM items: all off (a function without EEPROM pages), or all on.
enum Menu6 { kNone = 0, kAllSix = 2 };

struct Expected {
    const char* at;           // list line start
    std::vector<int> pages;   // page numbers in notebook order (those the program has)
    bool readsEeprom;
    Menu6 menus;
    const char* status = nullptr;  // the status after the selection, where it is not the usual
};

std::vector<int> Pages(std::initializer_list<int> numbers) { return numbers; }

void CheckMenus(FrameRun& run, Menu6 menus, const std::string& what) {
    const bool first = menus == kAllSix, second = menus == kAllSix;
    EXPECT_EQ(run.Enabled(ID_MENU_LOAD_EEPROM_FILE), first) << what;
    EXPECT_EQ(run.Enabled(ID_MENU_SAVE_EEPROM_FILE), first) << what;
    EXPECT_EQ(run.Enabled(ID_MENU_READ_EEPROM), first) << what;
    // Default content needs an EEPROM page of the family that the program has.
    const DeviceRecord& record = g_arrDevices[size_t(run.frame->m_iSelected)];
    const EepromFamily* family = EepromFamilyOf(record.usDeviceId);
    bool defaults = !family || PageRow(family->page1).binding || (family->page2 && PageRow(family->page2).binding);
    EXPECT_EQ(run.Enabled(ID_MENU_LOAD_DEFAULT_CONTENT), second && defaults) << what;
    EXPECT_EQ(run.Enabled(ID_MENU_CLEAR_EEPROM), second) << what;
    EXPECT_EQ(run.Enabled(ID_MENU_PROGRAM_EEPROM), second) << what;
    EXPECT_TRUE(run.Enabled(ID_MENU_SAVE_REGISTERS)) << what;
    EXPECT_TRUE(run.Enabled(ID_MENU_REFRESH)) << what;
    EXPECT_TRUE(run.Enabled(ID_MENU_SET)) << what;
}

void SelectAndCheck(FrameRun& run, const Expected& e) {
    std::string what = e.at;
    std::memset(ep, 0x11, sizeof ep);
    run.lines.clear();
    // The user looks at the last page of the function shown before.
    wxNotebook* book = run.frame->m_pNotebook;
    if (run.Pages().size() > 1) run.ShowTab(run.Pages().back());
    int index = run.Select(e.at);
    ASSERT_GE(index, 0) << what;
    const DeviceRecord& record = g_arrDevices[size_t(index)];
    TessalFrame* f = run.frame;
    EXPECT_EQ(f->m_iSelected, index) << what;
    EXPECT_EQ(f->GetTitle(), "Quillon64" + run.ListLine(index)) << what;
    // The status text while the image was read, and after.
    ASSERT_FALSE(run.LinesStartingWith("it is ").empty()) << what;
    for (const frametest::Line& line : run.lines)
        if (line.text.rfind("it is ", 0) == 0) {
            EXPECT_EQ(line.status, g_blNoEP ? "Please wait to parse cfg registers..."
                                            : "Please wait to parse cfg registers and eeprom content...")
                << what;
        }
    // Seventeen blanks; but EEPROM pages that show an image not read at this selection say
    // whose image it is.
    bool eepromPages = std::any_of(e.pages.begin(), e.pages.end(), [](int n) {
        const PageBinding* binding = PageRow(n).binding;
        return binding && binding->showEEPROM;
    });
    if (e.status) {
        EXPECT_EQ(run.Status(), e.status) << what;
    } else if (eepromPages && !e.readsEeprom) {
        EXPECT_EQ(run.Status().rfind("EEPROM not read: the EEPROM pages show ", 0), 0u) << what << ": " << run.Status();
    } else {
        EXPECT_EQ(run.Status(), std::string(17, ' ')) << what;
    }
    // The image: the record's size, as the machine holds it.
    ASSERT_NE(g_pCfgImage, nullptr);
    EXPECT_EQ(g_nCfgSize, record.usCfgSize) << what;
    machine::Bdf bdf = frametest::BdfOf(record);
    machine::SimFunction* function = run.Machine().FindFunction(bdf);
    ASSERT_NE(function, nullptr);
    for (int offset = 0; offset < g_nCfgSize; offset += 4) {
        // The EEPROM controller's registers change with the EEPROM read that follows.
        if (function->models.count(uint32_t(offset))) continue;
        uint32_t dword = uint32_t(g_pCfgImage[offset]) | uint32_t(g_pCfgImage[offset + 1]) << 8 |
                         uint32_t(g_pCfgImage[offset + 2]) << 16 | uint32_t(g_pCfgImage[offset + 3]) << 24;
        ASSERT_EQ(dword, run.Machine().ConfigRead(bdf, uint32_t(offset), 4)) << what << " offset " << offset;
    }
    // The EEPROM image: what the chip holds, as far as its controller reaches, or untouched.
    if (e.readsEeprom) {
        auto chip = machine::FindEeprom(run.Machine(), bdf);
        if (!chip) chip = machine::FindEeprom(run.Machine(), machine::Bdf{bdf.bus, 0, 0});
        ASSERT_TRUE(chip) << what;
        const uint32_t end = std::min<uint32_t>(
            {record.usEepromLength, eeprom_reach(EepromTypeOf(record.usDeviceId)), uint32_t(chip->Contents().size())});
        for (uint32_t a = 0; a < end; ++a) ASSERT_EQ(ep[a], chip->Contents()[a]) << what << " byte " << a;
        EXPECT_FALSE(std::all_of(std::begin(ep), std::end(ep), [](unsigned char b) { return b == 0x11; })) << what;
    } else {
        EXPECT_TRUE(std::all_of(std::begin(ep), std::end(ep), [](unsigned char b) { return b == 0x11; })) << what;
    }
    CheckMenus(run, e.menus, what);
    EXPECT_EQ(run.Pages(), run.Existing(e.pages)) << what;
    // Titles as the page table gives them; the pages outside the set hidden, without a tab
    // (the notebook itself shows only its selected page).
    std::vector<std::string> titles;
    for (int n : e.pages)
        if (f->Page(n)) titles.push_back(PageRow(n).title);
    EXPECT_EQ(run.Tabs(), titles) << what;
    // The first page of the set is the one shown.
    ASSERT_FALSE(run.Pages().empty()) << what;
    EXPECT_EQ(book->GetCurrentPage(), run.Pages()[0]) << what;
    EXPECT_TRUE(run.Pages()[0]->IsShown()) << what;
    for (int n = 1; n <= kPageCount; ++n)
        if (wxPanel* page = f->Page(n); page && std::find(e.pages.begin(), e.pages.end(), n) == e.pages.end()) {
            EXPECT_FALSE(page->IsShown()) << what << " " << n;
            EXPECT_FALSE(IsVisibleNatively(page)) << what << " " << n;
        }
    EXPECT_FALSE(f->m_pLogo->IsShown());
    EXPECT_FALSE(IsVisibleNatively(f->m_pLogo));
    EXPECT_TRUE(g_blEditEnabled);
    EXPECT_TRUE(std::all_of(std::begin(g_ucModifiedWidth), std::end(g_ucModifiedWidth), [](unsigned char w) { return w == 0; }))
        << what << ": the fill recorded edits";
}

// Waits until the toolkit has mapped and laid out what the last step changed.
void Settle() {
    for (wxWindow* top : wxTopLevelWindows) uitest::WaitUntilLaidOut(top);
}

// Lets the window, on the screen, prepare its pages in idle time.
void LetThePagesBePrepared(FrameRun& run) {
    uitest::WaitUntil([&] { return run.frame->IsShownOnScreen() && run.frame->PagesPrepared(); });
}

// Checks the notebook's tabs as GTK's accessibility layer gives them to an assistive tool (a
// screen reader): exactly the pages the notebook shows, in order, each tab with its title,
// reported visible, at its index among them, and the page in front selected; every hidden
// page's tab is in no list (index -1).
void ExpectTabsForAssistiveTools(FrameRun& run, const std::vector<std::string>& titles, const std::string& what) {
    wxNotebook* book = run.frame->m_pNotebook;
    std::vector<wxWindow*> shown = run.Pages();
    std::vector<a11ytest::Tab> tabs = a11ytest::TabsOf(book);
    ASSERT_EQ(tabs.size(), shown.size()) << what << ": the tab list counts the hidden pages";
    std::vector<std::string> names, visible;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const a11ytest::Tab& tab = tabs[i];
        names.push_back(tab.name);
        if (tab.visible) visible.push_back(tab.name);
        EXPECT_EQ(tab.page, shown[i]) << what << ": tab " << i << " \"" << tab.name << "\"";
        EXPECT_EQ(tab.index, int(i)) << what << ": tab \"" << tab.name << "\" reports its index";
        EXPECT_EQ(tab.selected, book->GetCurrentPage() == shown[i]) << what << ": tab " << i;
    }
    EXPECT_EQ(names, titles) << what;
    EXPECT_EQ(visible, titles) << what;
    for (size_t p = 0; p < book->GetPageCount(); ++p)
        if (wxWindow* page = book->GetPage(p); !IsVisibleNatively(page)) {
            EXPECT_EQ(a11ytest::TabIndexOf(page), -1) << what << ": the hidden \"" << book->GetPageText(p) << "\"";
        }
}

const int T0 = kPageType0, T1 = kPageType1, T1N = kPageType1_1, CAP = kPageCapabilities, PCIE = kPagePciExpress,
          AER = kPageAer, VC = kPageVc, EXT = kPageExtended;

}  // namespace

TEST(FrameSelection, EveryFamilyOnTheDemoMachine) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    const Expected cases[] = {
        // Switches of the GS95 family: the upstream port, a downstream port, the NT function.
        {"10:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2, kPageEepromGS95}), true, kAllSix},
        {"11:01:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2}), false, kNone},
        {"11:10:0",
         Pages({T1N, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2, kPageMiscGS95NT2, kPageMiscGS95NT1}), false,
         kNone},
        {"1E:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2, kPageEepromGS95}), true, kAllSix},
        // The HS-42's downstream ports: the first is device 0 of its bus, and its port type says
        // it is no upstream port (no EEPROM page, no EEPROM read, the usual blank status).
        {"1F:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2}), false, kNone},
        {"1F:01:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2}), false, kNone},
        {"12:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS73, kPageEepromGS73, kPageEepromGS73_2}), true, kAllSix},
        {"13:01:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS73}), false, kNone},
        {"2E:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS73L, kPageEepromGS73L, kPageEepromGS73L_2}), true,
         kAllSix},
        {"16:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS85, kPageEepromGS85, kPageEepromGS85_2}), true, kAllSix},
        {"42:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS85, kPageEepromGS85, kPageEepromGS85_2}), true, kAllSix},
        // The other vendor's 0x8606: the GS85 set; the EEPROM items where its EEPROM pages show.
        {"1A:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS85, kPageEepromGS85, kPageEepromGS85_2}), true, kAllSix},
        {"1B:01:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS85}), false, kNone},
        {"22:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscMS61, kPageEepromMS61}), true, kAllSix},
        {"23:02:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscMS61}), false, kNone},
        {"2A:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscMS61, kPageEepromMS71}), true, kAllSix},
        {"26:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscMS61, kPageEepromMX10, kPageEepromMX10_2}), true, kAllSix},
        {"28:00:0", Pages({T0, CAP, PCIE, kPageMiscUSB}), false, kNone},
        // Bridges.
        {"03:00:0", Pages({T1, CAP, kPageMiscKB2X, kPageEepromKB23}), true, kAllSix},
        {"03:06:0", Pages({T1, CAP, kPageMiscKB2X}), false, kNone},
        {"05:01:0", Pages({T1, CAP, kPageMiscKB3X, kPageEepromKB39}), false, kAllSix},
        {"05:02:0", Pages({T1, CAP, kPageMiscKB3X}), false, kNone},
        {"03:05:0", Pages({T1, CAP, kPageMiscXB26}), false, kNone},
        {"32:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscRB83, kPageEepromRB83, kPageEepromRB83_2}), true, kAllSix},
        {"36:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscRB83, kPageEepromRB84, kPageEepromRB84_2}), true, kAllSix},
        {"02:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscRG47, kPageEepromRG47, kPageEepromRG47_2}), true, kAllSix,
         "EEPROM bytes 100h-1FFh cannot be read through this controller and are shown as FFh"},
        // A bridge of the maker without an EEPROM protocol: the read is refused and changes nothing.
        {"3A:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscRB83}), false, kNone},
        {"3B:00:0", Pages({T0, CAP, PCIE}), false, kNone},
        // UARTs without /su6xep.
        {"01:00:0", Pages({T0, CAP, PCIE, AER, EXT, kPageMiscSU68}), false, kNone},
        {"33:00:0", Pages({T0, kPageEepromSU88}), false, kAllSix},
        // Other vendors: the default set by class and capability list.
        {"00:1C:0", Pages({T1, CAP, PCIE, AER, VC, EXT}), false, kNone},
        {"04:06:0", Pages({T0, CAP}), false, kNone},
    };
    for (const Expected& e : cases) SelectAndCheck(run, e);
    // A device that switched every EEPROM item on, then one of no EEPROM family: all off.
    SelectAndCheck(run, cases[0]);
    SelectAndCheck(run, cases[std::size(cases) - 1]);
}

TEST(FrameSelection, TheSwitchsFlashIsReadAtItsUpstreamPortOnly) {
    // The HS-42's flash controller (0x308, 0x30C) answers at its upstream port 1E:00.0; its
    // downstream port 1F:00.0, device 0 of its bus, is told apart by its port type. Selecting
    // it reads its configuration and writes nothing to the machine; selecting the upstream
    // port drives the controller there.
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    machine::SimMachine& m = run.Machine();
    m.SetLogging(true);
    auto writesTo = [&](const machine::Bdf& bdf) {
        int writes = 0;
        for (const machine::ConfigAccess& a : m.Log())
            if (a.write && a.bdf == bdf) ++writes;
        return writes;
    };
    auto anyWrite = [&] {
        return std::any_of(m.Log().begin(), m.Log().end(), [](const machine::ConfigAccess& a) { return a.write; });
    };
    for (int round = 0; round < 2; ++round) {
        m.ClearLog();
        ASSERT_GE(run.Select("1F:00:0"), 0);
        EXPECT_FALSE(anyWrite()) << round;
        EXPECT_EQ(run.Status(), std::string(17, ' ')) << round;
        m.ClearLog();
        ASSERT_GE(run.Select("1E:00:0"), 0);
        EXPECT_GT(writesTo({0x1E, 0, 0}), 0) << round;
        EXPECT_EQ(run.Status(), std::string(17, ' ')) << round;
    }
}

TEST(FrameSelection, PagesThatStayShowTheNewFunction) {
    // Two ports of one switch share their page set, and a bridge of another family shares
    // its first pages: each page shows the function selected last, whatever it showed before.
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto box = [&](int page, int id) {
        wxWindow* window = run.frame->Page(page) ? run.frame->Page(page)->FindWindow(id) : nullptr;
        auto* text = dynamic_cast<wxTextCtrl*>(window);
        return text ? text->GetValue().ToStdString() : std::string("(no box)");
    };
    const int kSecondaryBus = 10056, kSubordinateBus = 10057;
    struct Case {
        const char* at;
        const char* secondary;
        const char* subordinate;
    } cases[] = {{"11:01:0", "12", "15"}, {"11:02:0", "16", "19"}, {"32:00:0", "33", "35"}, {"11:02:0", "16", "19"}};
    for (const Case& c : cases) {
        if (run.Pages().size() > 1) run.ShowTab(run.Pages()[1]);
        ASSERT_GE(run.Select(c.at), 0);
        EXPECT_EQ(box(kPageType1, kSecondaryBus), c.secondary) << c.at;
        EXPECT_EQ(box(kPageType1, kSubordinateBus), c.subordinate) << c.at;
        ASSERT_FALSE(run.Pages().empty()) << c.at;
        EXPECT_EQ(run.Pages()[0], run.frame->Page(kPageType1)) << c.at;
        EXPECT_EQ(run.frame->m_pNotebook->GetCurrentPage(), run.Pages()[0]) << c.at;
    }
}

TEST(FrameSelection, Su6xEpSwitchGivesTheUartTheirEeprom) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    SelectAndCheck(run, {"01:00:0", Pages({T0, CAP, PCIE, AER, EXT, kPageMiscSU68, kPageEepromSU68}), true, kAllSix});
    SelectAndCheck(run, {"33:00:0", Pages({T0, kPageEepromSU88}), true, kAllSix});
}

TEST(FrameSelection, NoEpSwitchShowsNoEepromPageAndNoEepromItem) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/NOEP"});
    SelectAndCheck(run, {"10:00:0", Pages({T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2}), false, kNone});
    SelectAndCheck(run, {"33:00:0", Pages({T0}), false, kNone});
    // The EEPROM commands do nothing at all; "Read" says why it reads nothing.
    std::memset(ep, 0x44, sizeof ep);
    for (int id : {ID_MENU_CLEAR_EEPROM, ID_MENU_LOAD_DEFAULT_CONTENT, ID_MENU_PROGRAM_EEPROM, ID_MENU_LOAD_EEPROM_FILE})
        run.Menu(id);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    run.Menu(ID_MENU_READ_EEPROM);
    EXPECT_EQ(run.Status(), "EEPROM not read: EEPROM access is off (/NOEP)");
    EXPECT_TRUE(std::all_of(std::begin(ep), std::end(ep), [](unsigned char b) { return b == 0x44; }));
}

TEST(FrameSelection, ThirdGenerationSwitchMarksTheRunAsNewGen3) {
    TempDir state;
    FrameRun run(testsupport::MachineFromJson(R"({
      "ecam_base": "0xE0000000", "acpi": {},
      "functions": [
        {"at": "00:01.0", "vendor": "0x1C3A", "device": "0x4E73", "class": "0x060400", "secondary_bus": 1,
         "subordinate_bus": 2, "capabilities": [{"type": "pcie", "port_type": "upstream"}]},
        {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x3A44", "class": "0x060400", "secondary_bus": 2,
         "subordinate_bus": 2, "capabilities": [{"type": "pcie", "port_type": "upstream"}]}]})"));
    // The scan already met the HS switch; the selection of an HS-44 says so, and so does
    // every later selection.
    run.Select("00:01:0");
    run.Select("01:00:0");
    run.Select("00:01:0");
    auto gen3 = run.LinesStartingWith("it is ");
    ASSERT_EQ(gen3.size(), 3u);
    EXPECT_EQ(gen3[1], "it is new gen3 board");
    EXPECT_EQ(gen3[2], "it is new gen3 board");
    EXPECT_TRUE(g_blNewGen3);
}

TEST(FrameSelection, AnIndexOutsideTheListSelectsNothing) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    run.Select("10:00:0");
    run.Select(run.Count() + 5);
    EXPECT_EQ(g_pCfgImage, nullptr);
    EXPECT_EQ(g_nCfgSize, 0);
    EXPECT_EQ(run.frame->m_iSelected, -1);
    EXPECT_TRUE(run.Pages().empty());
    EXPECT_FALSE(g_blEditEnabled);
    // Nothing acts on the freed image.
    run.Menu(ID_MENU_REFRESH);
    run.Menu(ID_MENU_SET);
    EXPECT_EQ(g_pCfgImage, nullptr);
}

TEST(FrameSelection, BridgesWithAType0HeaderGetTheType0Page) {
    // The demo PC's host bridge (class 060000) and LPC bridge (class 060100) have Type 0
    // headers: bytes 10h to 3Fh hold BARs, not bus numbers, so they get the Type 0 page, on
    // the selection and on every refresh. A PCI-to-PCI bridge of the same vendor keeps the
    // Type 1 page.
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/all"});
    for (const char* at : {"00:00:0", "00:1F:0"}) {
        SelectAndCheck(run, {at, Pages({T0, CAP}), false, kNone});
        ASSERT_EQ(g_pCfgImage[0x0B], 0x06) << at;
        ASSERT_EQ(g_pCfgImage[0x0E] & 0x7F, 0x00) << at;
        run.Menu(ID_MENU_REFRESH);
        EXPECT_EQ(run.Pages(), run.Existing({T0, CAP})) << at;
    }
    SelectAndCheck(run, {"00:1C:0", Pages({T1, CAP, PCIE, AER, VC, EXT}), false, kNone});
}

TEST(FrameSelection, PagesOfOtherFunctionsStayHiddenFromTheTabsAndAssistiveTools) {
    // The notebook keeps the pages of the functions shown before, hidden: they show no tab, an
    // assistive tool finds only the tabs shown (a screen reader says "tab 2 of 4" of the KB-23's
    // second tab, not "of 45"), and a page never shown holds no native window (the toolkit's
    // walks over those, at the end of every busy cursor, do not grow).
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    LetThePagesBePrepared(run);
    TessalFrame* f = run.frame;
    std::vector<wxWindow*> everShown;
    auto check = [&](const std::string& what, const std::vector<std::string>& titles) {
        Settle();
        EXPECT_EQ(run.Tabs(), titles) << what;
        ExpectTabsForAssistiveTools(run, titles, what);
        for (wxWindow* page : run.Pages()) everShown.push_back(page);
        for (wxPanel* page : f->m_pPages)
            if (page && std::find(everShown.begin(), everShown.end(), page) == everShown.end()) {
                EXPECT_EQ(frametest::RealizedControlsIn(page), 0) << what << ": " << page->GetClassInfo()->GetClassName();
            }
    };
    const auto& functions = frametest::DemoFamilySwitches();
    for (const auto& [at, numbers] : functions) {
        ASSERT_GE(run.Select(at), 0);
        std::vector<std::string> titles;
        for (int n : numbers) titles.push_back(PageRow(n).title);
        check(at, titles);
        EXPECT_EQ(run.Pages(), run.Existing(numbers)) << at;
    }
    // A rescan brings the logo page back, alone; nothing selected shows no page at all.
    run.Menu(ID_MENU_RESCAN);
    check("after a rescan", {"Corvane"});
    EXPECT_EQ(f->m_pNotebook->GetCurrentPage(), static_cast<wxWindow*>(f->m_pLogo));
    run.Select("10:00:0");
    run.Select(run.Count() + 5);
    check("nothing selected", {});
}

TEST(FrameSelection, AssistiveToolsFollowTheTabsThatComeAndGo) {
    // A screen reader keeps its own list of the notebook's tabs, from the moment the window
    // appears, and changes it as the notebook's accessible object says tabs come and go: it is
    // never told of a page the window gives the notebook hidden (those it prepares in idle time,
    // and those a selection gives it before that), and after each switch between families its
    // list is the tabs the notebook shows. A tab it selects by its index (among the shown tabs)
    // is the one that comes to the front. GTK, GLib and ATK say nothing all the while, up to
    // the window's end. Once with every page prepared before the first selection, once with the
    // selections first.
    for (bool preparedFirst : {true, false}) {
        const std::string order = preparedFirst ? "pages prepared first, " : "selections first, ";
        uitest::NativeComplaints complaints;
        {
            TempDir state;
            FrameRun run(frametest::DemoMachine(state.Path()));
            wxNotebook* book = run.frame->m_pNotebook;
            a11ytest::TabList list(book);
            auto expectTheShownTabs = [&](const std::string& what) {
                Settle();
                std::vector<void*> shown;
                for (const a11ytest::Tab& tab : a11ytest::TabsOf(book)) shown.push_back(tab.object);
                EXPECT_EQ(list.Tabs(), shown) << what << ": the tool's list is not the tabs shown";
                EXPECT_EQ(list.Faults(), std::vector<std::string>{}) << what;
                ExpectTabsForAssistiveTools(run, run.Tabs(), what);
            };
            if (preparedFirst) {
                LetThePagesBePrepared(run);
                expectTheShownTabs(order + "the pages prepared");
            }
            for (const char* at : {"10:00:0", "01:00:0", "11:10:0", "03:00:0", "11:01:0", "10:00:0", "03:00:0"}) {
                ASSERT_GE(run.Select(at), 0);
                expectTheShownTabs(order + at);
                std::vector<wxWindow*> pages = run.Pages();
                for (int i : {int(pages.size()) - 1, 1}) {
                    EXPECT_TRUE(a11ytest::SelectTabAt(book, i)) << order << at << ": tab " << i;
                    Settle();
                    EXPECT_EQ(book->GetCurrentPage(), pages[size_t(i)]) << order << at << ": tab " << i;
                }
            }
            if (!preparedFirst) {
                LetThePagesBePrepared(run);
                expectTheShownTabs(order + "the pages prepared");
            }
        }
        EXPECT_EQ(complaints.lines, std::vector<std::string>{}) << order;
    }
}

TEST(FrameSelection, TheKeyboardReachesOnlyTheTabsOfTheFunctionShown) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    LetThePagesBePrepared(run);
    wxNotebook* book = run.frame->m_pNotebook;
    uitest::UserInput keys;
    for (const char* at : {"10:00:0", "01:00:0", "11:10:0", "03:00:0"}) {
        ASSERT_GE(run.Select(at), 0);
        Settle();
        std::vector<wxWindow*> pages = run.Pages();
        ASSERT_GT(pages.size(), 1u) << at;
        // The tabs have the keyboard focus, the first page in front: Right goes from tab to
        // tab, End to the last, Home back to the first, Ctrl+PageDown to the next.
        uitest::FocusAndWait(book);
        keys.Char(WXK_RIGHT);
        Settle();
        std::vector<wxWindow*> visited = {pages[0]};
        visited.push_back(book->GetCurrentPage());
        for (size_t i = 2; i < pages.size(); ++i) {
            keys.Char(WXK_RIGHT);
            Settle();
            visited.push_back(book->GetCurrentPage());
        }
        EXPECT_EQ(visited, pages) << at << ": Right";
        keys.Char(WXK_HOME);
        Settle();
        EXPECT_EQ(book->GetCurrentPage(), pages.front()) << at << ": Home";
        keys.Char(WXK_END);
        Settle();
        EXPECT_EQ(book->GetCurrentPage(), pages.back()) << at << ": End";
        keys.Char(WXK_HOME);
        Settle();
        visited = {book->GetCurrentPage()};
        for (size_t i = 1; i < pages.size(); ++i) {
            keys.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
            Settle();
            visited.push_back(book->GetCurrentPage());
        }
        EXPECT_EQ(visited, pages) << at << ": Ctrl+PageDown";
    }
}

// A user walks down the list with the arrow keys while another tab than the first is in
// front: each key selects the next function, its first page comes to the front, and the
// keyboard stays in the list for the next key.
TEST(FrameSelection, WalkingTheListWithTheKeyboardKeepsTheFocusInTheList) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    LetThePagesBePrepared(run);
    wxListBox* list = run.frame->m_pListBox;
    int index = run.Select("10:00:0");
    ASSERT_GE(index, 0);
    list->SetSelection(index);
    Settle();
    uitest::UserInput keys;
    for (int step = 0; step < 4; ++step) {
        std::vector<wxWindow*> pages = run.Pages();
        ASSERT_GT(pages.size(), 2u);
        run.ShowTab(pages[2]);
        Settle();
        uitest::FocusAndWait(list);
        keys.Char(WXK_DOWN);
        Settle();
        ++index;
        EXPECT_EQ(list->GetSelection(), index) << run.ListLine(index);
        EXPECT_EQ(run.frame->m_iSelected, index) << run.ListLine(index);
        EXPECT_EQ(wxWindow::FindFocus(), static_cast<wxWindow*>(list)) << run.ListLine(index) << ": the focus left the list";
        ASSERT_FALSE(run.Pages().empty());
        EXPECT_EQ(run.frame->m_pNotebook->GetCurrentPage(), run.Pages().front()) << run.ListLine(index);
    }
}

// Start-up: the command-line switches, the window as it opens, the device list and the
// pages created hidden.
#include <gtest/gtest.h>
#include <wx/cshelp.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/tooltip.h>

#include <algorithm>

#include "controls/gtk_native.h"
#include "controls/logo.h"
#include "frame_support.h"
#include "wait_support.h"

using frametest::FrameRun;
using testsupport::MachineFromJson;

namespace {

// A maker's switch behind a root port, and another vendor's function on its own bus.
const char* kSmallMachine = R"({
  "ecam_base": "0xE0000000",
  "acpi": {"rsdp": "0xF6A40", "rsdt": "0x7FFE0000"},
  "functions": [
    {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA110", "class": "0x060400",
     "secondary_bus": 1, "subordinate_bus": 2, "capabilities": [{"type": "pcie", "port_type": "root_port"}]},
    {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x4E73", "class": "0x060400",
     "secondary_bus": 2, "subordinate_bus": 2,
     "capabilities": [{"type": "pcie", "port_type": "upstream"}], "extended_capabilities": [{"type": "aer"}]},
    {"at": "05:00.0", "vendor": "0x10EC", "device": "0x8168", "class": "0x020000",
     "capabilities": [{"type": "pcie"}]}
  ]})";

}  // namespace

TEST(AppStart, OneSwitchSetsItsFlagWhateverTheCase) {
    struct Case {
        std::vector<wxString> arguments;
        bool all, su6x, gen3, noEP;
    } cases[] = {
        {{"q", "/all"}, true, false, false, false},     {{"q", "/ALL"}, true, false, false, false},
        {{"q", "/All"}, true, false, false, false},     {{"q", "/noep"}, false, false, false, true},
        {{"q", "/NOEP"}, false, false, false, true},    {{"q", "/SU6XEP"}, false, true, false, false},
        {{"q", "/su6xep"}, false, true, false, false},  {{"q", "/NewGen3"}, false, false, true, false},
        {{"q", "/all", "/NOEP"}, false, false, false, false},  // two arguments: nothing
        {{"q", "all"}, false, false, false, false},     // no slash
        {{"q", "/allx"}, false, false, false, false},   // longer than the switch
        {{"q", " /all"}, false, false, false, false},   {{"q"}, false, false, false, false},
        {{"q", "-all"}, false, false, false, false},
    };
    for (const Case& c : cases) {
        frametest::ResetProgramState();
        std::vector<std::string> lines;
        platform::SetDebugHook([&](const char* line) { lines.emplace_back(line); });
        ApplyCommandLineSwitches(c.arguments);
        platform::SetDebugHook(nullptr);
        std::string what = c.arguments.size() > 1 ? c.arguments[1].ToStdString() : "(none)";
        EXPECT_EQ(g_blAll, c.all) << what;
        EXPECT_EQ(g_blSu6xEP, c.su6x) << what;
        EXPECT_EQ(g_blNewGen3, c.gen3) << what;
        EXPECT_EQ(g_blNoEP, c.noEP) << what;
        EXPECT_EQ(lines == std::vector<std::string>{"get /all parameter"}, c.all) << what;
    }
    frametest::ResetProgramState();
}

TEST(AppStart, WindowOpensWithTheListTheLogoAndTheStartMenus) {
    FrameRun run(MachineFromJson(kSmallMachine));
    TessalFrame* f = run.frame;
    EXPECT_EQ(f->GetTitle(), "Quillon64");
    EXPECT_EQ(f->GetId(), ID_TESSALFRAME);
    EXPECT_TRUE(f->IsShown());
    EXPECT_EQ(f->m_iSelected, -1);
    EXPECT_EQ(f->m_ulMmcfg, 0xE0000000u);
    EXPECT_TRUE(run.HasLine("g_pDriver != NULL"));
    EXPECT_TRUE(run.HasLine("MCFG = e0000000"));
    // The maker's switch and its path; the other vendor's function is not listed.
    ASSERT_EQ(run.Count(), 2);
    EXPECT_EQ(f->m_nNumberOfDevice, 2);
    for (int i = 0; i < run.Count(); ++i) EXPECT_EQ(run.ListLine(i), g_arrDevices[size_t(i)].szName);
    EXPECT_EQ(run.ListLine(1), "01:00:0  Corvane GS-73B GENII PCI Express Packet Switch");
    EXPECT_EQ(run.IndexOf("device 1"), -1);
    // Only the logo page, titled "Corvane", with its help text and tooltip.
    ASSERT_EQ(run.Pages().size(), 1u);
    EXPECT_EQ(run.Pages()[0], static_cast<wxWindow*>(f->m_pLogo));
    EXPECT_EQ(run.Tabs(), std::vector<std::string>{"Corvane"});
    EXPECT_EQ(f->m_pLogo->GetId(), ID_PANEL_LOGO);
    EXPECT_EQ(f->m_pLogo->GetHelpText(), "Corvane");
    ASSERT_TRUE(f->m_pLogo->GetToolTip());
    EXPECT_EQ(f->m_pLogo->GetToolTip()->GetTip(), "Corvane");
    // Menus as at start.
    for (int id : {ID_MENU_RESCAN, ID_MENU_SAVE_REGISTERS, ID_MENU_QUIT, ID_MENU_REFRESH, ID_MENU_SET})
        EXPECT_TRUE(run.Enabled(id)) << id;
    for (int id : {ID_MENU_LOAD_EEPROM_FILE, ID_MENU_SAVE_EEPROM_FILE, ID_MENU_LOAD_DEFAULT_CONTENT, ID_MENU_CLEAR_EEPROM,
                   ID_MENU_READ_EEPROM, ID_MENU_PROGRAM_EEPROM, ID_MENU_VERSION})
        EXPECT_FALSE(run.Enabled(id)) << id;
    wxMenuBar* bar = f->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(bar->GetMenuLabelText(3), "About");
    EXPECT_EQ(bar->GetLabel(ID_MENU_VERSION), "Version 3.97");
    EXPECT_EQ(bar->GetHelpString(ID_MENU_SET), "Set configuration registers with new values");
    EXPECT_EQ(run.Status(), "");
    EXPECT_EQ(f->m_pStatusBar->GetId(), ID_STATUSBAR);
    EXPECT_EQ(f->m_pStatusBar->GetFieldsCount(), 1);
    EXPECT_TRUE(f->GetIcon().IsOk());
    EXPECT_EQ(f->GetIcon().GetWidth(), 32);
}

TEST(AppStart, AllSwitchListsEveryFunctionInTheFirstList) {
    FrameRun run(MachineFromJson(kSmallMachine), {"quillon64", "/ALL"});
    ASSERT_EQ(run.Count(), 3);
    EXPECT_GE(run.IndexOf("05:00:0"), 0);
}

TEST(AppStart, NoDeviceOfInterestLeavesAnEmptyListAndTheLogo) {
    FrameRun run(MachineFromJson(R"({"ecam_base": "0xE0000000", "acpi": {},
      "functions": [{"at": "00:02.0", "vendor": "0x8086", "device": "0x3E92", "class": "0x030000"}]})"));
    EXPECT_EQ(run.Count(), 0);
    EXPECT_TRUE(run.HasLine("m_nNumberOfDevice == 0"));
    EXPECT_EQ(run.Tabs(), std::vector<std::string>{"Corvane"});
    // Commands find nothing to act on.
    run.Menu(ID_MENU_REFRESH);
    run.Menu(ID_MENU_SET);
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "");
}

TEST(AppStart, WithoutAdministratorRightsTheWindowStillOpens) {
    auto machine = MachineFromJson(kSmallMachine);
    machine->SetAdministrator(false);
    FrameRun run(machine);
    EXPECT_EQ(run.Count(), 0);
    EXPECT_TRUE(run.HasLine("m_nNumberOfDevice == 0"));
    EXPECT_TRUE(run.frame->IsShown());
}

TEST(AppStart, PagesAreCreatedHiddenWithTheFramesHelpTexts) {
    FrameRun run(MachineFromJson(kSmallMachine));
    for (const PageTableRow& row : g_PageTable) {
        wxPanel* page = run.frame->Page(row.number);
        if (!row.binding) {
            EXPECT_EQ(page, nullptr) << row.className;
            continue;
        }
        ASSERT_NE(page, nullptr) << row.className;
        EXPECT_FALSE(page->IsShown()) << row.className;
        EXPECT_EQ(page->GetId(), row.windowId) << row.className;
        EXPECT_EQ(page->GetParent(), static_cast<wxWindow*>(run.frame->m_pNotebook)) << row.className;
        EXPECT_EQ(page->GetClassInfo()->GetClassName(), wxString(row.className));
        if (row.helpText) {
            EXPECT_EQ(page->GetHelpText(), row.helpText) << row.className;
            ASSERT_TRUE(page->GetToolTip()) << row.className;
            EXPECT_EQ(page->GetToolTip()->GetTip(), row.helpText) << row.className;
        }
    }
    EXPECT_EQ(g_PageTable[17].windowId, g_PageTable[18].windowId);
}

TEST(AppStart, PagesArePreparedHiddenOnceTheWindowIsLeftAlone) {
    FrameRun run(MachineFromJson(kSmallMachine));
    TessalFrame* f = run.frame;
    // The opening size depends on the header and capability pages: they are there at once.
    for (int number = kPageType0; number <= kPageExtended; ++number)
        EXPECT_NE(f->m_pPages[number - 1], nullptr) << PageRow(number).className;
    // Once the window is on the screen, idle time prepares every page without anyone asking
    // for it: built as the frame makes every page (with the frame's help text and tooltip),
    // and given to the notebook hidden, without a tab.
    uitest::WaitUntil([f] { return f->PagesPrepared(); });
    ASSERT_NE(NativeFunction<int (*)(void*)>("gtk_widget_get_realized"), nullptr);
    for (const PageTableRow& row : g_PageTable) {
        wxPanel* page = f->m_pPages[row.number - 1];
        ASSERT_NE(page, nullptr) << row.className;
        EXPECT_NE(f->m_pNotebook->FindPage(page), wxNOT_FOUND) << row.className;
        EXPECT_FALSE(page->IsShown()) << row.className;
        EXPECT_FALSE(IsVisibleNatively(page)) << row.className;
        // No control of a page that was never shown holds a native window: the toolkit's
        // walks over the realized windows (the end of every busy cursor visits each one) do
        // not grow with the pages prepared.
        EXPECT_EQ(frametest::RealizedControlsIn(page), 0) << row.className;
        EXPECT_EQ(page->GetClassInfo()->GetClassName(), wxString(row.className));
        EXPECT_EQ(page->GetId(), row.windowId) << row.className;
        if (row.helpText) {
            EXPECT_EQ(page->GetHelpText(), row.helpText) << row.className;
            ASSERT_TRUE(page->GetToolTip()) << row.className;
            EXPECT_EQ(page->GetToolTip()->GetTip(), row.helpText) << row.className;
        }
    }
    // The notebook shows the logo page alone, as before.
    EXPECT_EQ(run.Tabs(), std::vector<std::string>{"Corvane"});
    EXPECT_EQ(f->m_pNotebook->GetCurrentPage(), static_cast<wxWindow*>(f->m_pLogo));
}

TEST(AppStart, LogoPageHoldsTheLogoInItsBorders) {
    EXPECT_FALSE(wxPanelLogo::GetBitmapResource("other.xpm").IsOk());
    wxBitmap logo = wxPanelLogo::GetBitmapResource("logo.xpm");
    ASSERT_TRUE(logo.IsOk());
    EXPECT_EQ(logo.GetWidth(), 600);
    EXPECT_EQ(logo.GetHeight(), 419);
    EXPECT_FALSE(TessalFrame::GetIconResource("Corvane").IsOk());
    FrameRun run(MachineFromJson(kSmallMachine));
    wxStaticBitmap* bitmap = nullptr;
    for (wxWindow* child : run.frame->m_pLogo->GetChildren())
        if ((bitmap = wxDynamicCast(child, wxStaticBitmap))) break;
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetSize(), wxSize(640, 433));
    EXPECT_EQ(bitmap->GetName(), "staticBitmap");
    // Fitted to the three nested borders of 5 pixels: the page's scrolled area holds them.
    EXPECT_GE(run.frame->m_pLogo->GetSizer()->GetMinSize().x, 640 + 30);
    EXPECT_GE(run.frame->m_pLogo->GetVirtualSize().x, 640 + 30);
}

TEST(AppStart, ResizingLaysTheSplitterOverTheNewClientArea) {
    FrameRun run(MachineFromJson(kSmallMachine));
    wxWindow* splitter = run.frame->m_pListBox->GetParent();
    uitest::WaitUntilLaidOut(run.frame);
    EXPECT_EQ(splitter->GetSize(), run.frame->GetClientSize());
    run.frame->SetSize(run.frame->GetSize() - wxSize(100, 50));
    uitest::WaitUntilLaidOut(run.frame);
    EXPECT_EQ(splitter->GetSize(), run.frame->GetClientSize());
}

// The main window over this machine's own Linux host, read-only: a selection only reads the
// function's configuration space. Installing the driver needs root; without it, or without a
// host bridge with a Type 0 header at 00:00.0, the test is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "frame_support.h"
#include "machine/host_machine.h"

namespace {

std::vector<unsigned char> SysfsConfig(const std::string& function) {
    std::ifstream in("/sys/bus/pci/devices/" + function + "/config", std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program started over the host with "/all", in a system folder of its own.
struct HostRun {
    HostRun() {
        frametest::ResetProgramState();
        platform::Configure(std::make_shared<machine::HostMachine>(), root.Path());
        ApplyCommandLineSwitches({"quillon64", "/all"});
        frame = CreateMainWindow();
    }
    ~HostRun() {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        frametest::ResetProgramState();
        testsupport::DiscardDriver();
        platform::SimulateProcessExit();
    }
    testsupport::TempDir root;
    TessalFrame* frame = nullptr;
};

}  // namespace

TEST(HostSelection, TheHostBridgeGetsTheType0Page) {
    if (geteuid() != 0) GTEST_SKIP() << "installing the driver on the host needs root";
    std::vector<unsigned char> config = SysfsConfig("0000:00:00.0");
    if (config.size() < 0x40 || config[0x0B] != 0x06 || (config[0x0E] & 0x7F) != 0)
        GTEST_SKIP() << "this machine has no host bridge with a Type 0 header at 00:00.0";

    HostRun run;
    TessalFrame* frame = run.frame;
    int index = -1;
    for (unsigned i = 0; i < frame->m_pListBox->GetCount(); ++i)
        if (frame->m_pListBox->GetString(i).StartsWith("00:00:0")) index = int(i);
    ASSERT_GE(index, 0) << "the host bridge is listed under /all";
    wxCommandEvent event(wxEVT_LISTBOX, ID_LISTBOX);
    event.SetInt(index);
    frame->m_pListBox->GetEventHandler()->ProcessEvent(event);

    ASSERT_NE(g_pCfgImage, nullptr);
    EXPECT_TRUE(std::equal(config.begin(), config.begin() + 0x40, g_pCfgImage)) << "the header as sysfs shows it";
    // The pages the notebook shows (those with a tab).
    std::vector<wxWindow*> shown;
    for (size_t i = 0; i < frame->m_pNotebook->GetPageCount(); ++i)
        if (IsVisibleNatively(frame->m_pNotebook->GetPage(i))) shown.push_back(frame->m_pNotebook->GetPage(i));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], frame->Page(kPageType0));
    for (wxWindow* page : shown) {
        EXPECT_NE(page, frame->Page(kPageType1));
        EXPECT_NE(page, frame->Page(kPageType1_1));
    }
}

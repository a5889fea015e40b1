// The shell of the register page classes on a page of its own: the class made with the shell
// macros is registered with the run-time class information, builds its rows, routes each
// box's text-updated event to its named handler through the static event table, and is
// filled through its binding with the arguments its ShowRegisters takes. Its plain box takes
// any character up to its typing limit, and shows whole a longer value the program sets.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "controls/plaintextctrl.h"
#include "hw/devices.h"
#include "pages/engine/register_page.h"
#include "regpage_support.h"
#include "wait_support.h"

using namespace regtest;
using namespace regpage;

#define Q64_SHELL_TEST_HANDLERS(X, cls) \
    X(cls, OnTextctrlControlUpdated, 951) X(cls, OnTextctrlPlainUpdated, 953)

class wxPanelShellTest : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelShellTest, 950)
    // Takes the device id, as the pages of chips with several layouts do.
    void ShowRegisters(unsigned short usDeviceId, unsigned char* cfg);
    Q64_SHELL_TEST_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelShellTest)
    unsigned short shownFor = 0;
};

namespace {

constexpr Row kRows[] = {
    Box("Control", 0x40, 951, 2),
    Text("Status", 0x42, 952, 2),
    PlainBox("Plain", 0x44, 953, 4).MaxLength(4),  // eight digits shown, four typed
    UnstoredBox("Unstored", 0x48, 954, 1),
};
constexpr Item kLayout[] = {Separator(), Column(0, 3), Separator()};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelShellTest, "Shell only", Q64_SHELL_TEST_HANDLERS)

void wxPanelShellTest::ShowRegisters(unsigned short usDeviceId, unsigned char* cfg) {
    m_pCfg = cfg;
    shownFor = usDeviceId;
    RegisterRows::Fill fill(m_rows, cfg);
    for (int row = 0; row < m_rows.RowCount(); ++row) m_rows.Show(row, m_rows.Entry(row).offset);
}

TEST(RegisterPageShell, BuildsRegistersAndRoutesEditsToTheNamedHandlers) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "shell");
    const PageBinding& binding = Binding<wxPanelShellTest>::value;
    auto* page = static_cast<wxPanelShellTest*>(binding.create(frame, 950, wxDefaultPosition, wxSize(300, -1), 0));
    frame->Show();
    EXPECT_EQ(page->GetId(), 950);
    EXPECT_EQ(page->GetName(), "panel");
    EXPECT_EQ(page->GetToolTipText(), "Shell only");
    EXPECT_TRUE(page->IsKindOf(wxCLASSINFO(wxPanelShellTest)));
    EXPECT_TRUE(wxCLASSINFO(wxPanelShellTest)->IsKindOf(wxCLASSINFO(wxPanel)));
    EXPECT_EQ(binding.showEEPROM, nullptr);

    Image image(0x100);
    image.Put16(0x40, 0x1234);
    image.Put16(0x42, 0xBEEF);
    image.Put32(0x44, 0x89ABCDEF);
    DeviceRecord record{};
    record.usDeviceId = 0x1B26;
    binding.showRegisters(page, record, image.data());
    EXPECT_EQ(page->shownFor, 0x1B26);
    EXPECT_EQ(ValueText(page, 951), "1234");
    EXPECT_EQ(ValueText(page, 952), "BEEF");
    // The program's value is shown whole, although only four characters can be typed.
    EXPECT_EQ(ValueText(page, 953), "89ABCDEF");

    Type(page, 951, "5A5A");
    EXPECT_EQ(Recorded(), Register(0x40, 2));
    EXPECT_EQ(image[0x40], 0x5A);
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    // A plain box's text is read the lenient way: "12G4" stores 0x12.
    Type(page, 953, "12G4");
    EXPECT_EQ(Recorded(), Register(0x44, 4));
    EXPECT_EQ(image[0x44], 0x12);
    EXPECT_EQ(image[0x45], 0);
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    // A box without a handler stores nothing.
    Type(page, 954, "77");
    EXPECT_TRUE(Recorded().empty());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(RegisterPageShell, APlainBoxTakesAnyCharacterUpToItsTypingLimit) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "shell", wxPoint(50, 50), wxSize(500, 300));
    auto* page = new wxPanelShellTest(frame);
    auto* box = dynamic_cast<wxPlainTextCtrl*>(page->FindWindow(953));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMaxLength(), 4u);
    box->SetValue("");
    uitest::FocusAndWait(box);
    uitest::UserInput user;
    for (int key : {'x', '1', 'g', '2', '3'}) user.Char(key);
    EXPECT_EQ(box->GetValue(), "x1g2");
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// The real file dialog of "Load EEPROM File", shown over the window on the demo machine and
// cancelled with the Escape key as a user cancels it, with the notebook's accessible objects in
// use as an assistive tool uses them: GTK, GLib and ATK say nothing all the while.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "accessible_support.h"
#include "frame_support.h"
#include "native_complaints.h"
#include "wait_support.h"

using frametest::FrameRun;
using uitest::NativeComplaints;
using testsupport::TempDir;

namespace {

// Cancels each modal dialog the program shows with the Escape key, once the dialog's window
// is on the screen and has the keyboard.
class CancelWithEscape : public wxModalDialogHook {
public:
    CancelWithEscape() {
        Register();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    }
    ~CancelWithEscape() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        // The toolkit's file dialog enters twice (its own ShowModal, then the dialog's).
        if (dialog != m_dialog) ++shown;
        m_dialog = dialog;
        // The dialog's modal loop runs the timers: the poll waits there for the window.
        m_timer.Start(10);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        m_dialog = nullptr;
        m_timer.Stop();
    }

private:
    void Poll() {
        static auto isActive = NativeFunction<int (*)(void*)>("gtk_window_is_active");
        if (!m_dialog || !m_dialog->IsShown() || !isActive || !isActive(m_dialog->GetHandle())) return;
        m_timer.Stop();
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
    }
    wxDialog* m_dialog = nullptr;
    wxTimer m_timer;
};

}  // namespace

TEST(FileDialog, CancellingLoadEepromFileLeavesGtkQuiet) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    uitest::WaitUntil([&] { return run.frame->IsShownOnScreen() && run.frame->PagesPrepared(); });
    // The pages of other families wait hidden in the notebook.
    for (const char* at : {"10:00:0", "11:10:0", "03:00:0"}) ASSERT_GE(run.Select(at), 0);
    uitest::WaitUntilLaidOut(run.frame);
    // An assistive tool reads the notebook's tabs, as it does before and after the dialog.
    ASSERT_EQ(a11ytest::TabsOf(run.frame->m_pNotebook).size(), run.Pages().size());
    ASSERT_TRUE(run.Enabled(ID_MENU_LOAD_EEPROM_FILE));
    std::vector<unsigned char> before(std::begin(ep), std::end(ep));
    NativeComplaints complaints;
    CancelWithEscape cancel;
    for (int round = 0; round < 2; ++round) {
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        uitest::WaitUntilLaidOut(run.frame);
        EXPECT_EQ(a11ytest::TabsOf(run.frame->m_pNotebook).size(), run.Pages().size());
    }
    EXPECT_EQ(cancel.shown, 2);
    EXPECT_EQ(std::vector<unsigned char>(std::begin(ep), std::end(ep)), before) << "a cancel loaded an image";
    EXPECT_TRUE(complaints.lines.empty()) << complaints.lines.size() << " complaints, the first: "
                                          << (complaints.lines.empty() ? "" : complaints.lines.front());
}

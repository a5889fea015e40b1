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
#include "wait_support.h"

using frametest::FrameRun;
using testsupport::TempDir;

namespace {

// Collects the warnings and critical messages that GLib's log receives (GTK's, GLib's, ATK's
// assertions among them) while it lives; the messages of other levels pass on.
class NativeComplaints {
public:
    using Handler = void (*)(const char* domain, int level, const char* message, void* data);
    NativeComplaints() {
        static auto setDefault = NativeFunction<Handler (*)(Handler, void*)>("g_log_set_default_handler");
        static auto defaultHandler = NativeFunction<Handler>("g_log_default_handler");
        m_set = setDefault;
        m_default = defaultHandler;
        if (m_set) m_previous = m_set(&Collect, this);
    }
    ~NativeComplaints() {
        if (m_set) m_set(m_previous ? m_previous : m_default, nullptr);
    }
    NativeComplaints(const NativeComplaints&) = delete;
    NativeComplaints& operator=(const NativeComplaints&) = delete;
    std::vector<std::string> lines;

private:
    static void Collect(const char* domain, int level, const char* message, void* self) {
        constexpr int kCritical = 1 << 3, kWarning = 1 << 4;
        auto* complaints = static_cast<NativeComplaints*>(self);
        if (level & (kCritical | kWarning))
            complaints->lines.push_back(std::string(domain ? domain : "") + ": " + (message ? message : ""));
        else if (complaints->m_default)
            complaints->m_default(domain, level, message, nullptr);
    }
    Handler (*m_set)(Handler, void*) = nullptr;
    Handler m_default = nullptr;
    Handler m_previous = nullptr;
};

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

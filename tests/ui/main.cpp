// The GUI tests' entry: the toolkit is started once with a plain application object, an
// assertion of the toolkit fails the running test instead of opening a dialog, and help
// texts are kept as in the program. The tests need an X display (scripts/test starts Xvfb).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

#include "controls/gtk_native.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE() << "toolkit assertion at " << file.ToStdString() << ":" << line << " in " << func.ToStdString()
                  << ": " << cond.ToStdString() << " " << msg.ToStdString();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest asks for the list before it runs them) needs no toolkit.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "test_ui: no X display (run it under xvfb-run, as scripts/test does)\n");
        return 1;
    }
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "test_ui: the toolkit did not start\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    // GTK's animations are off, as a user may turn them off: a colour or a state takes its
    // final look at once rather than after a transition of a few hundred milliseconds, so that
    // what a test reads never depends on how far the machine got with the transition.
    auto settings = NativeFunction<void* (*)()>("gtk_settings_get_default");
    auto set = NativeFunction<void (*)(void*, const char*, ...)>("g_object_set");
    if (settings && set && settings()) set(settings(), "gtk-enable-animations", 0, nullptr);
    wxHelpProvider::Set(new wxSimpleHelpProvider);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

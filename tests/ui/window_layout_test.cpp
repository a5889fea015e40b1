// The main window as the user sees it on the demo machine: at its opening size every value
// control of every page of every listed function is wholly visible or reachable by
// scrolling, and none is narrower than its text; the header and capability pages show whole;
// the list shows its lines; a resize grows the notebook; and the whole run prints no
// Gtk-CRITICAL and no Gtk-WARNING.
//
// With QUILLON64_SHOT_DIR set, the sweep also saves a screenshot of the window with every page
// it shows, and of a page that scrolls also scrolled to its end (limited to the functions
// whose list line starts with QUILLON64_SHOT_FUNCTION, when set).
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "controls/gtk_native.h"
#include "frame_support.h"
#include "wait_support.h"

using frametest::FrameRun;
using testsupport::TempDir;

namespace {


// Everything the process writes to its standard error while the object lives, kept apart
// and passed on to the real standard error at the end.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(2);
        if (m_file && m_saved >= 0) dup2(fileno(m_file), 2);
    }
    ~StderrCapture() { Stop(); }
    std::string Stop() {
        if (m_saved < 0) return m_text;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
        if (m_file) {
            std::rewind(m_file);
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0) m_text.append(buffer, n);
            std::fclose(m_file);
            m_file = nullptr;
        }
        std::fputs(m_text.c_str(), stderr);
        return m_text;
    }

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
    std::string m_text;
};

std::vector<std::string> GtkComplaints(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos ||
            line.find("GLib-GObject-CRITICAL") != std::string::npos || line.find("Gdk-CRITICAL") != std::string::npos)
            found.push_back(line);
    return found;
}

// The controls that show a register or field value: text boxes, bordered static texts, combo
// and check boxes, at any depth below the page.
void ValueControls(wxWindow* parent, std::vector<wxWindow*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        bool value = dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxComboBox*>(child) ||
                     dynamic_cast<wxCheckBox*>(child) ||
                     (dynamic_cast<wxStaticText*>(child) && child->HasFlag(wxBORDER_STATIC));
        if (value && child->IsShown()) out.push_back(child);
        ValueControls(child, out);
    }
}

// The width the control has for its text, and the width its text needs there (0 when the
// toolkit cannot say). A text box shows its text in the text area GTK leaves inside its
// padding and border; a combo box in the text area of its entry, beside its button, and it
// must have room for each of its choices, the one it shows now and those the user may pick.
struct TextRoom {
    int has = 0, needs = 0;
};

// The width of the text area of a GTK entry (0 when the toolkit cannot say).
int TextAreaWidth(void* entry) {
    struct Rectangle {
        int x, y, width, height;
    } area{};
    using GetTextArea = void (*)(void* entry, Rectangle* area);
    static auto getTextArea = NativeFunction<GetTextArea>("gtk_entry_get_text_area");
    if (getTextArea && entry) getTextArea(entry, &area);
    return area.width;
}

TextRoom RoomForText(wxWindow* control) {
    TextRoom room{control->GetClientSize().x, 0};
    if (auto* box = dynamic_cast<wxTextCtrl*>(control)) {
        room.has = TextAreaWidth(box->GetHandle());
        room.needs = box->GetValue().empty() ? 0 : box->GetTextExtent(box->GetValue()).x;
    } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
        static auto entryOf = NativeFunction<void* (*)(void*)>("gtk_bin_get_child");
        room.has = entryOf ? TextAreaWidth(entryOf(combo->GetHandle())) : 0;
        wxArrayString texts = combo->GetStrings();
        texts.push_back(combo->GetValue());
        for (const wxString& text : texts)
            if (!text.empty()) room.needs = std::max(room.needs, combo->GetTextExtent(text).x);
    } else if (dynamic_cast<wxCheckBox*>(control)) {
        room.has = control->GetSize().x;
        room.needs = control->GetBestSize().x;
    } else {
        wxClientDC dc(control);
        dc.SetFont(control->GetFont());
        room.needs = dc.GetMultiLineTextExtent(control->GetLabel()).x;
    }
    return room;
}

// The part of the screen where a page's content can be seen: its client area, within the
// notebook and within the frame's client area.
wxRect VisibleArea(wxScrolledWindow* page, TessalFrame* frame) {
    wxRect area(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
    area.Intersect(frame->m_pNotebook->GetScreenRect());
    area.Intersect(wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize()));
    return area;
}

// Where the control lies in the page's scrolled area.
wxRect VirtualRect(wxScrolledWindow* page, wxWindow* control) {
    wxPoint at;
    for (wxWindow* w = control; w && w != page; w = w->GetParent()) at += w->GetPosition();
    return wxRect(page->CalcUnscrolledPosition(at), control->GetSize());
}

std::string Describe(const std::string& what, wxWindow* control) {
    wxString text = control->GetLabel();
    if (auto* box = dynamic_cast<wxTextCtrl*>(control)) text = box->GetValue();
    if (auto* combo = dynamic_cast<wxComboBox*>(control)) text = combo->GetValue();
    return what + " control " + std::to_string(control->GetId()) + " \"" + text.ToStdString() + "\"";
}

// Scrolls the page from its start just far enough across and down that the far edges of
// `rect` (in the page's scrolled area) come into a view of `room` pixels.
void ScrollToShow(wxScrolledWindow* page, const wxRect& rect, wxSize room) {
    int rateX = 0, rateY = 0;
    page->GetScrollPixelsPerUnit(&rateX, &rateY);
    auto units = [](int end, int space, int rate) {
        return rate > 0 && end > space ? (end - space + rate - 1) / rate : 0;
    };
    page->Scroll(units(rect.GetRight() + 1, room.x, rateX), units(rect.GetBottom() + 1, room.y, rateY));
}

// Checks the notebook's current page: every value control is as wide as its text and lies
// inside the page's scrolled area, which the page's visible area shows whole or can be
// scrolled over; scrolled across and down, the page shows its last controls whole.
void CheckCurrentPage(TessalFrame* frame, const std::string& what) {
    auto* page = dynamic_cast<wxScrolledWindow*>(frame->m_pNotebook->GetCurrentPage());
    ASSERT_NE(page, nullptr) << what << ": a page that cannot scroll";
    page->Scroll(0, 0);
    uitest::WaitUntilLaidOut(page);
    wxRect visible = VisibleArea(page, frame);
    EXPECT_EQ(visible.GetSize(), page->GetClientSize()) << what << ": the page is cut by the notebook or the frame";
    wxSize area = page->GetVirtualSize();
    int rateX = 0, rateY = 0;
    page->GetScrollPixelsPerUnit(&rateX, &rateY);
    if (area.x > visible.width) {
        EXPECT_GT(rateX, 0) << what << " is wider than the notebook and cannot scroll across";
    }
    if (area.y > visible.height) {
        EXPECT_GT(rateY, 0) << what << " is taller than the notebook and cannot scroll down";
    }

    std::vector<wxWindow*> controls;
    ValueControls(page, controls);
    wxWindow* rightmost = nullptr;
    wxWindow* lowest = nullptr;
    int right = -1, bottom = -1;
    for (wxWindow* control : controls) {
        TextRoom room = RoomForText(control);
        EXPECT_GE(room.has, room.needs) << Describe(what, control) << " is narrower than its text";
        wxRect rect = VirtualRect(page, control);
        EXPECT_TRUE(wxRect(area).Contains(rect))
            << Describe(what, control) << " lies outside the page's area: " << rect.x << "," << rect.y << " "
            << rect.width << "x" << rect.height << " in " << area.x << "x" << area.y;
        EXPECT_LE(rect.width, visible.width) << Describe(what, control);
        EXPECT_LE(rect.height, visible.height) << Describe(what, control);
        if (rect.GetRight() > right) {
            right = rect.GetRight();
            rightmost = control;
        }
        if (rect.GetBottom() > bottom) {
            bottom = rect.GetBottom();
            lowest = control;
        }
    }
    // Scrolled across and down as far as each needs, the page shows the controls at its right
    // and bottom ends whole: the scrolling reaches the ends of the page's area. (The rightmost
    // control may stand at the top of the page and the lowest at its left, so each is brought
    // into view on its own, as the user would scroll to it.)
    for (wxWindow* control : {rightmost, lowest}) {
        if (!control) continue;
        ScrollToShow(page, VirtualRect(page, control), visible.GetSize());
        uitest::WaitUntilLaidOut(page);
        EXPECT_TRUE(VisibleArea(page, frame).Contains(control->GetScreenRect()))
            << Describe(what, control) << " cannot be scrolled into view";
    }
    page->Scroll(0, 0);
}

void MaybeScreenshot(const FrameRun& run, int index, size_t tab) {
    const char* dir = std::getenv("QUILLON64_SHOT_DIR");
    if (!dir || !*dir) return;
    const char* only = std::getenv("QUILLON64_SHOT_FUNCTION");
    std::string line = run.ListLine(index);
    if (only && *only && line.rfind(only, 0) != 0) return;
    std::string name = line.substr(0, 7);
    for (char& c : name)
        if (c == ':') c = '-';
    std::string title = run.frame->m_pNotebook->GetPageText(tab).ToStdString();
    for (char& c : title)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The window as the user sees it, at the start of the page and, where the page scrolls,
    // also scrolled to its end.
    auto shoot = [&](const std::string& suffix) {
        uitest::WaitUntilDrawn(run.frame);
        wxRect window = run.frame->GetScreenRect();
        std::string path = std::string(dir) + "/" + name + "_" + std::to_string(tab) + "_" + title + suffix + ".png";
        std::string command = "import -window root -crop " + std::to_string(window.width) + "x" +
                              std::to_string(window.height) + "+" + std::to_string(window.x) + "+" +
                              std::to_string(window.y) + " +repage '" + path + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no screenshot: " << command;
    };
    shoot("");
    auto* page = dynamic_cast<wxScrolledWindow*>(run.frame->m_pNotebook->GetCurrentPage());
    if (!page) return;
    wxSize area = page->GetVirtualSize(), client = page->GetClientSize();
    if (area.x > client.x || area.y > client.y) {
        page->Scroll(area.x, area.y);
        shoot("_end");
        page->Scroll(0, 0);
    }
}

// An assistive tool as GTK's accessibility bridge serves it: it takes the notebook's pages as
// accessible objects and, whenever one of them changes state, reads its name and its states.
class AssistiveTool {
public:
    explicit AssistiveTool(wxWindow* notebook) : m_notebook(notebook) {}
    // Takes every page of the notebook as it is now.
    void Follow() {
        using GetAccessible = void* (*)(void* widget);
        using RefChild = void* (*)(void* accessible, int index);
        using ChildCount = int (*)(void* accessible);
        using Connect = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                          void* destroy, int flags);
        static auto accessible = NativeFunction<GetAccessible>("gtk_widget_get_accessible");
        static auto refChild = NativeFunction<RefChild>("atk_object_ref_accessible_child");
        static auto count = NativeFunction<ChildCount>("atk_object_get_n_accessible_children");
        static auto connect = NativeFunction<Connect>("g_signal_connect_data");
        static auto unref = NativeFunction<void (*)(void*)>("g_object_unref");
        if (!accessible || !refChild || !count || !connect || !unref) return;
        void* book = accessible(m_notebook->GetHandle());
        for (int i = 0, n = count(book); i < n; ++i) {
            void* page = refChild(book, i);
            connect(page, "state-change", reinterpret_cast<void (*)()>(&OnStateChange), nullptr, nullptr, 0);
            unref(page);
        }
    }

private:
    static void OnStateChange(void* page, const char* /*state*/, int /*set*/, void* /*data*/) {
        static auto name = NativeFunction<const char* (*)(void*)>("atk_object_get_name");
        static auto states = NativeFunction<void* (*)(void*)>("atk_object_ref_state_set");
        static auto unref = NativeFunction<void (*)(void*)>("g_object_unref");
        if (name) name(page);
        if (states && unref)
            if (void* set = states(page)) unref(set);
    }
    wxWindow* m_notebook;
};

}  // namespace

TEST(WindowLayout, EveryValueOfEveryPageCanBeSeenAndGtkStaysQuiet) {
    TempDir state;
    StderrCapture capture;
    {
        FrameRun run(frametest::DemoMachine(state.Path()));
        TessalFrame* frame = run.frame;
        uitest::WaitUntilLaidOut(frame);
        ASSERT_GT(run.Count(), 0);
        AssistiveTool tool(frame->m_pNotebook);

        // The list shows its lines whole, as far as the screen leaves room beside the header
        // and capability pages (on the demo machine it does not for the longest line).
        auto* splitter = static_cast<wxSplitterWindow*>(frame->m_pListBox->GetParent());
        int pages = 0;
        for (int number = kPageType0; number <= kPageExtended; ++number)
            if (frame->Page(number)) pages = std::max(pages, frame->Page(number)->GetSizer()->GetMinSize().x);
        int room = frame->GetClientSize().x - splitter->GetSashSize() - pages;
        const int splitterBorders = 4;
        EXPECT_GE(frame->m_pListBox->GetSize().x + splitterBorders, std::min(frame->m_pListBox->GetBestSize().x, room));
        EXPECT_GE(frame->m_pListBox->GetSize().x, 130);

        for (int index = 0; index < run.Count(); ++index) {
            run.Select(index);
            uitest::WaitUntilLaidOut(frame);
            tool.Follow();
            std::string function = run.ListLine(index);
            for (size_t tab = 0; tab < frame->m_pNotebook->GetPageCount(); ++tab) {
                frame->m_pNotebook->SetSelection(tab);
                uitest::WaitUntilLaidOut(frame);
                std::string what = function.substr(0, 7) + " \"" + frame->m_pNotebook->GetPageText(tab).ToStdString() + "\"";
                CheckCurrentPage(frame, what);
                MaybeScreenshot(run, index, tab);
                // The header and capability pages show whole at the opening size.
                for (int number = kPageType0; number <= kPageExtended; ++number)
                    if (frame->m_pNotebook->GetCurrentPage() == frame->Page(number)) {
                        wxWindow* page = frame->Page(number);
                        wxSize needed = page->GetSizer()->GetMinSize();
                        EXPECT_GE(page->GetClientSize().x, needed.x) << what << " needs scrolling across";
                        EXPECT_GE(page->GetClientSize().y, needed.y) << what << " needs scrolling down";
                    }
            }
        }
        // A rescan brings the logo back.
        run.Menu(ID_MENU_RESCAN);
        uitest::WaitUntilLaidOut(frame);
    }
    uitest::ProcessPending();
    std::vector<std::string> complaints = GtkComplaints(capture.Stop());
    EXPECT_TRUE(complaints.empty()) << complaints.size() << " GTK complaints, the first: " << complaints.front();
}

TEST(WindowLayout, OpensWithinTheScreenAndTheNotebookFollowsTheFrame) {
    TempDir state;
    StderrCapture capture;
    FrameRun run(frametest::DemoMachine(state.Path()));
    TessalFrame* frame = run.frame;
    uitest::WaitUntilLaidOut(frame);
    wxRect screen = wxDisplay(0u).GetClientArea();
    wxSize opening = frame->GetSize();
    EXPECT_LE(opening.x, screen.width);
    EXPECT_LE(opening.y, screen.height);
    EXPECT_GE(opening.x, 830);
    EXPECT_GE(opening.y, 550);

    run.Select("10:00:0");
    uitest::WaitUntilLaidOut(frame);
    wxSize notebook = frame->m_pNotebook->GetSize();
    wxSize page = frame->m_pNotebook->GetCurrentPage()->GetSize();
    int list = frame->m_pListBox->GetSize().x;

    // Smaller: the notebook gives up what the frame loses, the list keeps its width, and the
    // page scrolls.
    frame->SetSize(wxSize(opening.x - 200, opening.y - 150));
    uitest::WaitUntilLaidOut(frame);
    EXPECT_EQ(frame->m_pNotebook->GetSize(), notebook - wxSize(200, 150));
    EXPECT_EQ(frame->m_pListBox->GetSize().x, list);
    EXPECT_EQ(frame->m_pNotebook->GetCurrentPage()->GetSize(), page - wxSize(200, 150));
    CheckCurrentPage(frame, "the shrunk window");

    // And back: the notebook grows again.
    frame->SetSize(opening);
    uitest::WaitUntilLaidOut(frame);
    EXPECT_EQ(frame->m_pNotebook->GetSize(), notebook);
    EXPECT_EQ(frame->m_pNotebook->GetCurrentPage()->GetSize(), page);

    // Given less room than the pages' sizes, GTK has nothing to complain about.
    std::vector<std::string> complaints = GtkComplaints(capture.Stop());
    EXPECT_TRUE(complaints.empty()) << complaints.size() << " GTK complaints, the first: " << complaints.front();
}

TEST(WindowLayout, TheUartEepromPageCanBeSeenUnderItsSwitch) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    uitest::WaitUntilLaidOut(run.frame);
    for (int index = 0; index < run.Count(); ++index) {
        if (run.ListLine(index).find("SU-68") == std::string::npos) continue;
        run.Select(index);
        uitest::WaitUntilLaidOut(run.frame);
        for (size_t tab = 0; tab < run.frame->m_pNotebook->GetPageCount(); ++tab) {
            run.frame->m_pNotebook->SetSelection(tab);
            uitest::WaitUntilLaidOut(run.frame);
            CheckCurrentPage(run.frame, run.ListLine(index).substr(0, 7) + " \"" +
                                            run.frame->m_pNotebook->GetPageText(tab).ToStdString() + "\"");
            MaybeScreenshot(run, index, tab);
        }
    }
}

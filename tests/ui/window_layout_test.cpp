// The main window as the user sees it on the demo machine, on a screen of 1920 x 1080 and on
// one of 1280 x 800 (own-display gives the suites named "...On<size>" a screen of that size):
// the window opens within the screen's work area, centred in it, large enough for every page
// of every listed function where the screen allows (on 1920 x 1080 every value control of every
// page then shows whole without scrolling); every value control of every page is wholly
// visible or can be scrolled into view, and none is narrower than its text; a page larger than
// its area shows classic scroll bars, drawn beside its content; every selection shows each
// page from its top left; a resize grows the notebook; and the whole run prints no
// Gtk-CRITICAL and no Gtk-WARNING.
//
// With QUILLON64_SHOT_DIR set, the sweeps also save a screenshot of the window with every page
// they show, and of a page that scrolls also scrolled to its end (limited to the functions
// whose list line starts with QUILLON64_SHOT_FUNCTION, when set); the file names start with
// the screen's size.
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
#include <tuple>

#include "accessible_support.h"
#include "app/dispatch.h"
#include "controls/gtk_native.h"
#include "frame_support.h"
#include "wait_support.h"

using frametest::FrameRun;
using testsupport::TempDir;

namespace {

// Waits until the toolkit has mapped and laid out what the last step changed, in every
// top-level window.
void Settle() {
    for (wxWindow* top : wxTopLevelWindows) uitest::WaitUntilLaidOut(top);
}

void WaitUntilShownOnScreen(wxWindow* window) {
    uitest::WaitUntil([window] { return window->IsShownOnScreen(); });
    Settle();
}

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

// Where the control lies in the page's scrolled area (from where the toolkit shows it: a
// control inside a group's box stands inside the box's border).
wxRect VirtualRect(wxScrolledWindow* page, wxWindow* control) {
    wxPoint at = control->GetScreenPosition() - page->ClientToScreen(wxPoint(0, 0));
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

// The screen the suite's cases run on, as own-display was asked to give it.
wxSize ExpectedScreen() {
    const char* screen = std::getenv("QUILLON64_SCREEN");
    int width = 0, height = 0;
    if (!screen || std::sscanf(screen, "%dx%d", &width, &height) != 2) return wxSize();
    return wxSize(width, height);
}

// Fails the case unless the display is the screen the suite needs.
void ExpectScreen(const wxSize& screen) {
    ASSERT_EQ(ExpectedScreen(), screen) << "the case needs QUILLON64_SCREEN set to its screen (CTest sets it)";
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), screen)
        << "own-display gives the case a screen of QUILLON64_SCREEN (without Xvfb it runs on the caller's display)";
}

// A scroll bar of a page as GTK draws it.
struct ScrollBar {
    bool drawn = false;   // mapped: on the screen
    int thickness = 0;    // across its own direction
    bool beside = false;  // the page's content area leaves room for it (not drawn over the content)
};

ScrollBar ScrollBarOf(wxWindow* page, int orientation) {
    using Get = void* (*)(void*);
    static auto vertical = NativeFunction<Get>("gtk_scrolled_window_get_vscrollbar");
    static auto horizontal = NativeFunction<Get>("gtk_scrolled_window_get_hscrollbar");
    static auto child = NativeFunction<Get>("gtk_bin_get_child");
    static auto mapped = NativeFunction<int (*)(void*)>("gtk_widget_get_mapped");
    static auto width = NativeFunction<int (*)(void*)>("gtk_widget_get_allocated_width");
    static auto height = NativeFunction<int (*)(void*)>("gtk_widget_get_allocated_height");
    ScrollBar bar;
    void* scrolled = page->GetHandle();
    if (!vertical || !horizontal || !child || !mapped || !width || !height || !scrolled) return bar;
    void* widget = (orientation == wxVERTICAL ? vertical : horizontal)(scrolled);
    void* content = child(scrolled);
    if (!widget || !content) return bar;
    bar.drawn = mapped(widget) != 0;
    if (orientation == wxVERTICAL) {
        bar.thickness = width(widget);
        bar.beside = width(content) + bar.thickness <= width(scrolled);
    } else {
        bar.thickness = height(widget);
        bar.beside = height(content) + bar.thickness <= height(scrolled);
    }
    return bar;
}

// What a sweep asks of each page.
enum class Fit {
    Whole,           // the page shows whole at its start: every value control visible, no scrolling
    WholeOrScrolls,  // every value control visible or reachable by scrolling
    Scrolls,         // larger than its area, every value control reachable by scrolling
};

// Checks the notebook's current page: every value control is as wide as its text and lies
// inside the page's scrolled area, which the page's visible area shows whole or can be
// scrolled over with classic scroll bars; scrolled across and down, the page shows its last
// controls whole. The page is left scrolled as far as its last controls needed, so that the
// next selection shows whether it brings the page back to its start.
void CheckCurrentPage(TessalFrame* frame, const std::string& what, Fit fit = Fit::WholeOrScrolls) {
    auto* page = dynamic_cast<wxScrolledWindow*>(frame->m_pNotebook->GetCurrentPage());
    ASSERT_NE(page, nullptr) << what << ": a page that cannot scroll";
    EXPECT_EQ(page->GetViewStart(), wxPoint(0, 0)) << what << " does not show its start";
    wxRect visible = VisibleArea(page, frame);
    EXPECT_EQ(visible.GetSize(), page->GetClientSize()) << what << ": the page is cut by the notebook or the frame";
    wxSize area = page->GetVirtualSize();
    int rateX = 0, rateY = 0;
    page->GetScrollPixelsPerUnit(&rateX, &rateY);
    EXPECT_FALSE(HasOverlayScrollBars(page)) << what << " has overlay scroll bars, which show only under the pointer";
    bool across = area.x > visible.width, down = area.y > visible.height;
    if (fit == Fit::Whole) {
        EXPECT_FALSE(across) << what << " is wider than its area: " << area.x << " > " << visible.width;
        EXPECT_FALSE(down) << what << " is taller than its area: " << area.y << " > " << visible.height;
    }
    if (fit == Fit::Scrolls) {
        EXPECT_TRUE(across || down) << what << " is not larger than its area";
    }
    for (auto [larger, orientation, rate, name] : {std::tuple{across, wxHORIZONTAL, rateX, "across"},
                                                   std::tuple{down, wxVERTICAL, rateY, "down"}}) {
        if (!larger) continue;
        EXPECT_GT(rate, 0) << what << " is larger than the notebook and cannot scroll " << name;
        ScrollBar bar = ScrollBarOf(page, orientation);
        EXPECT_TRUE(bar.drawn && bar.thickness > 0) << what << " scrolls " << name << " without a scroll bar drawn";
        EXPECT_TRUE(bar.beside) << what << ": the scroll bar " << name << " lies over the page's content";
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
        if (fit == Fit::Whole) {
            EXPECT_TRUE(visible.Contains(control->GetScreenRect())) << Describe(what, control) << " is not wholly visible";
        }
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
}

std::string ScreenName() {
    wxSize screen = wxDisplay(0u).GetGeometry().GetSize();
    return std::to_string(screen.x) + "x" + std::to_string(screen.y);
}

// A screenshot of the window with the page in front, the `shot`th page of the function.
void MaybeScreenshot(const FrameRun& run, int index, size_t shot, const std::string& label = "") {
    const char* dir = std::getenv("QUILLON64_SHOT_DIR");
    if (!dir || !*dir) return;
    const char* only = std::getenv("QUILLON64_SHOT_FUNCTION");
    std::string line = run.ListLine(index);
    if (only && *only && line.rfind(only, 0) != 0) return;
    std::string name = line.substr(0, 7);
    for (char& c : name)
        if (c == ':') c = '-';
    std::string title = run.frame->m_pNotebook->GetPageText(size_t(run.frame->m_pNotebook->GetSelection())).ToStdString();
    for (char& c : title)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    std::string prefix = std::string(dir) + "/" + ScreenName() + label + "_" + name + "_" + std::to_string(shot) + "_" + title;
    // The window as the user sees it, at the start of the page and, where the page scrolls,
    // also scrolled to its end.
    auto shoot = [&](const std::string& suffix) {
        Settle();
        wxRect window = run.frame->GetScreenRect();
        std::string path = prefix + suffix + ".png";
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

// Brings a tab forward as the user does who picks a function in the list, then a tab: the
// focus is outside the pages (GTK moves the focus from a page into the next one, and scrolls
// to it, only where it was inside the notebook's pages).
void SelectTab(TessalFrame* frame, size_t tab) {
    frame->m_pListBox->SetFocus();
    frame->m_pNotebook->SetSelection(tab);
}

// Selects a function as a click on its list line does: the list takes the focus, then the
// selection.
void SelectFunction(FrameRun& run, int index) {
    run.frame->m_pListBox->SetFocus();
    run.Select(index);
}

// The pages the notebook shows, in order: the pages of the selected function's set (the pages
// of other functions stay in the notebook hidden, without a tab, and idle time may still add
// pages to it, so a page's tab index holds only until the next events are processed).
std::vector<wxWindow*> ShownPages(TessalFrame* frame) {
    std::vector<wxWindow*> pages;
    for (size_t tab = 0; tab < frame->m_pNotebook->GetPageCount(); ++tab)
        if (IsVisibleNatively(frame->m_pNotebook->GetPage(tab))) pages.push_back(frame->m_pNotebook->GetPage(tab));
    return pages;
}

// The page's tab index now.
size_t TabOf(TessalFrame* frame, wxWindow* page) { return size_t(frame->m_pNotebook->FindPage(page)); }

// Every page the frame's notebook shows opens at its start.
void ExpectPagesAtTheirStart(TessalFrame* frame, const std::string& function) {
    for (wxWindow* shown : ShownPages(frame)) {
        if (auto* page = dynamic_cast<wxScrolledWindow*>(shown)) {
            EXPECT_EQ(page->GetViewStart(), wxPoint(0, 0)) << function.substr(0, 7) << " \""
                                                           << frame->m_pNotebook->GetPageText(TabOf(frame, page))
                                                           << "\" opens scrolled";
        }
    }
}

// Selects every listed function in turn and checks each of its pages as `fit` says: each page
// shows its start when the function is selected, then CheckCurrentPage (which leaves it
// scrolled). Answers the sizer minimums of the pages shown, each dimension its largest.
wxSize SweepEveryPage(FrameRun& run, Fit fit, const std::string& label = "") {
    TessalFrame* frame = run.frame;
    a11ytest::AssistiveTool tool(frame->m_pNotebook);
    wxSize largest;
    for (int index = 0; index < run.Count(); ++index) {
        SelectFunction(run, index);
        Settle();
        tool.Follow();
        std::string function = run.ListLine(index);
        ExpectPagesAtTheirStart(frame, function);
        size_t shot = 0;
        for (wxWindow* page : ShownPages(frame)) {
            SelectTab(frame, TabOf(frame, page));
            Settle();
            EXPECT_EQ(frame->m_pNotebook->GetCurrentPage(), page) << "the tab did not come forward";
            std::string what = function.substr(0, 7) + " \"" +
                               frame->m_pNotebook->GetPageText(TabOf(frame, page)).ToStdString() + "\"";
            largest.IncTo(page->GetSizer()->GetMinSize());
            MaybeScreenshot(run, index, shot++, label);
            CheckCurrentPage(frame, what, fit);
        }
    }
    return largest;
}

// The largest page (each dimension) that a listed function may show, built.
wxSize LargestPageItMayShow(FrameRun& run) {
    wxSize largest;
    for (int number = kPageType0; number <= kPageExtended; ++number)
        largest.IncTo(run.frame->Page(number)->GetSizer()->GetMinSize());
    for (int i = 0; i < run.frame->m_nNumberOfDevice; ++i)
        for (int number : PagesItMayShow(g_arrDevices[size_t(i)], g_blNoEP, g_blSu6xEP))
            if (wxWindow* page = run.frame->Page(number)) largest.IncTo(page->GetSizer()->GetMinSize());
    return largest;
}

// The frame lies within the screen's work area.
void ExpectWithinTheWorkArea(TessalFrame* frame) {
    wxRect work = wxDisplay(0u).GetClientArea();
    wxRect window = frame->GetScreenRect();
    EXPECT_TRUE(work.Contains(window)) << "the window " << window.x << "," << window.y << " " << window.width << "x"
                                       << window.height << " lies outside the work area " << work.width << "x"
                                       << work.height;
}

// The list shows its lines whole, as far as the screen leaves room beside the largest page a
// listed function may show.
void ExpectTheListAsWideAsTheRoomAllows(TessalFrame* frame, const wxSize& largestPage) {
    auto* splitter = static_cast<wxSplitterWindow*>(frame->m_pListBox->GetParent());
    int room = frame->GetClientSize().x - splitter->GetSashSize() - largestPage.x;
    const int splitterBorders = 4;
    EXPECT_GE(frame->m_pListBox->GetSize().x + splitterBorders, std::min(frame->m_pListBox->GetBestSize().x, room));
    EXPECT_GE(frame->m_pListBox->GetSize().x, 130);
}

void ExpectGtkQuiet(StderrCapture& capture) {
    std::vector<std::string> complaints = GtkComplaints(capture.Stop());
    EXPECT_TRUE(complaints.empty()) << complaints.size() << " GTK complaints, the first: " << complaints.front();
}

// Runs `body` with the window on the demo machine, shown, then rescans (the logo page alone
// in the notebook again) and closes it, and expects GTK to have said nothing all along.
void OnTheDemoMachine(const std::function<void(FrameRun&)>& body) {
    TempDir state;
    StderrCapture capture;
    {
        FrameRun run(frametest::DemoMachine(state.Path()));
        WaitUntilShownOnScreen(run.frame);
        ASSERT_GT(run.Count(), 0);
        body(run);
        run.Menu(ID_MENU_RESCAN);
        Settle();
    }
    Settle();
    ExpectGtkQuiet(capture);
}

}  // namespace

// On a screen of 1920 x 1080 the window opens large enough for every page of every listed
// function, and no larger (the notebook as large as the toolkit makes it around the largest
// page): every value control of every page shows whole without scrolling.
TEST(WindowLayoutOn1920x1080, EveryPageOfEveryFunctionShowsWholeAtTheOpeningSize) {
    ExpectScreen(wxSize(1920, 1080));
    OnTheDemoMachine([](FrameRun& run) {
        TessalFrame* frame = run.frame;
        ExpectWithinTheWorkArea(frame);
        // Centred in the work area.
        wxRect work = wxDisplay(0u).GetClientArea();
        wxPoint centre = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
        wxPoint workCentre = work.GetPosition() + work.GetSize() / 2;
        EXPECT_LE(std::abs(centre.x - workCentre.x), 1);
        EXPECT_LE(std::abs(centre.y - workCentre.y), 1);
        wxSize opening = frame->GetSize();

        wxSize shown = SweepEveryPage(run, Fit::Whole);
        EXPECT_EQ(frame->GetSize(), opening);
        // The pages' area is the size the largest page a listed function may show needs:
        // every page of the sweep fits it, and it is no larger than that page.
        run.Select(0);
        Settle();
        wxSize area = frame->m_pNotebook->GetCurrentPage()->GetClientSize();
        wxSize largest = LargestPageItMayShow(run);
        EXPECT_GE(area.x, shown.x);
        EXPECT_GE(area.y, shown.y);
        EXPECT_EQ(frame->m_pNotebook->GetSize(), frame->m_pNotebook->CalcSizeFromPage(largest))
            << "the window opens for pages of another size than the largest, " << largest.x << "x" << largest.y;
        ExpectTheListAsWideAsTheRoomAllows(frame, largest);
    });
}

// On a screen of 1280 x 800 the window opens within the work area; every value control of
// every page can be seen, or scrolled into view with classic scroll bars.
TEST(WindowLayoutOn1280x800, EveryValueOfEveryPageCanBeSeenAndGtkStaysQuiet) {
    ExpectScreen(wxSize(1280, 800));
    OnTheDemoMachine([](FrameRun& run) {
        ExpectWithinTheWorkArea(run.frame);
        SweepEveryPage(run, Fit::WholeOrScrolls);
        ExpectTheListAsWideAsTheRoomAllows(run.frame, LargestPageItMayShow(run));
    });
}

// In a window made smaller than every page, each page scrolls with classic scroll bars to
// every value control, and every selection shows each page from its start again.
TEST(WindowLayoutOn1280x800, AWindowMadeSmallerScrollsEveryPageWithClassicScrollBars) {
    ExpectScreen(wxSize(1280, 800));
    OnTheDemoMachine([](FrameRun& run) {
        TessalFrame* frame = run.frame;
        run.Select(0);
        Settle();
        // A page area that every page exceeds across or down, and wide enough for the widest
        // value control beside a scroll bar.
        const wxSize pageArea(340, 180);
        wxSize client = frame->m_pNotebook->GetCurrentPage()->GetClientSize();
        frame->SetSize(frame->GetSize() - (client - pageArea));
        uitest::WaitUntil([&] { return frame->m_pNotebook->GetCurrentPage()->GetSize() == pageArea; });
        SweepEveryPage(run, Fit::Scrolls, "_smaller");
    });
}

// A page that the user scrolled shows its start again when another function is selected,
// even where the new function's page set holds the same page: the second GS85 EEPROM page,
// scrolled across to its last port, opens at its row labels for the next GS85 switch.
TEST(WindowLayoutOn1280x800, ASelectionShowsEveryPageFromItsStart) {
    ExpectScreen(wxSize(1280, 800));
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    TessalFrame* frame = run.frame;
    WaitUntilShownOnScreen(frame);
    wxWindow* eeprom2 = frame->Page(kPageEepromGS85_2);
    ASSERT_NE(eeprom2, nullptr);
    std::vector<int> switches;  // the functions whose pages include it
    for (int index = 0; index < run.Count(); ++index) {
        run.Select(index);
        std::vector<wxWindow*> pages = run.Pages();
        if (std::find(pages.begin(), pages.end(), eeprom2) != pages.end()) switches.push_back(index);
    }
    ASSERT_GE(switches.size(), 2u) << "the demo machine lists two functions with the second GS85 EEPROM page";
    frame->SetSize(wxSize(900, 500));
    SelectFunction(run, switches[0]);
    Settle();
    auto* page = static_cast<wxScrolledWindow*>(eeprom2);
    SelectTab(frame, size_t(frame->m_pNotebook->FindPage(page)));
    uitest::WaitUntil([&] { return page->IsShownOnScreen(); });
    ASSERT_GT(page->GetVirtualSize().x, page->GetClientSize().x) << "the page does not scroll across";
    page->Scroll(page->GetVirtualSize().x, page->GetVirtualSize().y);
    ASSERT_NE(page->GetViewStart(), wxPoint(0, 0));

    for (int next : {switches[1], switches[0]}) {
        SelectFunction(run, next);
        EXPECT_EQ(page->GetViewStart(), wxPoint(0, 0)) << run.ListLine(next);
        // The first page, which the notebook brings forward, too.
        ExpectPagesAtTheirStart(frame, run.ListLine(next));
        SelectTab(frame, size_t(frame->m_pNotebook->FindPage(page)));
        uitest::WaitUntil([&] { return page->IsShownOnScreen(); });
        Settle();
        // The row labels, at the page's left edge, start in view (none is scrolled off the
        // left edge).
        wxRect visible = VisibleArea(page, frame);
        int labels = 0;
        for (wxWindow* child : page->GetChildren()) {
            auto* label = dynamic_cast<wxStaticText*>(child);
            if (!label || label->GetLabel().empty() || label->GetPosition().x > page->GetCharWidth() * 4) continue;
            ++labels;
            EXPECT_GE(label->GetScreenPosition().x, visible.x)
                << run.ListLine(next) << ": \"" << label->GetLabel() << "\" starts out of view";
        }
        EXPECT_GT(labels, 0) << "no row label at the page's left edge";
        page->Scroll(page->GetVirtualSize().x, 0);
    }
}

TEST(WindowLayoutOn1280x800, OpensWithinTheScreenAndTheNotebookFollowsTheFrame) {
    ExpectScreen(wxSize(1280, 800));
    TempDir state;
    StderrCapture capture;
    FrameRun run(frametest::DemoMachine(state.Path()));
    TessalFrame* frame = run.frame;
    WaitUntilShownOnScreen(frame);
    ExpectWithinTheWorkArea(frame);
    wxSize opening = frame->GetSize();
    EXPECT_GE(opening.x, 830);
    EXPECT_GE(opening.y, 550);

    run.Select("10:00:0");
    Settle();
    wxSize notebook = frame->m_pNotebook->GetSize();
    wxSize page = frame->m_pNotebook->GetCurrentPage()->GetSize();
    int list = frame->m_pListBox->GetSize().x;

    // Smaller: the notebook gives up what the frame loses, the list keeps its width, and the
    // page scrolls.
    frame->SetSize(wxSize(opening.x - 200, opening.y - 150));
    uitest::WaitUntil([&] {
        return frame->m_pNotebook->GetSize() == notebook - wxSize(200, 150) &&
               frame->m_pNotebook->GetCurrentPage()->GetSize() == page - wxSize(200, 150);
    });
    EXPECT_EQ(frame->m_pListBox->GetSize().x, list);
    CheckCurrentPage(frame, "the shrunk window", Fit::Scrolls);

    // And back: the notebook grows again.
    frame->SetSize(opening);
    uitest::WaitUntil([&] {
        return frame->m_pNotebook->GetSize() == notebook && frame->m_pNotebook->GetCurrentPage()->GetSize() == page;
    });

    // Given less room than the pages' sizes, GTK has nothing to complain about.
    ExpectGtkQuiet(capture);
}

TEST(WindowLayoutOn1280x800, TheUartEepromPageCanBeSeenUnderItsSwitch) {
    ExpectScreen(wxSize(1280, 800));
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    WaitUntilShownOnScreen(run.frame);
    for (int index = 0; index < run.Count(); ++index) {
        if (run.ListLine(index).find("SU-68") == std::string::npos) continue;
        SelectFunction(run, index);
        Settle();
        ExpectPagesAtTheirStart(run.frame, run.ListLine(index));
        size_t shot = 0;
        for (wxWindow* page : ShownPages(run.frame)) {
            SelectTab(run.frame, TabOf(run.frame, page));
            Settle();
            MaybeScreenshot(run, index, shot++, "_su6xep");
            CheckCurrentPage(run.frame, run.ListLine(index).substr(0, 7) + " \"" +
                                            run.frame->m_pNotebook->GetPageText(TabOf(run.frame, page)).ToStdString() + "\"");
        }
    }
}

// Waiting in the GUI tests. What the program does in idle time or on a timer, what the X
// server does with a window (mapping it, giving it the keyboard focus) and the keys it types
// all come later, after more or less time depending on the machine and how busy it is. A test
// waits for the condition it needs, processing the toolkit's events as it waits, and holds no
// time limit of its own: CTest's timeout for the case bounds the wait, so that a slow or busy
// machine only makes the test take longer.
#pragma once

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstring>

#include "controls/gtk_native.h"

namespace uitest {

// Processes the toolkit's events (the X server's, timers, the program's idle work) until
// done() holds.
template <class Condition>
void WaitUntil(Condition&& done) {
    while (!done()) {
        wxYield();
        wxTheApp->ProcessIdle();
        if (done()) return;
        // What is awaited may come from the X server, another process or a timer.
        wxMilliSleep(1);
    }
}

// Whether the X server has handled every request sent so far (a round trip to it) and neither
// it nor the toolkit has an event left to deliver.
inline bool NothingPending() {
    static auto display = NativeFunction<void* (*)()>("gdk_display_get_default");
    static auto sync = NativeFunction<void (*)(void*)>("gdk_display_sync");
    static auto pending = NativeFunction<int (*)()>("gtk_events_pending");
    if (display && sync) sync(display());
    return !(pending && pending()) && !wxTheApp->HasPendingEvents();
}

// Processes events until what the last steps asked of the X server and the toolkit is done:
// for checks that something did not happen (the focus stays where it was put).
inline void ProcessPending() { WaitUntil(NothingPending); }

// Shows the top-level window, and waits until the X server has mapped it and the toolkit has
// taken the server's answers.
inline void ShowAndWait(wxWindow* top) {
    top->Show();
    ProcessPending();
}

// Whether GTK has given the window's top-level window the size the program gave it: a size
// set on a top-level window goes to the X server, and GTK lays the window out at the size the
// server answers.
inline bool SizeApplied(wxWindow* window) {
    static auto width = NativeFunction<int (*)(void*)>("gtk_widget_get_allocated_width");
    static auto height = NativeFunction<int (*)(void*)>("gtk_widget_get_allocated_height");
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top || !top->IsShown() || !width || !height) return true;
    return wxSize(width(top->GetHandle()), height(top->GetHandle())) == top->GetSize();
}

// Waits until the window's top-level window has its size and is laid out at it: whatever was
// changed before (a page selected, a page scrolled, a size set) has its sizes and positions,
// and the toolkit has sent its size events. GTK's own layout pass comes with its next frame;
// the pass is made here and now instead, as the program does where it needs one at once.
inline void WaitUntilLaidOut(wxWindow* window) {
    WaitUntil([window] { return SizeApplied(window); });
    ProcessPending();
    LayOutNow(window);
    ProcessPending();
}

// Waits until GTK has drawn the window's top-level window in a frame begun after this call,
// laid out as WaitUntilLaidOut leaves it, and the X server holds the drawing (for a
// screenshot).
inline void WaitUntilDrawn(wxWindow* window) {
    static auto getWindow = NativeFunction<void* (*)(void*)>("gtk_widget_get_window");
    static auto getClock = NativeFunction<void* (*)(void*)>("gdk_window_get_frame_clock");
    static auto counter = NativeFunction<long long (*)(void*)>("gdk_frame_clock_get_frame_counter");
    static auto queueDraw = NativeFunction<void (*)(void*)>("gtk_widget_queue_draw");
    WaitUntilLaidOut(window);
    wxWindow* top = wxGetTopLevelParent(window);
    void* gdkWindow = top && getWindow ? getWindow(top->GetHandle()) : nullptr;
    void* clock = gdkWindow && getClock ? getClock(gdkWindow) : nullptr;
    if (!clock || !counter || !queueDraw) return;
    long long before = counter(clock);
    queueDraw(top->GetHandle());
    WaitUntil([&] { return counter(clock) > before; });
    ProcessPending();
}

// Raises the top-level window, and waits until the X server has given it the keyboard.
inline void RaiseAndWait(wxTopLevelWindow* top) {
    if (!top->IsShown()) ShowAndWait(top);
    top->Raise();
    WaitUntil([top] { return top->IsActive(); });
}

// Gives the window the keyboard focus, its top-level window raised: waits until the X server
// has given the top-level window the keyboard and the window has the focus in it.
inline void FocusAndWait(wxWindow* window) {
    auto* top = wxDynamicCast(wxGetTopLevelParent(window), wxTopLevelWindow);
    if (!top) return;
    RaiseAndWait(top);
    window->SetFocus();
    WaitUntil([window] { return wxWindow::FindFocus() == window; });
}

// Keys and clicks through the X server's test extension, as a user gives them. Each call
// returns once the program has received all of it: the release of every key typed, the release
// of the mouse button. (The X server delivers its events in order, so whatever a key or click
// caused has happened by then.)
class UserInput {
public:
    UserInput() { wxEvtHandler::AddFilter(&m_seen); }
    ~UserInput() { wxEvtHandler::RemoveFilter(&m_seen); }
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

    // One key, with modifiers (wxMOD_CONTROL...).
    void Char(int key, int modifiers = wxMOD_NONE) {
        int until = m_seen.keys + 1;
        m_sim.Char(key, modifiers);
        WaitUntil([&] { return m_seen.keys >= until; });
    }
    // The keys of each character of the text.
    void Text(const char* text) {
        int until = m_seen.keys + int(std::strlen(text));
        m_sim.Text(text);
        WaitUntil([&] { return m_seen.keys >= until; });
    }
    // A click of the left button at the window's point `at` (in its own coordinates).
    void Click(wxWindow* window, wxPoint at) {
        int until = m_seen.clicks + 1;
        m_sim.MouseMove(window->ClientToScreen(at));
        m_sim.MouseClick();
        WaitUntil([&] { return m_seen.clicks >= until; });
    }

private:
    // Counts the releases the program receives, of keys other than the modifiers and of the
    // left mouse button.
    struct Seen : wxEventFilter {
        int keys = 0, clicks = 0;
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_KEY_UP) {
                int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
                if (key != WXK_SHIFT && key != WXK_CONTROL && key != WXK_RAW_CONTROL && key != WXK_ALT) ++keys;
            } else if (event.GetEventType() == wxEVT_LEFT_UP) {
                ++clicks;
            }
            return Event_Skip;
        }
    } m_seen;
    wxUIActionSimulator m_sim;
};

}  // namespace uitest

// The construction every page of the notebook shares, the logo page's included: the panel
// window (named "panel"), then the page's own controls, then the panel fitted to its sizer.
// It answers true whatever the toolkit's window creation did.
//
// Every page scrolls. A page derives from wxScrolledWindow (itself a wxPanel) and is created
// here, which makes it scroll both ways by the rate below: under the GTK font a page can be
// larger than the notebook shows (a small screen, a window made smaller), and a register the
// user cannot reach is a wrong result. The page's sizer then sets the scrolled area, so every
// control can be reached, and a page is never squeezed below the sizes its sizer asks for. Its
// scroll bars are classic ones, drawn whenever the page is larger than its area, so that the
// user sees that it scrolls.
#pragma once

#include <type_traits>

#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "controls/gtk_native.h"

// Inside a page class's body (the page shells put it there): a page that is given the focus as
// a whole, as the notebook gives it to a page it brings forward, passes it on to its first
// control without scrolling to that control, so that the page comes forward where it stands
// (at its start, after a selection). A control that takes the focus otherwise (the Tab key,
// a click, a field that "Program" refused) is scrolled into view as usual. Leaves the class
// body in its public section.
#define Q64_PAGE_FOCUS                                                          \
public:                                                                         \
    void SetFocus() override {                                                  \
        m_blFocusAsPage = true;                                                 \
        wxScrolledWindow::SetFocus();                                           \
        m_blFocusAsPage = false;                                                \
    }                                                                           \
                                                                                \
protected:                                                                      \
    bool ShouldScrollToChildOnFocus(wxWindow* child) override {                 \
        return !m_blFocusAsPage && wxScrolledWindow::ShouldScrollToChildOnFocus(child); \
    }                                                                           \
                                                                                \
private:                                                                        \
    bool m_blFocusAsPage = false;                                               \
                                                                                \
public:

// Pixels a scroll step moves a page, across and down.
inline constexpr int kPageScrollRate = 10;

template <class Page>
bool CreatePagePanel(Page* page, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    static_assert(std::is_base_of_v<wxScrolledWindow, Page>,
                  "a page derives from wxScrolledWindow, so that it scrolls when it is larger than the notebook");
    page->wxScrolledWindow::Create(parent, id, pos, size, style | wxHSCROLL | wxVSCROLL, "panel");
    page->SetScrollRate(kPageScrollRate, kPageScrollRate);
    UseClassicScrollBars(page);
    page->CreateControls();
    if (wxSizer* sizer = page->GetSizer()) sizer->Fit(page);
    // The fitted size is where the page starts, not a minimum the notebook must keep.
    ReleaseNativeMinimum(page);
    return true;
}

// Scrolls a page back to its top left corner (a window that does not scroll stays as it is).
inline void ScrollToStart(wxWindow* page) {
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(page)) scrolled->Scroll(0, 0);
}

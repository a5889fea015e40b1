// The size of a page found from its tables without building it (the frame opens at the size
// of the largest page a listed function may show before it builds those pages) is the size
// the built page's sizer asks: for every page class, in every layout a page can be laid out
// in, measured before the window is shown or after, and after the page is filled for each
// function of the demo machine.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

#include "controls/page_placement.h"
#include "frame_support.h"
#include "wait_support.h"
#include "hw/flags.h"
#include "pages/eeprom/eeprom_gs95.h"

using frametest::FrameRun;
using testsupport::TempDir;

namespace {

void WaitUntilShownOnScreen(wxWindow* window) {
    uitest::WaitUntil([window] { return window->IsShownOnScreen(); });
    uitest::WaitUntilLaidOut(window);
}

std::string Name(int number) { return PageRow(number).className; }

wxSize SizerMinimum(wxWindow* page) { return page->GetSizer()->GetMinSize(); }

// The size the GS95 EEPROM page measures in the layout it is laid out in now.
wxSize MeasuredInItsLayout(wxPanelEEPROMGS95* page, SampleControls& samples) {
    return eepage::EepromPage::Measure(wxPanelEEPROMGS95::Spec(), page->Fields().LayoutInForce(), samples);
}

// The size a built page measures: the GS95 EEPROM page in the layout it is in, every other
// page in its one layout.
wxSize Measured(int number, wxWindow* page, SampleControls& samples) {
    if (auto* gs95 = dynamic_cast<wxPanelEEPROMGS95*>(page)) return MeasuredInItsLayout(gs95, samples);
    return PageRow(number).binding->measure(samples);
}

}  // namespace

// Measured in a notebook of a window that was never shown (as the frame measures before it
// shows itself) and in the frame's notebook once it is shown, every page class measures as
// large as its page asks when the frame builds it.
TEST(PageMeasure, EveryPageClassMeasuresAsItsPageIsBuilt) {
    TempDir state;
    std::vector<wxSize> unshown(kPageCount + 1), shown(kPageCount + 1);
    wxFrame* hidden = new wxFrame(nullptr, wxID_ANY, "unshown");
    {
        SampleControls samples(new wxNotebook(hidden, wxID_ANY));
        for (int number = 1; number <= kPageCount; ++number)
            if (PageRow(number).binding) unshown[size_t(number)] = PageRow(number).binding->measure(samples);
    }
    hidden->Destroy();

    FrameRun run(frametest::DemoMachine(state.Path()));
    WaitUntilShownOnScreen(run.frame);
    SampleControls samples(run.frame->m_pNotebook);
    for (int number = 1; number <= kPageCount; ++number) {
        if (!PageRow(number).binding) continue;
        ASSERT_NE(PageRow(number).binding->measure, nullptr) << Name(number);
        wxWindow* page = run.frame->Page(number);
        ASSERT_NE(page, nullptr) << Name(number);
        ASSERT_NE(page->GetSizer(), nullptr) << Name(number);
        EXPECT_EQ(Measured(number, page, samples), SizerMinimum(page)) << Name(number);
        shown[size_t(number)] = PageRow(number).binding->measure(samples);
        EXPECT_EQ(unshown[size_t(number)], shown[size_t(number)]) << Name(number) << " measures otherwise unshown";
    }
}

// The GS95 EEPROM page is laid out in the pair layout that g_blNewGen3 names, at its build
// and again whenever the flag changed before a show: each layout measures as the page asks
// when it is built in it and when it changes to it, and the page class measures as its
// larger layout.
TEST(PageMeasure, EveryLayoutOfTheGs95EepromPageMeasuresAsThePageIsLaidOut) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    WaitUntilShownOnScreen(run.frame);
    SampleControls samples(run.frame->m_pNotebook);
    const eepage::PageSpec& spec = wxPanelEEPROMGS95::Spec();
    ASSERT_EQ(eepage::EepromPage::LayoutCount(spec), 2);
    wxSize layouts[2] = {eepage::EepromPage::Measure(spec, 0, samples), eepage::EepromPage::Measure(spec, 1, samples)};
    EXPECT_NE(layouts[0], layouts[1]) << "the two layouts lay the page out alike";
    wxSize larger = layouts[0];
    larger.IncTo(layouts[1]);
    EXPECT_EQ(PageRow(kPageEepromGS95).binding->measure(samples), larger);

    unsigned char image[kEepromImageSize] = {};
    for (bool newGen3 : {false, true}) {
        g_blNewGen3 = newGen3;
        // Built in the layout the flag names.
        auto* built = new wxPanelEEPROMGS95(run.frame->m_pNotebook, wxID_ANY);
        int layout = newGen3 ? 1 : 0;
        EXPECT_EQ(built->Fields().LayoutInForce(), layout);
        EXPECT_EQ(SizerMinimum(built), layouts[layout]) << "built in layout " << layout;
        // Changed to the other layout by a show, and back.
        for (int other : {1 - layout, layout}) {
            g_blNewGen3 = other == 1;
            built->ShowEEPROM(0x4E95, image);
            EXPECT_EQ(built->Fields().LayoutInForce(), other);
            EXPECT_EQ(SizerMinimum(built), MeasuredInItsLayout(built, samples))
                << "built in layout " << layout << ", changed to layout " << other;
        }
        built->Destroy();
    }
    g_blNewGen3 = false;
}

// Filled for every function of the demo machine (with each command-line switch that changes
// what the pages show), every page of the function's set asks the size it measures.
TEST(PageMeasure, EveryPageOfEveryDemoFunctionAsksItsMeasuredSizeWhenFilled) {
    for (const char* option : {"", "/su6xep", "/NEWGEN3"}) {
        TempDir state;
        std::vector<wxString> arguments = {"quillon64"};
        if (*option) arguments.push_back(option);
        FrameRun run(frametest::DemoMachine(state.Path()), arguments);
        WaitUntilShownOnScreen(run.frame);
        SampleControls samples(run.frame->m_pNotebook);
        for (int index = 0; index < run.Count(); ++index) {
            run.Select(index);
            for (wxWindow* page : run.Pages()) {
                int number = 0;
                for (int n = 1; n <= kPageCount; ++n)
                    if (run.frame->m_pPages[n - 1] == page) number = n;
                ASSERT_NE(number, 0);
                EXPECT_EQ(Measured(number, page, samples), SizerMinimum(page))
                    << option << " " << run.ListLine(index) << ": " << Name(number);
            }
        }
    }
}

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <wx/utils.h>

#include "controls/gtk_native.h"
#include "controls/hextextctrl.h"
#include "controls/hexvalue.h"
#include "wait_support.h"

TEST(HexValue, LenientReadingFollowsThe32BitRules) {
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"1F", 0x1F}, {"  044 ", 0x44}, {"0x10", 0x10}, {"", 0}, {"zz", 0}, {"12G4", 0x12},
        {"FFFFFFFFF", 0xFFFFFFFF}, {"-1", 0xFFFFFFFF}, {"+a", 0xA}, {"0x", 0}, {"\n\t7", 7},
        {"100000000", 0xFFFFFFFF}, {"ffffffff", 0xFFFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadHexLenient(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexTextCtrl, ProgramValueIsNeverCutAndRaisesOneEvent) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    wxHexTextCtrl* box = new wxHexTextCtrl(frame, 123, "", wxDefaultPosition, wxSize(32, 16), wxBORDER_STATIC);
    box->SetMaxLength(4);
    int events = 0;
    box->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++events; });
    box->SetValue("12345678");
    EXPECT_EQ(box->GetValue(), "12345678");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(box->GetForegroundColour(), *wxBLACK);
    box->SetLabel("ABCD");
    EXPECT_EQ(box->GetValue(), "ABCD");
    EXPECT_EQ(events, 2);
    frame->Destroy();
}

TEST(HexTextCtrl, PastingKeepsTheLimit) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    wxHexTextCtrl* box = new wxHexTextCtrl(frame, 124, "", wxDefaultPosition, wxSize(32, 16), wxBORDER_STATIC);
    box->SetMaxLength(4);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("12345678\n9"));
        wxTheClipboard->Close();
        box->ChangeValue("A");
        box->SetInsertionPointEnd();
        box->Paste();
        uitest::WaitUntil([box] { return box->GetValue() != "A"; });
        EXPECT_EQ(box->GetValue(), "A123");
    }
    frame->Destroy();
}

namespace {

// The colour GTK draws the box's text in, in the box's present state. GTK works out a widget's
// style when it is asked for; with its animations off (the tests' start turns them off) there
// is no transition to wait for either.
wxColour DrawnTextColour(wxWindow* box) {
    struct Rgba {
        double red, green, blue, alpha;
    };
    using GetStyleContext = void* (*)(void* widget);
    using GetState = int (*)(void* context);
    using GetColor = void (*)(void* context, int state, Rgba* color);
    auto styleContext = NativeFunction<GetStyleContext>("gtk_widget_get_style_context");
    auto state = NativeFunction<GetState>("gtk_style_context_get_state");
    auto color = NativeFunction<GetColor>("gtk_style_context_get_color");
    if (!styleContext || !state || !color) return wxNullColour;
    uitest::ProcessPending();
    Rgba rgba{};
    void* context = styleContext(box->GetHandle());
    color(context, state(context), &rgba);
    return wxColour(static_cast<unsigned char>(rgba.red * 255 + 0.5), static_cast<unsigned char>(rgba.green * 255 + 0.5),
                    static_cast<unsigned char>(rgba.blue * 255 + 0.5));
}

void TypeKey(wxHexTextCtrl* box, int key) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key;
    box->OnChar(event);
}

}  // namespace

TEST(HexTextCtrl, ADisabledBoxLooksDisabledAndAnEnabledOneKeepsBlackAndRed) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(200, 100));
    wxPanel* page = new wxPanel(frame);
    wxHexTextCtrl* box = new wxHexTextCtrl(page, 125, "", wxPoint(5, 5), wxSize(60, 16), wxBORDER_STATIC);
    box->SetMaxLength(4);
    uitest::ShowAndWait(frame);
    box->SetValue("12AB");
    EXPECT_EQ(DrawnTextColour(box), *wxBLACK);

    // Disabled, the box has no colour of its own: the toolkit draws it in its disabled colour.
    box->Disable();
    EXPECT_FALSE(box->UseForegroundColour());
    EXPECT_NE(DrawnTextColour(box), *wxBLACK);
    box->SetValue("0000");  // a fill of a disabled row
    EXPECT_FALSE(box->UseForegroundColour());
    box->Enable();
    EXPECT_EQ(box->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(DrawnTextColour(box), *wxBLACK);

    // A typed value is red, turns to the disabled colour with its page, and is red again after.
    box->SetSelection(-1, -1);
    TypeKey(box, 'a');
    EXPECT_EQ(box->GetForegroundColour(), *wxRED);
    EXPECT_EQ(DrawnTextColour(box), *wxRED);
    page->Disable();
    EXPECT_FALSE(box->UseForegroundColour());
    EXPECT_NE(DrawnTextColour(box), *wxRED);
    EXPECT_NE(DrawnTextColour(box), *wxBLACK);
    page->Enable();
    EXPECT_EQ(box->GetForegroundColour(), *wxRED);
    EXPECT_EQ(DrawnTextColour(box), *wxRED);
    frame->Destroy();
}

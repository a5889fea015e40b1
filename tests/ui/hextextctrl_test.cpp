#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include "controls/hextextctrl.h"
#include "controls/hexvalue.h"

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
        wxYield();
        EXPECT_EQ(box->GetValue(), "A123");
    }
    frame->Destroy();
}

// The hexadecimal box under real key presses (the X server's test extension types them):
// which keys reach the control, the colours, and the length limit kept for typing only.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "controls/hextextctrl.h"
#include "wait_support.h"

namespace {

// A frame with one hex box that allows four characters, takes the focus, and counts every
// wxEVT_TEXT event it raises.
class BoxHost {
public:
    BoxHost() {
        frame = new wxFrame(nullptr, wxID_ANY, "hex box", wxPoint(50, 50), wxSize(300, 120));
        box = new wxHexTextCtrl(frame, 4242, "", wxPoint(10, 10), wxSize(60, 16), wxBORDER_STATIC);
        box->SetMaxLength(4);
        // The box takes the focus before any key is sent, so the simulated presses land in it.
        uitest::FocusAndWait(box);
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ++events; });
    }
    ~BoxHost() {
        // Destroy only schedules the frame's deletion; processing idle deletes it before the next
        // test builds its own frame.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    void Type(int key, int modifiers = wxMOD_NONE) { user.Char(key, modifiers); }
    wxFrame* frame;
    wxHexTextCtrl* box;
    int events = 0;
    uitest::UserInput user;
};

}  // namespace

TEST(HexBoxKeys, DigitsTurnTheTextRedAndAProgramValueBlack) {
    BoxHost host;
    host.Type('1');
    host.Type('f');
    EXPECT_EQ(host.box->GetValue(), "1f");
    EXPECT_EQ(host.box->GetForegroundColour(), *wxRED);
    // Each typed digit raises one event: two digits, two events.
    EXPECT_EQ(host.events, 2);
    host.box->SetValue("00AB");
    EXPECT_EQ(host.box->GetForegroundColour(), *wxBLACK);
    // SetValue raises one more event and turns the text back to black.
    EXPECT_EQ(host.events, 3);
}

TEST(HexBoxKeys, OtherKeysChangeNothing) {
    BoxHost host;
    host.box->SetValue("12");
    host.box->SetInsertionPointEnd();
    int events = host.events;
    // None of these keys may change the text, turn it red, or raise an event.
    for (int key : {int('g'), int('G'), int(' '), int('x'), int('-'), int(WXK_RETURN), int(WXK_HOME), int(WXK_UP)}) {
        host.Type(key);
        EXPECT_EQ(host.box->GetValue(), "12") << key;
        EXPECT_EQ(host.box->GetForegroundColour(), *wxBLACK) << key;
    }
    host.Type('v', wxMOD_CONTROL);  // no paste by keyboard either
    EXPECT_EQ(host.box->GetValue(), "12");
    // The count is compared with its value from before the loop, so the events raised by SetValue
    // above do not count.
    EXPECT_EQ(host.events, events);
}

TEST(HexBoxKeys, ArrowsMoveTheCaretAndEditingKeysTurnTheTextRed) {
    BoxHost host;
    host.box->SetValue("ABCD");
    host.box->SetInsertionPointEnd();
    host.Type(WXK_LEFT);
    host.Type(WXK_LEFT);
    // The caret starts at 4, at the end of "ABCD". Two lefts take it to 2 and one right to 3, so
    // the backspace then removes 'C'.
    EXPECT_EQ(host.box->GetInsertionPoint(), 2);
    EXPECT_EQ(host.box->GetForegroundColour(), *wxBLACK);
    host.Type(WXK_RIGHT);
    EXPECT_EQ(host.box->GetInsertionPoint(), 3);
    host.Type(WXK_BACK);
    EXPECT_EQ(host.box->GetValue(), "ABD");
    EXPECT_EQ(host.box->GetForegroundColour(), *wxRED);
    host.box->SetValue("ABCD");
    host.box->SetInsertionPoint(0);
    // With the caret at 0, Delete removes 'A'.
    host.Type(WXK_DELETE);
    EXPECT_EQ(host.box->GetValue(), "BCD");
    EXPECT_EQ(host.box->GetForegroundColour(), *wxRED);
}

TEST(HexBoxKeys, TheLengthLimitStopsTypingButNeverAProgramValue) {
    BoxHost host;
    // Six digits are typed, but the four-character limit keeps only "1234".
    for (int key : {'1', '2', '3', '4', '5', '6'}) host.Type(key);
    EXPECT_EQ(host.box->GetValue(), "1234");
    host.box->SetValue("123456789ABC");
    EXPECT_EQ(host.box->GetValue(), "123456789ABC");
    // Typing over a selection replaces it within the limit.
    host.box->SetValue("ABCD");
    host.box->SetSelection(0, 2);
    // The selection covers "AB", and '9' replaces it, giving "9CD".
    host.Type('9');
    EXPECT_EQ(host.box->GetValue(), "9CD");
}

TEST(HexBoxKeys, BoxesAreTallAndWideEnoughForTheirDigits) {
    BoxHost host;
    host.box->SetMaxLength(8);
    host.box->SetValue("FFFFFFFF");
    host.frame->Layout();
    // The width the box needs to show eight 'F' digits, frame included.
    wxSize needed = host.box->GetSizeFromTextSize(host.box->GetTextExtent("FFFFFFFF").x);
    EXPECT_GE(host.box->GetMinSize().x, needed.x);
    EXPECT_GE(host.box->GetMinSize().x, 60);
    EXPECT_GE(host.box->GetMinSize().y, 16);
}

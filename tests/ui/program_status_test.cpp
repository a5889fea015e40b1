// "Program" through the main window over the demo machine with faults set on its chips: the
// status names the true cause and ends OK exactly when the chip, selected again, shows the
// pages as they were programmed; and a status longer than the bar stays readable whole.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <functional>
#include <string>
#include <vector>

#include "accessible_support.h"
#include "eeprom_boxes_support.h"
#include "frame_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"
#include "pages/eeprom/eeprom_kb23.h"
#include "pages/eeprom/eeprom_su88.h"
#include "wait_support.h"

using eepromboxes::BoxAt;
using eepromboxes::EepromValues;
using frametest::DemoWithFault;
using frametest::FrameRun;
using testsupport::TempDir;

namespace {

bool IsOk(const std::string& status) { return status.rfind("Programming OK", 0) == 0; }

// Programs what the pages show and judges it by the chip: selected again, its pages show
// what was programmed.
void ExpectProgrammedAndHeld(FrameRun& run, const char* at) {
    const std::vector<std::string> programmed = EepromValues(run);
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_TRUE(IsOk(run.Status())) << run.Status();
    ASSERT_GE(run.Select(at), 0);
    EXPECT_EQ(EepromValues(run), programmed) << "the chip does not hold the pages";
}

}  // namespace

// A flash ends its write-enable latch with every program, taken or not: a word that did not
// take is programmed again, with the write enabled anew, and "Program" ends OK.
TEST(ProgramTrueCause, AWordThatDidNotTakeOnceIsProgrammedAgain) {
    struct Case {
        const char* file;
        const char* at;
        unsigned data;  // the first pair's data word
    } cases[] = {{"gs95.txt", "10:00:0", 0x06}, {"hs42.txt", "1E:00:0", 0x06}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir state;
        FrameRun run(DemoWithFault(state.Path(), c.file, R"({"no_take": 1})"));
        ASSERT_GE(run.Select(c.at), 0);
        wxTextCtrl* box = BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, c.data);
        ASSERT_TRUE(box);
        box->ChangeValue("0BADCAFE");
        ExpectProgrammedAndHeld(run, c.at);
        EXPECT_EQ(box->GetValue().Upper(), "0BADCAFE");
    }
}

// A check right after writing a word that reads it wrong is not what the chip holds: the
// read-back decides, and finds the chip holding the pages.
TEST(ProgramTrueCause, ACheckThatReadWrongDuringTheWriteLeavesTheVerdictToTheReadBack) {
    struct Case {
        const char* name;
        const char* file;
        const char* at;
        std::vector<wxString> arguments;
        std::function<wxTextCtrl*(FrameRun&)> box;
        unsigned offset;
    };
    const Case cases[] = {
        {"KB-23", "kb23.txt", "03:00:0", {"quillon64"},
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMKB23>(r, kPageEepromKB23, 0x06); }, 6},
        {"SU-88", "su88.txt", "33:00:0", {"quillon64", "/su6xep"},
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMSU88>(r, kPageEepromSU88, 0x02); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir state;
        // The selection reads the word wrong once, and so does the check after its write.
        FrameRun run(DemoWithFault(state.Path(), c.file, R"({"bad_reads": 2, "bad_read_at": )" +
                                                             std::to_string(c.offset) + "}"),
                     c.arguments);
        ASSERT_GE(run.Select(c.at), 0);
        wxTextCtrl* box = c.box(run);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetValue(), "0000") << "the read at selection went wrong";
        box->ChangeValue("A024");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        char check[96];
        std::snprintf(check, sizeof check, "the check after writing %02Xh read 0000h, the read-back found it held",
                      c.offset);
        EXPECT_EQ(run.Status(), "Programming OK; " + std::string(check));
        ASSERT_GE(run.Select(c.at), 0);
        EXPECT_EQ(c.box(run)->GetValue().Upper(), "A024");
    }
}

// A blank flash whose size test goes wrong once (its test word does not take, or reads back
// wrong) settles the wrong address mode, in which no word then takes: the write tests the
// mode again, and the first "Program" of the new board programs it.
TEST(ProgramTrueCause, ABlankFlashWhoseSizeTestGoesWrongOnceIsProgrammedAtTheFirstProgram) {
    for (const char* fault : {R"({"no_take": 1})", R"({"bad_reads": 1, "bad_read_at": 8192})"}) {
        SCOPED_TRACE(fault);
        TempDir state;
        FrameRun run(DemoWithFault(state.Path(), "hs42.txt", fault));
        auto flash = machine::FindEeprom(run.Machine(), {0x1E, 0x00, 0});
        ASSERT_TRUE(flash);
        flash->SetContents({});
        ASSERT_GE(run.Select("1E:00:0"), 0);
        ASSERT_EQ(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x00)->GetValue().Upper(), "FFFF");
        BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x00)->ChangeValue("1516");
        BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x02)->ChangeValue("0006");
        BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x04)->ChangeValue("0070");
        BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x06)->ChangeValue("28100000");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        EXPECT_EQ(flash->Word(0), 0x1516);
        EXPECT_EQ(flash->Word(2), 0x0006);
        EXPECT_EQ(flash->Word(4), 0x0070);
        ASSERT_GE(run.Select("1E:00:0"), 0);
        EXPECT_EQ(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x06)->GetValue().Upper(), "28100000");
    }
}

// A failure whose ranges run longer than the status bar at 1280 x 800: the bar shows its
// first words, which say what happened, what the chip holds as a whole and what was written,
// and ends them with an ellipsis; the whole text is the bar's tooltip and what an assistive
// tool reads out for it. A short status shows whole, without a tooltip.
TEST(ProgramStatusOn1280x800, ALongFailureIsReadableWhole) {
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1280, 800)) << "CTest gives the case this screen";
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    uitest::WaitUntil([&] { return run.frame->IsShownOnScreen(); });
    ASSERT_GE(run.Select("10:00:0"), 0);
    auto flash = machine::FindEeprom(run.Machine(), {0x10, 0x00, 0});
    ASSERT_TRUE(flash);
    BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x0C)->ChangeValue("12345678");
    for (unsigned pair = 0x40; pair < 0xB2; pair += 0x0C)
        BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, pair)->ChangeValue("1234");
    flash->Faults().eraseBusy = true;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    flash->Faults().eraseBusy = false;

    wxStatusBar* bar = run.frame->m_pStatusBar;
    const std::string text = run.Status();
    ASSERT_EQ(text.rfind("Programming fail: the erase of the flash did not end: nothing could be read back; an erase "
                         "of the flash was started, so what it holds is not known; ",
                         0),
              0u)
        << text;
    // The first words, up to the ranges.
    const std::string summary = text.substr(0, text.find(';', text.find(';') + 1));
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(0, field));
    EXPECT_GT(bar->GetTextExtent(text).x, field.width) << "the case needs a status longer than the bar";
    EXPECT_LT(bar->GetTextExtent(summary + " ...").x, field.width) << summary;
    EXPECT_TRUE(bar->HasFlag(wxSTB_ELLIPSIZE_END)) << "the bar cuts the text at its end";
    ASSERT_TRUE(bar->GetToolTip());
    EXPECT_EQ(bar->GetToolTip()->GetTip().ToStdString(), text);
    EXPECT_EQ(a11ytest::native::Name(bar), text);

    // A short status shows whole.
    run.Menu(ID_MENU_READ_EEPROM);
    EXPECT_LT(bar->GetTextExtent(run.Status()).x, field.width);
    EXPECT_FALSE(bar->GetToolTip());
    EXPECT_EQ(a11ytest::native::Name(bar), run.Status());
}

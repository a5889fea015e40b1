// What "Program" reports, through the main window over the demo machine and copies of it with
// faults: "Programming OK" only when the chip, read back, holds every byte the EEPROM pages show
// that the program can reach; every "Programming fail" says what the read-back found; "Read"
// reads the chip; and the status of a selection says when the image it shows is not what the
// chip it came from holds. The oracle is the simulated chip and what the pages' controls show.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/eeprom_file.h"
#include "app/program_report.h"
#include "eeprom_boxes_support.h"
#include "eeprompage_large_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"
#include "pages/eeprom/eeprom_kb23.h"
#include "pages/eeprom/eeprom_rg47.h"
#include "pages/eeprom/eeprom_su68.h"

namespace {

using eepromboxes::BoxAt;
using eepromboxes::FirstBox;
using eepromboxes::TypeOther;
using frametest::DemoWithFault;
using frametest::DialogAnswer;
using frametest::FrameRun;
using largepages::Hex;
using largepages::Text;
using largepages::Value;
using testsupport::TempDir;

constexpr machine::Bdf kGs95{0x10, 0x00, 0}, kKb23{0x03, 0x00, 0}, kRg47{0x02, 0x00, 0}, kSu68{0x01, 0x00, 0};

const std::string kRg47Beyond = "100h-1FFh not read or written (the EEPROM controller reaches 00h-FFh only)";
const std::string kNothingOk = "Programming OK; nothing needed writing";

void Type(wxTextCtrl* box, const std::string& text) {
    ASSERT_TRUE(box);
    box->ChangeValue(text);
}

std::vector<std::string> ShownValues(FrameRun& run) { return eepromboxes::EepromValues(run); }

bool IsOk(const std::string& status) { return status.rfind("Programming OK", 0) == 0; }

// Each case: the demo machine (with faults set on one chip's file where given) in the main
// window, one chip of it, and what that chip held at the start.
class ProgramOutcome : public ::testing::Test {
protected:
    FrameRun& Start(machine::Bdf bdf, const std::string& file = "", const std::string& fault = "",
                    std::vector<wxString> arguments = {"quillon64"}) {
        m_run.reset();
        m_state = std::make_unique<TempDir>();
        m_run = std::make_unique<FrameRun>(fault.empty() ? frametest::DemoMachine(m_state->Path())
                                                         : DemoWithFault(m_state->Path(), file, fault),
                                           arguments);
        chip = machine::FindEeprom(m_run->Machine(), bdf);
        before = chip ? chip->Contents() : std::vector<uint8_t>();
        return *m_run;
    }
    std::string StatePath() const { return m_state->Path(); }

    std::shared_ptr<machine::SimEeprom> chip;
    std::vector<uint8_t> before;

private:
    std::unique_ptr<TempDir> m_state;
    std::unique_ptr<FrameRun> m_run;
};

}  // namespace

// Over a command-register controller, a serial flash with a count, a controller that reaches
// half its EEPROM and a UART, with a wrong word or no answer at the read at selection, and
// faults at the erase, the write and the read-back, with and without bytes beyond the count or
// the reach: after every "Program", "Programming OK" exactly when the chip holds every byte the
// pages show that the program can reach. The chip is judged by selecting it again (the faults
// gone): the pages then show what it holds. Once the faults have passed, "Program" ends OK.
TEST_F(ProgramOutcome, ProgrammingOkExactlyWhenTheChipHoldsThePages) {
    struct Kind {
        const char* name;
        const char* at;
        machine::Bdf bdf;
        bool flash, su6xep;
        std::function<wxTextCtrl*(FrameRun&)> box;     // a field the user edits
        std::function<wxTextCtrl*(FrameRun&)> beyond;  // a field beyond the count or the reach, or none
        unsigned wrongAt;                              // an address the wrong word at selection is read at
    };
    const Kind kinds[] = {
        {"KB-23, a controller", "03:00:0", kKb23, false, false,
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMKB23>(r, kPageEepromKB23, 0x06); }, nullptr, 0x0C},
        {"GS-95, a serial flash with a count", "10:00:0", kGs95, true, false,
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMGS95>(r, kPageEepromGS95, 0x0C); },
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMGS95>(r, kPageEepromGS95, 0x40); }, 0x16},
        {"RG-48, a controller that reaches 00h-FFh", "02:00:0", kRg47, false, false,
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMRG47>(r, kPageEepromRG47, 0x04); },
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMRG47_2>(r, kPageEepromRG47_2, 0x139); }, 0x0C},
        {"SU-68, a UART", "01:00:0", kSu68, false, true,
         [](FrameRun& r) { return BoxAt<wxPanelEEPROMSU68>(r, kPageEepromSU68, 0x06); }, nullptr, 0x0A},
    };
    struct Fault {
        const char* what;
        bool atSelection;  // armed while the function is selected, then taken away
        // The program cannot tell whether the chip took the write (a controller that never ends
        // its transaction, a read-back that reads wrong): the chip may hold the pages all the
        // same, though "Program" fails.
        bool mayHoldAnyway;
        std::function<void(machine::SimEeprom&, const Kind&)> arm;
    };
    const Fault faults[] = {
        {"none", false, false, [](machine::SimEeprom&, const Kind&) {}},
        {"the read at selection never ends", true, false, [](machine::SimEeprom& c, const Kind&) { c.Faults().stuck = true; }},
        // A controller's read has no sign of a word read wrong; a serial flash's read tells its
        // address mode only from what it reads, and says when it could not.
        {"the read at selection reads a word wrong", true, false,
         [](machine::SimEeprom& c, const Kind& k) {
             c.Faults().badReads = k.flash ? 14 : 1;
             if (!k.flash) c.Faults().badReadAt = int(k.wrongAt);
         }},
        {"the erase never ends", false, false, [](machine::SimEeprom& c, const Kind&) { c.Faults().eraseBusy = true; }},
        {"the write never ends", false, true, [](machine::SimEeprom& c, const Kind&) { c.Faults().stuck = true; }},
        {"the write does not take", false, false, [](machine::SimEeprom& c, const Kind&) { c.Faults().noTake = -1; }},
        {"the read-back reads a word wrong", false, true,
         [](machine::SimEeprom& c, const Kind& k) {
             c.Faults().badReads = -1;
             c.Faults().badReadAt = int(k.wrongAt);
         }},
    };
    for (const Kind& kind : kinds) {
        for (const Fault& fault : faults) {
            for (bool beyond : {false, true}) {
                if (beyond && !kind.beyond) continue;
                if (fault.arm && std::string(fault.what) == "the erase never ends" && !kind.flash) continue;
                SCOPED_TRACE(std::string(kind.name) + ", " + fault.what + (beyond ? ", and a field beyond" : ""));
                FrameRun& run = Start(kind.bdf, "", "",
                                      kind.su6xep ? std::vector<wxString>{"quillon64", "/su6xep"}
                                                  : std::vector<wxString>{"quillon64"});
                ASSERT_TRUE(chip);
                // The user's edits: a field, and one beyond what is written, typed anew each time.
                auto edit = [&] {
                    TypeOther(kind.box(run));
                    if (beyond) Type(kind.beyond(run), "1234");
                };
                // Judges a "Program" by the chip: selected again, the pages show what it holds.
                auto judge = [&](const std::string& status, const std::vector<std::string>& programmed, bool mayHold) {
                    chip->Faults() = {};
                    ASSERT_GE(run.Select(kind.at), 0);
                    const std::vector<std::string> held = ShownValues(run);
                    if (IsOk(status)) {
                        EXPECT_EQ(held, programmed) << "\"" << status << "\", but the chip does not hold the pages";
                        if (kind.flash) {
                            const std::vector<uint8_t> c = chip->Contents();
                            const unsigned counted = 4u + (c[2] | c[3] << 8);
                            for (unsigned a = counted; a < 0xB2; ++a)
                                EXPECT_EQ(c[a], 0xFF) << "byte " << a << " beyond the count, shown blank";
                        }
                    } else {
                        EXPECT_EQ(status.rfind("Programming fail: ", 0), 0u) << status;
                        if (!mayHold) {
                            EXPECT_NE(held, programmed) << "\"" << status << "\", but the chip holds the pages";
                        }
                    }
                };

                if (fault.atSelection) fault.arm(*chip, kind);
                ASSERT_GE(run.Select(kind.at), 0);
                chip->Faults() = {};
                edit();
                if (!fault.atSelection) fault.arm(*chip, kind);
                run.Menu(ID_MENU_PROGRAM_EEPROM);
                std::string status = run.Status();
                if (std::string(fault.what) != "none" && !fault.atSelection) {
                    EXPECT_FALSE(IsOk(status)) << status;
                }
                judge(status, ShownValues(run), fault.mayHoldAnyway);

                // The faults have passed, and the chip was selected anew: "Program" of the same
                // edits ends OK, unless a field beyond cannot be written. A flash that the failure
                // left blank gets its header typed in again.
                if (kind.flash && Value(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x00)) == "FFFF") {
                    Type(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x00), "1516");
                    Type(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x02), Hex(before[2] | before[3] << 8, 4));
                }
                edit();
                run.Menu(ID_MENU_PROGRAM_EEPROM);
                status = run.Status();
                EXPECT_EQ(IsOk(status), !beyond) << status;
                judge(status, ShownValues(run), false);
                // And, selected anew, nothing left to write.
                run.Menu(ID_MENU_PROGRAM_EEPROM);
                EXPECT_EQ(run.Status(), kind.bdf == kRg47 ? kNothingOk + "; " + kRg47Beyond : kNothingOk);
            }
        }
    }
}

// The RG-47's controller reaches 00h-FFh: its bytes from 100h on are named as not read or
// written, after "Programming OK" where the pages show there what a read shows (FFh), in a
// "Programming fail" where they show anything else, even what the chip holds.
TEST_F(ProgramOutcome, BytesNoCommandReachesAreNamed) {
    FrameRun& run = Start(kRg47);
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("02:00:0"), 0);
    ASSERT_NE(before[0x114], 0xFF) << "the chip holds its group settings from 114h on";
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), kNothingOk + "; " + kRg47Beyond);
    EXPECT_TRUE(chip->Stats().writtenAddresses.empty());

    // A file that holds exactly what the chip holds, loaded and programmed.
    const std::string path = StatePath() + "/rg47.txt";
    std::ofstream(path) << FormatEepromFile("RG-47", before.data(), 0x200);
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
    }
    EXPECT_EQ(Value(BoxAt<wxPanelEEPROMRG47_2>(run, kPageEepromRG47_2, 0x114)), Hex(before[0x114] | before[0x115] << 8, 4));
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    const std::string status = run.Status();
    EXPECT_EQ(status.rfind("Programming fail: the pages show bytes beyond the controller's reach: the chip holds every "
                           "byte it reaches; nothing was written; 114h-119h, ",
                           0),
              0u)
        << status;
    const std::string tail = " not read or written (the EEPROM controller reaches 00h-FFh only)";
    EXPECT_EQ(status.substr(status.size() - std::min(status.size(), tail.size())), tail) << status;
    EXPECT_EQ(chip->Contents(), before);
}

// A read at selection that delivers a wrong word without a sign: the pages show it; "Program"
// of another field reads the chip back and names the word it holds. "Read" shows the chip.
TEST_F(ProgramOutcome, AWordTheSelectionReadWrongIsNamedByTheReadBack) {
    FrameRun& run = Start(kKb23, "kb23.txt", R"({"bad_reads": 1, "bad_read_at": 12})");
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("03:00:0"), 0);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    EXPECT_EQ(Value(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x0C)), "0000");
    Type(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06), "A024");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: the read-back differs from the pages: the chip holds 20 of the 22 bytes shown; "
              "06h-07h programmed; 0Ch-0Dh read back as 23 5C");
    EXPECT_EQ(chip->Word(0x06), 0xA024);
    EXPECT_EQ(chip->Word(0x0C), 0x5C23);

    run.Menu(ID_MENU_READ_EEPROM);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    EXPECT_EQ(Value(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x0C)), "5C23");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), kNothingOk);
}

// A write that does not take: the status says what the read-back found, the old content. A
// page shown later without a read says that the chip does not hold the image.
TEST_F(ProgramOutcome, AWriteThatDidNotTakeIsNamedAndItsImageNotPassedOffAsTheChips) {
    FrameRun& run = Start(kKb23, "kb23.txt", R"({"no_take": -1})");
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("03:00:0"), 0);
    const std::string kb23 = run.ListLine(run.IndexOf("03:00:0"));
    ASSERT_EQ(chip->Word(0x06), 0xA023);
    Type(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06), "A024");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: the check after writing 06h read A023h, not A024h: the chip holds 21 of the 22 bytes "
              "shown; nothing programmed; 06h hold the old content; the image is kept: \"Program\" writes it again");
    EXPECT_EQ(chip->Contents(), before);

    run.Select("05:01:0");
    EXPECT_EQ(run.Status(), "EEPROM not read: the EEPROM pages show the image of a failed \"Program\" into " + kb23 +
                                ", which that chip does not hold at 06h");
}

// "Read" reads the chip as a selection does: after a failed "Program" it shows what the chip
// holds, not the image. Where a selection reads nothing, it says why and changes nothing.
TEST_F(ProgramOutcome, ReadReadsTheChipOrSaysWhyNot) {
    FrameRun& run = Start(kGs95);
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("10:00:0"), 0);
    wxTextCtrl* pair = BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x40);
    Type(pair, "1234");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    ASSERT_EQ(run.Status(),
              "Programming fail: the pages show pairs beyond the count: the chip holds 176 of the 178 bytes shown; "
              "nothing was written; 40h-41h not written (the count word 003Ch covers 00h-3Fh only) and read back "
              "blank (FFh)");
    run.Menu(ID_MENU_READ_EEPROM);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    EXPECT_EQ(Value(pair), "FFFF");

    struct Case {
        const char* at;
        const char* why;
    };
    for (const Case& c : {Case{"05:01:0", "the program has no EEPROM protocol for this function"},
                          Case{"11:01:0", "this function is no upstream port, where the EEPROM is read"}}) {
        SCOPED_TRACE(c.at);
        ASSERT_GE(run.Select(c.at), 0);
        // The user types into the first box in view; "Read" keeps it and every value shown.
        wxTextCtrl* typed = nullptr;
        for (wxWindow* page : run.Pages())
            if (!typed) typed = FirstBox(page);
        ASSERT_TRUE(typed);
        typed->ChangeValue("4321");
        const std::vector<std::string> shown = ShownValues(run);
        run.Menu(ID_MENU_READ_EEPROM);
        EXPECT_EQ(run.Status(), std::string("EEPROM not read: ") + c.why);
        EXPECT_EQ(ShownValues(run), shown);
        EXPECT_EQ(Value(typed), "4321");
    }
}

// A "Program" refused on a chip the program never read leaves an image no chip is known to
// hold; a page shown later without a read says so.
TEST_F(ProgramOutcome, ARefusedProgramsImageIsNotKnownToBeHeld) {
    FrameRun& run = Start(kKb23);
    ASSERT_GE(run.Select("33:00:0"), 0);
    const std::string su88 = run.ListLine(run.IndexOf("33:00:0"));
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: the UART EEPROMs are programmed only with the /su6xep switch; nothing written");
    run.Select("05:01:0");
    EXPECT_EQ(run.Status(), "EEPROM not read: the EEPROM pages show the image of a failed \"Program\" into " + su88 +
                                ", which that chip is not known to hold");
}

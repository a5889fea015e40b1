// What "Program" reports, through the main window over the demo machine and copies of it with
// faults: "Programming OK" only when the chip holds every byte the EEPROM pages show, whatever
// commands came before; every "Programming fail" says what the chip now holds; and the status
// of a selection says when the image it shows is not what the chip it came from holds.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/eeprom_file.h"
#include "app/program_report.h"
#include "eeprompage_large_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"
#include "pages/eeprom/eeprom_kb23.h"
#include "pages/eeprom/eeprom_rg47.h"

namespace {

using frametest::DemoWithFault;
using frametest::DialogAnswer;
using frametest::FrameRun;
using largepages::Text;
using largepages::Value;
using testsupport::TempDir;

constexpr machine::Bdf kGs95{0x10, 0x00, 0}, kHs42{0x1E, 0x00, 0}, kKb23{0x03, 0x00, 0}, kRg47{0x02, 0x00, 0};

// The text box of the field that starts at `offset` on an EEPROM page, in the layout in force.
template <class Page>
wxTextCtrl* BoxAt(FrameRun& run, int pageNumber, unsigned offset) {
    auto* page = static_cast<Page*>(run.frame->Page(pageNumber));
    if (!page) return nullptr;
    auto fields = page->Fields().CurrentFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].offset == offset && Text(page->Fields().FieldControl(i)))
            return Text(page->Fields().FieldControl(i));
    return nullptr;
}

wxTextCtrl* Gs95Box(FrameRun& run, unsigned offset) { return BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, offset); }

void Type(wxTextCtrl* box, const std::string& text) {
    ASSERT_TRUE(box);
    box->ChangeValue(text);
}

// The bytes of the image that the selected function's EEPROM pages show.
std::vector<bool> ShownBytes(FrameRun& run) {
    std::vector<bool> shown(512, false);
    bool bytes[512] = {};
    const DeviceRecord& record = g_arrDevices[size_t(run.frame->m_iSelected)];
    for (int number : EepromPageSet(record, g_blNoEP, g_blSu6xEP))
        if (const PageBinding* binding = PageRow(number).binding; binding && binding->markBytes)
            binding->markBytes(record, bytes);
    for (size_t a = 0; a < 512; ++a) shown[a] = bytes[a];
    return shown;
}

// "Programming OK" means that the chip holds every byte the pages show, and every byte that
// the write covers; beyond what its controller reaches, the pages show FFh, as the program
// takes the chip to hold there. Any other ending is a "Programming fail" that says why.
void ExpectOkOnlyWhenTheChipHoldsThePages(FrameRun& run, const machine::SimEeprom& chip, uint32_t written,
                                          uint32_t reach = 512) {
    const std::string status = run.Status();
    if (status != "Programming OK") {
        EXPECT_EQ(status.rfind("Programming fail: ", 0), 0u) << status;
        return;
    }
    const std::vector<uint8_t> contents = chip.Contents();
    const std::vector<bool> shown = ShownBytes(run);
    for (uint32_t a = 0; a < 512; ++a) {
        if (!shown[a] && a >= written) continue;
        if (a < reach) {
            ASSERT_LT(a, contents.size());
            EXPECT_EQ(contents[a], ep[a]) << "byte " << a << " is shown as programmed but the chip does not hold it";
        } else {
            EXPECT_EQ(ep[a], 0xFF) << "byte " << a << " lies beyond the controller";
        }
    }
}

uint32_t CountedBytes(const machine::SimEeprom& flash) {
    const std::vector<uint8_t> c = flash.Contents();
    return std::min<uint32_t>(512, 4u + (c[2] | c[3] << 8));
}

// Each case: the demo machine (with faults set on one chip's file where given) in the main
// window, one chip of it, and what that chip held at the start.
class ProgramOutcome : public ::testing::Test {
protected:
    FrameRun& Start(machine::Bdf bdf, const std::string& file = "", const std::string& fault = "") {
        m_run.reset();
        m_state = std::make_unique<TempDir>();
        m_run = std::make_unique<FrameRun>(fault.empty() ? frametest::DemoMachine(m_state->Path())
                                                         : DemoWithFault(m_state->Path(), file, fault));
        chip = machine::FindEeprom(m_run->Machine(), bdf);
        before = chip ? chip->Contents() : std::vector<uint8_t>();
        return *m_run;
    }

    std::shared_ptr<machine::SimEeprom> chip;
    std::vector<uint8_t> before;

private:
    std::unique_ptr<TempDir> m_state;
    std::unique_ptr<FrameRun> m_run;
};

}  // namespace

// A pair typed beyond the count cannot be written. Neither "Read", nor a cancelled "Load
// EEPROM File", nor a second "Program" makes it look written: the chip holds FFh there.
TEST_F(ProgramOutcome, APairBeyondTheCountStaysNotWrittenWhateverCommandsFollow) {
    struct Case {
        const char* at;
        machine::Bdf bdf;
        unsigned pair;  // the address word of a pair beyond the count
    };
    for (const Case& c : {Case{"10:00:0", kGs95, 0x40}, Case{"1E:00:0", kHs42, 0x34}}) {
        SCOPED_TRACE(c.at);
        FrameRun& run = Start(c.bdf);
        ASSERT_TRUE(chip);
        ASSERT_GE(run.Select(c.at), 0);
        const uint32_t counted = CountedBytes(*chip);
        ASSERT_LE(counted, c.pair);
        char status[160];
        std::snprintf(status, sizeof status,
                      "Programming fail: %02Xh-%02Xh not written (the count word %04Xh covers 00h-%02Xh only); "
                      "00h-%02Xh programmed",
                      c.pair, c.pair + 1, counted - 4, counted - 1, counted - 1);

        Type(Gs95Box(run, c.pair), "1234");
        const std::vector<std::function<void()>> between = {
            [] {},
            [&] { run.Menu(ID_MENU_READ_EEPROM); },
            [&] {
                DialogAnswer cancel(std::nullopt);
                run.Menu(ID_MENU_LOAD_EEPROM_FILE);
            },
        };
        for (const auto& command : between) {
            command();
            run.Menu(ID_MENU_PROGRAM_EEPROM);
            EXPECT_EQ(run.Status(), status);
            EXPECT_EQ(Value(Gs95Box(run, c.pair)), "1234") << "the page keeps the pair the user typed";
            EXPECT_EQ(chip->Contents(), before) << "nothing inside the count changed: nothing erased";
        }
    }
}

// A file's pairs beyond its count load and show, and are named as not written.
TEST_F(ProgramOutcome, AFilesPairsBeyondTheCountAreNamedNotWritten) {
    TempDir files;
    FrameRun& run = Start(kGs95);
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("10:00:0"), 0);
    ASSERT_EQ(CountedBytes(*chip), 0x40u);
    unsigned char image[512];
    std::fill(std::begin(image), std::end(image), 0xFF);
    std::copy(before.begin(), before.begin() + 0x40, image);
    const unsigned char pair[] = {0x80, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    std::copy(std::begin(pair), std::end(pair), image + 0x40);
    const std::string path = files.Path() + "/gs95.txt";
    {
        std::ofstream out(path);
        out << FormatEepromFile("GS-95", image, 512);
    }
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
    }
    ASSERT_EQ(run.Status(), "Loaded 512 bytes (00h-1FFh) from " + path);
    EXPECT_EQ(Value(Gs95Box(run, 0x40)), "0080");
    EXPECT_EQ(Value(Gs95Box(run, 0x42)), "DDCCBBAA");

    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: 40h-45h not written (the count word 003Ch covers 00h-3Fh only); 00h-3Fh programmed");
    EXPECT_EQ(chip->Contents(), before);
    EXPECT_EQ(Value(Gs95Box(run, 0x40)), "0080") << "the page keeps the file's pair";
    EXPECT_EQ(Value(Gs95Box(run, 0x42)), "DDCCBBAA");
}

// A lower count erases the flash and writes less: the content beyond the new count is gone
// from the flash, and the status says so, while the page keeps showing it.
TEST_F(ProgramOutcome, ALowerCountNamesTheContentTheEraseWiped) {
    FrameRun& run = Start(kGs95);
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("10:00:0"), 0);
    Type(Gs95Box(run, 0x02), "0010");
    Type(Gs95Box(run, 0x16), "4321");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: 14h-3Fh not written (the count word 0010h covers 00h-13h only) and erased, now blank "
              "(FFh); 00h-13h programmed");
    std::vector<uint8_t> want(before.size(), 0xFF);
    std::copy(std::begin(ep), std::begin(ep) + 0x14, want.begin());
    EXPECT_EQ(chip->Contents(), want);
    EXPECT_EQ(Value(Gs95Box(run, 0x18)), "00002810") << "the page keeps what the flash held";
    EXPECT_EQ(Value(Gs95Box(run, 0x16)), "4321");

    // Programmed again, nothing changed inside the count: the same bytes are named, now only
    // as not written.
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: 14h-3Fh not written (the count word 0010h covers 00h-13h only); 00h-13h programmed");
    EXPECT_EQ(chip->Contents(), want);
}

// The check after the erase reads wrong: the status says the flash was erased and that the
// image is kept; the next "Program" writes it all, and only then is it "Programming OK".
TEST_F(ProgramOutcome, AnEraseCheckThatReadsWrongSaysTheFlashIsErasedAndTheImageKept) {
    FrameRun& run = Start(kGs95);
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("10:00:0"), 0);
    Type(Gs95Box(run, 0x0C), "0000ABCD");
    const std::string shown = Value(Gs95Box(run, 0x06));
    chip->Faults().badReads = -1;
    chip->Faults().badReadAt = 0;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: the erased flash read 0000h at 00h, not FFFFh; 00h-B1h erased, now blank (FFh) unless "
              "the erase did not take; the image is kept: \"Program\" writes it again");
    EXPECT_TRUE(std::all_of(chip->Contents().begin(), chip->Contents().end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(Value(Gs95Box(run, 0x06)), shown) << "the page keeps the image";
    EXPECT_EQ(Value(Gs95Box(run, 0x0C)), "0000ABCD");

    chip->Faults().badReads = 0;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    ExpectOkOnlyWhenTheChipHoldsThePages(run, *chip, CountedBytes(*chip));
    EXPECT_EQ(chip->Word(0x0C), 0xABCD);
}

// A "Program" that failed leaves an image that no chip holds; a page shown later without a
// read says so, instead of calling it the image read from that chip.
TEST_F(ProgramOutcome, AnImageWhoseProgramFailedIsNotPassedOffAsTheChips) {
    FrameRun& run = Start(kKb23, "kb23.txt", R"({"no_take": -1})");
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("03:00:0"), 0);
    const std::string kb23 = run.ListLine(run.IndexOf("03:00:0"));
    wxTextCtrl* ssid = BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06);
    ASSERT_TRUE(ssid);
    const unsigned held = before[6] | before[7] << 8;
    const unsigned typed = held ^ 0x1111;
    Type(ssid, largepages::Hex(typed, 4));
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    char status[200];
    std::snprintf(status, sizeof status,
                  "Programming fail: the write stopped at 06h (it read back %04Xh, not %04Xh); 06h-07h written but not "
                  "verified; the image is kept: \"Program\" writes it again",
                  held, typed);
    EXPECT_EQ(run.Status(), status);
    EXPECT_EQ(chip->Contents(), before);

    run.Select("05:01:0");
    EXPECT_EQ(run.Status(), "EEPROM not read: the EEPROM pages show the image of a failed \"Program\" into " + kb23 +
                                ", which that chip is not known to hold at 06h-07h");
}

// A count word that no content can have is refused before anything is erased, and the status
// says why.
TEST_F(ProgramOutcome, ARefusedCountSaysWhy) {
    FrameRun& run = Start(kGs95);
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("10:00:0"), 0);
    for (const char* count : {"0000", "FFFF", "01FE"}) {
        SCOPED_TRACE(count);
        Type(Gs95Box(run, 0x02), count);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), std::string("Programming fail: the count word ") + count +
                                    "h is outside 0001h-01FCh; nothing erased or written");
        EXPECT_EQ(chip->Contents(), before);
        EXPECT_EQ(chip->Stats().erases, 0u);
    }
}

// A read at selection that could not tell the flash's address mode says so at once.
TEST_F(ProgramOutcome, AReadThatCouldNotTellTheAddressModeSaysSoAtSelection) {
    FrameRun& run = Start(kHs42, "hs42.txt", R"({"bad_reads": 3})");
    ASSERT_TRUE(chip);
    ASSERT_GE(run.Select("1E:00:0"), 0);
    EXPECT_EQ(run.Status(), kFlashModeUnreadText);
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), kFlashModeUnknownText);
    EXPECT_EQ(chip->Contents(), before);
    // Selected anew (as often as the status asks), the flash answers and its content shows,
    // with a blank status.
    int selections = 0;
    do {
        ASSERT_GE(run.Select("1E:00:0"), 0);
    } while (++selections < 4 && run.Status() == kFlashModeUnreadText);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    EXPECT_EQ(Value(Gs95Box(run, 0x00)), "1516");
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + CountedBytes(*chip), std::begin(ep)));
}

// Over a controller, a serial flash with a count and a controller that does not reach the
// whole EEPROM, with faults at the read at selection, the erase, the write and the read-back:
// whatever the fault, "Programming OK" means the chip holds what the pages show, any other
// ending is a "Programming fail" that says why, and once the fault has passed (and the chip is
// selected anew where its read went wrong) a "Program" ends "Programming OK".
TEST_F(ProgramOutcome, ProgrammingOkAlwaysMeansTheChipHoldsThePages) {
    struct Kind {
        const char* name;
        const char* at;
        machine::Bdf bdf;
        unsigned edit;  // a word the edit changes
        uint32_t reach;
        bool flash;
    };
    const Kind kinds[] = {
        {"KB-23, a controller", "03:00:0", kKb23, 0x06, 512, false},
        {"GS-95, a serial flash with a count", "10:00:0", kGs95, 0x0C, 512, true},
        {"RG-48, a controller that reaches 00h-FFh", "02:00:0", kRg47, 0x04, 0x100, false},
    };
    struct Fault {
        const char* what;
        bool atSelection;  // armed while the function is selected, then taken away
        bool flashOnly;
        std::function<void(machine::SimEeprom&, unsigned edit)> arm;
    };
    const Fault faults[] = {
        {"none", false, false, [](machine::SimEeprom&, unsigned) {}},
        {"the read at selection never ends", true, false, [](machine::SimEeprom& c, unsigned) { c.Faults().stuck = true; }},
        // A controller's read has no sign of a word read wrong; a serial flash's read tells
        // its address mode only from what it reads, and says when it could not.
        {"the read at selection reads wrong", true, true,
         [](machine::SimEeprom& c, unsigned) { c.Faults().badReads = 14; }},
        {"the erase never ends", false, true, [](machine::SimEeprom& c, unsigned) { c.Faults().eraseBusy = true; }},
        {"the write never ends", false, false, [](machine::SimEeprom& c, unsigned) { c.Faults().stuck = true; }},
        {"the write does not take", false, false, [](machine::SimEeprom& c, unsigned) { c.Faults().noTake = -1; }},
        {"the read-back reads wrong", false, false,
         [](machine::SimEeprom& c, unsigned edit) {
             c.Faults().badReads = -1;
             c.Faults().badReadAt = int(edit);
         }},
    };
    for (const Kind& kind : kinds) {
        for (const Fault& fault : faults) {
            if (fault.flashOnly && !kind.flash) continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + fault.what);
            FrameRun& run = Start(kind.bdf);
            ASSERT_TRUE(chip);
            auto written = [&] {
                const uint32_t length = g_arrDevices[size_t(run.frame->m_iSelected)].usEepromLength;
                return kind.flash ? CountedBytes(*chip) : std::min(kind.reach, length);
            };
            if (fault.atSelection) fault.arm(*chip, kind.edit);
            ASSERT_GE(run.Select(kind.at), 0);
            const std::string selected = run.Status();
            chip->Faults() = {};
            // The word at `edit` as the pages show it, changed as a user would.
            ep[kind.edit] ^= 0x5A;
            ep[kind.edit + 1] ^= 0xA5;
            run.Menu(ID_MENU_READ_EEPROM);
            if (!fault.atSelection) fault.arm(*chip, kind.edit);
            run.Menu(ID_MENU_PROGRAM_EEPROM);
            ExpectOkOnlyWhenTheChipHoldsThePages(run, *chip, written(), kind.reach);
            // A fault at the read at selection has passed by now: the write may well succeed.
            if (!fault.atSelection && fault.what != std::string("none")) {
                EXPECT_NE(run.Status(), "Programming OK");
            }

            // The fault passes; where the read of a flash went wrong, the user selects it again
            // (the blank image a failed read leaves has no count to program).
            chip->Faults() = {};
            if (kind.flash && (selected == kFlashModeUnreadText || selected.rfind("EEPROM read fail", 0) == 0)) {
                int selections = 0;
                do {
                    ASSERT_GE(run.Select(kind.at), 0);
                } while (++selections < 4 && run.Status() == kFlashModeUnreadText);
            }
            run.Menu(ID_MENU_PROGRAM_EEPROM);
            EXPECT_EQ(run.Status(), "Programming OK");
            ExpectOkOnlyWhenTheChipHoldsThePages(run, *chip, written(), kind.reach);
            // And again, nothing left to write: still "Programming OK".
            run.Menu(ID_MENU_PROGRAM_EEPROM);
            EXPECT_EQ(run.Status(), "Programming OK");
        }
    }
}

// "Load EEPROM File" over the demo window: a file whose first line names another kind of part
// is taken only once the user says so, however that line is spaced or whether it gives the
// function at all.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <fstream>

#include "app/eeprom_file.h"
#include "eeprom_boxes_support.h"
#include "frame_support.h"
#include "machine/sim_eeprom.h"

using eepromboxes::FirstBox;
using frametest::DialogAnswer;
using frametest::FrameRun;
using frametest::QuestionAnswer;
using testsupport::TempDir;

TEST(LoadQuestion, AnotherPartsFileIsAskedForHoweverItsFirstLineIsWritten) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    // The EEPROM of the function at 03:00.0, whose contents are kept to check at the end that no
    // load wrote to it.
    std::shared_ptr<machine::SimEeprom> chip = machine::FindEeprom(run.Machine(), {0x03, 0, 0});
    ASSERT_TRUE(chip);
    const std::vector<uint8_t> held = chip->Contents();
    const std::string rg47 = "Corvane RG-47 GENII PCI Express Bridge";
    const std::string kb23 = "Corvane KB-23 Asynchronous 2 Port PCI to PCI Bridge (03:00:0)";
    // Each case gives the file's first line, how the question should name the part from that line,
    // and whether the user says yes.
    struct Case {
        std::string firstLine;
        std::string named;  // how the question names the file's part
        bool yes;
    } cases[] = {
        {"02:00:0 " + rg47 + " EEPROM", rg47 + " (02:00:0)", false},
        {rg47 + " EEPROM", rg47, false},
        {"\t02:00:0   corvane RG-47 GENII  PCI Express Bridge  EEPROM ", rg47 + " (02:00:0)", false},
        {"02:00:0" + rg47 + " EEPROM", rg47 + " (02:00:0)", false},  // no blank after the function
        {rg47, rg47, true},
    };
    unsigned char image[kEepromImageSize];
    // A pattern that differs from the chip's contents, so the page visibly changes when the file
    // is taken. The byte values wrap modulo 256.
    for (unsigned i = 0; i < sizeof image; ++i) image[i] = static_cast<unsigned char>(0x5A + 7 * i);
    const std::string path = files.Path() + "/rg47.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        ASSERT_GE(run.Select("03:00:0"), 0);  // the KB-23, its EEPROM read
        wxTextCtrl* box = FirstBox(run.frame->Page(kPageEepromKB23));
        ASSERT_TRUE(box);
        const wxString shown = box->GetValue();
        std::string text = FormatEepromFile("", image, 0x16);
        // The formatted file's own first line is replaced by the case's line. The substring starts
        // at the first '\n', so that newline is kept.
        std::ofstream(path, std::ios::binary) << c.firstLine << text.substr(text.find('\n'));

        // Answers each question with `c.yes` and records the questions asked.
        QuestionAnswer answer(c.yes);
        {
            // The file dialog's answer is scoped to the menu command alone.
            DialogAnswer file(path);
            run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        }
        EXPECT_EQ(answer.questions, std::vector<std::string>{"The file " + path + " holds the EEPROM image of a " +
                                                             c.named + "; the selected function is a " + kb23 +
                                                             ". Load it anyway?"});
        if (c.yes) {
            // The file holds 0x16 bytes, which is 22, at offsets 00h to 15h.
            EXPECT_EQ(run.Status(), "Loaded 22 bytes (00h-15h) from " + path);
            EXPECT_NE(box->GetValue(), shown) << "the page shows the file";
        } else {
            EXPECT_EQ(run.Status(), "EEPROM file not loaded: " + path + " holds the EEPROM image of a " + rg47);
            EXPECT_EQ(box->GetValue(), shown) << "the page still shows the chip";
        }
        // This holds for every case, including a yes: loading only changes what the page shows.
        EXPECT_EQ(chip->Contents(), held) << "loading writes nothing to the chip";
    }
}

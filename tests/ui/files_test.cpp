// "Save EEPROM File", "Load EEPROM File" and "Save Registers" on the real window over the
// demo machine, with the file dialog answered by the test and real files.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/eeprom_file.h"
#include "app/register_dump.h"
#include "eeprom_boxes_support.h"
#include "frame_support.h"
#include "log_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs85.h"
#include "pages/eeprom/eeprom_gs95.h"
#include "pages/eeprom/eeprom_kb23.h"
#include "pages/eeprom/eeprom_rg47.h"

using eepromboxes::BoxAt;
using eepromboxes::EepromValues;
using eepromboxes::FirstBox;
using eepromboxes::TypeOther;
using frametest::DialogAnswer;
using logsupport::CaptureLog;
using frametest::FrameRun;
using frametest::QuestionAnswer;
using frametest::ReadFile;
using testsupport::TempDir;

namespace {

// The SU88 page's first field: the word at 02h.
wxTextCtrl* Su88Field(FrameRun& run) {
    wxPanel* page = run.frame->Page(kPageEepromSU88);
    auto* box = page ? dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(32401, page)) : nullptr;
    EXPECT_NE(box, nullptr);
    return box;
}

// The KB-23 page's first field.
wxTextCtrl* Kb23Field(FrameRun& run) {
    wxPanel* page = run.frame->Page(kPageEepromKB23);
    return page ? FirstBox(page) : nullptr;
}

void Pattern(unsigned char* image, int seed) {
    for (unsigned i = 0; i < kEepromImageSize; ++i) image[i] = static_cast<unsigned char>(unsigned(seed) + i * 29);
}

// The SU88 UART selected, a pattern as its image, "typed" in its first field (an edit not
// yet collected); returns the image.
std::vector<unsigned char> Su88WithAnEdit(FrameRun& run, int seed) {
    run.Select("33:00:0");
    Pattern(ep, seed);
    Su88Field(run)->ChangeValue("typed");
    return std::vector<unsigned char>(ep, ep + kEepromImageSize);
}

// What a saved file holds: its first line and the bytes of its rows.
struct SavedFile {
    std::string firstLine;
    std::vector<unsigned char> bytes;
};

SavedFile ReadSaved(const std::string& path) {
    const std::string text = ReadFile(path);
    SavedFile saved{text.substr(0, text.find('\n')), {}};
    unsigned char image[kEepromImageSize] = {};
    EepromFileParse parsed = ParseEepromFile(text, image);
    EXPECT_TRUE(parsed.loaded) << path;
    saved.bytes.assign(image, image + parsed.stored);
    return saved;
}

// Saves the EEPROM image to the file at `path`, as the user does.
void Save(FrameRun& run, const std::string& path) {
    DialogAnswer answer(path);
    run.Menu(ID_MENU_SAVE_EEPROM_FILE);
}

// Writes a saved file of the first `length` bytes of `image` under the title.
void WriteSaved(const std::string& path, const std::string& title, const unsigned char* image, unsigned length) {
    std::ofstream(path, std::ios::binary) << FormatEepromFile(title, image, length);
}

}  // namespace

// "Save EEPROM File" writes what the pages show, typed values included, as many bytes as the
// selected function's pages show (a serial flash: its count, and the pairs beyond it that are
// not blank), under the selected function's name; "Load EEPROM File" of that file, after
// "Clear Content", gives back every value the pages showed. Over a controller with bit
// fields, a UART, a switch with two pages of grids, a bridge whose pages show 512 bytes, and
// a serial flash with pairs beyond its count; with typed values, a loaded file, and another
// part's file taken after the user said Yes.
TEST(FilesEeprom, SaveThenLoadGivesBackWhatThePagesShowed) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    struct Kind {
        const char* name;
        const char* at;
        machine::Bdf bdf;
        std::function<void(FrameRun&)> type;  // the user's edits
        unsigned saved;                       // the bytes the file holds after the edits
    };
    const Kind kinds[] = {
        {"KB-23", "03:00:0", {0x03, 0, 0}, [](FrameRun& r) { TypeOther(BoxAt<wxPanelEEPROMKB23>(r, kPageEepromKB23, 0x0A)); }, 0x16},
        {"SU-88", "33:00:0", {0x33, 0, 0}, [](FrameRun& r) { TypeOther(Su88Field(r)); }, 0x1E},
        {"GS-81A, two pages", "16:00:0", {0x16, 0, 0},
         [](FrameRun& r) {
             TypeOther(FirstBox(r.frame->Page(kPageEepromGS85)));
             TypeOther(FirstBox(r.frame->Page(kPageEepromGS85_2)));
         },
         0x160},
        {"RG-47, 512 bytes, an edit beyond the controller's reach", "02:00:0", {0x02, 0, 0},
         [](FrameRun& r) {
             TypeOther(BoxAt<wxPanelEEPROMRG47>(r, kPageEepromRG47, 0x04));
             BoxAt<wxPanelEEPROMRG47_2>(r, kPageEepromRG47_2, 0x139)->ChangeValue("1012");
         },
         0x200},
        {"GS-95, a pair typed within the count and two beyond it", "10:00:0", {0x10, 0, 0},
         [](FrameRun& r) {
             TypeOther(BoxAt<wxPanelEEPROMGS95>(r, kPageEepromGS95, 0x0C));
             BoxAt<wxPanelEEPROMGS95>(r, kPageEepromGS95, 0x46)->ChangeValue("0080");
             BoxAt<wxPanelEEPROMGS95>(r, kPageEepromGS95, 0x5E)->ChangeValue("1234");
             BoxAt<wxPanelEEPROMGS95>(r, kPageEepromGS95, 0x60)->ChangeValue("FFFFFFFF");
         },
         0x64},
    };
    enum class Source { Typed, File, OtherPartsFile };
    for (const Kind& kind : kinds) {
        for (Source source : {Source::Typed, Source::File, Source::OtherPartsFile}) {
            if (source == Source::OtherPartsFile && kind.bdf.bus != 0x02 && kind.bdf.bus != 0x33) continue;
            SCOPED_TRACE(std::string(kind.name) + (source == Source::Typed  ? ", typed"
                                                  : source == Source::File ? ", a loaded file"
                                                                           : ", another part's file"));
            const int index = run.Select(kind.at);
            ASSERT_GE(index, 0);
            const std::string line = run.ListLine(index);
            std::shared_ptr<machine::SimEeprom> chip = machine::FindEeprom(run.Machine(), kind.bdf);
            ASSERT_TRUE(chip);
            unsigned length = kind.saved;
            if (source == Source::Typed) kind.type(run);
            if (source == Source::File) {
                // The chip's bytes with a word changed; a serial flash's with a count of 42h and a
                // pair at 40h.
                std::vector<unsigned char> image = chip->Contents();
                image.resize(512, 0xFF);
                image[4] ^= 0x5A;
                if (kind.bdf.bus == 0x10) {
                    image[2] = 0x42, image[3] = 0x00;
                    image[0x40] = 0x80, image[0x41] = 0x00, image[0x42] = 0xAA, image[0x43] = 0xBB;
                    length = 0x46;
                }
                WriteSaved(files.Path() + "/in.txt", "board 7", image.data(), length);
                DialogAnswer answer(files.Path() + "/in.txt");
                run.Menu(ID_MENU_LOAD_EEPROM_FILE);
            }
            if (source == Source::OtherPartsFile) {
                // A file saved at the KB-23.
                ASSERT_GE(run.Select("03:00:0"), 0);
                Save(run, files.Path() + "/kb23.txt");
                ASSERT_GE(run.Select(kind.at), 0);
                DialogAnswer answer(files.Path() + "/kb23.txt");
                QuestionAnswer yes(true);
                run.Menu(ID_MENU_LOAD_EEPROM_FILE);
                EXPECT_EQ(yes.questions.size(), 1u);
                ASSERT_EQ(run.Status().rfind("Loaded 22 bytes", 0), 0u) << run.Status();
            }
            const std::vector<std::string> shown = EepromValues(run);
            const std::vector<uint8_t> held = chip->Contents();
            const std::string path = files.Path() + "/saved.txt";
            Save(run, path);
            const SavedFile saved = ReadSaved(path);
            EXPECT_EQ(saved.firstLine, line + " EEPROM");
            EXPECT_EQ(saved.bytes.size(), length);
            EXPECT_EQ(EepromValues(run), shown) << "Save changes nothing but the file";
            EXPECT_EQ(chip->Contents(), held);

            run.Menu(ID_MENU_CLEAR_EEPROM);
            ASSERT_NE(EepromValues(run), shown);
            {
                DialogAnswer answer(path);
                run.Menu(ID_MENU_LOAD_EEPROM_FILE);
            }
            EXPECT_EQ(EepromValues(run), shown);
        }
    }
}

// The file dialogs' titles and kinds, the line that tells the size, and a file shorter than
// the image: the bytes after its last one keep what the pages showed there.
TEST(FilesEeprom, SaveAndLoadRoundTripThroughAFile) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("33:00:0");  // SU88: 0x1E bytes
    ASSERT_GE(index, 0);
    const DeviceRecord& record = g_arrDevices[size_t(index)];
    std::string path = files.Path() + "/su88.txt";
    TypeOther(Su88Field(run));
    const std::string typed = Su88Field(run)->GetValue().ToStdString();
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
        ASSERT_EQ(answer.titles, std::vector<std::string>{"Save EEPROM to a file"});
        EXPECT_EQ(answer.kinds[0], FileDialogKind::Save);
    }
    std::string text = ReadFile(path);
    EXPECT_EQ(text.rfind(std::string(record.szName) + " EEPROM\n\n0000 : ", 0), 0u);
    EXPECT_EQ(run.Status(), "Saved 30 bytes (00h-1Dh) to " + path);
    const SavedFile saved = ReadSaved(path);
    ASSERT_GE(saved.bytes.size(), 0x1Eu);
    EXPECT_EQ(saved.bytes.size(), 0x1Eu);
    // The file itself, line by line after the one that names the function: the 30 bytes (1Eh)
    // the page shows, a row of 16 and one of 14, and no row after them.
    std::vector<std::string> rows;
    std::istringstream lines(text.substr(text.find('\n') + 1));
    for (std::string row; std::getline(lines, row);) {
        row.erase(row.find_last_not_of(" \r") + 1);
        if (!row.empty()) rows.push_back(row);
    }
    std::vector<std::string> want = {"0000 :", "0010 :"};
    for (unsigned a = 0; a < 0x1E; ++a) {
        char piece[8];
        std::snprintf(piece, sizeof piece, " %02X", unsigned(saved.bytes[a]));
        want[a / 16] += piece;
    }
    EXPECT_EQ(rows, want);
    EXPECT_EQ(saved.bytes[2] | saved.bytes[3] << 8, std::stoi(typed, nullptr, 16)) << "the typed word at 02h";

    // Loaded at the GS-81A (no function named: no question), the 30 bytes show and the
    // fields after them keep what the chip gave.
    ASSERT_GE(run.Select("16:00:0"), 0);
    wxTextCtrl* early = BoxAt<wxPanelEEPROMGS85>(run, kPageEepromGS85, 0x02);
    wxTextCtrl* late = FirstBox(run.frame->Page(kPageEepromGS85_2));
    ASSERT_TRUE(early && late);
    const std::string lateValue = late->GetValue().ToStdString();
    WriteSaved(path, "board 7", saved.bytes.data(), 0x1E);
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        ASSERT_EQ(answer.titles, std::vector<std::string>{"Load EEPROM file"});
        EXPECT_EQ(answer.kinds[0], FileDialogKind::Open);
    }
    EXPECT_EQ(run.Status(), "Loaded 30 bytes (00h-1Dh) from " + path);
    EXPECT_EQ(early->GetValue().Upper().ToStdString(), typed);
    EXPECT_EQ(late->GetValue().ToStdString(), lateValue);
}

TEST(FilesEeprom, CancelledLoadChangesNothingAndAnUnwritableSaveIsReported) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("03:00:0"), 0);  // the KB-23
    wxTextCtrl* field = Kb23Field(run);
    ASSERT_TRUE(field);
    const std::string shown = field->GetValue().ToStdString();
    field->ChangeValue("BEEF");  // typed, not yet programmed
    const std::string saved = files.Path() + "/before.txt";
    {
        DialogAnswer answer(saved);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    run.SetStatusForTest("before the load");
    {
        DialogAnswer cancel(std::nullopt);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        EXPECT_EQ(cancel.titles, std::vector<std::string>{"Load EEPROM file"});
    }
    EXPECT_EQ(field->GetValue(), "BEEF");
    EXPECT_EQ(run.Status(), "before the load");
    // The image is as it was: it saves to the same file.
    const std::string after = files.Path() + "/after.txt";
    {
        DialogAnswer answer(after);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    EXPECT_EQ(ReadFile(after), ReadFile(saved));
    EXPECT_NE(shown, "BEEF");

    // A save to a file that cannot be written is reported.
    CaptureLog log;
    {
        DialogAnswer answer(files.Path() + "/no/such/folder/out.txt");
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    EXPECT_FALSE(log.errors.empty());
    EXPECT_FALSE(std::filesystem::exists(files.Path() + "/no"));
}

// A file that names a function of another kind of part than the selected one is loaded only
// when the user says so; No leaves the image, the pages (with what the user typed) as they
// were. A file of the same kind of part, or one that names no function, loads at once.
TEST(FilesEeprom, LoadAsksBeforeTakingTheImageOfAnotherKindOfChip) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    const std::string kb23 = run.ListLine(run.IndexOf("03:00:0")), gs95 = run.ListLine(run.IndexOf("10:00:0"));
    std::shared_ptr<machine::SimEeprom> chip = machine::FindEeprom(run.Machine(), {0x03, 0, 0});
    ASSERT_TRUE(chip);
    const std::vector<unsigned char> held(chip->Contents().begin(), chip->Contents().begin() + 0x16);
    struct Case {
        const char* name;
        std::string title;
        bool asked;
        bool yes;
    };
    const Case cases[] = {
        {"a switch's file, No", gs95, true, false},
        {"a switch's file, Yes", gs95, true, true},
        {"the same part at another function", "05:1F:0  Corvane KB-23 Asynchronous 2 Port PCI to PCI Bridge", false,
         false},
        {"no function named", "KB-23 for board 7", false, false},
    };
    int seed = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(run.Select("03:00:0"), 0);  // the KB-23, read again
        wxTextCtrl* field = Kb23Field(run);
        ASSERT_TRUE(field);
        field->ChangeValue("BEEF");
        run.SetStatusForTest("before the load");
        unsigned char image[kEepromImageSize];
        Pattern(image, seed++);
        const std::string path = files.Path() + "/file.txt";
        WriteSaved(path, c.title, image, 0x16);
        QuestionAnswer answer(c.yes);
        {
            DialogAnswer file(path);
            run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        }
        if (c.asked) {
            EXPECT_EQ(answer.titles, std::vector<std::string>{"Load EEPROM file"});
            EXPECT_EQ(answer.questions,
                      std::vector<std::string>{"The file " + path +
                                               " holds the EEPROM image of a Corvane GS-95P/A GENII PCI Express Packet "
                                               "Switch (10:00:0); the selected function is a Corvane KB-23 "
                                               "Asynchronous 2 Port PCI to PCI Bridge (03:00:0). Load it anyway?"});
        } else {
            EXPECT_TRUE(answer.questions.empty());
        }
        const bool loaded = !c.asked || c.yes;
        if (loaded) {
            EXPECT_EQ(run.Status(), "Loaded 22 bytes (00h-15h) from " + path);
            EXPECT_NE(field->GetValue(), "BEEF") << "the pages show the file";
        } else {
            EXPECT_EQ(run.Status(), "EEPROM file not loaded: " + path +
                                        " holds the EEPROM image of a Corvane GS-95P/A GENII PCI Express Packet Switch");
            EXPECT_EQ(field->GetValue(), "BEEF");
        }
        // What the pages show is saved: the file's bytes, or the chip's with the typed word.
        const std::string out = files.Path() + "/out.txt";
        Save(run, out);
        SavedFile saved = ReadSaved(out);
        EXPECT_EQ(saved.firstLine, kb23 + " EEPROM");
        ASSERT_EQ(saved.bytes.size(), 0x16u);
        if (loaded) {
            // The field at 0Ah shows the file's word (the page shows some other bytes its own way).
            EXPECT_EQ(saved.bytes[0x0A], image[0x0A]);
            EXPECT_EQ(saved.bytes[0x0B], image[0x0B]);
        } else {
            std::vector<unsigned char> typed = held;
            typed[0x0A] = 0xEF, typed[0x0B] = 0xBE;
            EXPECT_EQ(saved.bytes, typed);
        }
    }
}

// The two damaged files met on the demo machine: a saved file cut off inside a field, and a
// garbled row. Each is refused as a whole, named with its line, and changes neither the image
// nor the pages.
TEST(FilesEeprom, DamagedFilesAreRefusedAndChangeNothing) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("16:00:0");  // a GS81A switch: 0x160 bytes, two EEPROM pages
    ASSERT_GE(index, 0);
    const DeviceRecord& record = g_arrDevices[size_t(index)];
    std::string whole = files.Path() + "/whole.txt";
    {
        DialogAnswer answer(whole);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    std::string text = ReadFile(whole);
    ASSERT_EQ(text, FormatEepromFile(record.szName, ep, 0x160));
    // Cut after the first digit of byte 46h (line 7: the title, the empty line, rows 00-40).
    std::string cut = text.substr(0, text.find("0040 : ") + 7 + 6 * 3 + 1);
    struct Case {
        const char* name;
        std::string content;
        unsigned line;
    } cases[] = {
        {"cut.txt", cut, 7},
        {"garbled.txt", "16:00:0  Corvane GS-81A/80P EEPROM\n\n0000 : zz yy\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image differs from the chip's in one word, as after an edit; the page holds an
        // edit not yet collected.
        ep[0x10] ^= 0xFF;
        std::vector<unsigned char> image(ep, ep + kEepromImageSize);
        wxPanel* page = run.frame->Page(kPageEepromGS85);
        ASSERT_TRUE(page);
        wxTextCtrl* field = FirstBox(page);
        ASSERT_TRUE(field);
        field->ChangeValue("1234");

        std::string path = files.Path() + "/" + c.name;
        { std::ofstream(path, std::ios::binary) << c.content; }
        CaptureLog log;
        {
            DialogAnswer answer(path);
            run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        }
        ASSERT_EQ(log.errors.size(), 1u);
        std::string named = "EEPROM file \"" + path + "\" not loaded: line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(log.errors[0].rfind(named, 0), 0u) << log.errors[0];
        EXPECT_NE(log.errors[0].find("The EEPROM image and the pages are unchanged."), std::string::npos);
        EXPECT_EQ(run.Status(), "EEPROM file not loaded: " + path + ", line " + std::to_string(c.line));
        EXPECT_EQ(std::vector<unsigned char>(ep, ep + kEepromImageSize), image);
        EXPECT_EQ(field->GetValue(), "1234");
        ep[0x10] ^= 0xFF;
    }
    // The whole file loads, and says so.
    CaptureLog log;
    {
        DialogAnswer answer(whole);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
    }
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(run.Status(), "Loaded 352 bytes (00h-15Fh) from " + whole);
}

// "Load EEPROM File" reads regular files of a bounded size only: a named pipe is not opened
// (the window would wait for a writer), a device is not read without end, an oversized file
// is not read. These, a file that cannot be opened and a text without a row each get a
// message and change nothing: not the image, not the pages (a typed field keeps its text).
TEST(FilesEeprom, UnreadableFilesPipesDevicesAndOversizedFilesAreRefused) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    std::vector<unsigned char> before = Su88WithAnEdit(run, 11);
    std::string fifo = files.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string junk = files.Path() + "/junk.txt";
    { std::ofstream(junk) << "nothing to see\n"; }
    std::string big = files.Path() + "/big.txt";
    {
        // A saved file with a note too long for any EEPROM image file.
        std::ofstream out(big, std::ios::binary);
        out << "0000 : 01 02 \n" << std::string(kEepromFileMaxBytes, '#') << "\n";
    }
    struct Case {
        std::string path;
        std::string trouble;
    } cases[] = {
        {files.Path() + "/missing.txt", "it cannot be opened (No such file or directory)"},
        {junk, "it holds no row of byte 0 (\"0000 : \" or \"000x:\")"},
        {fifo, "it is not a regular file: a pipe, a device or a folder holds no EEPROM image"},
        {"/dev/zero", "it is not a regular file: a pipe, a device or a folder holds no EEPROM image"},
        {files.Path(), "it is not a regular file: a pipe, a device or a folder holds no EEPROM image"},
        {big, "it is larger than " + std::to_string(kEepromFileMaxBytes) +
                  " bytes, more than any EEPROM image file holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CaptureLog log;
        {
            DialogAnswer answer(c.path);
            run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        }
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0], "EEPROM file \"" + c.path + "\" not loaded: " + c.trouble +
                                     ". The EEPROM image and the pages are unchanged.");
        EXPECT_EQ(run.Status(), "EEPROM file not loaded: " + c.path);
        EXPECT_EQ(std::vector<unsigned char>(ep, ep + kEepromImageSize), before);
        EXPECT_EQ(Su88Field(run)->GetValue(), "typed");
    }
}

// At an HS switch the file holds the header and the content the count the page shows
// announces (its whole word), at most the image; the function's EEPROM length stays as it was.
TEST(FilesEeprom, HsSwitchSavesTheContentItsCountAnnounces) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("1E:00:0");  // HS-42
    ASSERT_GE(index, 0);
    const uint16_t length = g_arrDevices[size_t(index)].usEepromLength;
    std::string path = files.Path() + "/hs.txt";
    struct Case {
        const char* count;
        unsigned saved;
    } cases[] = {{"0104", 0x108}, {"005C", 0x60}, {"FFFF", 0x200}, {"0030", 0x34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x02)->ChangeValue(c.count);
        Save(run, path);
        EXPECT_EQ(g_arrDevices[size_t(index)].usEepromLength, length);
        const SavedFile saved = ReadSaved(path);
        EXPECT_EQ(saved.bytes.size(), c.saved);
        EXPECT_EQ(saved.bytes[2] | saved.bytes[3] << 8, std::stoi(c.count, nullptr, 16));
    }
}

TEST(FilesEeprom, SaveNeedsASelectionAndLoadIsOffUnderNoEp) {
    TempDir state, files;
    {
        FrameRun run(frametest::DemoMachine(state.Path()));
        DialogAnswer answer(files.Path() + "/x.txt");
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
        EXPECT_TRUE(answer.titles.empty());
        EXPECT_FALSE(std::filesystem::exists(files.Path() + "/x.txt"));
    }
    {
        FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/noep"});
        run.Select("33:00:0");
        DialogAnswer answer(files.Path() + "/x.txt");
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        EXPECT_TRUE(answer.titles.empty());
    }
}

namespace {

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", unsigned(value));
    return text;
}

// The register dump of the listed functions as the machine holds them, built from the machine
// itself: a dword whose read fails reads FFh, memory nobody can map reads as zeros.
// `memoryBlocks` counts the functions with a memory block.
std::string DumpOfTheMachine(FrameRun& run, int* memoryBlocks) {
    std::string expected = RegisterDumpHeader();
    for (int i = 0; i < run.Count(); ++i) {
        const DeviceRecord& r = g_arrDevices[size_t(i)];
        machine::Bdf bdf = frametest::BdfOf(r);
        const machine::SimFunction* function = run.Machine().FindFunction(bdf);
        std::vector<unsigned char> config(r.usCfgSize);
        for (unsigned o = 0; o < r.usCfgSize; o += 4) {
            uint32_t d = function && function->failingReads.count(o) ? 0xFFFFFFFFu : run.Machine().ConfigRead(bdf, o, 4);
            std::memcpy(&config[o], &d, 4);
        }
        expected += RegisterDumpFunction(r.szName, config.data(), r.usCfgSize);
        uint32_t bar0 = 0;
        std::memcpy(&bar0, &config[0x10], 4);
        uint32_t base;
        if (!RegisterDumpMemoryBase(bar0, &base)) continue;
        std::vector<unsigned char> memory(256);
        if (!run.Machine().CanMap(base, 256)) std::fill(memory.begin(), memory.end(), 0);
        else
            for (unsigned o = 0; o < 256; o += 4) {
                uint32_t d = run.Machine().MemRead(base + o, 4);
                std::memcpy(&memory[o], &d, 4);
            }
        expected += RegisterDumpMemory(base, memory.data());
        ++*memoryBlocks;
    }
    return expected;
}

}  // namespace

TEST(FilesDump, SaveRegistersWritesEveryListedFunctionAndItsBarMemory) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    std::string path = files.Path() + "/dump.txt";
    // Pending state of a selection stays as it is.
    run.Select("11:01:0");
    RecordEdit(0x0C, 1);
    unsigned char* image = g_pCfgImage;
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_REGISTERS);
        EXPECT_EQ(answer.titles, std::vector<std::string>{"Save registers to a file"});
    }
    EXPECT_EQ(g_pCfgImage, image);
    EXPECT_EQ(g_ucModifiedWidth[0x0C], 1);

    int memoryBlocks = 0;
    const std::string expected = DumpOfTheMachine(run, &memoryBlocks);
    std::string text = ReadFile(path);
    EXPECT_EQ(text, expected);
    EXPECT_GT(memoryBlocks, 0);
    // An I/O BAR 0 (the SU68 UART) gives no memory block; a memory BAR 0 does.
    size_t uart = text.find("01:00:0  Corvane SU-68");
    ASSERT_NE(uart, std::string::npos);
    size_t next = text.find("\n\n\n\n", uart);
    EXPECT_NE(text.compare(next + 4, 10, "Base Addr="), 0);
    EXPECT_NE(text.find("Base Addr=f6f00000\n"), std::string::npos);  // the RG47 bridge
}

// A read that fails does not pass for the registers: a configuration read that fails shows
// FFh in the dump, never what an earlier read left in the command's buffer (another
// function's bytes), memory that cannot be read shows as zeros, and the status names both
// after "Saved".
TEST(FilesDump, ReadsThatFailAreShownAndNamed) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    machine::SimFunction* port = run.Machine().FindFunction(machine::Bdf{0x11, 0x02, 0});
    ASSERT_TRUE(port);
    port->failingReads[0x8B8] = -1;
    port->failingReads[0xFFC] = -1;
    // A GS-73B port without a BAR whose BAR 0 register holds an address where no memory
    // answers.
    machine::SimFunction* barless = run.Machine().FindFunction(machine::Bdf{0x12, 0x00, 0});
    ASSERT_TRUE(barless && barless->bars.empty());
    uint32_t nowhere = 0x80000000u;  // above the machine's memory, below its ECAM window
    while (nowhere < 0xE0000000u && run.Machine().CanMap(nowhere, 256)) nowhere += 0x01000000u;
    ASSERT_FALSE(run.Machine().CanMap(nowhere, 256));
    barless->SetDword(0x10, nowhere);

    const std::string path = files.Path() + "/dump.txt";
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_REGISTERS);
    }
    EXPECT_EQ(run.Status(), "Saved the registers of " + std::to_string(run.Count()) + " functions to " + path +
                                ", but the reads of 11:02:0 at 8B8h-8BBh, FFCh-FFFh failed (shown as FFh), and the "
                                "memory of 12:00:0 at " + Hex(nowhere) + "h could not be read (shown as 00h)");
    int memoryBlocks = 0;
    const std::string text = ReadFile(path);
    EXPECT_EQ(text, DumpOfTheMachine(run, &memoryBlocks));
    // The failed dwords as the file shows them.
    const size_t block = text.find("11:02:0  ");
    ASSERT_NE(block, std::string::npos);
    const size_t row = text.find("08B0 : ", block);
    ASSERT_NE(row, std::string::npos);
    EXPECT_EQ(text.substr(row + 7 + 8 * 3, 12), "FF FF FF FF ");
}

TEST(FilesDump, WorksBeforeAnySelectionAndACancelWritesNothing) {
    TempDir state, files;
    FrameRun run(testsupport::MachineFromJson(R"({"ecam_base": "0xE0000000", "acpi": {},
      "functions": [{"at": "00:02.0", "vendor": "0x8086", "device": "0x3E92", "class": "0x030000"}]})"));
    std::string path = files.Path() + "/dump.txt";
    {
        DialogAnswer cancel(std::nullopt);
        run.Menu(ID_MENU_SAVE_REGISTERS);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_REGISTERS);
    }
    EXPECT_EQ(ReadFile(path), RegisterDumpHeader());
}

// Off the main path, through the main window over the demo machine: a save the system refuses,
// a function without EEPROM pages, a damaged file, a read that fails in whole or in part, a
// busy flash. Judged by the simulated chips, the files on disk and what the controls show:
// nothing crashes, nothing the user did not touch changes, and the status says what is so.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/eeprom_file.h"
#include "eeprom_boxes_support.h"
#include "frame_support.h"
#include "log_support.h"
#include "support/save_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"
#include "pages/eeprom/eeprom_kb23.h"
#include "pages/eeprom/eeprom_rb83.h"
#include "wait_support.h"

using eepromboxes::BoxAt;
using frametest::DialogAnswer;
using logsupport::CaptureLog;
using frametest::FrameRun;
using frametest::ReadFile;
using testsupport::Entries;
using testsupport::FileSizeLimit;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

constexpr machine::Bdf kKb23{0x03, 0x00, 0};
constexpr machine::Bdf kGs95{0x10, 0x00, 0};
constexpr machine::Bdf kHs42{0x1E, 0x00, 0};

// A small file system of its own at a folder, for as long as the object lives: where the
// program may mount one (root), else nothing (Mounted() false).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& at) : m_at(at) {
        std::filesystem::create_directories(at);
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    // Fills it to its last block.
    void Fill() {
        std::ofstream filler(m_at + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 1000 && filler; ++i) filler.write(block.data(), std::streamsize(block.size()));
    }
    // Makes it read-only.
    bool ReadOnly() { return ::mount(nullptr, m_at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::string m_at;
    bool m_mounted = false;
};

// Selects the function at `at` (as "03:00:0") while its chip's read hangs once at the word at
// `hangAt`: the selection's read fails as a whole, and the pages show a blank image.
void SelectWithAFailedRead(FrameRun& run, machine::SimEeprom& chip, const char* at, int hangAt) {
    chip.Faults().hangAt = hangAt;
    chip.Faults().hangCount = 1;
    ASSERT_GE(run.Select(at), 0);
    ASSERT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");
}

}  // namespace

// "Save EEPROM File" and "Save Registers" where the system refuses the file: the program lives
// on, the status says which file and why, a file that was there keeps its content, and
// nothing else is left in the folder.
TEST(FrameOffPath, AFailedSaveKeepsEverythingAndSaysWhy) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("03:00:0"), 0);
    BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06)->ChangeValue("BEEF");  // an edit not yet programmed
    const std::string earlier = "an earlier file of the user's\n";

    struct Case {
        const char* what;
        std::string folder;
        // Readies the folder (true), or tells why this machine cannot (false).
        std::function<bool(std::string* why)> ready;
        const char* reason;
        bool earlierFile = true;
    };
    SmallFileSystem full(files.Path() + "/full"), readOnly(files.Path() + "/read-only");
    std::vector<Case> cases;
    cases.push_back({"a full file system", files.Path() + "/full",
                     [&](std::string* why) {
                         if (!full.Mounted()) {
                             *why = "no file system can be mounted here";
                             return false;
                         }
                         WriteText(files.Path() + "/full/kb23.txt", earlier);
                         full.Fill();
                         return true;
                     },
                     "No space left on device"});
    cases.push_back({"a read-only folder", files.Path() + "/read-only",
                     [&](std::string* why) {
                         WriteText(files.Path() + "/read-only/kb23.txt", earlier);
                         // A user who is not root meets a folder without write permission and a
                         // file without it (a file the user may write is written in place).
                         if (::geteuid() != 0)
                             return ::chmod((files.Path() + "/read-only/kb23.txt").c_str(), 0444) == 0 &&
                                    ::chmod((files.Path() + "/read-only").c_str(), 0555) == 0;
                         if (readOnly.Mounted() && readOnly.ReadOnly()) return true;
                         *why = "no read-only file system can be mounted here";
                         return false;
                     },
                     ::geteuid() == 0 ? "Read-only file system" : "Permission denied"});
    cases.push_back({"a disk that fills up during the write", files.Path() + "/limited",
                     [&](std::string*) {
                         std::filesystem::create_directories(files.Path() + "/limited");
                         WriteText(files.Path() + "/limited/kb23.txt", earlier);
                         return true;
                     },
                     "File too large"});
    cases.push_back({"a folder that does not exist", files.Path() + "/missing", [](std::string*) { return true; },
                     "No such file or directory", false});

    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case this machine cannot set up fails: nothing passes for having been tried.
        std::string why;
        ASSERT_TRUE(c.ready(&why)) << "this machine cannot make " << c.what << ": " << why;
        const std::string path = c.folder + "/kb23.txt";
        const std::vector<std::string> before = Entries(c.folder);
        for (int id : {ID_MENU_SAVE_EEPROM_FILE, ID_MENU_SAVE_REGISTERS}) {
            CaptureLog log;
            {
                std::optional<FileSizeLimit> limit;
                if (std::string(c.what) == "a disk that fills up during the write") limit.emplace(16);
                DialogAnswer answer(path);
                run.Menu(id);
            }
            const std::string what = id == ID_MENU_SAVE_EEPROM_FILE ? "EEPROM file" : "Registers";
            EXPECT_EQ(run.Status(), what + " not saved: " + path + ": " + c.reason);
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
            if (c.earlierFile) {
                EXPECT_EQ(ReadFile(path), earlier);
            }
            EXPECT_EQ(Entries(c.folder), before) << "nothing is left beside the file";
        }
        // The program lives on, with the user's edit.
        EXPECT_FALSE(run.frame->IsBeingDeleted());
        EXPECT_EQ(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06)->GetValue(), "BEEF");
    }

    // A name that is no regular file, as the user may give it: /dev/full is not written, and
    // says so.
    {
        CaptureLog log;
        DialogAnswer answer("/dev/full");
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    EXPECT_EQ(run.Status(), "EEPROM file not saved: /dev/full: it is no regular file");
    struct stat device;
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    EXPECT_FALSE(run.frame->IsBeingDeleted());

    // Where it can write, it writes through a link to the file the link names, and the file
    // keeps its permission bits.
    const std::string target = files.Path() + "/target.txt", link = files.Path() + "/link.txt";
    WriteText(target, earlier);
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, link);
    {
        DialogAnswer answer(link);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    EXPECT_EQ(run.Status(), "Saved 22 bytes (00h-15h) to " + link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    unsigned char image[kEepromImageSize] = {};
    EepromFileParse parsed = ParseEepromFile(ReadFile(target), image);
    ASSERT_TRUE(parsed.loaded) << parsed.fault;
    EXPECT_EQ(image[0x06] | image[0x07] << 8, 0xBEEF);
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Where the selected function shows no EEPROM page (the GS-95's downstream port after the
// HS-42 was read), no EEPROM command acts: the menu items are off, and a command that
// arrives all the same opens no dialog, saves, loads and programs nothing, and says why.
TEST(FrameOffPath, AFunctionWithoutEepromPagesGetsNoEepromCommand) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto hs42 = machine::FindEeprom(run.Machine(), kHs42);
    auto gs95 = machine::FindEeprom(run.Machine(), kGs95);
    ASSERT_TRUE(hs42 && gs95);
    ASSERT_GE(run.Select("1E:00:0"), 0);
    ASSERT_GE(run.Select("11:01:0"), 0);
    for (int id : {ID_MENU_LOAD_EEPROM_FILE, ID_MENU_SAVE_EEPROM_FILE, ID_MENU_LOAD_DEFAULT_CONTENT,
                   ID_MENU_CLEAR_EEPROM, ID_MENU_READ_EEPROM, ID_MENU_PROGRAM_EEPROM})
        EXPECT_FALSE(run.Enabled(id)) << id;

    const std::vector<unsigned char> image(ep, ep + kEepromImageSize);
    const std::string path = files.Path() + "/image.txt";
    unsigned char pattern[kEepromImageSize];
    std::memset(pattern, 0x42, sizeof pattern);
    WriteText(path, FormatEepromFile("file", pattern, 0x40));
    gs95->Stats() = {};
    hs42->Stats() = {};
    struct Case {
        int id;
        const char* status;
    } cases[] = {
        {ID_MENU_SAVE_EEPROM_FILE, "EEPROM file not saved: the selected function shows no EEPROM page"},
        {ID_MENU_LOAD_EEPROM_FILE, "EEPROM file not loaded: the selected function shows no EEPROM page"},
        {ID_MENU_PROGRAM_EEPROM,
         "Programming fail: this switch's EEPROM is programmed at its upstream port; nothing written"},
        {ID_MENU_CLEAR_EEPROM, "Nothing cleared: the selected function shows no EEPROM page"},
        {ID_MENU_LOAD_DEFAULT_CONTENT, "No default content loaded: the selected function shows no EEPROM page"},
        {ID_MENU_READ_EEPROM, "EEPROM not read: this function is no upstream port, where the EEPROM is read"},
    };
    for (const Case& c : cases) {
        DialogAnswer answer(path);
        run.Menu(c.id);
        EXPECT_TRUE(answer.titles.empty()) << c.status;
        EXPECT_EQ(run.Status(), c.status);
        EXPECT_EQ(std::vector<unsigned char>(ep, ep + kEepromImageSize), image) << c.status;
    }
    EXPECT_EQ(gs95->Stats().writes + gs95->Stats().erases + hs42->Stats().writes + hs42->Stats().erases, 0u);
    EXPECT_EQ(ReadFile(path), FormatEepromFile("file", pattern, 0x40));
}

// Damaged files are refused whole, naming the line, and change nothing; a file the pages
// take in part says which of its bytes lie beyond this function's EEPROM.
TEST(FrameOffPath, ALoadSaysWhatThePagesTookOrRefusesTheFileWhole) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    unsigned char image[kEepromImageSize];
    for (unsigned i = 0; i < kEepromImageSize; ++i) image[i] = static_cast<unsigned char>(0x30 + i * 5);
    std::string upper = FormatEepromFile("32:00:0  Corvane RB-83 PCI Express Bridge", image, 0x100);
    std::string lower = upper;
    for (size_t at = lower.find("\n00"); at != std::string::npos; at = lower.find("\n00", at + 1))
        for (size_t k = at + 1; k < at + 5; ++k) lower[k] = char(std::tolower(static_cast<unsigned char>(lower[k])));
    ASSERT_NE(lower.find("00a0 : "), std::string::npos);

    struct Case {
        const char* at;
        std::string text;
        std::string status;  // after "EEPROM file not loaded: <path>" or "Loaded ..."
        bool loaded;
    } cases[] = {
        {"32:00:0", lower, "Loaded 256 bytes (00h-FFh) from %s", true},
        {"32:00:0", upper + "0000 : 01 02 03\n", "EEPROM file not loaded: %s, line 19", false},
        {"32:00:0", upper + "0200 : 01 02 03\n", "EEPROM file not loaded: %s, line 19", false},
        {"32:00:0", FormatEepromFile("RB-83", image, 0x110),
         "Loaded 256 bytes (00h-FFh) from %s; the file's bytes 100h-10Fh lie beyond this function's EEPROM: they are "
         "neither saved nor programmed",
         true},
        {"03:00:0", FormatEepromFile("KB-23", image, 0x200),
         "Loaded 22 bytes (00h-15h) from %s; the file's bytes 16h-1FFh lie beyond this function's EEPROM: they are "
         "neither saved nor programmed",
         true},
    };
    const std::string path = files.Path() + "/image.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_GE(run.Select(c.at), 0);
        const std::vector<std::string> shown = eepromboxes::EepromValues(run);
        WriteText(path, c.text);
        CaptureLog log;
        frametest::QuestionAnswer yes(true);
        {
            DialogAnswer answer(path);
            run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        }
        char status[kEepromImageSize];
        std::snprintf(status, sizeof status, c.status.c_str(), path.c_str());
        EXPECT_EQ(run.Status(), status);
        if (!c.loaded) {
            EXPECT_EQ(eepromboxes::EepromValues(run), shown) << "a refused file changes nothing";
            continue;
        }
        // What the pages took is what a save writes.
        const std::string saved = files.Path() + "/saved.txt";
        {
            DialogAnswer answer(saved);
            run.Menu(ID_MENU_SAVE_EEPROM_FILE);
        }
        unsigned char back[kEepromImageSize] = {};
        EepromFileParse parsed = ParseEepromFile(ReadFile(saved), back);
        ASSERT_TRUE(parsed.loaded);
        const unsigned taken = std::string(c.at) == "03:00:0" ? 0x16 : 0x100;
        EXPECT_EQ(parsed.stored, taken);
        for (unsigned i = 0; i < taken; ++i) ASSERT_EQ(back[i], image[i]) << i;
    }
}

// "Read" that fails changes nothing of the pages: what the user typed stays, and a save
// writes it. A busy flash says so.
TEST(FrameOffPath, AFailedReadKeepsThePages) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto kb23 = machine::FindEeprom(run.Machine(), kKb23);
    ASSERT_TRUE(kb23);
    ASSERT_GE(run.Select("03:00:0"), 0);
    wxTextCtrl* ssid = BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06);
    ssid->ChangeValue("BEEF");
    const std::vector<std::string> shown = eepromboxes::EepromValues(run);
    kb23->Faults().stuck = true;
    run.Menu(ID_MENU_READ_EEPROM);
    kb23->Faults().stuck = false;
    EXPECT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages are unchanged");
    EXPECT_EQ(eepromboxes::EepromValues(run), shown);
    const std::string path = files.Path() + "/kb23.txt";
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    unsigned char saved[kEepromImageSize] = {};
    const EepromFileParse parsed = ParseEepromFile(ReadFile(path), saved);
    ASSERT_TRUE(parsed.loaded);
    // The image is as it was, the bytes that no page shows (the signature at 00h-01h) too.
    std::vector<uint8_t> want(kb23->Contents().begin(), kb23->Contents().begin() + 0x16);
    want[0x06] = 0xEF;
    want[0x07] = 0xBE;
    EXPECT_EQ(std::vector<uint8_t>(saved, saved + parsed.stored), want);

    // The GS-95's flash still busy with an erase a failed "Program" started.
    auto gs95 = machine::FindEeprom(run.Machine(), kGs95);
    ASSERT_GE(run.Select("10:00:0"), 0);
    BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x12)->ChangeValue("0000ABCD");
    gs95->Faults().eraseBusy = true;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    const std::vector<std::string> typed = eepromboxes::EepromValues(run);
    run.Menu(ID_MENU_READ_EEPROM);
    EXPECT_EQ(run.Status(),
              "EEPROM read fail: the flash is busy (an erase or a write has not ended), so nothing was read; the "
              "EEPROM pages are unchanged");
    EXPECT_EQ(eepromboxes::EepromValues(run), typed);
    gs95->Faults().eraseBusy = false;
}

// A flash busy when it was selected: nothing of it is known, and "Program" says so before it
// looks at anything the pages show (a count word of FFFFh among them).
TEST(FrameOffPath, AfterABusySelectionProgramSaysNothingOfTheFlashWasRead) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto gs95 = machine::FindEeprom(run.Machine(), kGs95);
    ASSERT_TRUE(gs95);
    ASSERT_GE(run.Select("10:00:0"), 0);
    BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x12)->ChangeValue("0000ABCD");
    gs95->Faults().eraseBusy = true;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    ASSERT_GE(run.Select("10:00:0"), 0);
    ASSERT_EQ(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x02)->GetValue().Upper(), "FFFF");
    BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x12)->ChangeValue("00001234");
    gs95->Stats() = {};
    // Still busy, then answering again: either way nothing is written, and nothing speaks of
    // the count word.
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: the flash is busy (an erase or a write has not ended): nothing could be read back; "
              "nothing was written");
    gs95->Faults().eraseBusy = false;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: the flash was busy when it was read (an erase or a write had not ended), so nothing of "
              "it is known; nothing erased or written: select it again to read it");
    EXPECT_EQ(gs95->Stats().writes + gs95->Stats().erases, 0u);
}

// A read that fails part of the way: the status names the bytes it could not read, the boxes
// show them blank, and "Program" reads them before it writes. The chip keeps what the user
// never saw: a KB-23 read that failed as a whole and a flash whose words beyond its count
// could not be read.
TEST(FrameOffPath, WhatAReadCouldNotDeliverIsReadBeforeProgramWrites) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));

    // The KB-23: its controller hangs on the word at 04h.
    auto kb23 = machine::FindEeprom(run.Machine(), kKb23);
    ASSERT_TRUE(kb23);
    const std::vector<uint8_t> held = kb23->Contents();
    kb23->Faults().hangAt = 0x04;
    ASSERT_GE(run.Select("03:00:0"), 0);
    EXPECT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");
    kb23->Faults().hangAt = -1;
    BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06)->ChangeValue("BEEF");
    kb23->Stats().writtenAddresses.clear();
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    std::vector<uint8_t> want = held;
    want[0x06] = 0xEF;
    want[0x07] = 0xBE;
    EXPECT_EQ(kb23->Contents(), want) << "every byte the user did not type keeps what the chip held";
    EXPECT_EQ(kb23->Stats().writtenAddresses, std::vector<uint32_t>{0x06});
    EXPECT_EQ(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x0A)->GetValue(), "1C3A") << "the pages show the chip";

    // The GS-95, with a pair beyond its count (003Ch): the read hangs on the word at 46h.
    auto gs95 = machine::FindEeprom(run.Machine(), kGs95);
    ASSERT_TRUE(gs95);
    std::vector<uint8_t> flash = gs95->Contents();
    const uint8_t pair[] = {0x80, 0x00, 0x12, 0x34, 0x56, 0x78, 0x84, 0x00, 0x9A, 0xBC, 0xDE, 0xF0};
    std::copy(std::begin(pair), std::end(pair), flash.begin() + 0x40);
    gs95->SetContents(flash);
    gs95->Faults().hangAt = 0x46;
    ASSERT_GE(run.Select("10:00:0"), 0);
    EXPECT_EQ(run.Status(),
              "EEPROM read fail at 46h-B1h: the EEPROM pages show FFh there, not read; \"Program\" reads them before "
              "it writes");
    EXPECT_EQ(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x40)->GetValue().Upper(), "0080");
    EXPECT_EQ(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x48)->GetValue().Upper(), "FFFFFFFF");
    // Still hanging: nothing is read, nothing written.
    gs95->Stats() = {};
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming fail: the flash did not answer the read of its status; nothing was erased or "
                            "written");
    EXPECT_EQ(gs95->Stats().writes + gs95->Stats().erases, 0u);
    // Answering again: the flash holds the pages, so nothing is erased or written, and the
    // pages show the pair the chip holds.
    gs95->Faults().hangAt = -1;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK; nothing needed writing");
    EXPECT_EQ(gs95->Stats().writes + gs95->Stats().erases, 0u);
    EXPECT_EQ(gs95->Contents(), flash);
    EXPECT_EQ(BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x48)->GetValue().Upper(), "F0DEBC9A");
}

// A file makes the user's only the bytes it holds. After a read of the KB-23 that failed, a
// file of row 0000 alone is loaded: the pages take its 16 bytes, and 10h-15h stay unread, so
// "Program" reads them before it writes and the chip keeps what it holds there. After a read
// that went well the same steps keep them as well.
TEST(FrameOffPath, ALoadMakesTheUsersOnlyTheBytesItsFileHolds) {
    for (bool failedRead : {true, false}) {
        SCOPED_TRACE(failedRead ? "after a failed read" : "after a read that went well");
        TempDir state, files;
        FrameRun run(frametest::DemoMachine(state.Path()));
        auto kb23 = machine::FindEeprom(run.Machine(), kKb23);
        ASSERT_TRUE(kb23);
        const std::vector<uint8_t> held = kb23->Contents();
        ASSERT_EQ(std::vector<uint8_t>(held.begin() + 0x10, held.begin() + 0x16),
                  (std::vector<uint8_t>{0x02, 0x46, 0x00, 0x01, 0x4A, 0x0C}));
        if (failedRead) {
            ASSERT_NO_FATAL_FAILURE(SelectWithAFailedRead(run, *kb23, "03:00:0", 0x08));
        } else {
            ASSERT_GE(run.Select("03:00:0"), 0);
            ASSERT_EQ(run.Status(), std::string(17, ' '));
        }
        const int index = run.IndexOf("03:00:0");

        // The file: row 0000 as the chip holds it, with another SSID.
        std::vector<uint8_t> row(held.begin(), held.begin() + 0x10);
        row[0x06] = 0xEF;
        row[0x07] = 0xBE;
        const std::string path = files.Path() + "/kb23-row0.txt";
        WriteText(path, FormatEepromFile(run.ListLine(index), row.data(), 0x10));
        {
            DialogAnswer answer(path);
            run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        }
        ASSERT_EQ(run.Status(), "Loaded 16 bytes (00h-0Fh) from " + path);
        EXPECT_EQ(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06)->GetValue(), "BEEF");
        EXPECT_EQ(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x10)->GetValue().Upper(),
                  failedRead ? "FFFF" : "4602");

        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint8_t> want = held;
        want[0x06] = 0xEF;
        want[0x07] = 0xBE;
        EXPECT_EQ(kb23->Contents(), want) << "10h-15h keep what the chip held";
        EXPECT_EQ(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x10)->GetValue(), "4602") << "the pages show the chip";
    }
}

// A save after a read that failed does not pass the blank bytes off as the chip's: the status
// names the bytes that the file holds as FFh only because they were not read. What the user
// typed there is the user's and is not named.
TEST(FrameOffPath, ASaveAfterAFailedReadNamesTheBytesNotRead) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto kb23 = machine::FindEeprom(run.Machine(), kKb23);
    ASSERT_TRUE(kb23);
    ASSERT_NO_FATAL_FAILURE(SelectWithAFailedRead(run, *kb23, "03:00:0", 0x12));
    wxTextCtrl* ssid = BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06);
    ASSERT_TRUE(ssid);
    ssid->ChangeValue("BEEF");
    const std::string path = files.Path() + "/kb23.txt";
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    EXPECT_EQ(run.Status(), "Saved 22 bytes (00h-15h) to " + path +
                                "; 00h-05h, 08h-15h were not read from the chip (a read of them failed): the file holds "
                                "FFh there, not what the chip holds");
    unsigned char image[kEepromImageSize];
    std::fill(std::begin(image), std::end(image), 0x00);
    const EepromFileParse parsed = ParseEepromFile(ReadFile(path), image);
    ASSERT_TRUE(parsed.loaded) << parsed.fault;
    ASSERT_EQ(parsed.stored, 0x16u);
    for (unsigned a = 0; a < parsed.stored; ++a)
        EXPECT_EQ(image[a], a == 0x06 ? 0xEF : a == 0x07 ? 0xBE : 0xFF) << a;

    // Read again, the chip's bytes are known: the save names nothing.
    run.Menu(ID_MENU_READ_EEPROM);
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    EXPECT_EQ(run.Status(), "Saved 22 bytes (00h-15h) to " + path);
}

// The controllers write words: where the user typed one byte of a word after a read that
// failed, "Program" reads the word first and writes the typed byte beside the other byte as
// the chip holds it, the typed byte the word's high one (the KB-23's power management data at
// 13h beside 12h, which no box shows) or its low one (the RB-83's capability pointer at 0Ch
// beside 0Dh, the first byte of a box left as shown).
TEST(FrameOffPath, AByteTypedBesideAnUnreadOneInItsWordIsWrittenAndTheOtherKept) {
    struct Case {
        const char* at;
        machine::Bdf bdf;
        int page;
        wxTextCtrl* (*box)(FrameRun&, int, unsigned);
        unsigned typed;   // the box of one byte the user types into
        unsigned beside;  // the other byte of its word
        uint32_t word;    // the word of both
    } cases[] = {
        {"03:00:0", kKb23, kPageEepromKB23, &BoxAt<wxPanelEEPROMKB23>, 0x13, 0x12, 0x12},
        {"32:00:0", machine::Bdf{0x32, 0x00, 0}, kPageEepromRB83, &BoxAt<wxPanelEEPROMRB83>, 0x0C, 0x0D, 0x0C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        TempDir state;
        FrameRun run(frametest::DemoMachine(state.Path()));
        auto chip = machine::FindEeprom(run.Machine(), c.bdf);
        ASSERT_TRUE(chip);
        const std::vector<uint8_t> held = chip->Contents();
        ASSERT_NE(held[c.beside], 0xFF) << "the byte beside holds something a write of FFh would lose";
        ASSERT_NE(held[c.typed], 0x5A);
        ASSERT_NO_FATAL_FAILURE(SelectWithAFailedRead(run, *chip, c.at, 0x00));

        wxTextCtrl* box = c.box(run, c.page, c.typed);
        ASSERT_TRUE(box);
        ASSERT_EQ(box->GetValue().Upper(), "FF");
        run.ShowTab(run.frame->Page(c.page));
        uitest::UserInput user;
        uitest::FocusAndWait(box);
        box->SelectAll();
        user.Text("5a");
        ASSERT_EQ(box->GetValue().Upper(), "5A");

        chip->Stats().writtenAddresses.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint8_t> want = held;
        want[c.typed] = 0x5A;
        EXPECT_EQ(chip->Contents(), want) << "the byte beside the typed one keeps what the chip held";
        // Every other word was read before the write and holds what the pages show.
        EXPECT_EQ(chip->Stats().writtenAddresses, std::vector<uint32_t>{c.word});
    }
}

// A check box or a combo box the user changed after a read that failed is the user's, also
// when the user changed it back to what it showed: the KB-23's S_CLKOUT[4] (03h bit 4, which
// the chip holds clear) clicked off and on again, and its bridge behaviour (09h bits 6:5,
// which the chip holds as "3 DTR") moved to another choice and back to "None". "Program"
// writes what they show, and every bit the user left alone keeps what the chip holds.
TEST(FrameOffPath, ACheckBoxOrAComboBoxTheUserChangedBackIsTheUsers) {
    struct Case {
        const char* what;
        int id;             // the control
        unsigned byte;      // the byte it shows bits of
        uint8_t written;    // that byte on the chip after "Program"
    } cases[] = {
        {"S_CLKOUT[4] clicked off and on", 30008, 0x03, 0x1F},
        {"Bridge behavior moved away and back", 30019, 0x09, 0x71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir state;
        FrameRun run(frametest::DemoMachine(state.Path()));
        auto kb23 = machine::FindEeprom(run.Machine(), kKb23);
        ASSERT_TRUE(kb23);
        const std::vector<uint8_t> held = kb23->Contents();
        ASSERT_EQ(held[0x03], 0x0F);
        ASSERT_EQ(held[0x09], 0x31);
        ASSERT_NO_FATAL_FAILURE(SelectWithAFailedRead(run, *kb23, "03:00:0", 0x00));

        wxWindow* page = run.frame->Page(kPageEepromKB23);
        ASSERT_TRUE(page);
        run.ShowTab(page);
        wxWindow* control = wxWindow::FindWindowById(c.id, page);
        ASSERT_TRUE(control);
        uitest::UserInput user;
        uitest::FocusAndWait(control);
        if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
            ASSERT_TRUE(check->GetValue());
            user.Char(' ');
            ASSERT_FALSE(check->GetValue());
            user.Char(' ');
            ASSERT_TRUE(check->GetValue());
        } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
            ASSERT_EQ(combo->GetStringSelection(), "None");
            user.Char(WXK_UP);
            ASSERT_EQ(combo->GetStringSelection(), "2 DTR");
            user.Char(WXK_DOWN);
            ASSERT_EQ(combo->GetStringSelection(), "None");
        } else {
            FAIL() << "no check box or combo box";
        }

        kb23->Stats().writtenAddresses.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint8_t> want = held;
        want[c.byte] = c.written;
        EXPECT_EQ(kb23->Contents(), want);
        EXPECT_EQ(kb23->Stats().writtenAddresses, std::vector<uint32_t>{c.byte & ~1u});
    }
}

// What the user typed, FFh too, is the user's: after a read that failed as a whole, "Program"
// keeps the chip's value for every bit the user left as the pages showed it, and writes what
// the user typed or clicked, also the same FFFF the box showed, the FFh half of 12FF and a
// bit of a byte whose other bits no control shows. A fault that lasts through the first
// "Program" stops it before anything is written; the edits stay the user's for the next.
TEST(FrameOffPath, WhatTheUserTypedIsTheUsersFFhToo) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto kb23 = machine::FindEeprom(run.Machine(), kKb23);
    ASSERT_TRUE(kb23);
    const std::vector<uint8_t> held = kb23->Contents();
    ASSERT_EQ(held[0x08], 0x8F);
    // The word at 04h hangs at the selection's read and at the first "Program"'s read of it.
    kb23->Faults().hangAt = 0x04;
    kb23->Faults().hangCount = 2;
    ASSERT_GE(run.Select("03:00:0"), 0);
    ASSERT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");

    wxWindow* page = run.frame->Page(kPageEepromKB23);
    ASSERT_TRUE(page);
    run.ShowTab(page);
    uitest::UserInput user;
    auto typeOver = [&](unsigned offset, const char* text) {
        wxTextCtrl* box = BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, offset);
        ASSERT_TRUE(box) << offset;
        ASSERT_EQ(box->GetValue().Upper(), "FFFF") << offset;
        uitest::FocusAndWait(box);
        box->SelectAll();
        user.Text(text);
        ASSERT_EQ(box->GetValue().Upper(), wxString(text).Upper()) << offset;
    };
    typeOver(0x06, "FFFF");  // SSID: the text the box showed, typed again
    typeOver(0x0A, "12ff");  // Vendor ID
    auto* req0 = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(30009, page));
    ASSERT_TRUE(req0 && req0->GetValue());
    uitest::FocusAndWait(req0);
    user.Char(' ');
    ASSERT_FALSE(req0->GetValue());

    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming fail: the EEPROM pages show 04h-05h, 08h-09h, 0Ch-15h unread (a read of them "
                            "failed), and they could not be read now; nothing written: select the function again to "
                            "read it");
    EXPECT_EQ(kb23->Contents(), held);
    EXPECT_TRUE(kb23->Stats().writtenAddresses.empty());

    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    std::vector<uint8_t> want = held;
    want[0x06] = want[0x07] = 0xFF;
    want[0x08] = 0x8E;  // bit 0 cleared; bits 4-6, which no control shows, as the chip held them
    want[0x0A] = 0xFF;
    want[0x0B] = 0x12;
    EXPECT_EQ(kb23->Contents(), want);
    EXPECT_EQ(kb23->Stats().writtenAddresses, (std::vector<uint32_t>{0x06, 0x08, 0x0A}));
    EXPECT_EQ(BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x04)->GetValue(), "1C3A") << "the pages show the chip";
}

// The words a page's format writes on every collect are meant as well: after a read that
// failed, the SU-88's signature and its FFFFh at 0Ch are written, whatever the chip held;
// every other byte keeps what the chip holds.
TEST(FrameOffPath, AfterAFailedReadTheFixedWordsOfAPageAreWritten) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    auto su88 = machine::FindEeprom(run.Machine(), machine::Bdf{0x33, 0x00, 0});
    ASSERT_TRUE(su88);
    std::vector<uint8_t> held = su88->Contents();
    held[0x00] = 0x12;
    held[0x01] = 0x34;
    held[0x0C] = 0x56;
    held[0x0D] = 0x78;
    su88->SetContents(held);
    su88->Faults().hangAt = 0x02;
    su88->Faults().hangCount = 1;
    ASSERT_GE(run.Select("33:00:0"), 0);
    ASSERT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    std::vector<uint8_t> want = held;
    want[0x00] = 0x68;
    want[0x01] = 0xA8;
    want[0x0C] = want[0x0D] = 0xFF;
    EXPECT_EQ(su88->Contents(), want);
}

// A value longer than its box stops Save and Program, naming the box, whatever its sign;
// nothing is written.
TEST(FrameOffPath, AValueLongerThanItsBoxStopsSaveAndProgram) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto kb23 = machine::FindEeprom(run.Machine(), kKb23);
    ASSERT_TRUE(kb23);
    const std::vector<uint8_t> held = kb23->Contents();
    ASSERT_GE(run.Select("03:00:0"), 0);
    const std::string path = files.Path() + "/kb23.txt";
    for (const char* text : {"12345", "-10000", "123456789", "-FFFFFFFFFF"}) {
        BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06)->ChangeValue(text);
        {
            DialogAnswer answer(path);
            run.Menu(ID_MENU_SAVE_EEPROM_FILE);
            EXPECT_TRUE(answer.titles.empty()) << text << ": stopped before the dialog";
        }
        EXPECT_EQ(run.Status(), "EEPROM file not saved: \"SSID\" holds a number longer than its 4 hexadecimal digits; "
                                "nothing written") << text;
        EXPECT_FALSE(std::filesystem::exists(path)) << text;
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming fail: \"SSID\" holds a number longer than its 4 hexadecimal digits; "
                                "nothing written") << text;
        EXPECT_EQ(kb23->Contents(), held) << text;
    }
    // A negative number that fits counts down from the field's end: -1 is FFFFh.
    BoxAt<wxPanelEEPROMKB23>(run, kPageEepromKB23, 0x06)->ChangeValue("-1");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status().substr(0, 14), "Programming OK") << run.Status();
    const std::vector<uint8_t> after = kb23->Contents();
    ASSERT_GE(after.size(), 8u);
    EXPECT_EQ(after[6], 0xFF);
    EXPECT_EQ(after[7], 0xFF);
}

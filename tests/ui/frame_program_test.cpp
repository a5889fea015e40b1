// "Program" on the serial flashes of the GS95 family and the HS switches, through the main
// window over simulated flashes: it reads the flash back, beyond its count too, and says which
// bytes it did not write and what the flash holds there; it never reports success for a flash
// that read back wrong, never erases a flash whose address mode the read at selection could
// not tell, and a flash still busy with an erase is read as nothing known.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/eeprom_file.h"
#include "app/program_report.h"
#include "eeprompage_large_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"

namespace {

using frametest::DemoWithFault;
using frametest::FrameRun;
using largepages::BytesText;
using largepages::FindLabel;
using largepages::PutWord;
using largepages::Text;
using largepages::Value;
using testsupport::TempDir;

constexpr machine::Bdf kGs95{0x10, 0x00, 0};  // the demo's GS-95 upstream port
constexpr machine::Bdf kHs42{0x1E, 0x00, 0};  // the demo's HS-42 upstream port (a 128 KB flash)


// The box of the GS95 page under its label (in the layout in force), as the user finds it.
wxTextCtrl* Box(FrameRun& run, const std::string& label) {
    auto* page = static_cast<wxPanelEEPROMGS95*>(run.frame->Page(kPageEepromGS95));
    if (!page || !FindLabel(page, label)) return nullptr;
    auto fields = page->Fields().CurrentFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].label && label == fields[i].label) return Text(page->Fields().FieldControl(i));
    return nullptr;
}

// Types into the boxes as the user does; each must exist.
void Type(FrameRun& run, const std::vector<std::pair<std::string, std::string>>& edits) {
    for (const auto& [label, value] : edits) {
        wxTextCtrl* box = Box(run, label);
        ASSERT_TRUE(box) << '"' << label << "\" is not on the page";
        box->ChangeValue(value);
    }
}

std::vector<uint8_t> Flash(const std::vector<uint8_t>& content, size_t size) {
    std::vector<uint8_t> flash(size, 0xFF);
    std::copy(content.begin(), content.end(), flash.begin());
    return flash;
}

// An HS-44 (eight-byte pairs) whose flash holds pairs 0 to 2 (count 0018h).
std::vector<uint8_t> Hs44Content() {
    std::vector<uint8_t> bytes;
    PutWord(bytes, 0, 0x1516);
    PutWord(bytes, 2, 3 * 8);
    for (unsigned k = 0; k < 3; ++k) {
        PutWord(bytes, 4 + 8 * k, 0x00100070 + 0x1000 * k, 4);
        PutWord(bytes, 8 + 8 * k, 0x28100000 + k, 4);
    }
    return bytes;
}

std::shared_ptr<machine::SimMachine> Hs44Machine(const std::string& state, const std::vector<uint8_t>& content) {
    std::string initial = content.empty() ? "" : R"(, "initial": ")" + BytesText(content) + "\"";
    return testsupport::MachineFromJson(R"({"ecam_base": "0xE0000000", "acpi": {}, "functions": [
      {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x3A44", "class": "0x060400", "secondary_bus": 2,
       "subordinate_bus": 2, "capabilities": [{"type": "pcie", "port_type": "upstream"}],
       "eeprom": {"controller": "serial_flash_308")" + initial + R"(}}]})",
                                        state);
}

// An edit of pair 2's data, programmed: the flash holds what it held with the edit.
void ExpectAnEditProgrammed(FrameRun& run, machine::SimEeprom& flash, const std::vector<uint8_t>& held) {
    Type(run, {{"CFG Data 2 (12h)", "0000ABCD"}});
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    std::vector<uint8_t> want = held;
    PutWord(want, 0x12, 0x0000ABCD, 4);
    EXPECT_EQ(flash.Contents(), want);
}

}  // namespace

// Beyond the content the count word announces, nothing is written: "Program" writes what the
// count covers (erasing the flash only where the content changed), reads the flash back beyond
// it, and names the bytes the pages show there that the flash does not hold, whether typed or
// loaded from a file. Once the user raises the count, they are written.
TEST(FrameProgram, BytesBeyondTheCountAreNamedByWhatTheFlashHolds) {
    struct Case {
        const char* what;
        bool hs44;
        std::vector<std::pair<std::string, std::string>> inside, beyond;
        std::vector<uint8_t> fileBeyond;  // bytes from 40h on in a file of the flash's content
        const char* named;                // the ranges and the count, as the status names them
        const char* count;                // a count that covers the edits beyond
        const char* held;                 // what the chip holds of the bytes shown, as the status says it
    };
    const Case cases[] = {
        {"GS-95, one pair beyond the count", false, {}, {{"CFG Addr 20 (7Ch)", "1234"}}, {},
         "7Ch-7Dh not written (the count word 003Ch covers 00h-3Fh only)", "0082", "176 of the 178"},
        {"GS-95, a pair inside the count and one beyond", false, {{"CFG Data 2 (12h)", "0000ABCD"}},
         {{"CFG Addr 22 (88h)", "4321"}}, {}, "88h-89h not written (the count word 003Ch covers 00h-3Fh only)",
         "0088", "176 of the 178"},
        {"HS-44 in eight-byte pairs, a pair beyond the count", true, {}, {{"CFG Addr 5 (2Ch)", "12345678"}}, {},
         "2Ch-2Fh not written (the count word 0018h covers 00h-1Bh only)", "0030", "232 of the 236"},
        {"GS-95, a file's pair beyond the count", false, {}, {}, {0x80, 0x00, 0xAA, 0xBB, 0xCC, 0xDD},
         "40h-45h not written (the count word 003Ch covers 00h-3Fh only)", "0042", "172 of the 178"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir state;
        FrameRun run(c.hs44 ? Hs44Machine(state.Path(), Hs44Content()) : frametest::DemoMachine(state.Path()));
        const machine::Bdf bdf = c.hs44 ? machine::Bdf{0x01, 0x00, 0} : kGs95;
        std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), bdf);
        ASSERT_TRUE(flash);
        ASSERT_GE(run.Select(c.hs44 ? "01:00:0" : "10:00:0"), 0);
        ASSERT_EQ(g_blNewGen3, c.hs44);
        const std::vector<uint8_t> before = flash->Contents();
        const unsigned counted = 4u + (before[2] | before[3] << 8);

        Type(run, c.inside);
        Type(run, c.beyond);
        if (!c.fileBeyond.empty()) {
            std::vector<uint8_t> file(before.begin(), before.begin() + counted);
            file.insert(file.end(), c.fileBeyond.begin(), c.fileBeyond.end());
            const std::string path = state.Path() + "/beyond.txt";
            std::ofstream(path) << FormatEepromFile("GS-95", file.data(), unsigned(file.size()));
            frametest::DialogAnswer answer(path);
            run.Menu(ID_MENU_LOAD_EEPROM_FILE);
            ASSERT_EQ(Value(Box(run, "CFG Addr 10 (40h)")), "0080");
        }
        const uint64_t erasesBefore = flash->Stats().erases;
        flash->Stats().writtenAddresses.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        // The flash was read beyond its count at the selection: it is erased and its content
        // written again only for an edit inside the count; beyond it, it reads blank.
        const std::string beyond = "Programming fail: the pages show pairs beyond the count: the chip holds " +
                                   std::string(c.held) + " bytes shown; ";
        const std::string named = "; " + std::string(c.named) + " and read back blank (FFh)";
        EXPECT_EQ(run.Status(), beyond +
                                    (c.inside.empty() ? std::string("nothing was written")
                                                      : "00h-" + largepages::Hex(counted - 1, 2) + "h programmed") +
                                    named);
        EXPECT_EQ(flash->Stats().erases, erasesBefore + (c.inside.empty() ? 0 : 1));
        // The flash was programmed word by word over the content the count covers, nothing
        // beyond it; without an edit there, not at all.
        std::vector<uint32_t> programmed;
        for (uint32_t a = 0; !c.inside.empty() && a < counted; a += 2) programmed.push_back(a);
        EXPECT_EQ(flash->Stats().writtenAddresses, programmed);
        std::vector<uint8_t> want = before;
        for (const auto& [label, value] : c.inside) PutWord(want, 0x12, unsigned(std::stoul(value, nullptr, 16)), 4);
        EXPECT_EQ(flash->Contents(), want);
        // The boxes keep what the user put there, for the user to mend.
        for (const auto& [label, value] : c.beyond) EXPECT_EQ(Value(Box(run, label)), value);
        // The same again: the flash, as read back, needs nothing written.
        const uint64_t erases = flash->Stats().erases;
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), beyond + "nothing was written" + named);
        EXPECT_EQ(flash->Stats().erases, erases);

        // The user raises the count over the pair: it is written.
        Type(run, {{"Count (02h)", c.count}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        const unsigned length = 4 + unsigned(std::stoul(c.count, nullptr, 16));
        std::vector<uint8_t> image(std::begin(ep), std::begin(ep) + length);
        EXPECT_EQ(flash->Contents(), Flash(image, before.size()));
    }
}

// The demo's GS-95 upstream port, selected in a window of its own.
class FrameProgramGs95 : public ::testing::Test {
protected:
    void SetUp() override {
        m_run = std::make_unique<FrameRun>(frametest::DemoMachine(m_state.Path()));
        flash = machine::FindEeprom(m_run->Machine(), kGs95);
        ASSERT_TRUE(flash);
        before = flash->Contents();
        ASSERT_GE(m_run->Select("10:00:0"), 0);
    }
    FrameRun& Run() { return *m_run; }

    std::shared_ptr<machine::SimEeprom> flash;
    std::vector<uint8_t> before;

private:
    TempDir m_state;
    std::unique_ptr<FrameRun> m_run;
};

// A flash may hold bytes beyond its count: the selection reads and shows them, and "Program"
// with nothing edited leaves the flash as it is, its state file untouched. Cleared on the page,
// they are erased.
TEST_F(FrameProgramGs95, AFlashHoldingBytesBeyondItsCountShowsThemAndIsErasedOnlyWhenTheyAreCleared) {
    FrameRun& run = Run();
    std::vector<uint8_t> content = before;
    ASSERT_EQ(content[2], 0x3C);
    const std::vector<uint8_t> beyond = {0x80, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    std::copy(beyond.begin(), beyond.end(), content.begin() + 0x40);
    flash->SetContents(content);
    ASSERT_GE(run.Select("10:00:0"), 0);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    EXPECT_EQ(Value(Box(run, "CFG Addr 10 (40h)")), "0080");
    EXPECT_EQ(Value(Box(run, "CFG Data 10 (42h)")), "DDCCBBAA");

    ASSERT_FALSE(flash->File().empty());
    const auto stamp = std::filesystem::last_write_time(flash->File());
    const std::string file = frametest::ReadFile(flash->File());
    flash->Stats() = {};
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK; nothing needed writing");
    EXPECT_EQ(flash->Stats().erases + flash->Stats().writes, 0u);
    EXPECT_EQ(flash->Contents(), content);
    EXPECT_EQ(std::filesystem::last_write_time(flash->File()), stamp);
    EXPECT_EQ(frametest::ReadFile(flash->File()), file);

    // The pair cleared on the page: the flash is erased and written to hold the pages.
    Type(run, {{"CFG Addr 10 (40h)", "FFFF"}, {"CFG Data 10 (42h)", "FFFFFFFF"}});
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    std::vector<uint8_t> want = content;
    std::fill(want.begin() + 0x40, want.begin() + 0x46, 0xFF);
    EXPECT_EQ(flash->Contents(), want);
    EXPECT_EQ(flash->Stats().erases, 1u);
}

// A count lower than the flash's: the erase wipes the content beyond it, which the page still
// shows, and the read-back names it blank.
TEST_F(FrameProgramGs95, ALowerCountNamesTheContentTheEraseWiped) {
    FrameRun& run = Run();
    const std::string pair3 = Value(Box(run, "CFG Data 3 (18h)"));
    Type(run, {{"Count (02h)", "0010"}, {"CFG Addr 3 (16h) ", "4321"}});
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    auto wiped = [](const std::string& written) {
        return "Programming fail: the pages show pairs beyond the count: the chip holds 134 of the 178 bytes shown; " +
               written + "; 14h-3Fh not written (the count word 0010h covers 00h-13h only) and read back blank (FFh)";
    };
    EXPECT_EQ(run.Status(), wiped("00h-13h programmed"));
    std::vector<uint8_t> want(before.size(), 0xFF);
    std::copy(before.begin(), before.begin() + 0x14, want.begin());
    want[2] = 0x10;
    EXPECT_EQ(flash->Contents(), want);
    EXPECT_EQ(Value(Box(run, "CFG Data 3 (18h)")), pair3) << "the page keeps what the flash held";
    EXPECT_EQ(Value(Box(run, "CFG Addr 3 (16h) ")), "4321");

    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), wiped("nothing was written"));
    EXPECT_EQ(flash->Contents(), want);
}

// A count word no content can have is refused before anything is erased.
TEST_F(FrameProgramGs95, ARefusedCountSaysWhy) {
    FrameRun& run = Run();
    for (const char* count : {"FFFF", "01FE"}) {
        SCOPED_TRACE(count);
        Type(run, {{"Count (02h)", count}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(),
                  std::string("Programming fail: the count word ") + count + "h is outside 0001h-01FCh; nothing erased or written");
        EXPECT_EQ(flash->Contents(), before);
        EXPECT_EQ(flash->Stats().erases, 0u);
    }
}

// An erase that does not end: "Program" says so and that nothing could be read back. Selected
// while the flash is still busy, it is read as nothing known, and the status says why; once the
// flash answers again, its content shows and "Program" works.
TEST_F(FrameProgramGs95, AFlashStillBusyIsNotTakenForABlankOne) {
    FrameRun& run = Run();
    Type(run, {{"CFG Data 2 (12h)", "0000ABCD"}});
    flash->Faults().eraseBusy = true;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(),
              "Programming fail: the erase of the flash did not end: nothing could be read back; an erase of the flash "
              "was started, so what it holds is not known; 00h-3Fh could not be read back (the flash is busy); "
              "40h-B1h not written (the count "
              "word 003Ch covers 00h-3Fh only) and could not be read back (the flash is busy); the image is kept: "
              "\"Program\" writes it again");

    ASSERT_GE(run.Select("10:00:0"), 0);
    EXPECT_EQ(run.Status(),
              "EEPROM read fail: the flash is busy (an erase or a write has not ended), so nothing was read; the EEPROM "
              "pages show a blank image (FFh)");
    EXPECT_EQ(Value(Box(run, "Signature (00h)")), "FFFF");

    flash->Faults().eraseBusy = false;
    ASSERT_GE(run.Select("10:00:0"), 0);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    EXPECT_EQ(Value(Box(run, "Signature (00h)")), "1516");
    ExpectAnEditProgrammed(run, *flash, before);
}

// A flash the first "Program" found blank (its address mode then settled by the write's own
// test) is erased by the next one, whose first word then cannot be programmed: the controller
// stops answering at the write enable after the erase. With no word taken in that mode, the
// write tries once more, and its erase cannot even start. The status still says the flash was
// erased: what it holds is not known.
TEST_F(FrameProgramGs95, AnEraseOfTheFirstRoundIsReportedWhenTheRetryErasesNothing) {
    FrameRun& run = Run();
    flash->SetContents({});
    ASSERT_GE(run.Select("10:00:0"), 0);
    ASSERT_EQ(Value(Box(run, "Signature (00h)")), "FFFF");
    Type(run, {{"Signature (00h)", "1516"}, {"Count (02h)", "0006"}, {"CFG Addr 0 (04h)", "0070"},
               {"CFG Data 0 (06h)", "00002810"}});
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    ASSERT_EQ(run.Status(), "Programming OK");
    const std::vector<uint8_t> programmed = flash->Contents();
    ASSERT_EQ(programmed[0], 0x16);

    Type(run, {{"CFG Data 0 (06h)", "0000ABCD"}});
    flash->Stats() = {};
    {
        // The chip's control register (87Ch): the write enable (06h) started after an erase
        // (C7h) never ends.
        bool erased = false;
        frametest::ChipWatch watch(run.Machine(), flash, [&](const frametest::ChipAccess& access) {
            if (!access.write || access.offset != 0x87C || !(access.value & 1)) return;
            const uint32_t opcode = (access.value >> 16) & 0xFF;
            if (opcode == 0xC7) erased = true;
            if (opcode == 0x06 && erased) flash->Faults().stuck = true;
        });
        run.Menu(ID_MENU_PROGRAM_EEPROM);
    }
    EXPECT_EQ(flash->Stats().erases, 1u);
    EXPECT_EQ(flash->Stats().writes, 0u);
    EXPECT_EQ(flash->Contents(), std::vector<uint8_t>(flash->Contents().size(), 0xFF));
    EXPECT_EQ(run.Status(),
              "Programming fail: the erase of the flash did not end: nothing could be read back; an erase of the flash "
              "was started, so what it holds is not known; 00h-09h could not be read back; 0Ah-B1h not written (the "
              "count word 0006h covers 00h-09h only) and could not be read back; the image is kept: \"Program\" writes "
              "it again");

    // The controller answers again: "Program" writes the pages.
    flash->Faults().stuck = false;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status().substr(0, 14), "Programming OK") << run.Status();
    std::vector<uint8_t> want = programmed;
    PutWord(want, 0x06, 0x0000ABCD, 4);
    EXPECT_EQ(flash->Contents(), want);
}

// When the read at selection failed, the pages show a blank image and nothing of the chip is
// known. "Program" reads first what the user left as the pages showed it: those bytes keep
// what the chip holds, and the pages show them. Beyond the new count the erased flash reads
// blank, and the status names the pairs there, the chip's old ones and one typed, as not
// written: nothing the user never saw goes without a word.
TEST(FrameProgram, AfterAFailedReadProgramReadsWhatThePagesCouldNotShowFirst) {
    for (bool typedBeyond : {false, true}) {
        SCOPED_TRACE(typedBeyond);
        TempDir state;
        FrameRun run(frametest::DemoMachine(state.Path()));
        std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), kGs95);
        ASSERT_TRUE(flash);
        const std::vector<uint8_t> before = flash->Contents();
        // The data register stops answering once the flash has answered its signature in its
        // own address mode, which tells the detection the mode.
        machine::SimFunction* function = run.Machine().FindFunction(kGs95);
        ASSERT_TRUE(function);
        {
            frametest::ChipWatch watch(run.Machine(), flash, [&](const frametest::ChipAccess& access) {
                if (!access.write && access.offset == 0x880 && access.value >> 16 == 0x1516)
                    function->failingReads[0x880] = -1;
            });
            ASSERT_GE(run.Select("10:00:0"), 0);
        }
        ASSERT_EQ(function->failingReads.count(0x880), 1u) << "the flash never answered its signature";
        ASSERT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");
        ASSERT_EQ(Value(Box(run, "CFG Addr 20 (7Ch)")), "FFFF");
        function->failingReads.clear();

        Type(run, {{"Signature (00h)", "1516"}, {"Count (02h)", "000C"}, {"CFG Addr 0 (04h)", "0070"},
                   {"CFG Data 0 (06h)", "00002810"}, {"CFG Addr 1 (0Ah)", "0078"}, {"CFG Data 1 (0Ch)", "00000810"}});
        if (typedBeyond) Type(run, {{"CFG Addr 20 (7Ch)", "1234"}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), typedBeyond ? "Programming fail: the pages show pairs beyond the count: the chip holds "
                                              "128 of the 178 bytes shown; 00h-0Fh programmed; 10h-3Fh, 7Ch-7Dh not "
                                              "written (the count word 000Ch covers 00h-0Fh only) and read back blank "
                                              "(FFh)"
                                            : "Programming fail: the pages show pairs beyond the count: the chip holds "
                                              "130 of the 178 bytes shown; 00h-0Fh programmed; 10h-3Fh not written (the "
                                              "count word 000Ch covers 00h-0Fh only) and read back blank (FFh)");
        std::vector<uint8_t> content(std::begin(ep), std::begin(ep) + 0x10);
        EXPECT_EQ(flash->Contents(), Flash(content, flash->Contents().size()));
        // The pairs the chip held beyond the new count are what the pages show there now.
        EXPECT_TRUE(std::equal(std::begin(ep) + 0x10, std::begin(ep) + 0x40, before.begin() + 0x10));
        EXPECT_EQ(Value(Box(run, "CFG Addr 2 (10h)")), largepages::Hex(unsigned(before[0x10] | before[0x11] << 8), 4));
    }
}

// A flash that reads back wrong after its erase ends "Program" in failure; nothing read back
// sizes what is programmed, and the read-back says what the flash holds. The next "Program"
// writes the whole image, even when the user has put back what the chip held before.
TEST(FrameProgram, AFlashThatReadsWrongAfterTheEraseFailsAndTheNextProgramRestoresIt) {
    for (bool putBack : {false, true}) {
        SCOPED_TRACE(putBack);
        TempDir state;
        FrameRun run(frametest::DemoMachine(state.Path()));
        std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), kGs95);
        ASSERT_TRUE(flash);
        const std::vector<uint8_t> before = flash->Contents();
        ASSERT_GE(run.Select("10:00:0"), 0);
        const std::string original = Value(Box(run, "CFG Data 2 (12h)"));
        const std::string count = Value(Box(run, "Count (02h)"));
        const unsigned counted = 4u + (before[2] | before[3] << 8);

        Type(run, {{"CFG Data 2 (12h)", "0000ABCD"}});
        flash->Faults().badReads = 2;  // the erase check's read of the first word and the read after it deliver 0
        flash->Stats() = {};
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(),
                  "Programming fail: the erased flash read 0000h at 00h, not FFFFh: the chip holds 114 of the 178 bytes "
                  "shown; the flash was erased, nothing programmed; 00h-3Fh read back blank (FFh); the image is kept: "
                  "\"Program\" writes it again");
        EXPECT_TRUE(std::all_of(flash->Contents().begin(), flash->Contents().end(), [](uint8_t b) { return b == 0xFF; }));
        // The zeros read back size nothing: the flash was erased once and not a word was
        // programmed into it, and the page keeps the image with its own count.
        EXPECT_EQ(flash->Stats().erases, 1u);
        EXPECT_EQ(flash->Stats().writes, 0u);
        EXPECT_EQ(Value(Box(run, "CFG Data 2 (12h)")), "0000ABCD") << "the page keeps the image";
        EXPECT_EQ(Value(Box(run, "Count (02h)")), count);

        // The fault has passed; the flash was erased.
        flash->Faults().badReads = 0;
        if (putBack) Type(run, {{"CFG Data 2 (12h)", original}});
        flash->Stats() = {};
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint8_t> want = before;
        if (!putBack) PutWord(want, 0x12, 0x0000ABCD, 4);
        EXPECT_EQ(flash->Contents(), want);
        // Programmed over the content the page's count announces, word by word.
        std::vector<uint32_t> programmed;
        for (uint32_t a = 0; a < counted; a += 2) programmed.push_back(a);
        EXPECT_EQ(flash->Stats().writtenAddresses, programmed);
    }
}

// When the read at selection could not tell how the flash is addressed, "Program" erases
// nothing, says why, and works once a new selection has read the flash. A blank flash tells
// no mode either, but holds nothing to lose: it is programmed after a test of its mode.
TEST(FrameProgram, AFlashWhoseAddressModeTheSelectionCouldNotTellIsNotErased) {
    struct Case {
        const char* what;
        bool hs42;       // else the demo's GS-95
        const char* fault;
        bool saysSo;  // the selection says at once that the mode could not be told
    };
    const Case cases[] = {
        {"HS-42, three bad reads", true, R"({"bad_reads": 3})", true},
        {"HS-42, four bad reads", true, R"({"bad_reads": 4})", false},
        {"GS-95, fourteen bad reads", false, R"({"bad_reads": 14})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir state;
        FrameRun run(DemoWithFault(state.Path(), c.hs42 ? "hs42.txt" : "gs95.txt", c.fault));
        const machine::Bdf bdf = c.hs42 ? kHs42 : kGs95;
        const char* at = c.hs42 ? "1E:00:0" : "10:00:0";
        std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), bdf);
        ASSERT_TRUE(flash);
        const std::vector<uint8_t> before = flash->Contents();
        ASSERT_GE(run.Select(at), 0);
        EXPECT_NE(Value(Box(run, "Signature (00h)")), "1516") << "the read went wrong";
        if (c.saysSo) {
            EXPECT_EQ(run.Status(), kFlashModeUnreadText);
        }

        // The user puts in the header the flash should hold and programs.
        const unsigned count = before[2] + 256u * before[3];
        Type(run, {{"Signature (00h)", "1516"}, {"Count (02h)", largepages::Hex(count, 4)}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), kFlashModeUnknownText);
        EXPECT_EQ(flash->Stats().erases, 0u);
        EXPECT_EQ(flash->Stats().writes, 0u);
        EXPECT_EQ(flash->Contents(), before);

        // Selected anew, the flash answers: its content shows and "Program" writes an edit.
        int selections = 0;
        do {
            ASSERT_GE(run.Select(at), 0);
        } while (++selections < 4 && Value(Box(run, "Signature (00h)")) != "1516");
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + count + 4, std::begin(ep)));
        ExpectAnEditProgrammed(run, *flash, before);
    }

    // A blank flash: the form filled in is programmed.
    TempDir state;
    FrameRun run(Hs44Machine(state.Path(), {}));
    std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), {0x01, 0x00, 0});
    ASSERT_TRUE(flash);
    ASSERT_GE(run.Select("01:00:0"), 0);
    ASSERT_EQ(Value(Box(run, "Signature (00h)")), "FFFF");
    Type(run, {{"Signature (00h)", "1516"}, {"Count (02h)", "0018"}});
    std::vector<uint8_t> content = Hs44Content();
    for (unsigned k = 0; k < 3; ++k) {
        char address[24], data[24];
        std::snprintf(address, sizeof address, "%08X", unsigned(0x00100070 + 0x1000 * k));
        std::snprintf(data, sizeof data, "%08X", unsigned(0x28100000 + k));
        Type(run, {{"CFG Addr " + std::to_string(k) + " (" + largepages::Hex(4 + 8 * k, 2) + "h)" + (k == 3 ? " " : ""),
                    address},
                   {"CFG Data " + std::to_string(k) + " (" + largepages::Hex(8 + 8 * k, 2) + "h)", data}});
    }
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    EXPECT_EQ(flash->Contents(), Flash(content, flash->Contents().size()));
}

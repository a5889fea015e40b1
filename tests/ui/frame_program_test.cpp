// "Program" on the serial flashes of the GS95 family and the HS switches, through the main
// window over simulated flashes: it says which bytes it did not write and why, it never
// reports success for a flash that read back wrong, and it never erases a flash whose
// address mode the read at selection could not tell.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "eeprompage_large_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"
#include "platform/platform.h"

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

const char* const kModeUnknown =
    "Programming fail: the read at selection could not tell the flash's address mode; nothing erased or written";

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

}  // namespace

// Typed into pairs beyond the content the count word announces, an edit cannot be written:
// "Program" writes what the count covers, fails and names the bytes and the count. Once the
// user raises the count, the pairs are written.
TEST(FrameProgram, BytesBeyondTheCountAreNamedAndNotReportedWritten) {
    struct Case {
        const char* what;
        bool hs44;
        std::vector<std::pair<std::string, std::string>> inside, beyond;
        const char* status;
        const char* count;  // a count that covers the edits beyond
    };
    const Case cases[] = {
        {"GS-95, one pair beyond the count", false, {}, {{"CFG Addr 20 (7Ch)", "1234"}},
         "Programming fail: 7Ch-7Dh not written (the count word 003Ch covers 00h-3Fh only); 00h-3Fh programmed",
         "0082"},
        {"GS-95, a pair inside the count and one beyond", false,
         {{"CFG Data 2 (12h)", "0000ABCD"}}, {{"CFG Addr 22 (88h)", "4321"}},
         "Programming fail: 88h-89h not written (the count word 003Ch covers 00h-3Fh only); 00h-3Fh programmed",
         "0088"},
        {"HS-44 in eight-byte pairs, a pair beyond the count", true, {}, {{"CFG Addr 5 (2Ch)", "12345678"}},
         "Programming fail: 2Ch-2Fh not written (the count word 0018h covers 00h-1Bh only); 00h-1Bh programmed",
         "0030"},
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

        Type(run, c.inside);
        Type(run, c.beyond);
        run.lines.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), c.status);
        EXPECT_TRUE(run.HasLine("Corvane: before call eeprom_write, ulLength=" +
                                std::string(c.hs44 ? "1c" : "40")));
        // The count covers what it did; the chip holds the image there and nothing else.
        std::vector<uint8_t> want = before;
        std::copy(std::begin(ep), std::begin(ep) + (c.hs44 ? 0x1C : 0x40), want.begin());
        std::fill(want.begin() + (c.hs44 ? 0x1C : 0x40), want.end(), uint8_t(c.inside.empty() ? 0 : 0xFF));
        if (c.inside.empty()) {
            EXPECT_EQ(flash->Contents(), before) << "nothing inside the count changed: nothing erased";
            EXPECT_EQ(flash->Stats().erases, 0u);
        } else {
            EXPECT_EQ(flash->Contents(), want);
            EXPECT_EQ(flash->Word(0x12), 0xABCD);
        }
        // The boxes keep what the user typed, for the user to mend.
        for (const auto& [label, value] : c.beyond) EXPECT_EQ(Value(Box(run, label)), value);
        // Nothing changed: the same again.
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), c.status);

        // The user raises the count over the pair: it is written.
        Type(run, {{"Count (02h)", c.count}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        const unsigned length = 4 + unsigned(std::stoul(c.count, nullptr, 16));
        std::vector<uint8_t> image(std::begin(ep), std::begin(ep) + length);
        EXPECT_EQ(flash->Contents(), Flash(image, before.size()));
    }
}

// When the read at selection failed, the pages show a blank image and the chip's contents
// are unknown: "Program" erases and writes every word. Beyond the count the erased flash then
// holds what the blank image holds; a pair typed there is named as not written.
TEST(FrameProgram, AfterAFailedReadBytesBeyondTheCountAreComparedWithTheErasedFlash) {
    for (bool typedBeyond : {false, true}) {
        SCOPED_TRACE(typedBeyond);
        TempDir state;
        FrameRun run(frametest::DemoMachine(state.Path()));
        std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), kGs95);
        ASSERT_TRUE(flash);
        // The data register stops answering once the detection has found the mode.
        machine::SimFunction* function = run.Machine().FindFunction(kGs95);
        ASSERT_TRUE(function);
        platform::SetDebugHook([&](const char* line) {
            run.lines.push_back({line, "", false});
            if (std::string(line) == "Corvane: size is less than 64k") function->failingReads[0x880] = -1;
        });
        ASSERT_GE(run.Select("10:00:0"), 0);
        ASSERT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");
        ASSERT_EQ(Value(Box(run, "CFG Addr 20 (7Ch)")), "FFFF");
        function->failingReads.clear();

        Type(run, {{"Signature (00h)", "1516"}, {"Count (02h)", "000C"}, {"CFG Addr 0 (04h)", "0070"},
                   {"CFG Data 0 (06h)", "00002810"}, {"CFG Addr 1 (0Ah)", "0078"}, {"CFG Data 1 (0Ch)", "00000810"}});
        if (typedBeyond) Type(run, {{"CFG Addr 20 (7Ch)", "1234"}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        // Nothing was known of the flash before the erase: a pair typed beyond the count is
        // named as erased as well as not written.
        EXPECT_EQ(run.Status(), typedBeyond ? "Programming fail: 7Ch-7Dh not written (the count word 000Ch covers "
                                              "00h-0Fh only) and erased, now blank (FFh); 00h-0Fh programmed"
                                            : "Programming OK");
        std::vector<uint8_t> content(std::begin(ep), std::begin(ep) + 0x10);
        EXPECT_EQ(flash->Contents(), Flash(content, flash->Contents().size()));
    }
}

// A flash that reads back wrong after its erase ends "Program" in failure; nothing read back
// sizes what is programmed. The next "Program" writes the whole image, even when the user has
// put back what the chip held before.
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

        Type(run, {{"CFG Data 2 (12h)", "0000ABCD"}});
        flash->Faults().badReads = 2;  // the first word and the length word read back 0
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(),
                  "Programming fail: the erased flash read 0000h at 00h, not FFFFh; 00h-B1h erased, now blank (FFh) "
                  "unless the erase did not take; the image is kept: \"Program\" writes it again");
        EXPECT_FALSE(run.HasLine("Corvane: size=0"));
        EXPECT_TRUE(run.LinesStartingWith("Corvane: original size=").empty());

        // The fault has passed; the flash was erased.
        flash->Faults().badReads = 0;
        if (putBack) Type(run, {{"CFG Data 2 (12h)", original}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint8_t> want = before;
        if (!putBack) PutWord(want, 0x12, 0x0000ABCD, 4);
        EXPECT_EQ(flash->Contents(), want);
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
    };
    const Case cases[] = {
        {"HS-42, three bad reads", true, R"({"bad_reads": 3})"},
        {"HS-42, four bad reads", true, R"({"bad_reads": 4})"},
        {"GS-95, fourteen bad reads", false, R"({"bad_reads": 14})"},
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

        // The user puts in the header the flash should hold and programs.
        const unsigned count = before[2] + 256u * before[3];
        Type(run, {{"Signature (00h)", "1516"}, {"Count (02h)", largepages::Hex(count, 4)}});
        run.lines.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), kModeUnknown);
        EXPECT_EQ(flash->Stats().erases, 0u);
        EXPECT_EQ(flash->Stats().writes, 0u);
        EXPECT_EQ(flash->Contents(), before);

        // Selected anew, the flash answers: its content shows and "Program" writes an edit.
        int selections = 0;
        do {
            ASSERT_GE(run.Select(at), 0);
        } while (++selections < 4 && Value(Box(run, "Signature (00h)")) != "1516");
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + count + 4, std::begin(ep)));
        Type(run, {{"CFG Data 2 (12h)", "0000ABCD"}});
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint8_t> want = before;
        PutWord(want, 0x12, 0x0000ABCD, 4);
        EXPECT_EQ(flash->Contents(), want);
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

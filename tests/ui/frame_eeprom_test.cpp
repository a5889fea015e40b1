// The EEPROM commands on the real window over the demo machine: their status texts, what
// they do to the EEPROM image and the pages, and the collection before "Program".
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "eeprom_boxes_support.h"
#include "frame_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"

using frametest::BdfOf;
using frametest::FrameRun;
using testsupport::TempDir;

namespace {

constexpr int kSu88VendorBox = 32401;  // the SU88 page's first field: the word at 02h

wxTextCtrl* Su88Box(FrameRun& run) {
    wxPanel* page = run.frame->Page(kPageEepromSU88);
    return page ? dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(kSu88VendorBox, page)) : nullptr;
}

bool All(const unsigned char* image, unsigned char value) {
    return std::all_of(image, image + kEepromImageSize, [value](unsigned char b) { return b == value; });
}

// Every status text the status bar is given, in order, as an assistive tool hears it: the bar
// draws its text itself and gives it to the tool as its accessible name, whose every change the
// tool is told of (the first text the bar ever gets excepted). Each text heard is the one the
// bar shows at that moment.
class StatusHeard {
public:
    explicit StatusHeard(FrameRun& run) : m_run(run) {
        using Connect = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                          void* destroy, int flags);
        static auto accessibleOf = NativeFunction<void* (*)(void*)>("gtk_widget_get_accessible");
        static auto connect = NativeFunction<Connect>("g_signal_connect_data");
        m_accessible = accessibleOf ? accessibleOf(run.frame->m_pStatusBar->GetHandle()) : nullptr;
        if (m_accessible && connect)
            m_handler = connect(m_accessible, "property-change::accessible-name", reinterpret_cast<void (*)()>(&Changed),
                                this, nullptr, 0);
        EXPECT_NE(m_handler, 0u) << "no assistive tool can follow the status bar";
    }
    ~StatusHeard() {
        static auto disconnect = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
        if (disconnect && m_handler) disconnect(m_accessible, m_handler);
    }
    StatusHeard(const StatusHeard&) = delete;
    StatusHeard& operator=(const StatusHeard&) = delete;

    std::vector<std::string> texts;

private:
    static void Changed(void* accessible, void* /*values*/, void* self) {
        static auto name = NativeFunction<const char* (*)(void*)>("atk_object_get_name");
        auto* heard = static_cast<StatusHeard*>(self);
        const char* text = name ? name(accessible) : nullptr;
        heard->texts.emplace_back(text ? text : "");
        EXPECT_EQ(heard->texts.back(), heard->m_run.Status()) << "the bar shows what the tool hears";
    }

    FrameRun& m_run;
    void* m_accessible = nullptr;
    unsigned long m_handler = 0;
};

}  // namespace

TEST(FrameEeprom, ClearReadAndLoadDefaultWorkOnTheImageAndThePages) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    run.Select("33:00:0");  // an SU88 PCI UART: its page shows without any switch
    wxTextCtrl* box = Su88Box(run);
    ASSERT_TRUE(box);
    ASSERT_NE(box->GetValue().Upper(), "FFFF");

    // "Clear Content": every box of the page shows FFh in each of its bytes, and the chip is
    // not touched.
    run.Machine().SetLogging(true);
    run.Machine().ClearLog();
    run.Menu(ID_MENU_CLEAR_EEPROM);
    EXPECT_EQ(run.Status(), "Done");
    EXPECT_TRUE(All(ep, 0xFF));
    EXPECT_EQ(box->GetValue().Upper(), "FFFF");
    const std::vector<std::string> cleared = eepromboxes::EepromValues(run);
    EXPECT_EQ(cleared.size(), 5u) << "the words at 02h-0Bh";
    for (const std::string& value : cleared) EXPECT_EQ(value.find_first_not_of('F'), std::string::npos) << value;
    EXPECT_TRUE(run.Machine().Log().empty());

    // "Read" reads the chip as a selection does: without /su6xep, a selection of the SU88
    // reads nothing, so "Read" says why and changes nothing, not the chip, not the page.
    run.Machine().ClearLog();
    box->ChangeValue("1234");
    run.Menu(ID_MENU_READ_EEPROM);
    EXPECT_EQ(run.Status(), "EEPROM not read: the UART EEPROMs are read only with the /su6xep switch");
    EXPECT_TRUE(run.Machine().Log().empty());
    EXPECT_EQ(box->GetValue().Upper(), "1234");

    // "Load Default Content": the image becomes zeros (this page shows its defaults in its
    // fields only).
    run.SetStatusForTest("");
    run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
    EXPECT_EQ(run.Status(), "Done");
    EXPECT_TRUE(All(ep, 0x00));
    EXPECT_NE(box->GetValue(), "FFFF");
}

TEST(FrameEeprom, ProgramShowsItsStatusTextsAndFailsWhereNoProtocolApplies) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    const std::string noProtocol = "Programming fail: the program has no EEPROM protocol for this function; nothing written";
    // A function without EEPROM pages is refused before anything is collected or tried.
    struct Case {
        const char* at;
        const char* why;
        std::string status;
        bool pages;
    } failing[] = {
        {"28:00:0", "a function of no EEPROM family", noProtocol, false},
        {"11:01:0", "a GS95 port that is no upstream port",
         "Programming fail: this switch's EEPROM is programmed at its upstream port; nothing written", false},
        {"05:01:0", "the KB39 bridge", noProtocol, true},
        {"33:00:0", "an SU88 UART without /su6xep",
         "Programming fail: the UART EEPROMs are programmed only with the /su6xep switch; nothing written", true},
    };
    for (const Case& c : failing) {
        run.Select(c.at);
        run.Machine().SetLogging(true);
        run.Machine().ClearLog();
        StatusHeard heard(run);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        // The status says that programming goes on only where it is tried, then how it ended.
        const std::vector<std::string> statuses =
            c.pages ? std::vector<std::string>{"Programming EEPROM...", c.status} : std::vector<std::string>{c.status};
        EXPECT_EQ(heard.texts, statuses) << c.why;
        for (const machine::ConfigAccess& access : run.Machine().Log()) EXPECT_FALSE(access.write) << c.why;
        if (!c.pages) {
            EXPECT_TRUE(run.Machine().Log().empty()) << c.why << ": nothing is tried";
        }
        run.Machine().SetLogging(false);
    }
}

// Both bytes of the count word (02h) size what "Program" writes into a serial flash: the flash
// is erased and programmed word by word from 00h to the end of the content the word announces,
// nothing beyond it, and a word no content can have is refused whole. Read again, the pages
// show what the flash holds.
TEST(FrameEeprom, ProgramOfASerialFlashTakesTheWholeLengthWord) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("10:00:0"), 0);
    auto chip = machine::FindEeprom(run.Machine(), {0x10, 0x00, 0});
    ASSERT_TRUE(chip);
    wxTextCtrl* count = eepromboxes::BoxAt<wxPanelEEPROMGS95>(run, kPageEepromGS95, 0x02);
    ASSERT_TRUE(count);
    for (const char* typed : {"0104", "FFFF", "005C"}) {
        SCOPED_TRACE(typed);
        const unsigned word = unsigned(std::stoul(typed, nullptr, 16));
        const std::vector<uint8_t> held = chip->Contents();
        chip->Stats() = {};
        count->ChangeValue(typed);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        if (word > 0x1FC) {
            EXPECT_EQ(run.Status(), std::string("Programming fail: the count word ") + typed +
                                        "h is outside 0001h-01FCh; nothing erased or written");
            EXPECT_EQ(chip->Stats().erases, 0u);
            EXPECT_EQ(chip->Stats().writes, 0u);
            EXPECT_EQ(chip->Contents(), held);
            continue;
        }
        EXPECT_EQ(run.Status(), "Programming OK");
        const unsigned end = 4 + word;
        std::vector<uint32_t> every;
        for (uint32_t a = 0; a < end; a += 2) every.push_back(a);
        EXPECT_EQ(chip->Stats().erases, 1u);
        EXPECT_EQ(chip->Stats().writtenAddresses, every);
        // The flash holds the header with the new count, then what it held (the pairs the page
        // shows, blank beyond the demo's content), and blank beyond the content.
        std::vector<uint8_t> want(held.size(), 0xFF);
        std::copy(held.begin(), held.begin() + end, want.begin());
        want[2] = uint8_t(word), want[3] = uint8_t(word >> 8);
        EXPECT_EQ(chip->Contents(), want);

        count->ChangeValue("0000");
        run.Menu(ID_MENU_READ_EEPROM);
        EXPECT_EQ(run.Status(), std::string(17, ' '));
        EXPECT_EQ(count->GetValue().Upper().ToStdString(), std::string(typed));
    }
}

TEST(FrameEeprom, ProgramOfAnHsSwitchListsEveryFunctionAtTheNextRescan) {
    TempDir state;
    FrameRun run(testsupport::MachineFromJson(R"({
      "ecam_base": "0xE0000000", "acpi": {},
      "functions": [
        {"at": "00:01.0", "vendor": "0x1C3A", "device": "0x3A44", "class": "0x060400", "secondary_bus": 1,
         "subordinate_bus": 1, "capabilities": [{"type": "pcie", "port_type": "upstream"}]},
        {"at": "02:00.0", "vendor": "0x8086", "device": "0x1533", "class": "0x020000"}]})"));
    ASSERT_EQ(run.Count(), 1);
    run.Select(0);
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_TRUE(g_blAll);
    run.Menu(ID_MENU_RESCAN);
    EXPECT_EQ(run.Count(), 2);
}

TEST(FrameEeprom, AFieldWithoutANumberStopsProgrammingAndIsNamed) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    run.Select("33:00:0");
    wxTextCtrl* box = Su88Box(run);
    if (!box) GTEST_SKIP() << "the SU88 EEPROM page is not part of the program yet";
    std::vector<unsigned char> before(ep, ep + kEepromImageSize);
    auto chip = machine::FindEeprom(run.Machine(), {0x33, 0x00, 0});
    ASSERT_TRUE(chip);
    const std::vector<uint8_t> held = chip->Contents();
    chip->Stats() = {};
    box->ChangeValue("zz");
    run.Machine().SetLogging(true);
    run.Machine().ClearLog();
    StatusHeard heard(run);
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    const std::string refused = "Programming fail: \"Vendor ID\" holds no hexadecimal number; nothing written";
    EXPECT_EQ(run.Status(), refused);
    // Refused before the write began: the status never said that programming goes on, and
    // nothing reached the chip.
    EXPECT_EQ(heard.texts, std::vector<std::string>{refused});
    EXPECT_TRUE(run.Machine().Log().empty()) << "nothing reached the chip";
    EXPECT_EQ(chip->Stats().reads + chip->Stats().writes + chip->Stats().erases, 0u);
    EXPECT_EQ(chip->Contents(), held);
    EXPECT_EQ(std::vector<unsigned char>(ep, ep + kEepromImageSize), before);
    // The field keeps what the user typed, for the user to mend, on the page now in front.
    EXPECT_EQ(box->GetValue(), "zz");
    EXPECT_EQ(run.frame->m_pNotebook->GetCurrentPage(), static_cast<wxWindow*>(run.frame->Page(kPageEepromSU88)));
    uitest::ProcessPending();
    EXPECT_EQ(wxWindow::FindFocus(), static_cast<wxWindow*>(box));

    // A combo box without a selection (the bit-field pages) is named with its own reason.
    EXPECT_EQ(TessalFrame::ProgramRefusedText(
                  CollectResult::Refused(CollectResult::Fault::NoChoice, "Arbiter Mode")),
              "Programming fail: \"Arbiter Mode\" has no choice selected; nothing written");
}

TEST(FrameEeprom, AnEmptiedFieldProgramsZero) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
    int index = run.Select("33:00:0");
    ASSERT_GE(index, 0);
    wxTextCtrl* box = Su88Box(run);
    if (!box) GTEST_SKIP() << "the SU88 EEPROM page is not part of the program yet";
    const DeviceRecord& r = g_arrDevices[size_t(index)];
    auto chip = machine::FindEeprom(run.Machine(), BdfOf(r));
    ASSERT_TRUE(chip);
    ASSERT_NE(chip->Word(0x02), 0x0000);
    box->ChangeValue("");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    EXPECT_EQ(chip->Word(0x02), 0x0000) << "the emptied field zeroes its word";
    EXPECT_EQ(box->GetValue(), "0000");
}

TEST(FrameEeprom, CommandsDoNothingWithoutASelection) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    std::memset(ep, 0x5A, sizeof ep);
    for (int id : {ID_MENU_CLEAR_EEPROM, ID_MENU_LOAD_DEFAULT_CONTENT, ID_MENU_PROGRAM_EEPROM, ID_MENU_READ_EEPROM})
        run.Menu(id);
    EXPECT_EQ(run.Status(), "");
    EXPECT_TRUE(All(ep, 0x5A));
}

namespace {

std::shared_ptr<machine::SimEeprom> ChipOf(FrameRun& run, int index) {
    const DeviceRecord& r = g_arrDevices[size_t(index)];
    return machine::FindEeprom(run.Machine(), BdfOf(r));
}

}  // namespace

TEST(FrameEeprom, ReadAtSelectionAndProgramReachTheSimulatedChip) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    // A GS73 upstream port: its EEPROM is read into the image when it is selected.
    int index = run.Select("12:00:0");
    ASSERT_GE(index, 0);
    auto chip = ChipOf(run, index);
    ASSERT_TRUE(chip) << "the demo machine gives the GS73 switch an EEPROM";
    const DeviceRecord& record = g_arrDevices[size_t(index)];
    for (unsigned a = 0; a < record.usEepromLength; ++a) ASSERT_EQ(ep[a], chip->Contents()[a]) << a;

    // The user changes the first field of the page and programs it.
    wxTextCtrl* box = eepromboxes::FirstBox(run.frame->Page(kPageEepromGS73));
    ASSERT_TRUE(box);
    std::string typed = box->GetValue().Upper().ToStdString();
    ASSERT_FALSE(typed.empty());
    typed[0] = typed[0] == '5' ? 'A' : '5';
    box->ChangeValue(typed);
    // Whenever the chip is driven, the status says that programming goes on and the busy
    // cursor shows; it goes afterwards, and the status says how it ended.
    int accesses = 0, withoutBusyCursor = 0;
    std::set<std::string> statusWhileDriven;
    {
        frametest::ChipWatch watch(run.Machine(), chip, [&](const frametest::ChipAccess&) {
            ++accesses;
            statusWhileDriven.insert(run.Status());
            if (!wxIsBusy()) ++withoutBusyCursor;
        });
        StatusHeard heard(run);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(heard.texts, (std::vector<std::string>{"Programming EEPROM...", "Programming OK"}));
    }
    EXPECT_GT(accesses, 0);
    EXPECT_EQ(statusWhileDriven, std::set<std::string>{"Programming EEPROM..."});
    EXPECT_EQ(withoutBusyCursor, 0) << "of " << accesses << " accesses to the chip";
    EXPECT_FALSE(wxIsBusy());
    // Selected again, the page shows what the chip holds: the typed value.
    box->ChangeValue("0");
    run.Select("12:00:0");
    EXPECT_EQ(box->GetValue().Upper().ToStdString(), typed);

    // A controller that never finishes: "Programming fail", and the chip keeps what it held.
    const std::vector<uint8_t> held = chip->Contents();
    typed[0] = typed[0] == '5' ? 'A' : '5';
    box->ChangeValue(typed);
    chip->Faults().stuck = true;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    chip->Faults().stuck = false;
    EXPECT_EQ(run.Status().rfind("Programming fail: the write stopped at ", 0), 0u) << run.Status();
    EXPECT_EQ(chip->Contents(), held);
}

TEST(FrameEeprom, AFailedReadShowsABlankImageAndTheNextProgramWritesEveryWord) {
    // The SU-88 is read first, so that the image holds another chip's contents; then the
    // SU-68's controller never finishes while the selection reads it.
    const machine::Bdf su68{0x01, 0x00, 0};
    const uint32_t kLength = 0x1E;  // the SU-68's content length
    for (bool answersAgain : {false, true}) {
        TempDir state;
        FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
        auto chip = machine::FindEeprom(run.Machine(), su68);
        ASSERT_TRUE(chip);
        std::vector<uint8_t> before = chip->Contents();
        ASSERT_GE(run.Select("33:00:0"), 0);
        ASSERT_EQ(run.Status(), std::string(17, ' '));
        ASSERT_FALSE(All(ep, 0xFF));

        chip->Faults().stuck = true;
        ASSERT_GE(run.Select("01:00:0"), 0);
        EXPECT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");
        EXPECT_TRUE(All(ep, 0xFF)) << "never the SU-88's contents";
        wxPanel* page = run.frame->Page(kPageEepromSU68);
        ASSERT_TRUE(page);
        auto* vendor = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(32401, page));
        ASSERT_TRUE(vendor);
        EXPECT_EQ(vendor->GetValue().Upper(), "FFFF");
        // "Read" reads the chip again, which still does not answer: the pages stay as they are.
        run.Menu(ID_MENU_READ_EEPROM);
        EXPECT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages are unchanged");
        EXPECT_EQ(vendor->GetValue().Upper(), "FFFF");

        if (answersAgain) chip->Faults().stuck = false;
        chip->Stats().writtenAddresses.clear();
        run.Menu(ID_MENU_CLEAR_EEPROM);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        if (!answersAgain) {
            // The first word's write never ended, and the read-back could not read anything.
            EXPECT_EQ(run.Status(),
                      "Programming fail: the write stopped at 00h (the controller did not finish): nothing could be read "
                      "back; nothing programmed; 00h-1Dh could not be read back; the image is kept: \"Program\" writes "
                      "it again");
            EXPECT_EQ(chip->Contents(), before);
            continue;
        }
        // Every word of the content is written and verified, whatever the old image held.
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint32_t> every;
        for (uint32_t a = 0; a < kLength; a += 2) every.push_back(a);
        EXPECT_EQ(chip->Stats().writtenAddresses, every);
        std::vector<uint8_t> want = before;
        std::fill(want.begin(), want.begin() + kLength, 0xFF);
        EXPECT_EQ(chip->Contents(), want);
        // The read-back is what the program knows: a second "Program" has nothing to write.
        chip->Stats().writtenAddresses.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK; nothing needed writing");
        EXPECT_TRUE(chip->Stats().writtenAddresses.empty());
    }
}

TEST(FrameEeprom, ProgramOnAFunctionWhoseEepromWasNotReadWritesEveryWord) {
    // Two KB-23 bridges: the one at device 0 is read when it is selected, the one at device 4
    // is not, so the image and the old image still hold the first bridge's contents when the
    // second is programmed. Its words are then unknown: each is written, none is skipped for
    // matching the other chip's old image.
    TempDir state;
    FrameRun run(testsupport::MachineFromJson(R"({
      "functions": [
        {"at": "00:00.0", "vendor": "0x1C3A", "device": "0x5C23", "class": "0x060400", "secondary_bus": 1,
         "subordinate_bus": 1, "eeprom": {"controller": "command_c8", "initial": "16 15 3A 1C 23 5C 00 00"}},
        {"at": "01:04.0", "vendor": "0x1C3A", "device": "0x5C23", "class": "0x060400",
         "eeprom": {"controller": "command_c8", "initial": "16 15 3A 1C 23 5C 11 11"}}]})"));
    ASSERT_EQ(run.Count(), 2);
    auto first = ChipOf(run, 0);
    auto second = ChipOf(run, 1);
    ASSERT_TRUE(first && second);
    run.Select(0);
    ASSERT_EQ(ep[6], 0x00);
    run.Select(1);  // not read: the image still holds the first bridge's words
    ASSERT_EQ(ep[6], 0x00);
    // Whatever the page collects, the second chip ends up holding the image.
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    const DeviceRecord& record = g_arrDevices[1];
    for (unsigned a = 0; a < record.usEepromLength; ++a) EXPECT_EQ(second->Contents()[a], ep[a]) << a;
    EXPECT_EQ(second->Word(6), uint16_t(ep[6] | ep[7] << 8));
    EXPECT_EQ(first->Word(6), 0x0000);
    // The read-back tells the program what the second chip holds: a second "Program" writes
    // nothing.
    second->Stats().writtenAddresses.clear();
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK; nothing needed writing");
    EXPECT_TRUE(second->Stats().writtenAddresses.empty());
}

// The image outlives a selection; EEPROM pages that show it without the EEPROM having been
// read at this selection say whose image it is: the function it was read from or programmed
// into, the file it came from, the defaults, "Clear Content", or a blank after a failed read.
TEST(FrameEeprom, EepromPagesShownWithoutAReadSayWhoseImageTheyShow) {
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    const std::string kb23 = run.ListLine(run.IndexOf("03:00:0")), kb39 = run.ListLine(run.IndexOf("05:01:0")),
                      su88 = run.ListLine(run.IndexOf("33:00:0"));
    const std::string notRead = "EEPROM not read: the EEPROM pages show ";

    run.Select("05:01:0");
    EXPECT_EQ(run.Status(), notRead + "an all-zero image: no EEPROM has been read or loaded yet");

    // The KB-23's image, read at its selection, shown on the KB-39's page: said so.
    run.Select("03:00:0");
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    run.Select("05:01:0");
    EXPECT_EQ(run.Status(), notRead + "the image read from " + kb23);
    // After a rescan, nothing the program read before counts as known: a read tells it anew.
    run.Menu(ID_MENU_RESCAN);
    run.Select("05:01:0");
    EXPECT_EQ(run.Status(), notRead + "the image read from " + kb23 + ", which that chip is not known to hold");

    run.Menu(ID_MENU_CLEAR_EEPROM);
    run.Select("33:00:0");  // the SU-88 without /su6xep: its page, no read
    EXPECT_EQ(run.Status(), notRead + "an image cleared to FFh by \"Clear Content\"");

    // The SU-88's page keeps its defaults in its fields: the image is zeros. The KB-39's page
    // puts its defaults into the image.
    run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
    run.Select("05:01:0");
    EXPECT_EQ(run.Status(), notRead + "an all-zero image left by \"Load Default Content\" at " + su88);
    run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
    run.Select("33:00:0");
    EXPECT_EQ(run.Status(), notRead + "the default content loaded at " + kb39);

    // Saved at the SU-88, the file names the SU-88 and holds what its page shows; loaded at
    // the KB-39, it is taken once the user says so.
    std::string path = files.Path() + "/su88.txt";
    {
        frametest::DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    EXPECT_EQ(frametest::ReadFile(path).rfind(su88 + " EEPROM", 0), 0u);
    run.Select("05:01:0");
    {
        frametest::DialogAnswer answer(path);
        frametest::QuestionAnswer yes(true);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
        EXPECT_EQ(yes.questions.size(), 1u);
    }
    EXPECT_EQ(run.Status(), "Loaded 30 bytes (00h-1Dh) from " + path);
    run.Select("33:00:0");
    EXPECT_EQ(run.Status(), notRead + "the image loaded from " + path + " (bytes 00h-1Dh)");

    // A successful "Program" makes the image the chip's.
    run.Select("03:00:0");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    ASSERT_EQ(run.Status(), "Programming OK; nothing needed writing");
    run.Select("33:00:0");
    EXPECT_EQ(run.Status(), notRead + "the image programmed into " + kb23);
}

TEST(FrameEeprom, AReadThatFailedOrWasRefusedIsNotPassedOffAsTheImage) {
    {
        // The SU-68's read fails: the next page without a read says the image is that blank.
        TempDir state;
        FrameRun run(frametest::DemoMachine(state.Path()), {"quillon64", "/su6xep"});
        auto chip = machine::FindEeprom(run.Machine(), {0x01, 0x00, 0});
        ASSERT_TRUE(chip);
        chip->Faults().stuck = true;
        run.Select("01:00:0");
        EXPECT_EQ(run.Status(), "EEPROM read fail: the EEPROM pages show a blank image (FFh)");
        run.Select("05:01:0");
        EXPECT_EQ(run.Status(), "EEPROM not read: the EEPROM pages show a blank image (FFh) after the failed EEPROM read of " +
                                    run.ListLine(run.IndexOf("01:00:0")));
    }
    {
        // A KB-39 at an upstream port: its read is tried, and refused (no protocol for its
        // EEPROM). The image stays the KB-23's, and the page says so; "Program" cannot take
        // the old image for this chip's.
        TempDir state;
        FrameRun run(testsupport::MachineFromJson(R"({
          "functions": [
            {"at": "00:00.0", "vendor": "0x1C3A", "device": "0x5C23", "class": "0x060400", "secondary_bus": 1,
             "subordinate_bus": 1, "eeprom": {"controller": "command_c8", "initial": "16 15 3A 1C 23 5C 00 00"}},
            {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x5C39", "class": "0x060400"}]})"));
        ASSERT_EQ(run.Count(), 2);
        run.Select(0);
        ASSERT_EQ(ep[4], 0x23);
        run.Select(1);
        EXPECT_EQ(ep[4], 0x23);
        EXPECT_EQ(run.Status(), "EEPROM not read: the EEPROM pages show the image read from " + run.ListLine(0));
    }
}

// A serial flash's read covers every byte its page shows, beyond the length word too: the
// page shows what the flash holds there, and the bytes no page shows are blank (FFh), never
// the bytes of the chip read before. The RG47's controller reaches 00h-FFh only: the status
// says that 100h-1FFh are shown as FFh without having been read.
TEST(FrameEeprom, BytesTheReadDidNotDeliverAreBlankAndTheStatusNamesAnUnreachableRange) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    run.Select("16:00:0");  // a GS81A: 0x160 bytes read
    ASSERT_NE(ep[0x40], 0xFF);
    const int index = run.IndexOf("10:00:0");  // the GS95's flash holds 3Ch bytes after its header
    ASSERT_GE(index, 0);
    auto chip = ChipOf(run, index);
    ASSERT_TRUE(chip);
    // A pair beyond the count: 80 00 AA BB CC DD at 40h.
    std::vector<uint8_t> contents = chip->Contents();
    const uint8_t pair[] = {0x80, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    std::copy(std::begin(pair), std::end(pair), contents.begin() + 0x40);
    chip->SetContents(contents);
    run.Select(index);
    EXPECT_EQ(run.Status(), std::string(17, ' '));
    unsigned end = 4 + (chip->Contents()[2] | chip->Contents()[3] << 8);
    ASSERT_EQ(end, 0x40u);
    for (unsigned a = 0; a < 0xB2; ++a) EXPECT_EQ(ep[a], chip->Contents()[a]) << a;
    for (unsigned a = 0xB2; a < kEepromImageSize; ++a) ASSERT_EQ(ep[a], 0xFF) << a;
    // The first pair beyond the count (the address word at 40h, the data at 42h) shows what
    // the flash holds.
    wxPanel* page = run.frame->Page(kPageEepromGS95);
    ASSERT_TRUE(page);
    auto* pairAddress = dynamic_cast<wxTextCtrl*>(page->FindWindow(29039));
    auto* pairData = dynamic_cast<wxTextCtrl*>(page->FindWindow(29040));
    ASSERT_TRUE(pairAddress && pairData);
    EXPECT_EQ(pairAddress->GetValue().Upper(), "0080");
    EXPECT_EQ(pairData->GetValue().Upper(), "DDCCBBAA");

    run.Select("02:00:0");
    EXPECT_EQ(run.Status(), "EEPROM bytes 100h-1FFh cannot be read through this controller and are shown as FFh");
    for (unsigned a = 0x100; a < kEepromImageSize; ++a) ASSERT_EQ(ep[a], 0xFF) << a;
}

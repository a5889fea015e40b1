// The "eeprom" entry of a machine description: its errors, and where the contents come from
// and persist.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eeprom_fixture.h"

using namespace eepromtest;

namespace {

// Runs machine descriptions through machine::ParseSimMachine and checks what happens to a chip's
// "eeprom" entry. One test feeds a table of unusable entries, and each one must fail with a
// message that starts "m.json: functions[1].eeprom". Another shows the contents coming from an
// initial file relative to the descriptions folder until a change writes a persistent file under
// the state folder; later starts use that file, reject it when its text is bad, and fall back to
// the initial file when it is gone. The last test shows a chip whose save fails still keeping its
// new contents. Slurp and WriteText are plain file helpers, and Slurp returns an empty string for
// a missing file.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parent folders are created first, so nested paths such as eeprom/rb83.txt can be written. The
// temporary stream flushes and closes at the end of the statement.
void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST(EepromDescription, EntriesThatCannotBeUsedAreNamed) {
    // The message only has to appear somewhere in the error, so some cases pin down only a prefix
    // ending in ": ". fourKilobytes goes to ChipFunction, and only the serial_flash_87c case turns
    // it off to provoke its error.
    struct Case {
        const char* entry;
        bool fourKilobytes;
        const char* message;
    };
    const Case cases[] = {
        {R"({"controller": "nope"})", true, "functions[1].eeprom.controller: \"nope\" is not one of command_dc"},
        {R"({"size": 256})", true, "functions[1].eeprom: needs a \"controller\""},
        {R"({"controller": "command_70", "colour": 1})", true, "functions[1].eeprom.colour: is not a known key here"},
        {R"({"controller": "command_70", "initial": "16 1G"})", true,
         "functions[1].eeprom.initial: line 1: \"1G\" is not a byte of two hexadecimal digits"},
        {R"({"controller": "command_70", "size": 3})", true, "functions[1].eeprom.size: must be even"},
        {R"({"controller": "command_70", "size": 131072})", true, "must be at most 65536 for this controller"},
        {R"({"controller": "uart_dc", "size": 4, "initial": "01 02 03 04 05 06"})", true,
         "functions[1].eeprom: the contents hold 6 bytes, more than the part's 4"},
        {R"({"controller": "uart_dc", "initial": "01", "initial_file": "x.txt"})", true, "either inline"},
        {R"({"controller": "command_70", "initial_file": "no-such-file.txt"})", true,
         "functions[1].eeprom.initial_file: "},
        {R"({"controller": "serial_flash_87c"})", false, "needs a 4096-byte configuration space"},
        {R"({"controller": "command_70", "faults": {"erase_busy": true}})", true,
         "functions[1].eeprom.faults.erase_busy: is not a known fault here"},
        {R"({"controller": "command_70", "erase_us": 5})", true, "only a serial flash has an erase"},
        {R"({"controller": "command_70", "also_at": ["01:00.1"]})", true, "only the command registers at 0xDC and 0xBC"},
        {R"({"controller": "command_dc", "also_at": ["01:00"]})", true, "functions[1].eeprom.also_at[0]: "},
        {R"({"controller": "command_dc", "read_us": "fast"})", true, "functions[1].eeprom.read_us: \"fast\" is not a number"},
        {R"({"controller": "command_dc", "read_us": 1e300})", true, "functions[1].eeprom.read_us: is too large for 64 bits"},
        {R"({"controller": "command_dc", "read_us": "99999999999999999999"})", true,
         "functions[1].eeprom.read_us: must lie between 0 and 600000000"},
        {R"({"controller": "command_dc", "size": 2.5})", true, "functions[1].eeprom.size: must be a whole number"},
        {R"({"controller": "command_dc", "also_at": ["100000001:00.1"]})", true, "functions[1].eeprom.also_at[0]: "},
        {R"({"controller": 7})", true, "functions[1].eeprom: needs a \"controller\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string error;
        // Both folders are nonexistent paths, so the only case that opens a file, the missing
        // initial_file, fails on that lookup.
        auto m = machine::ParseSimMachine(MachineText({ChipFunction("01:00.0", 0x8E83, c.entry, c.fourKilobytes)}),
                                          "m.json", "/nonexistent", &error, "/nonexistent");
        EXPECT_FALSE(m);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind with start position 0 is a starts-with test, so the location must open the
        // message.
        EXPECT_EQ(error.rfind("m.json: functions[1].eeprom", 0), 0u) << error;
    }
}

// The initial file is named relative to the description's folder, the persistent file relative
// to the machine's state folder; once that one exists, it is the part's contents.
TEST(EepromDescription, ContentsComeFromTheInitialFileUntilThePartHasItsOwn) {
    testsupport::TempDir descriptions, state;
    // The file holds a comment line and 8 bytes. Word takes a byte address and reads
    // little-endian, so bytes 4 and 5, 3A and 1C, give 0x1C3A.
    WriteText(descriptions.Path() + "/eeprom/rb83.txt", "# RB-83\n16 15 00 00\n3A 1C 83 8E\n");
    const std::string text =
        MachineText({ChipFunction("01:00.0", 0x8E83,
                                  R"({"controller": "command_70", "file": "parts/rb83.txt", "initial_file": "eeprom/rb83.txt"})")});
    // Each call parses the same text again, which stands in for a fresh start that reads whatever
    // the state folder holds at that moment.
    auto boot = [&](std::string* error) {
        return machine::ParseSimMachine(text, "m.json", state.Path(), error, descriptions.Path());
    };
    std::string error;
    auto m = boot(&error);
    ASSERT_TRUE(m) << error;
    auto chip = machine::FindEeprom(*m, machine::Bdf{1, 0, 0});
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->Word(4), 0x1C3A);
    // Byte address 8 is past the 8 bytes in the file, so it reads as erased.
    EXPECT_EQ(chip->Word(8), 0xFFFF);
    const std::string persistent = state.Path() + "/parts/rb83.txt";
    EXPECT_FALSE(std::filesystem::exists(persistent)) << "nothing is written before the part changes";

    // A change is saved as contents text, without the erased bytes at the end.
    {
        // The environment lives only in this block, and the persistent file is read after the
        // block ends.
        testsupport::SimEnvironment env(m);
        env.StartDriver();
        Image old = ImageOf({0x1516, 0x0000, 0x1C3A, 0x8E83});
        Image next = old;
        SetWord(next, 2, 0x0042);
        // 0x100 bytes is 0x80 words, and that is the return value expected.
        ASSERT_EQ(eeprom_write(kBase, 1, 0, 0, 0x8E83, next.data(), old.data(), 0x100), 0x80);
    }
    std::vector<uint8_t> saved;
    ASSERT_TRUE(machine::ReadEepromContentsText(Slurp(persistent), &saved, &error)) << error;
    // The new word 0x0042 appears as the bytes 42 00, and the file stops after the last of the 8
    // bytes.
    EXPECT_EQ(saved, (std::vector<uint8_t>{0x16, 0x15, 0x42, 0x00, 0x3A, 0x1C, 0x83, 0x8E}));

    // The next start takes the saved contents, not the initial ones.
    m = boot(&error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(machine::FindEeprom(*m, machine::Bdf{1, 0, 0})->Word(2), 0x0042);

    // A persistent file that is not contents text stops the machine with a message.
    WriteText(persistent, "16 15 zz\n");
    EXPECT_FALSE(boot(&error));
    EXPECT_NE(error.find("parts/rb83.txt: line 1: \"zz\" is not a byte"), std::string::npos) << error;

    // Without the persistent file the part starts from its initial contents again.
    std::filesystem::remove(persistent);
    m = boot(&error);
    ASSERT_TRUE(m) << error;
    // Word(2) reads 0x0000 again, the value in the initial file, which shows the change was lost
    // along with the persistent file.
    EXPECT_EQ(machine::FindEeprom(*m, machine::Bdf{1, 0, 0})->Word(2), 0x0000);
}

TEST(EepromDescription, PartThatCannotBeSavedSaysSoAndKeepsWorking) {
    std::string error;
    auto m = machine::ParseSimMachine(
        MachineText({ChipFunction("01:00.0", 0x8E83, R"({"controller": "command_70", "file": "x.txt"})")}), "m.json",
        "/proc/no-such-folder", &error);
    ASSERT_TRUE(m) << error;
    auto chip = machine::FindEeprom(*m, machine::Bdf{1, 0, 0});
    chip->SetContents({0x01, 0x02});
    EXPECT_FALSE(chip->SaveError().empty());
    // Even though the save failed, the two new bytes are still the chip's contents, read
    // little-endian as 0x0201.
    EXPECT_EQ(chip->Word(0), 0x0201);
}

}  // namespace

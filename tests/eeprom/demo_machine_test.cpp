// The EEPROMs of the demo machine: every family reads back the contents its initial file
// gives, takes a programmed word, and keeps it across a restart of the machine.
#include <fstream>
#include <sstream>

#include "eeprom_fixture.h"
#include "hw/catalogue.h"
#include "hw/flags.h"

using namespace eepromtest;

namespace {

// Checks each EEPROM family in the demo machine through the driver calls eeprom_read and
// eeprom_write. For every entry in kParts, it parses the part's bus address, loads the expected
// bytes from its initial contents text, reads the part and compares word by word, then programs
// byte address 0x0C with 0x0C0C. After that it throws away the simulated environment and loads the
// machine again from the same state folder. It then expects every part to still hold the
// programmed word. Load must run before any driver call, and the second Load must come after
// m_env.reset().
struct DemoPart {
    const char* at;
    uint16_t vendor, device;
    uint16_t type;  // the type code the program uses for the device id
    const char* file;
};

const DemoPart kParts[] = {
    {"01:00.0", 0x1C3A, 0x0E68, 0x0E68, "su68"},   {"02:00.0", 0x1C3A, 0x9C48, 0x9C47, "rg47"},
    {"03:00.0", 0x1C3A, 0x5C23, 0x5C23, "kb23"},   {"10:00.0", 0x1C3A, 0x4E95, 0x4E95, "gs95"},
    {"12:00.0", 0x1C3A, 0x4E73, 0x4E73, "gs73"},   {"16:00.0", 0x1C3A, 0x4E81, 0x4E81, "gs81a"},
    {"1a:00.0", 0x10B5, 0x8606, 0x8606, "gs80p"},  {"1e:00.0", 0x1C3A, 0x3A42, 0x3A42, "hs42"},
    {"22:00.0", 0x1C3A, 0x6A61, 0x6A61, "ms61a"},  {"26:00.0", 0x1C3A, 0x7D10, 0x6A61, "mx10"},
    {"2a:00.0", 0x1C3A, 0x6A71, 0x6A61, "ms71"},   {"2e:00.0", 0x1C3A, 0x4F73, 0x4E73, "gs73l"},
    {"32:00.0", 0x1C3A, 0x8E83, 0x8E83, "rb83"},   {"33:00.0", 0x1C3A, 0x0F88, 0x0E68, "su88"},
    {"36:00.0", 0x1C3A, 0x8E84, 0x8E83, "rb84"},   {"42:00.0", 0x1C3A, 0x4E85, 0x4E81, "gs85a"},
};

// A file that cannot be opened gives an empty string, so the parse that follows reports the
// failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DemoMachine : public EepromTest {
protected:
    // ASSERT_TRUE inside this helper returns only from Load, so a test that calls it keeps running
    // with m_env left as it was.
    void Load() {
        auto m = testsupport::ParseDemoMachine(StateDir());
        ASSERT_TRUE(m);
        m_env = std::make_unique<testsupport::SimEnvironment>(m);
        m_env->StartDriver();
    }
    std::unique_ptr<testsupport::SimEnvironment> m_env;
};

TEST_F(DemoMachine, EveryFamilyReadsProgramsAndKeepsItsEeprom) {
    Load();
    // This is set once before the loop, so every part is read and written with it on.
    g_blSu6xEP = true;
    const uint64_t base = kBase;
    std::vector<Image> programmed;
    for (const DemoPart& p : kParts) {
        SCOPED_TRACE(p.at);
        unsigned bus, device, function;
        // The address is parsed as hexadecimal, so "1a:00.0" gives bus 26, device 0 and function
        // 0.
        std::sscanf(p.at, "%x:%x.%x", &bus, &device, &function);
        std::vector<uint8_t> initial;
        std::string error;
        ASSERT_TRUE(machine::ReadEepromContentsText(
            ReadFile(std::string(QUILLON64_SOURCE_DIR) + "/machines/eeprom/" + p.file + ".txt"), &initial, &error))
            << error;
        // The contents are padded to 512 bytes with 0xFF, so any address past the end of the file
        // is expected to read as erased.
        initial.resize(512, 0xFF);
        const uint32_t length = GetEepromLength(p.vendor, p.device);
        const bool serial = p.type == 0x4E95 || p.type == 0x3A42;

        // The image starts as zeros, so each word that is compared has to come from the read.
        Image ep = ImageOf({}, 0x00);
        uint32_t words = eeprom_read(base, bus, device, function, p.type, ep.data(), length);
        // For the two serial types, the span to check is the 16-bit value in bytes 2 and 3 plus 4.
        // For example, bytes 0x20 and 0x00 give 36 bytes.
        uint32_t end = serial ? uint32_t(initial[2] | initial[3] << 8) + 4 : length;
        // The word count is capped at 0x100 bytes for 0x9C47 and at 0x200 bytes for every other
        // type. A 0x200-byte part of another type gives 256 words.
        EXPECT_EQ(words, std::min<uint32_t>(end, 0x100 + 0x100 * (p.type != 0x9C47)) / 2);
        for (uint32_t a = 0; a < end; a += 2) {
            uint16_t expected = uint16_t(initial[a] | initial[a + 1] << 8);
            if (p.type == 0x9C47 && a >= 0x100) expected = 0xFFFF;  // beyond what register 0x70 reaches
            ASSERT_EQ(WordOf(ep, a), expected) << "byte address " << a;
        }
        if (serial) {
            EXPECT_EQ(WordOf(ep, 0), 0x1516);
        }

        Image old = ep;
        SetWord(ep, 0x0C, 0x0C0C);
        // Type 0x9C47 is written with type code 0x8E83. Every other part is written with its own
        // type.
        EXPECT_NE(eeprom_write(base, bus, device, function, p.type == 0x9C47 ? 0x8E83 : p.type, ep.data(), old.data(),
                               length),
                  0);
        programmed.push_back(ep);
    }
    // This is checked after the loop, so every read and write of every part is counted.
    EXPECT_TRUE(busy.Balanced());

    // A restart of the machine: the parts keep what was programmed.
    m_env.reset();
    Load();
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const DemoPart& p = kParts[i];
        SCOPED_TRACE(p.at);
        unsigned bus, device, function;
        std::sscanf(p.at, "%x:%x.%x", &bus, &device, &function);
        Image ep = ImageOf({}, 0x00);
        eeprom_read(base, bus, device, function, p.type, ep.data(), GetEepromLength(p.vendor, p.device));
        EXPECT_EQ(WordOf(ep, 0x0C), 0x0C0C);
        // Word 0 is compared with the image that was programmed, not with a constant, because it
        // varies from part to part.
        EXPECT_EQ(WordOf(ep, 0), WordOf(programmed[i], 0));
    }
}

}  // namespace

/*
 * Helpers for the EEPROM tests: building little-endian word images, writing a simulated machine as
 * JSON text, and the fixture's setup, boot and lookups. SetUp and TearDown put the engine's
 * switches, address mode and remembered state back to fixed values around each test. Boot builds a
 * SimEnvironment from that text with its state in the fixture's temporary folder and starts the
 * driver; PowerCycle repeats it with the same text and folder. Chip, CountLines and M go through
 * m_env, so they need Boot to have run first.
 */
#include "eeprom_fixture.h"

#include <cstdio>

#include "eeprom/engine.h"
#include "hw/flags.h"

namespace eepromtest {

Image ImageOf(std::initializer_list<uint16_t> words, uint8_t fill) {
    Image image;
    image.fill(fill);
    uint32_t address = 0;
    for (uint16_t word : words) {
        SetWord(image, address, word);
        address += 2;
    }
    return image;
}

// Low byte at address, high byte at address + 1: bytes 16 15 give 0x1516. Address + 1 must lie
// inside the image.
uint16_t WordOf(const Image& image, uint32_t address) { return uint16_t(image[address] | (image[address + 1] << 8)); }

void SetWord(Image& image, uint32_t address, uint16_t word) {
    image[address] = uint8_t(word);
    image[address + 1] = uint8_t(word >> 8);
}

void ExpectTheWrittenWordsHeld(const Image& next, const machine::SimEeprom& chip) {
    const EepromWriteReport report = eeprom_last_write();
    for (uint32_t a = 0; a < kEepromImageSize; a += 2) {
        // The report keeps one flag per word, indexed by byte address / 2; words it does not flag
        // are not checked.
        if (report.written[a / 2]) {
            EXPECT_EQ(chip.Word(a), WordOf(next, a)) << "byte " << a << " reported written";
        }
    }
}

std::string HexOfWords(const std::vector<uint16_t>& words) {
    std::string text;
    char hex[8];
    for (uint16_t word : words) {
        // Low byte first, so 0x1516 gives "16 15 "; the six characters and terminator fit the
        // 8-byte buffer.
        std::snprintf(hex, sizeof hex, "%02X %02X ", word & 0xFF, word >> 8);
        text += hex;
    }
    return text;
}

std::string MachineText(const std::vector<std::string>& functions, bool ecam) {
    std::string text = "{";
    // The trailing comma is needed because "functions" always follows.
    if (ecam) text += R"("ecam_base": "0xE0000000",)";
    text += R"("functions": [
      {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA110", "class": "0x060400",
       "secondary_bus": 1, "subordinate_bus": 1, "capabilities": [{"type": "pcie", "port_type": "root_port"}]})";
    // Each function object is appended after the root port, separated by a comma.
    for (const auto& f : functions) text += ",\n" + f;
    text += "]}";
    return text;
}

std::string ChipFunction(const std::string& at, uint16_t deviceId, const std::string& eepromEntry, bool fourKilobytes,
                         uint16_t vendorId, const std::string& classCode) {
    char ids[96];
    std::snprintf(ids, sizeof ids, R"("vendor": "0x%04X", "device": "0x%04X", "class": "%s")", vendorId, deviceId,
                  classCode.c_str());
    std::string text = R"({"at": ")" + at + R"(", )" + ids;
    text += fourKilobytes ? R"(, "config_size": 4096)" : R"(, "config_size": 256)";
    if (!eepromEntry.empty()) text += R"(, "eeprom": )" + eepromEntry;
    return text + "}";
}

void EepromTest::SetUp() {
    g_blNoEP = false;
    g_blSu6xEP = false;
    over64k = 0x80000000u;
    // The tests' flashes sit on bus 1: a write there takes the mode in force as that flash's.
    g_eFlashMode = FlashMode::Established;
    eeprom_engine::g_ulFlashModeBus = 1;
    eeprom_forget();
    // Set again after eeprom_forget so the bus is 1 whatever the forget leaves.
    eeprom_engine::g_ulFlashModeBus = 1;
    SetEepromBusyIndicator(&busy);
    m_state = std::make_unique<testsupport::TempDir>();
}

void EepromTest::TearDown() {
    // Unregistered before the fixture's busy member is destroyed.
    SetEepromBusyIndicator(nullptr);
    m_env.reset();
    g_blNoEP = false;
    g_blSu6xEP = false;
    over64k = 0x80000000u;
    g_eFlashMode = FlashMode::Established;
    eeprom_forget();
}

void EepromTest::Boot(const std::string& machineText) {
    m_text = machineText;
    // The previous environment is released before the new one is made, so two never exist at once.
    m_env.reset();
    m_env = std::make_unique<testsupport::SimEnvironment>(testsupport::MachineFromJson(machineText, m_state->Path()));
    m_env->StartDriver();
}

void EepromTest::PowerCycle() { Boot(m_text); }

std::shared_ptr<machine::SimEeprom> EepromTest::Chip(const std::string& at) {
    unsigned bus, device, function;
    // Fields are hex: "01:00.0" gives bus 1, device 0, function 0.
    std::sscanf(at.c_str(), "%x:%x.%x", &bus, &device, &function);
    auto chip = machine::FindEeprom(M(), machine::Bdf{uint8_t(bus), uint8_t(device), uint8_t(function)});
    // A missing controller fails the test, and the null pointer is still returned.
    EXPECT_TRUE(chip) << "no EEPROM controller at " << at;
    return chip;
}

int EepromTest::CountLines(const std::string& line) const {
    int count = 0;
    // Only exact matches count; each comparison adds 0 or 1.
    for (const auto& l : m_env->debugLines) count += l == line;
    return count;
}

}  // namespace eepromtest

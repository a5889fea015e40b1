// A simulated machine with one chip behind a root port, the driver started, and the EEPROM
// engine's switches and address mode reset before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "eeprom/eeprom.h"
#include "machine/sim_eeprom.h"
#include "support/sim_environment.h"

namespace eepromtest {

constexpr uint64_t kBase = 0xE0000000;

// Counts what the engine does with the busy indicator.
class CountingBusy : public EepromBusyIndicator {
public:
    void Show() override {
        ++shows;
        ++depth;
        if (depth > 1) nested = true;
    }
    void End() override {
        ++ends;
        if (--depth < 0) unbalanced = true;
    }
    int shows = 0, ends = 0, depth = 0;
    bool nested = false, unbalanced = false;
    bool Balanced() const { return shows == ends && depth == 0 && !nested && !unbalanced; }
};

using Image = std::array<unsigned char, kEepromImageSize>;

// An image of 0xFF bytes with the words given from byte address 0 on.
Image ImageOf(std::initializer_list<uint16_t> words, uint8_t fill = 0xFF);
uint16_t WordOf(const Image& image, uint32_t address);
void SetWord(Image& image, uint32_t address, uint16_t word);
// Contents text ("16 15 ...") of little-endian words.
std::string HexOfWords(const std::vector<uint16_t>& words);

// After eeprom_write of `next`: each word the write reports as written (and read back) holds
// the new word in the chip.
void ExpectTheWrittenWordsHeld(const Image& next, const machine::SimEeprom& chip);

// The description of a machine: a root port on bus 0 and the functions given (JSON objects)
// on bus 1, with an ECAM window at kBase.
std::string MachineText(const std::vector<std::string>& functions, bool ecam = true);
// A function on bus 1 with an "eeprom" entry.
std::string ChipFunction(const std::string& at, uint16_t deviceId, const std::string& eepromEntry,
                         bool fourKilobytes = true, uint16_t vendorId = 0x1C3A, const std::string& classCode = "0x060400");

class EepromTest : public ::testing::Test {
public:
    machine::SimMachine& M() { return m_env->Machine(); }

protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the machine (its state folder is a temporary folder) and starts the driver.
    void Boot(const std::string& machineText);
    // The same machine description again, as after a power cycle: the EEPROM files persist.
    void PowerCycle();

    std::shared_ptr<machine::SimEeprom> Chip(const std::string& at = "01:00.0");
    testsupport::SimEnvironment& Env() { return *m_env; }
    bool HasLine(const std::string& line) const { return m_env->HasLine(line); }
    bool HasLineStartingWith(const std::string& prefix) const { return m_env->HasLineStartingWith(prefix); }
    int CountLines(const std::string& line) const;
    std::string StateDir() const { return m_state->Path(); }

    CountingBusy busy;

private:
    std::string m_text;
    std::unique_ptr<testsupport::TempDir> m_state;
    std::unique_ptr<testsupport::SimEnvironment> m_env;
};

}  // namespace eepromtest

// The EEPROM controllers of the simulated chips, set up from a function's "eeprom" entry of a
// machine description (docs/eeprom-controllers.md describes the entry and each controller).
//
// Each controller is a register model in front of the chip's controller registers. A
// transaction keeps the controller busy for a while on the machine's virtual clock, so a
// program that polls sees the start or busy bit set until that time has passed. The part's
// contents persist in a file, like a chip across power cycles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "machine/sim_machine.h"

namespace machine {

// Faults a test or the description can set on a controller.
struct EepromFaults {
    bool stuck = false;      // the start bit of a started transaction never clears
    int busyReads = 0;       // after each start, this many reads of the register still show it running
    int noTake = 0;          // the next n writes or programs leave the cells as they were (-1: all)
    int badReads = 0;        // the next n reads of the part deliver 0x0000 instead of the word (-1: all)
    int badReadAt = -1;      // ... only reads of this byte address (-1: any address)
    bool eraseBusy = false;  // serial flash: an erase never finishes
    int hangAt = -1;         // a read of this byte address hangs: its transaction never ends while
                             // the fault is set (-1: none)
    int hangCount = -1;      // ... only the next n reads of it (-1: every one); a counted hang is
                             // given up at the next write to the controller's registers
};

// What a controller saw, for tests that ask what reached the part.
struct EepromStats {
    uint64_t reads = 0;         // read transactions that reached the part
    uint64_t writes = 0;        // write or program transactions that reached the part
    uint64_t erases = 0;        // whole-part erases
    std::vector<uint32_t> writtenAddresses;  // byte address of each write or program, in order
};

class SimEeprom : public RegisterModel {
public:
    ~SimEeprom() override;

    // The controller's name in the description ("command_dc", "serial_flash_87c", ...).
    const std::string& Controller() const { return m_controller; }
    // The part's bytes (0xFF where nothing was programmed).
    const std::vector<uint8_t>& Contents() const { return m_contents; }
    // The little-endian word at a byte address.
    uint16_t Word(uint32_t byteAddress) const;
    // Replaces the part's bytes (shorter contents leave the rest 0xFF) and saves them.
    void SetContents(const std::vector<uint8_t>& bytes);
    EepromFaults& Faults() { return m_faults; }
    const EepromFaults& Faults() const { return m_faults; }
    EepromStats& Stats() { return m_stats; }
    // The file the contents persist in ("" when they do not persist).
    const std::string& File() const { return m_file; }
    // The last failure to save the contents ("" when none).
    const std::string& SaveError() const { return m_saveError; }

    // Built by ApplyEepromDescription.
    SimEeprom(std::string controller, size_t size);
    void SetFile(const std::string& path) { m_file = path; }

protected:
    // A transaction: it keeps the controller busy until doneAtNs and until the reads that the
    // busy_reads fault asks for have been made; then Complete runs, at its own time.
    // `readAddress`: the byte address of the part the transaction reads (-1: it reads none).
    void Start(SimMachine& machine, uint64_t durationNs, int operation, int readAddress = -1);
    // Whether a started transaction is still running; completes it when its time has come.
    // A read of the controller's register counts toward the busy_reads fault.
    bool Busy(SimMachine& machine, bool isRead);
    // Busy for a write to the controller's registers: a read that hangs for a counted
    // hang_at fault is given up first (it delivers nothing), so that the write acts.
    bool BusyAtWrite(SimMachine& machine);
    virtual void Complete(uint64_t atNs, int operation) = 0;

    // The part itself.
    uint16_t ReadPart(uint32_t byteAddress);           // counts a read, applies bad_reads
    void WritePart(uint32_t byteAddress, uint16_t word, bool programOnly);  // applies no_take
    void ErasePart();
    void Save();

    std::vector<uint8_t> m_contents;

private:
    std::string m_controller;
    std::string m_file;
    std::string m_saveError;
    EepromFaults m_faults;
    EepromStats m_stats;
    bool m_running = false;
    uint64_t m_doneAtNs = 0;
    int m_readsLeft = 0;
    int m_readAddress = -1;  // the byte address the running transaction reads (-1: none)
    bool m_countedHang = false;  // the running transaction hangs for a counted hang_at fault
    int m_operation = 0;
};

// The EEPROM controller attached to a function's registers, or null.
std::shared_ptr<SimEeprom> FindEeprom(SimMachine& machine, const Bdf& bdf);

// Builds the EEPROM controller model that the entry describes and attaches it to the
// function's registers. `where` names the entry in messages. Returns false with a message
// in *error when the entry cannot be used.
bool ApplyEepromDescription(SimMachine& machine, SimFunction& function, const nlohmann::json& entry,
                            const std::string& where, std::string* error);

// Reads a contents file: hexadecimal bytes of two digits separated by blanks, with "#"
// starting a comment to the end of the line. Returns false with a message on a bad file.
bool ReadEepromContentsText(const std::string& text, std::vector<uint8_t>* bytes, std::string* error);
// The same text for bytes (16 a line, trailing 0xFF bytes left out), with a comment line.
std::string EepromContentsText(const std::vector<uint8_t>& bytes, const std::string& comment);

}  // namespace machine

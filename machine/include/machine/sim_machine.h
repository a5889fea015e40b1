// The simulated machine: a PC in small. It has the configuration ports 0xCF8/0xCFC, an ECAM
// window (or none), RAM with the ACPI root pointer, RSDT and MCFG, PCI functions with their
// configuration space and write masks, BAR memory, register models in front of chosen
// configuration registers (the chips' EEPROM controllers) and a virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace machine {

struct Bdf {
    uint8_t bus = 0;
    uint8_t device = 0;
    uint8_t function = 0;
    uint32_t Key() const { return (uint32_t(bus) << 8) | (uint32_t(device & 0x1F) << 3) | (function & 7); }
    bool operator==(const Bdf&) const = default;
};
std::string ToString(const Bdf& bdf);  // "bb:dd.f"
// Reads "bus:device.function" in hexadecimal (bus 00-ff, device 00-1f, function 0-7); false
// unless the text is exactly that.
bool FromString(const std::string& text, Bdf* bdf);

class SimMachine;
struct SimFunction;

// A model in front of configuration dwords of one or more functions (an EEPROM controller,
// for example). The machine sends it every access to a dword it claimed.
class RegisterModel {
public:
    virtual ~RegisterModel() = default;
    // Reads the claimed dword at a dword-aligned offset of the function.
    virtual uint32_t Read(SimMachine& machine, SimFunction& function, uint32_t offset) = 0;
    // Writes the bytes of the claimed dword whose bits are set in byteMask (bit i for byte i);
    // value holds them at their places in the dword.
    virtual void Write(SimMachine& machine, SimFunction& function, uint32_t offset, uint32_t value,
                       uint32_t byteMask) = 0;
};

struct SimBar {
    int index = 0;           // BAR register index 0-5
    uint64_t size = 0;       // power of two, at least 16
    bool is64 = false;
    bool prefetchable = false;
    bool io = false;
    std::vector<uint8_t> memory;  // contents of a memory BAR (sized to min(size, 64 KB))
};

struct SimFunction {
    Bdf bdf;
    uint32_t cfgSize = 4096;  // 256 for a conventional function: ECAM reads above 0xFF give 0
    std::array<uint8_t, 4096> config{};
    std::array<uint8_t, 4096> rwMask{};   // bits software may change
    std::array<uint8_t, 4096> w1cMask{};  // bits cleared by writing 1
    std::vector<SimBar> bars;
    std::map<uint32_t, std::shared_ptr<RegisterModel>> models;  // by dword offset
    std::map<uint32_t, int> failingReads;  // dword offset -> reads that fail (-1: every one)

    uint32_t Dword(uint32_t offset) const;
    void SetDword(uint32_t offset, uint32_t value);
};

// One configuration access the machine served, for tests that ask how a register was reached.
struct ConfigAccess {
    enum class Path { Ports, Ecam };
    Path path;
    bool write;
    Bdf bdf;
    uint32_t offset;  // byte offset of the first byte
    int width;        // bytes
    uint32_t value;   // bytes read or written, first byte lowest
};

class SimMachine : public Machine {
public:
    SimMachine();
    ~SimMachine() override;

    // Machine
    uint32_t PortIn(uint16_t port, int width) override;
    void PortOut(uint16_t port, int width, uint32_t value) override;
    bool CanMap(uint64_t address, uint64_t length) override;
    uint32_t MemRead(uint64_t address, int width) override;
    void MemWrite(uint64_t address, int width, uint32_t value) override;
    std::optional<std::vector<uint8_t>> AcpiTable(uint32_t signature) override;
    void SleepMs(uint32_t milliseconds) override;
    uint64_t NowNs() override { return m_nowNs; }
    bool HasAdministratorRights() override { return m_administrator; }
    std::string DefaultSystemRoot() override { return m_stateDir + "/system"; }
    std::string BootId() override { return "simulated"; }
    std::string Name() override { return m_name; }

    // Building the machine.
    void SetName(const std::string& name) { m_name = name; }
    void SetStateDir(const std::string& dir) { m_stateDir = dir; }
    const std::string& StateDir() const { return m_stateDir; }
    // The folder of the description file, against which the files it names are resolved.
    void SetDescriptionDir(const std::string& dir) { m_descriptionDir = dir; }
    const std::string& DescriptionDir() const { return m_descriptionDir; }
    void SetAdministrator(bool administrator) { m_administrator = administrator; }
    // Memory below memoryTop is RAM (zero until written); default 2 GB.
    void SetMemoryTop(uint64_t top) { m_memoryTop = top; }
    // The ECAM window covering buses 0-255, or none.
    void SetEcamBase(std::optional<uint64_t> base) { m_ecamBase = base; }
    std::optional<uint64_t> EcamBase() const { return m_ecamBase; }
    // Whether the firmware-table call answers (otherwise only the memory search finds MCFG).
    void SetFirmwareTablesEnabled(bool enabled) { m_firmwareTables = enabled; }
    // Writes a root pointer at rsdp (in the BIOS area), an RSDT at rsdt and, when an ECAM
    // window is set, an MCFG table after the RSDT; the tables also answer the firmware call.
    void InstallAcpiTables(uint64_t rsdp, uint64_t rsdt);
    // Stores an ACPI table for the firmware call only.
    void SetAcpiTable(uint32_t signature, std::vector<uint8_t> table) { m_acpiTables[signature] = std::move(table); }

    SimFunction& AddFunction(const Bdf& bdf);
    SimFunction* FindFunction(const Bdf& bdf);
    const std::vector<std::unique_ptr<SimFunction>>& Functions() const { return m_functions; }
    void AttachModel(const Bdf& bdf, uint32_t dwordOffset, std::shared_ptr<RegisterModel> model);

    // RAM contents.
    void PokeMemory(uint64_t address, const void* data, size_t length);
    void PeekMemory(uint64_t address, void* data, size_t length);

    // Configuration space as seen by software, for models and tests; goes through the
    // write masks and models like any access, but is not logged and takes no time.
    uint32_t ConfigRead(const Bdf& bdf, uint32_t offset, int width);
    void ConfigWrite(const Bdf& bdf, uint32_t offset, int width, uint32_t value);

    // Virtual time.
    void AdvanceNs(uint64_t ns) { m_nowNs += ns; }
    // Time one port or ECAM access takes.
    static constexpr uint64_t kAccessNs = 250;

    // What reached the configuration space: counts always, every access when logging is on.
    void SetLogging(bool on) { m_logging = on; }
    const std::vector<ConfigAccess>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    uint64_t PortConfigAccesses() const { return m_portConfigAccesses; }
    uint64_t EcamConfigAccesses() const { return m_ecamConfigAccesses; }
    uint64_t RefusedMappings() const { return m_refusedMappings; }

private:
    uint32_t FunctionRead(SimFunction* function, uint32_t offset, int width, ConfigAccess::Path path);
    void FunctionWrite(SimFunction* function, uint32_t offset, int width, uint32_t value,
                       ConfigAccess::Path path);
    bool ReadFails(SimFunction* function, uint32_t offset, int width);
    SimFunction* EcamFunction(uint64_t address, uint32_t* offset);
    SimBar* BarAt(uint64_t address, uint64_t length, SimFunction** owner, uint64_t* barOffset);
    uint8_t* RamByte(uint64_t address, bool forWrite);

    std::string m_name = "simulated machine";
    std::string m_stateDir = "/tmp/quillon64-sim";
    std::string m_descriptionDir = ".";
    bool m_administrator = true;
    uint64_t m_memoryTop = 0x80000000ull;
    std::optional<uint64_t> m_ecamBase;
    bool m_firmwareTables = true;
    std::map<uint32_t, std::vector<uint8_t>> m_acpiTables;
    std::vector<std::unique_ptr<SimFunction>> m_functions;
    std::vector<SimFunction*> m_byKey;  // 65536 entries, bus:device.function
    std::map<uint64_t, std::unique_ptr<std::array<uint8_t, 4096>>> m_ram;
    uint32_t m_configAddress = 0;
    uint64_t m_nowNs = 0;
    bool m_logging = false;
    std::vector<ConfigAccess> m_log;
    uint64_t m_portConfigAccesses = 0;
    uint64_t m_ecamConfigAccesses = 0;
    uint64_t m_refusedMappings = 0;
};

// Reads a machine description (JSON, described in docs/machines.md). On failure returns null
// and sets *error to "<file>: <where>: <what is wrong>".
std::shared_ptr<SimMachine> LoadSimMachine(const std::string& path, std::string* error);
// The same from text; name is used in messages, stateDir for the machine's own files and
// descriptionDir to resolve the files the description names.
std::shared_ptr<SimMachine> ParseSimMachine(const std::string& text, const std::string& name,
                                            const std::string& stateDir, std::string* error,
                                            const std::string& descriptionDir = ".");

}  // namespace machine

// The hardware under the platform stand-in: port input and output, physical memory that
// can be mapped (or not), the ACPI firmware tables and a clock. Two machines implement it:
// the Linux host (host_machine.h) and the simulated machine (sim_machine.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace machine {

class Machine {
public:
    virtual ~Machine() = default;

    // Port input and output; width is 1, 2 or 4 bytes.
    virtual uint32_t PortIn(uint16_t port, int width) = 0;
    virtual void PortOut(uint16_t port, int width, uint32_t value) = 0;

    // Physical memory. CanMap tells whether the whole range can be mapped; accesses are
    // made only inside a range that could be mapped, with width 1, 2 or 4 at an address
    // aligned to the width.
    virtual bool CanMap(uint64_t address, uint64_t length) = 0;
    virtual uint32_t MemRead(uint64_t address, int width) = 0;
    virtual void MemWrite(uint64_t address, int width, uint32_t value) = 0;

    // An ACPI table by signature (for example "MCFG" as 0x4746434D), or nothing.
    virtual std::optional<std::vector<uint8_t>> AcpiTable(uint32_t signature) = 0;

    // Time: Sleep waits (or, on a virtual clock, advances at once); NowNs reads the clock.
    virtual void SleepMs(uint32_t milliseconds) = 0;
    virtual uint64_t NowNs() = 0;

    // Whether the current user may install and start kernel services and open devices that
    // admit administrators only.
    virtual bool HasAdministratorRights() = 0;

    // Where the platform keeps its state (drivers folder, installed services) when
    // QUILLON64_SYSTEM_ROOT does not say otherwise.
    virtual std::string DefaultSystemRoot() = 0;

    // Changes when the machine restarts; a service marked running in an earlier boot is
    // not running any more.
    virtual std::string BootId() = 0;

    // A short description for diagnostics ("host", or the description file).
    virtual std::string Name() = 0;
};

// Chooses the machine from the environment: QUILLON64_MACHINE unset or "host" gives the
// Linux host; any other value is the path of a simulated machine's description. On failure
// returns null and sets *error to a message naming the file, the place and what is wrong.
std::shared_ptr<Machine> MachineFromEnvironment(std::string* error);

}  // namespace machine

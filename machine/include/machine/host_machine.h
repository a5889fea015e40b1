// The Linux host. The configuration mechanism of ports 0xCF8/0xCFC is decoded and each
// access goes to the function's config file under /sys/bus/pci/devices (the kernel owns
// the ports themselves); an absent function reads all ones without a system call. Physical
// memory inside the ECAM window of the MCFG table goes to the same config files, a range
// inside a device's memory BAR to its resource file, other ranges to /dev/mem where the
// kernel allows it. Firmware tables come from /sys/firmware/acpi/tables.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace machine {

class HostMachine : public Machine {
public:
    // sysRoot lets tests point the machine at a copy of /sys; "" is the real one.
    explicit HostMachine(const std::string& sysRoot = "");
    ~HostMachine() override;

    uint32_t PortIn(uint16_t port, int width) override;
    void PortOut(uint16_t port, int width, uint32_t value) override;
    bool CanMap(uint64_t address, uint64_t length) override;
    uint32_t MemRead(uint64_t address, int width) override;
    void MemWrite(uint64_t address, int width, uint32_t value) override;
    std::optional<std::vector<uint8_t>> AcpiTable(uint32_t signature) override;
    void SleepMs(uint32_t milliseconds) override;
    uint64_t NowNs() override;
    bool HasAdministratorRights() override;
    std::string DefaultSystemRoot() override { return "/var/lib/quillon64"; }
    std::string BootId() override;
    std::string Name() override { return "host"; }

    // The functions of PCI segment 0 found at start, as "bb:dd.f" keys (bus << 8 | dev << 3 | fn).
    std::vector<uint32_t> FunctionKeys() const;

private:
    struct Function;
    struct Region;
    Function* FindFunction(uint32_t key);
    uint32_t ConfigRead(uint32_t key, uint32_t offset, int width);
    void ConfigWrite(uint32_t key, uint32_t offset, int width, uint32_t value);
    Region* RegionFor(uint64_t address, uint64_t length);

    std::string m_sysRoot;
    std::map<uint32_t, std::unique_ptr<Function>> m_functions;
    std::vector<Function*> m_byKey;  // 65536 entries
    uint32_t m_configAddress = 0;
    uint64_t m_ecamBase = 0;
    uint32_t m_ecamFirstBus = 0;
    uint32_t m_ecamLastBus = 0;
    bool m_hasEcam = false;
    std::vector<std::unique_ptr<Region>> m_regions;
};

}  // namespace machine

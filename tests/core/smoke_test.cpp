/*
 * Boots a simulated machine holding a root port with a maker switch port below it, starts the
 * driver, and checks the memory-mapped base the driver reports, the two functions the scan lists
 * and the switch's configuration size.
 */
#include <gtest/gtest.h>

#include "hw/cfgaccess.h"
#include "hw/devices.h"
#include "hw/driver.h"
#include "support/sim_environment.h"

using testsupport::MachineFromJson;
using testsupport::SimEnvironment;

TEST(Smoke, DriverStartsAndScanFindsMakerFunction) {
    SimEnvironment env(MachineFromJson(R"({
      "ecam_base": "0xE0000000",
      "acpi": {"rsdp": "0xF6A40", "rsdt": "0x7FFE0000"},
      "functions": [
        {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA110", "class": "0x060400",
         "secondary_bus": 1, "subordinate_bus": 2,
         "capabilities": [{"type": "pcie", "port_type": "root_port"}]},
        {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x4E73", "class": "0x060400",
         "secondary_bus": 2, "subordinate_bus": 2,
         "capabilities": [{"type": "pcie", "port_type": "upstream"}],
         "extended_capabilities": [{"type": "aer"}]}
      ]})"));
    env.StartDriver();
    EXPECT_EQ(g_pDriver->m_dwLastError, 0u);
    uint64_t base = get_mmcfg();
    EXPECT_EQ(base, 0xE0000000u);
    // The scan lists the root port first, as the bridge on the path, so the switch is record 1.
    int n = ScanDevices(base);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(g_arrDevices[1].szName, "01:00:0  Corvane GS-73B GENII PCI Express Packet Switch");
    // 0x400 bytes for this part, the size the catalogue gives it.
    EXPECT_EQ(g_arrDevices[1].usCfgSize, 0x400);
}

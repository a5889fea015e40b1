// The device catalogue and the bus scan: which functions are listed, with which names,
// lengths and configuration sizes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hw/catalogue.h"
#include "hw/cfgaccess.h"
#include "hw/devices.h"
#include "hw/driver.h"
#include "hw/flags.h"
#include "support/sim_environment.h"

using testsupport::MachineFromJson;
using testsupport::SimEnvironment;

namespace {

TEST(Catalogue, NamesAndLengths) {
    struct Case {
        uint32_t bus, device, function;
        uint16_t vendor, id;
        const char* line;
        uint16_t cfgSpace, eeprom;
    } cases[] = {
        {2, 0, 0, 0x1C3A, 0x4E73, "02:00:0  Corvane GS-73B GENII PCI Express Packet Switch", 0x0400, 0x0100},
        {0, 0, 0, 0x10B5, 0x8606, "00:00:0  Corvane GS-80P GENII PCI Express Packet Switch", 0x0400, 0x0160},
        {0, 0, 0, 0x1C3A, 0x9C47, "00:00:0  Corvane RG-48 GENII PCI Express Bridge", 0x0400, 0x0200},
        {0x10, 3, 1, 0x1C3A, 0x1234, "10:03:1  1C3A.1234  Unknown Device", 0x0100, 0},
        {0, 0, 0, 0x8086, 0x8606, "00:00:0  8086.8606  Unknown Device", 0x0100, 0},
        {0, 0, 0, 0x0000, 0x0000, "00:00:0  Unknown Device", 0x0100, 0},
        {0xFF, 0x1F, 7, 0x1C3A, 0x5C21, "FF:1F:7  Corvane KB-21 Asynchronous 2 Port PCI to PCI Bridge", 0x0100, 0},
    };
    for (const Case& c : cases) {
        char line[260];
        EXPECT_EQ(GetDeviceName(c.bus, c.device, c.function, c.vendor, c.id, line), c.cfgSpace) << c.line;
        EXPECT_STREQ(line, c.line);
        EXPECT_EQ(GetEepromLength(c.vendor, c.id), c.eeprom) << c.line;
    }
    EXPECT_EQ(g_nDeviceTableSize, 65);
    std::set<uint32_t> pairs;
    for (int i = 0; i < g_nDeviceTableSize; ++i) {
        EXPECT_NE(g_DeviceTable[i].usCfgSpace, 0) << i;
        EXPECT_TRUE(pairs.insert(uint32_t(g_DeviceTable[i].usVendorId) << 16 | g_DeviceTable[i].usDeviceId).second) << i;
    }
}

TEST(Catalogue, ListLinesSplitIntoTheFunctionAndItsName) {
    // Every line GetDeviceName writes splits back into what it was written from.
    for (uint32_t bus : {0x00u, 0x10u, 0xFFu})
        for (uint32_t device : {0x00u, 0x1Fu})
            for (uint32_t function : {0u, 7u})
                for (int row = 0; row < g_nDeviceTableSize; ++row) {
                    const DeviceTableEntry& entry = g_DeviceTable[row];
                    char line[260];
                    GetDeviceName(bus, device, function, entry.usVendorId, entry.usDeviceId, line);
                    ListLineFields fields;
                    ASSERT_TRUE(SplitListLine(line, &fields)) << line;
                    EXPECT_EQ(fields.bus, bus) << line;
                    EXPECT_EQ(fields.device, device) << line;
                    EXPECT_EQ(fields.function, function) << line;
                    EXPECT_EQ(std::string(line).substr(9), fields.part) << line;
                }
    ListLineFields fields;
    ASSERT_TRUE(SplitListLine("0a:1f:3  8086.1533  Unknown Device", &fields));
    EXPECT_EQ(fields.bus, 0x0Au);
    EXPECT_EQ(fields.device, 0x1Fu);
    EXPECT_EQ(fields.function, 3u);
    EXPECT_EQ(fields.part, "8086.1533  Unknown Device");
    // Anything else is no list line.
    for (const char* text : {"", "RG-47", "03:00:0  ", "03:00:0 KB-23", "03:00:0   KB-23", "03:20:0  KB-23",
                             "03:00:8  KB-23", "3:00:0  KB-23", "03-00-0  KB-23", "0G:00:0  KB-23",
                             "03:00:0  KB-23\r", "03:00:0  KB\t23"})
        EXPECT_FALSE(SplitListLine(text, &fields)) << text;
}

TEST(Catalogue, ThePartALineNamesIsFoundHoweverTheLineIsSpaced) {
    const std::string rg47 = "Corvane RG-47 GENII PCI Express Bridge";
    const std::string lowPower = "Corvane GS-73B Low Power GENII PCI Express Packet Switch";
    struct Case {
        const char* line;
        std::string part;
        std::string function;
    } cases[] = {
        // As saved, with one blank or many, tabs, a carriage return, with or without the
        // function, in any letter case.
        {"02:00:0  Corvane RG-47 GENII PCI Express Bridge EEPROM", rg47, "02:00:0"},
        {"02:00:0 Corvane RG-47 GENII PCI Express Bridge EEPROM", rg47, "02:00:0"},
        {" 02:00:0\tCorvane   RG-47  GENII PCI\t Express Bridge   EEPROM  \r", rg47, "02:00:0"},
        {"Corvane RG-47 GENII PCI Express Bridge EEPROM", rg47, ""},
        {"corvane rg-47 genii pci express bridge", rg47, ""},
        {"a1:1f.7 Corvane RG-47 GENII PCI Express Bridge", rg47, "A1:1F:7"},
        // No blank between the function and the name.
        {"02:00:0Corvane RG-47 GENII PCI Express Bridge EEPROM", rg47, "02:00:0"},
        {"03:00:08086.1533  Unknown Device EEPROM", "8086.1533  Unknown Device", "03:00:0"},
        {"Image for board 7: Corvane RG-47 GENII PCI Express Bridge as first run", rg47, ""},
        // A word before the name that is no function gives none.
        {"02:20:0 Corvane RG-47 GENII PCI Express Bridge", rg47, ""},
        {"02:00:8 Corvane RG-47 GENII PCI Express Bridge", rg47, ""},
        {"02:00:0 copy Corvane RG-47 GENII PCI Express Bridge", rg47, ""},
        // Two names that begin alike; the first name in the line counts.
        {"2E:00:0 Corvane GS-73B Low Power GENII PCI Express Packet Switch EEPROM", lowPower, "2E:00:0"},
        {"Corvane GS-73B GENII PCI Express Packet Switch then Corvane RG-47 GENII PCI Express Bridge",
         "Corvane GS-73B GENII PCI Express Packet Switch", ""},
        // Another vendor's function, named by its identifiers.
        {"03:00:0  8086.1533  Unknown Device EEPROM", "8086.1533  Unknown Device", "03:00:0"},
        {"8086.a808 unknown device", "8086.A808  Unknown Device", ""},
        // No part named: a short name, a name cut off or run together, the catch-all name alone.
        {"KB-23 for board 7 EEPROM", "", ""},
        {"02:00:0  Corvane RG-47 GENII PCI Express EEPROM", "", ""},
        {"02:00:0  Corvane RG-47GENII PCI Express Bridge EEPROM", "", ""},
        {"03:00:0  Unknown Device EEPROM", "", ""},
        {"03:00:0  8086.153  Unknown Device EEPROM", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const NamedPart named = FindNamedPart(c.line);
        EXPECT_EQ(named.part, c.part) << c.line;
        EXPECT_EQ(named.function, c.function) << c.line;
    }
    // Every list line of a part names that part and its function.
    for (int row = 0; row + 1 < g_nDeviceTableSize; ++row) {
        const DeviceTableEntry& entry = g_DeviceTable[row];
        char line[260];
        GetDeviceName(0x3B, 0x1F, 7, entry.usVendorId, entry.usDeviceId, line);
        ListLineFields fields;
        ASSERT_TRUE(SplitListLine(line, &fields)) << line;
        const NamedPart named = FindNamedPart(std::string(line) + " EEPROM");
        EXPECT_EQ(named.part, fields.part) << line;
        EXPECT_EQ(named.function, "3B:1F:7") << line;
    }
}

class ScanTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_blAll = false;
        g_blNewGen3 = false;
    }
    std::vector<std::string> Scan(const std::string& json, bool all = false) { return Scan(MachineFromJson(json), all); }
    std::vector<std::string> Scan(std::shared_ptr<machine::SimMachine> machine, bool all = false) {
        SimEnvironment env(std::move(machine));
        env.StartDriver();
        g_blAll = all;
        int n = ScanDevices(0);
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i) lines.push_back(g_arrDevices[size_t(i)].szName);
        EXPECT_EQ(size_t(n), g_arrDevices.GetCount());
        return lines;
    }
};

// A switch of the maker whose upstream port is 1:00.0 below the root port 0:1C.0, with its
// downstream ports on bus 2 and an endpoint of another vendor below one of them.
const char* kSwitchBelowRootPort = R"({"functions": [
  {"at": "00:00.0", "vendor": "0x8086", "device": "0x1237", "class": "0x060000"},
  {"at": "00:1b.0", "vendor": "0x8086", "device": "0xA33F", "class": "0x060400", "secondary_bus": 9, "subordinate_bus": 9},
  {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA338", "class": "0x060400", "secondary_bus": 1, "subordinate_bus": 3},
  {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x4E73", "class": "0x060400", "secondary_bus": 2, "subordinate_bus": 3},
  {"at": "02:01.0", "vendor": "0x1C3A", "device": "0x4E73", "class": "0x060400", "secondary_bus": 3, "subordinate_bus": 3},
  {"at": "02:02.0", "vendor": "0x1C3A", "device": "0x4E73", "class": "0x060400", "secondary_bus": 4, "subordinate_bus": 4},
  {"at": "03:00.0", "vendor": "0x8086", "device": "0x1533", "class": "0x020000"},
  {"at": "09:00.0", "vendor": "0x144D", "device": "0xA808", "class": "0x010802"}
]})";

TEST_F(ScanTest, TwoLevelClimbListsThePathAndWhatLiesBelow) {
    EXPECT_EQ(Scan(kSwitchBelowRootPort), (std::vector<std::string>{
                                              "00:1C:0  8086.A338  Unknown Device",
                                              "01:00:0  Corvane GS-73B GENII PCI Express Packet Switch",
                                              "02:01:0  Corvane GS-73B GENII PCI Express Packet Switch",
                                              "02:02:0  Corvane GS-73B GENII PCI Express Packet Switch",
                                              "03:00:0  8086.1533  Unknown Device",
                                          }));
}

TEST_F(ScanTest, AllListsEveryFunction) {
    std::vector<std::string> lines = Scan(kSwitchBelowRootPort, true);
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.front(), "00:00:0  8086.1237  Unknown Device");
    EXPECT_EQ(lines.back(), "09:00:0  144D.A808  Unknown Device");
}

TEST_F(ScanTest, NoPartOfTheMakerGivesAnEmptyList) {
    EXPECT_TRUE(Scan(R"({"functions": [{"at": "00:00.0", "vendor": "0x8086", "device": "0x1237"}]})").empty());
}

TEST_F(ScanTest, AMakerFunctionOnBus0EndsThePathSearchAtOnce) {
    // The bridge above the maker part on bus 2 is not listed: pass 1 ended at bus 0.
    EXPECT_EQ(Scan(R"({"functions": [
      {"at": "00:05.0", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002"},
      {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA338", "class": "0x060400", "secondary_bus": 2, "subordinate_bus": 2},
      {"at": "02:00.0", "vendor": "0x1C3A", "device": "0x5C21", "class": "0x060400"}]})"),
              (std::vector<std::string>{"00:05:0  Corvane SU-68 8 Port PCI Express UART Device",
                                        "02:00:0  Corvane KB-21 Asynchronous 2 Port PCI to PCI Bridge"}));
}

TEST_F(ScanTest, TheOtherVendorsPartClimbsOnlyWithTheIdentificationValue) {
    const char* machine = R"({"functions": [
      {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA338", "class": "0x060400", "secondary_bus": 1, "subordinate_bus": 1},
      {"at": "01:00.0", "vendor": "0x10B5", "device": "0x8606", "class": "0x060400" %s}]})";
    char withValue[1024], without[1024];
    std::snprintf(withValue, sizeof withValue, machine, R"(, "config": {"0xC0": "06 86 3A 1C"})");
    std::snprintf(without, sizeof without, machine, "");
    EXPECT_EQ(Scan(withValue).size(), 2u);
    EXPECT_EQ(Scan(without), (std::vector<std::string>{"01:00:0  Corvane GS-80P GENII PCI Express Packet Switch"}));
}

TEST_F(ScanTest, RecordsCarryTheFunctionsFields) {
    SimEnvironment env(MachineFromJson(R"({"ecam_base": "0xE0000000", "functions": [
      {"at": "05:03.2", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002", "revision": "0x0B",
       "subsystem_vendor": "0x1C3A", "subsystem": "0x0008",
       "capabilities": [{"type": "pcie"}], "extended_capabilities": [{"type": "aer"}]},
      {"at": "06:00.0", "vendor": "0x1C3A", "device": "0x4E88", "class": "0x060400",
       "capabilities": [{"type": "pcie"}], "extended_capabilities": [{"type": "aer"}]},
      {"at": "06:01.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x060400",
       "capabilities": [{"type": "pcie"}], "extended_capabilities": [{"type": "aer"}]},
      {"at": "06:02.0", "vendor": "0x1C3A", "device": "0x4E96", "class": "0x060400"}]})"));
    env.StartDriver();
    ASSERT_EQ(ScanDevices(0xE0000000), 4);
    const DeviceRecord& uart = g_arrDevices[0];
    EXPECT_EQ(uart.ulBus, 5u);
    EXPECT_EQ(uart.ulDevice, 3u);
    EXPECT_EQ(uart.ulFunction, 2u);
    EXPECT_EQ(uart.ulClassCode, 0x070002u);
    EXPECT_EQ(uart.ucRevision, 0x0B);
    EXPECT_EQ(uart.usSubsystemVendorId, 0x1C3A);
    EXPECT_EQ(uart.usSubsystemId, 0x0008);
    EXPECT_EQ(uart.usEepromLength, 0x1E);
    EXPECT_EQ(uart.usCfgSize, 0x400);
    EXPECT_EQ(g_arrDevices[1].usCfgSize, 0x400);   // the GS-88P is not among the 4 KB parts
    EXPECT_EQ(g_arrDevices[2].usCfgSize, 0x1000);  // the GS-95
    EXPECT_EQ(g_arrDevices[3].usCfgSize, 0x100);   // byte 0x100 reads 0
    // Without a memory-mapped base the probe of byte 0x100 fails: 256 bytes.
    ASSERT_EQ(ScanDevices(0), 4);
    EXPECT_EQ(g_arrDevices[2].usCfgSize, 0x100);
}

// A function at 00:dd.0 whose capability list is laid out by raw bytes from 0x34 on.
std::string RawListFunction(int device, const std::string& config) {
    char entry[2048];
    std::snprintf(entry, sizeof entry,
                  R"({"at": "00:%02x.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x060400", "config": {%s}})",
                  device, config.c_str());
    return entry;
}

// A list of `count` capabilities packed two bytes apart from 0x40, the last one the PCI
// Express capability of a downstream port (its port type byte right after it).
std::string ChainEndingInPciExpress(int count) {
    std::string bytes;
    char hex[16];  // room for a pointer field of any int, not only a byte
    for (int k = 0; k < count; ++k) {
        bool last = k == count - 1;
        std::snprintf(hex, sizeof hex, "%s%02X %02X", k ? " " : "", last ? 0x10 : 0x09, last ? 0 : 0x40 + 2 * (k + 1));
        bytes += hex;
    }
    return R"("0x34": "40", "0x40": ")" + bytes + R"( 60")";
}

TEST_F(ScanTest, RecordsThePortTypeOfThePciExpressCapability) {
    const uint8_t kNone = kNoPciExpressCapability;
    struct Case {
        std::string function;
        uint8_t portType;
    } cases[] = {
        // Capabilities as the machine lays them out: none, the PCI Express capability alone or
        // after others, of each kind of port.
        {R"({"at": "00:00.0", "vendor": "0x1C3A", "device": "0x5C23", "class": "0x060400", "config_size": 256})", kNone},
        {R"({"at": "00:01.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x060400",
            "capabilities": [{"type": "pcie", "port_type": "upstream"}]})", 0x5},
        {R"({"at": "00:02.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x060400",
            "capabilities": [{"type": "pm"}, {"type": "msi", "64bit": true}, {"type": "pcie", "port_type": "downstream"}]})",
         0x6},
        {R"({"at": "00:03.0", "vendor": "0x1C3A", "device": "0x9C48", "class": "0x060400",
            "capabilities": [{"type": "pm", "at": "0x80"}, {"type": "pcie", "port_type": "pcie_to_pci", "at": "0xB0"}]})",
         0x7},
        {R"({"at": "00:04.0", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002",
            "capabilities": [{"type": "pm"}, {"type": "pcie", "port_type": "endpoint"}]})", 0x0},
        {R"({"at": "00:05.0", "vendor": "0x1C3A", "device": "0x5C23", "class": "0x060400", "config_size": 256,
            "capabilities": [{"type": "pm"}, {"type": "ssvid", "ssvid": "0x1C3A", "ssid": "0x5C23"}]})", kNone},
        // A list that loops ends; the 48th capability is the last one looked at.
        {RawListFunction(6, R"("0x34": "40", "0x40": "01 44 00 00 01 40")"), kNone},
        {RawListFunction(7, ChainEndingInPciExpress(48)), 0x6},
        {RawListFunction(8, ChainEndingInPciExpress(49)), kNone},
        // A capability at the header's last bytes has its port type outside the header.
        {RawListFunction(9, R"("0x34": "FE", "0xFE": "10 00")"), kNone},
        // A capability that cannot be read is not there.
        {R"({"at": "00:0a.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x060400", "fail_reads": ["0x40"],
            "capabilities": [{"type": "pcie", "port_type": "upstream", "at": "0x40"}]})", kNone},
    };
    std::string json = R"({"ecam_base": "0xE0000000", "functions": [)";
    for (const Case& c : cases) json += (&c == cases ? "" : ",") + c.function;
    json += "]}";
    SimEnvironment env(MachineFromJson(json));
    env.StartDriver();
    // Through the configuration ports and through the memory-mapped window alike.
    for (uint64_t base : {uint64_t(0), uint64_t(0xE0000000)}) {
        ASSERT_EQ(ScanDevices(base), int(std::size(cases))) << base;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const DeviceRecord& record = g_arrDevices[i];
            EXPECT_EQ(record.ulDevice, i) << base;
            EXPECT_EQ(int(record.ucPortType), int(cases[i].portType)) << "00:" << i << ".0 base " << base;
        }
    }
}

TEST_F(ScanTest, DemoMachinePortsByTheirPortType) {
    // The switches' ports, the HS-42's downstream port at device 0 of its bus among them, the
    // bridges to PCI, the endpoints, and the PCI bridges without a PCI Express capability.
    testsupport::TempDir state;
    SimEnvironment env(testsupport::ParseDemoMachine(state.Path()));
    env.StartDriver();
    int n = ScanDevices(0xE0000000);
    const uint8_t kNone = kNoPciExpressCapability;
    const std::pair<const char*, uint8_t> expected[] = {
        {"10:00:0", 0x5}, {"11:01:0", 0x6}, {"11:10:0", 0x0}, {"12:00:0", 0x5}, {"13:01:0", 0x6}, {"16:00:0", 0x5},
        {"1A:00:0", 0x5}, {"1B:01:0", 0x6}, {"1E:00:0", 0x5}, {"1F:00:0", 0x6}, {"1F:01:0", 0x6}, {"22:00:0", 0x5},
        {"26:00:0", 0x5}, {"2A:00:0", 0x5}, {"2E:00:0", 0x5}, {"42:00:0", 0x5}, {"43:01:0", 0x6}, {"02:00:0", 0x7},
        {"32:00:0", 0x7}, {"3A:00:0", 0x7}, {"01:00:0", 0x0}, {"28:00:0", 0x0}, {"00:1C:0", 0x4}, {"03:00:0", kNone},
        {"06:00:0", kNone}, {"33:00:0", kNone}};
    for (const auto& [at, portType] : expected) {
        int found = -1;
        for (int i = 0; i < n; ++i)
            if (std::string(g_arrDevices[size_t(i)].szName).rfind(at, 0) == 0) found = i;
        ASSERT_GE(found, 0) << at;
        EXPECT_EQ(int(g_arrDevices[size_t(found)].ucPortType), int(portType)) << at;
    }
}

TEST_F(ScanTest, ThirdGenerationFlagFromTwoIdentifiersOnly) {
    Scan(R"({"functions": [{"at": "00:00.0", "vendor": "0x1C3A", "device": "0x3A46", "class": "0x060400"}]})");
    EXPECT_FALSE(g_blNewGen3);
    Scan(R"({"functions": [{"at": "00:00.0", "vendor": "0x1C3A", "device": "0x3A44", "class": "0x060400"}]})");
    EXPECT_TRUE(g_blNewGen3);
}

TEST_F(ScanTest, AnEndpointsBarAt0x18ListsTheBusItNames) {
    // A maker endpoint whose BAR 2 (dword 0x18) has 5 in bits 8-15: bus 5 counts as below it.
    EXPECT_EQ(Scan(R"({"functions": [
      {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002",
       "bars": [{"index": 2, "type": "io", "size": "0x100", "address": "0x0500"}]},
      {"at": "05:00.0", "vendor": "0x8086", "device": "0x1533", "class": "0x020000"}]})"),
              (std::vector<std::string>{"01:00:0  Corvane SU-68 8 Port PCI Express UART Device",
                                        "05:00:0  8086.1533  Unknown Device"}));
}

TEST_F(ScanTest, TwoBridgesClaimingOneBusGiveTheFirstAPath) {
    EXPECT_EQ(Scan(R"({"functions": [
      {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA338", "class": "0x060400", "secondary_bus": 1, "subordinate_bus": 1},
      {"at": "00:1d.0", "vendor": "0x8086", "device": "0xA330", "class": "0x060400", "secondary_bus": 1, "subordinate_bus": 1},
      {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002"}]})"),
              (std::vector<std::string>{"00:1C:0  8086.A338  Unknown Device",
                                        "01:00:0  Corvane SU-68 8 Port PCI Express UART Device"}));
}

TEST_F(ScanTest, ALongChainOfMakerBridgesIsClimbedWholeAndListedOnce) {
    // 30 maker bridges chained one below the other under a root port: every climb passes the
    // bridges above it again, each bridge is listed once, and the scan ends normally.
    std::string json = R"({"functions": [)";
    for (int bus = 0; bus < 30; ++bus) {
        char entry[256];
        std::snprintf(entry, sizeof entry,
                      R"(%s{"at": "%02x:00.0", "vendor": "0x1C3A", "device": "0x5C21", "class": "0x060400", "secondary_bus": %d, "subordinate_bus": 40})",
                      bus ? "," : "", bus + 1, bus + 2);
        json += entry;
    }
    json += R"(, {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA338", "class": "0x060400", "secondary_bus": 1, "subordinate_bus": 40}]})";
    std::vector<std::string> lines = Scan(json);
    EXPECT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines.front(), "00:1C:0  8086.A338  Unknown Device");
}

TEST_F(ScanTest, EveryBridgeOnAPathIsListedHoweverManyThereAre) {
    // 26 root ports of another vendor, each with a maker UART below it, and a chain of six
    // other-vendor switches with a maker UART at its foot: 32 bridges lead to maker
    // functions, and every one of them is listed in bus order.
    std::string json = R"({"functions": [)";
    std::vector<std::string> expected;
    auto add = [&](const std::string& entry) { json += (json.back() == '[' ? "" : ",") + entry; };
    char entry[256], line[64];
    for (int device = 1; device <= 26; ++device) {
        std::snprintf(entry, sizeof entry,
                      R"({"at": "00:%02x.0", "vendor": "0x8086", "device": "0xA338", "class": "0x060400", "secondary_bus": %d, "subordinate_bus": %d})",
                      device, device, device);
        add(entry);
        std::snprintf(line, sizeof line, "00:%02X:0  8086.A338  Unknown Device", device);
        expected.push_back(line);
    }
    add(R"({"at": "00:1d.0", "vendor": "0x8086", "device": "0xA330", "class": "0x060400", "secondary_bus": 64, "subordinate_bus": 70})");
    expected.push_back("00:1D:0  8086.A330  Unknown Device");
    for (int device = 1; device <= 26; ++device) {
        std::snprintf(entry, sizeof entry, R"({"at": "%02x:00.0", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002"})",
                      device);
        add(entry);
        std::snprintf(line, sizeof line, "%02X:00:0  Corvane SU-68 8 Port PCI Express UART Device", device);
        expected.push_back(line);
    }
    for (int bus = 64; bus < 70; ++bus) {
        std::snprintf(entry, sizeof entry,
                      R"({"at": "%02x:00.0", "vendor": "0x10EE", "device": "0x9124", "class": "0x060400", "secondary_bus": %d, "subordinate_bus": 70})",
                      bus, bus + 1);
        add(entry);
        std::snprintf(line, sizeof line, "%02X:00:0  10EE.9124  Unknown Device", bus);
        expected.push_back(line);
    }
    add(R"({"at": "46:00.0", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002"})");
    expected.push_back("46:00:0  Corvane SU-68 8 Port PCI Express UART Device");
    json += "]}";
    EXPECT_EQ(Scan(json), expected);
}

TEST_F(ScanTest, ABridgeOfTheDemoMachinesChipsetAboveAMakerUartIsListed) {
    // The demo machine's parts fill many path entries before bus 52h; an Intel bridge at
    // 00:1D.0 with a Corvane UART below it is listed with the UART.
    std::string json = testsupport::DemoMachineText();
    size_t end = json.rfind(']');
    ASSERT_NE(end, std::string::npos);
    json.insert(end, R"(,
      {"at": "00:1d.0", "vendor": "0x8086", "device": "0xA330", "class": "0x060400", "secondary_bus": "0x52", "subordinate_bus": "0x52"},
      {"at": "52:00.0", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002"})");
    testsupport::TempDir state;
    auto demo = testsupport::ParseDemoMachine(state.Path(), json);
    ASSERT_TRUE(demo);
    std::vector<std::string> lines = Scan(demo);
    auto listed = [&](const std::string& prefix) {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(listed("00:1D:0  8086.A330"));
    EXPECT_TRUE(listed("52:00:0  Corvane SU-68"));
    // Every bridge of the chipset that leads to a maker part, and none that does not.
    EXPECT_TRUE(listed("00:01:0") && listed("00:1C:0") && listed("00:1C:4"));
    EXPECT_FALSE(listed("00:1C:1") || listed("00:1C:2") || listed("00:00:0") || listed("00:1F:0"));
}

}  // namespace

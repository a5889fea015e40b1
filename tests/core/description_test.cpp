// Machine descriptions: what a description builds, and the message for each kind of mistake.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "machine/sim_machine.h"
#include "support/sim_environment.h"

namespace {

// Feeds machine descriptions to ParseSimMachine and LoadSimMachine and checks that the error
// message starts with the expected text, so wording after that prefix may change; ErrorOf parses
// one text, expects it to fail and returns the message. Further cases check where capabilities may
// lie, which registers a description builds and which of them take writes, the demo machine's
// optional registers, that every demo function is reachable through its bridges as RoutingFaults
// judges it, and that the built program exits with status 2 and a single line on a bad
// description.
std::string ErrorOf(const std::string& text) {
    std::string error;
    auto m = machine::ParseSimMachine(text, "bad.json", "/nonexistent", &error);
    EXPECT_FALSE(m) << text;
    return error;
}

TEST(Description, MistakesAreNamedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\n  \"functions\": [\n    {\"at\": \"00:00.0\",}\n  ]\n}", "bad.json: line 3, column 22: not valid JSON"},
        {R"({"fuctions": []})", "bad.json: fuctions: is not a known key here"},
        {R"({"name": "x"})", "bad.json: functions: is missing"},
        {R"({"functions": [{"at": "00:20.0", "vendor": 1, "device": 2}]})", "bad.json: functions[0].at: \"00:20.0\" is not"},
        {R"({"functions": [{"vendor": 1, "device": 2}]})", "bad.json: functions[0]: needs \"at\""},
        {R"({"functions": [{"at": "00:00.0", "vendor": "0xZZ", "device": 2}]})", "bad.json: functions[0].vendor: \"0xZZ\" is not a number"},
        {R"({"functions": [{"at": "00:00.0", "vendor": "0x10000", "device": 2}]})", "bad.json: functions[0].vendor: is larger than 0xFFFF"},
        {R"({"functions": [{"at": "00:00.0", "vendor": "0xFFFF", "device": 2}]})", "bad.json: functions[0].vendor: 0000 and FFFF mean no function"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2}, {"at": "00:00.0", "vendor": 1, "device": 2}]})",
         "bad.json: functions[1].at: 00:00.0 is described twice"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "bars": [{"size": "0x1001"}]}]})",
         "bad.json: functions[0].bars[0].size: must be a power of two"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "capabilities": [{"type": "pcie", "port_type": "switch"}]}]})",
         "bad.json: functions[0].capabilities[0].port_type: \"switch\" is not one of"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "capabilities": [{"type": "vendor", "at": "0xF8", "data": "01 02 03 04 05 06"}]}]})",
         "bad.json: functions[0].capabilities[0].data: runs past the end"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "extended_capabilities": [{"type": "aer"}]}]})",
         "bad.json: functions[0].extended_capabilities: needs a 4096-byte configuration space"},
        {R"({"ecam_base": "0xE0001000", "functions": []})", "bad.json: ecam_base: must be aligned to 256 MB"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "config": {"0xFFE": "01 02 03"}}]})",
         "bad.json: functions[0].config.0xFFE: runs past the end"},
        {"", "bad.json: line 1, column 1: not valid JSON"},
        {"[1, 2]", "bad.json: must be an object"},
        // Wrong types name their key path.
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "bars": [{"size": 16, "type": 3}]}]})",
         "bad.json: functions[0].bars[0].type: must be a text"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "capabilities": [{"type": "pcie", "port_type": 6}]}]})",
         "bad.json: functions[0].capabilities[0].port_type: must be a text"},
        {R"({"name": 7, "functions": []})", "bad.json: name: must be a text"},
        {R"({"functions": [{"at": 2, "vendor": 1, "device": 2}]})", "bad.json: functions[0].at: must be a text"},
        // Numbers beyond 64 bits say so; a bus number that only fits after being cut is refused.
        {R"({"functions": [{"at": "00:00.0", "vendor": 18446744073709551616, "device": 2}]})",
         "bad.json: functions[0].vendor: is too large for 64 bits"},
        {R"({"functions": [{"at": "00:00.0", "vendor": "0x10000000000000000", "device": 2}]})",
         "bad.json: functions[0].vendor: \"0x10000000000000000\" is too large for 64 bits"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1.5, "device": 2}]})", "bad.json: functions[0].vendor: must be a whole number"},
        {R"({"functions": [{"at": "100000002:00.0", "vendor": 1, "device": 2}]})", "bad.json: functions[0].at: \"100000002:00.0\" is not"},
        {R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "capabilities": [{"type": "pcie"}],
             "extended_capabilities": [{"type": "dsn", "serial": 1e300}]}]})",
         "bad.json: functions[0].extended_capabilities[0].serial: is too large for 64 bits"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.text);
        // rfind with position 0 only matches at the start, so a result of 0 means the message
        // begins with the expected text.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nwanted: " << c.message;
    }
}

TEST(Description, CapabilitiesMustLieWhollyInsideTheirSpace) {
    // Every capability's whole extent, tables included, is checked before anything is
    // written: the last ones that fit build, one more dword does not.
    const char* pcie = R"({"type": "pcie"})";
    struct Case {
        std::string capabilities, extended;
        const char* message;  // null: the machine builds
    } cases[] = {
        {R"({"type": "pcie", "at": "0xC4"})", "", nullptr},
        {R"({"type": "pcie", "at": "0xC8"})", "", "functions[0].capabilities[0]: runs past the end of the 256-byte header"},
        {R"({"type": "msi", "per_vector_mask": true, "at": "0xE8"})", "", nullptr},
        {R"({"type": "msi", "per_vector_mask": true, "at": "0xEC"})", "",
         "functions[0].capabilities[0]: runs past the end of the 256-byte header"},
        {pcie, R"({"type": "dsn"}, {"type": "aer", "at": "0xFD4"})", nullptr},
        {pcie, R"({"type": "dsn"}, {"type": "aer", "at": "0xFFC"})",
         "functions[0].extended_capabilities[1]: runs past the end of the configuration space"},
        {pcie, R"({"type": "dsn"}, {"type": "dsn", "at": "0xFFC"})",
         "functions[0].extended_capabilities[1]: runs past the end of the configuration space"},
        {pcie, R"({"type": "dsn"}, {"type": "vc", "at": "0xFE4"})", nullptr},
        {pcie, R"({"type": "dsn"}, {"type": "vc", "at": "0xFC0", "port_arbitration_table": true})",
         "functions[0].extended_capabilities[1]: runs past the end of the configuration space: it takes 0x60 bytes from 0xFC0"},
        {pcie, R"({"type": "dsn"}, {"type": "vc", "at": "0xF80", "extended_vc_count": 1, "port_arbitration_table": true})", nullptr},
        {pcie, R"({"type": "dsn"}, {"type": "vc", "at": "0xF84", "extended_vc_count": 1, "port_arbitration_table": true})",
         "functions[0].extended_capabilities[1]: runs past the end of the configuration space: it takes 0x80 bytes from 0xF84"},
        {pcie, R"({"type": "dsn"}, {"type": "vc", "at": "0xFF0", "vc_arbitration_table": true})",
         "functions[0].extended_capabilities[1]: runs past the end of the configuration space"},
    };
    // Each case's lists are put into one function at 00:00.0; the classic list alone must fit in
    // the 256-byte header.
    for (const Case& c : cases) {
        std::string text = R"({"functions": [{"at": "00:00.0", "vendor": 1, "device": 2, "capabilities": [)" + c.capabilities +
                           R"(], "extended_capabilities": [)" + c.extended + "]}]}";
        SCOPED_TRACE(text);
        std::string error;
        auto m = machine::ParseSimMachine(text, "bad.json", "/nonexistent", &error);
        // With no message expected, the machine must build. E.g. a vc at 0xFC0 with a port
        // arbitration table takes 0x60 bytes and would end at 0x1020, past 0x1000, while one with
        // an extended VC at 0xF80 takes 0x80 bytes and ends exactly at 0x1000.
        if (!c.message) {
            EXPECT_TRUE(m) << error;
            continue;
        }
        EXPECT_FALSE(m);
        EXPECT_EQ(error.rfind(std::string("bad.json: ") + c.message, 0), 0u) << error;
    }
}

// An unreadable path and a directory give different messages, and the directory's message is
// checked whole.
TEST(Description, AnUnreadableFileIsNamed) {
    std::string error;
    EXPECT_FALSE(machine::LoadSimMachine("/nonexistent/demo.json", &error));
    EXPECT_EQ(error.rfind("/nonexistent/demo.json: cannot be read", 0), 0u) << error;
    testsupport::TempDir dir;
    EXPECT_FALSE(machine::LoadSimMachine(dir.Path(), &error));
    EXPECT_EQ(error, dir.Path() + ": is a directory, not a machine description");
}

TEST(Description, BuildsRegistersWithTheirWriteMasks) {
    auto m = testsupport::MachineFromJson(R"({"functions": [
      {"at": "00:1c.0", "vendor": "0x8086", "device": "0xA338", "class": "0x060400", "secondary_bus": 1, "subordinate_bus": 3,
       "capabilities": [{"type": "pm"}, {"type": "pcie", "port_type": "root_port"}],
       "extended_capabilities": [{"type": "aer"}, {"type": "vc", "extended_vc_count": 1}]}]})");
    machine::Bdf at{0, 0x1C, 0};
    // Vendor ID in the lower half, device ID in the upper.
    EXPECT_EQ(m->ConfigRead(at, 0x00, 4), 0xA3388086u);
    // Header type 1 marks a bridge header.
    EXPECT_EQ(m->ConfigRead(at, 0x0E, 1), 0x01u);
    // The secondary bus number from the description.
    EXPECT_EQ(m->ConfigRead(at, 0x19, 1), 0x01u);
    EXPECT_EQ(m->ConfigRead(at, 0x34, 1), 0x40u);       // pm at 0x40
    EXPECT_EQ(m->ConfigRead(at, 0x41, 1), 0x48u);       // then the PCI Express capability
    EXPECT_EQ(m->ConfigRead(at, 0x48, 1), 0x10u);
    EXPECT_EQ(m->ConfigRead(at, 0x100, 2), 0x0001u);    // AER
    // The next extended capability's offset is in bits 31:20 of the header dword.
    uint32_t next = m->ConfigRead(at, 0x100, 4) >> 20;
    EXPECT_EQ(m->ConfigRead(at, next, 2), 0x0002u);     // then VC
    // Vendor ID is read-only, the secondary bus number writable, the AER status cleared by 1s.
    m->ConfigWrite(at, 0x00, 2, 0x1234);
    EXPECT_EQ(m->ConfigRead(at, 0x00, 2), 0x8086u);
    m->ConfigWrite(at, 0x19, 1, 0x05);
    EXPECT_EQ(m->ConfigRead(at, 0x19, 1), 0x05u);
}

TEST(Description, TheDemoMachineHoldsTheOptionalRegistersThePagesCanShow) {
    // MSI with per-vector masking on the other vendor's 0x8606 functions, and a downstream
    // port whose ACS capability has the Egress Control Vector (capability bit 5).
    testsupport::TempDir state;
    auto m = testsupport::ParseDemoMachine(state.Path());
    ASSERT_TRUE(m);
    // Walks the classic capability list from the pointer at 0x34, with the next pointer at p + 1,
    // for at most 48 steps so a looping list still ends; returns 0 when the ID is not found.
    auto classic = [&](const machine::Bdf& at, uint8_t id) -> uint32_t {
        for (uint32_t p = m->ConfigRead(at, 0x34, 1), n = 0; p && n < 48; p = m->ConfigRead(at, p + 1, 1), ++n)
            if (m->ConfigRead(at, p, 1) == id) return p;
        return 0;
    };
    int perVectorMasks = 0, egressVectors = 0;
    for (const auto& f : m->Functions()) {
        const machine::Bdf at = f->bdf;
        if (m->ConfigRead(at, 0x00, 4) == 0x860610B5u) {
            uint32_t msi = classic(at, 0x05);
            ASSERT_NE(msi, 0u) << machine::ToString(at);
            EXPECT_TRUE(m->ConfigRead(at, msi + 2, 2) & 0x0100) << machine::ToString(at) << " has no per-vector masking";
            ++perVectorMasks;
        }
        uint32_t pcie = classic(at, 0x10);
        // Port type is bits 7:4 of the PCI Express capabilities register; functions with only 256
        // bytes of space are skipped because they have no extended list.
        if (!pcie || ((m->ConfigRead(at, pcie + 2, 2) >> 4) & 0xF) != 6 || f->cfgSize < 4096) continue;  // downstream ports
        // Walks the extended list from 0x100 by the next pointer in bits 31:20, for at most 960
        // steps, and stops at a zero pointer.
        for (uint32_t h = 0x100, n = 0; h && n < 960; h = m->ConfigRead(at, h, 4) >> 20, ++n)
            if (m->ConfigRead(at, h, 2) == 0x000D && (m->ConfigRead(at, h + 4, 2) & 0x0020)) ++egressVectors;
    }
    EXPECT_EQ(perVectorMasks, 2);
    EXPECT_GE(egressVectors, 1);
}

// What keeps a PC from reaching a function of the machine, judged by the registers its
// functions show: a configuration cycle for bus N goes from bus 0 through the one bridge whose
// secondary..subordinate range holds N, and so on down, until a bridge whose secondary bus is N
// puts it on that bus. So every bridge's range lies within the buses below the bridge above it
// and apart from the ranges of the bridges beside it, and no bridge takes bus 0 as its
// secondary bus. One line per fault, naming the function.
std::vector<std::string> RoutingFaults(machine::SimMachine& m) {
    // The primary, secondary and subordinate bus numbers are read from 0x18, 0x19 and 0x1A.
    struct Bridge {
        machine::Bdf at;
        unsigned primary, secondary, subordinate;
    };
    std::vector<Bridge> bridges;
    // Header type 1 with bit 7, the multi-function bit, masked off marks a bridge.
    for (const auto& f : m.Functions())
        if ((m.ConfigRead(f->bdf, 0x0E, 1) & 0x7F) == 1)
            bridges.push_back({f->bdf, m.ConfigRead(f->bdf, 0x18, 1), m.ConfigRead(f->bdf, 0x19, 1),
                               m.ConfigRead(f->bdf, 0x1A, 1)});
    // Formats the range as e.g. "01-02"; eight bytes hold "FF-FF" and its terminator.
    auto range = [](const Bridge& b) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X-%02X", b.secondary, b.subordinate);
        return std::string(text);
    };
    std::vector<std::string> faults;
    for (const Bridge& b : bridges) {
        const std::string name = machine::ToString(b.at) + " (" + range(b) + ")";
        if (b.primary != b.at.bus) faults.push_back(name + ": primary bus is not its own bus");
        if (b.secondary == 0) faults.push_back(name + ": takes bus 0");
        if (b.secondary > b.subordinate) faults.push_back(name + ": secondary bus beyond its subordinate bus");
        for (const Bridge& other : bridges) {
            // A bridge on a non-zero bus must lie strictly inside the bridge whose secondary bus
            // is its own bus: its secondary above the parent's, its subordinate not above it. For
            // 01:00.0 (03-03) under 00:1c.0 (01-02), 3 > 2 gives the fault.
            if (other.secondary == b.at.bus && b.at.bus != 0 &&
                (b.secondary <= other.secondary || b.subordinate > other.subordinate))
                faults.push_back(name + ": not within the buses below " + machine::ToString(other.at) + " (" +
                                 range(other) + ")");
            // Comparing addresses in the vector reports each overlapping pair once; two bridges on
            // one bus overlap when their ranges intersect, e.g. 01-02 and 02-02.
            if (&other < &b && other.at.bus == b.at.bus && other.secondary <= b.subordinate &&
                b.secondary <= other.subordinate)
                faults.push_back(name + ": overlaps " + machine::ToString(other.at) + " (" + range(other) + ")");
        }
    }
    // Walks from bus 0 as a configuration cycle would: at each bus exactly one bridge must hold
    // the target bus, and none or several stop the walk. The 256-hop limit ends a walk that
    // circles; arriving nowhere with one route left reports "goes round".
    for (const auto& f : m.Functions()) {
        const unsigned target = f->bdf.bus;
        unsigned bus = 0;
        size_t routes = 1;
        for (int hop = 0; bus != target && routes == 1 && hop < 256; ++hop) {
            const Bridge* next = nullptr;
            routes = 0;
            for (const Bridge& b : bridges)
                if (b.at.bus == bus && b.secondary <= target && target <= b.subordinate) next = &b, ++routes;
            if (routes == 1) bus = next->secondary;
        }
        if (bus == target) continue;
        char text[80];
        // E.g. 05:00.0 behind only a bridge for 01-01 finds no bridge on bus 0 holding bus 5, so
        // it gets ": 0 bridges on bus 00 take its bus".
        std::snprintf(text, sizeof text, ": %zu bridges on bus %02X take its bus", routes, bus);
        faults.push_back(machine::ToString(f->bdf) + (routes == 1 ? std::string(": the way to its bus goes round") : text));
    }
    return faults;
}

// The first case must give no fault; each later one must give its fault among possibly several.
TEST(Description, EveryFunctionOfTheDemoMachineCanBeReachedThroughItsBridges) {
    // First machines with each fault, so that the walk is known to find them.
    const std::string root = R"({"at": "00:1c.0", "vendor": 1, "device": 2, "class": "0x060400", )";
    const std::string below = R"({"at": "01:00.0", "vendor": 1, "device": 3, "class": "0x060400", )";
    struct Case {
        std::string functions;
        const char* fault;  // null: none
    } cases[] = {
        {root + R"("secondary_bus": 1, "subordinate_bus": 2}, )" + below + R"("secondary_bus": 2, "subordinate_bus": 2})",
         nullptr},
        // The bridge below leads to bus 3, which the root port does not pass on.
        {root + R"("secondary_bus": 1, "subordinate_bus": 2}, )" + below + R"("secondary_bus": 3, "subordinate_bus": 3})",
         "01:00.0 (03-03): not within the buses below 00:1c.0 (01-02)"},
        {root + R"("secondary_bus": 1, "subordinate_bus": 1}, )" + below + R"("secondary_bus": 0, "subordinate_bus": 0})",
         "01:00.0 (00-00): takes bus 0"},
        {root + R"("secondary_bus": 1, "subordinate_bus": 2}, {"at": "00:1c.1", "vendor": 1, "device": 4, "class": "0x060400",
           "secondary_bus": 2, "subordinate_bus": 2})",
         "00:1c.1 (02-02): overlaps 00:1c.0 (01-02)"},
        {root + R"("secondary_bus": 1, "subordinate_bus": 1}, {"at": "05:00.0", "vendor": 1, "device": 5})",
         "05:00.0: 0 bridges on bus 00 take its bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functions);
        auto m = testsupport::MachineFromJson(R"({"functions": [)" + c.functions + "]}");
        std::vector<std::string> faults = RoutingFaults(*m);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
            << (faults.empty() ? "no fault found" : faults.front());
    }

    testsupport::TempDir state;
    auto demo = testsupport::ParseDemoMachine(state.Path());
    ASSERT_TRUE(demo);
    // Every fault the demo machine shows is reported as its own failure.
    for (const std::string& fault : RoutingFaults(*demo)) ADD_FAILURE() << fault;
}

TEST(Description, TheProgramStopsOnABadDescription) {
    // The program's path comes from the build; without a built program the case is skipped.
    if (access(QUILLON64_BINARY_DIR "/quillon64", X_OK) != 0) GTEST_SKIP() << "the program is not built here";
    testsupport::TempDir dir;
    struct Case {
        const char* file;  // null: the folder itself is given
        const char* text;
        const char* message;
    } cases[] = {
        {"broken.json", "{\n \"functions\": [\n  {\"at\": \"00:00.0\", \"vendor\": \"0x1C3A\", \"devce\": \"0x4E73\"}\n ]\n}\n",
         "functions[0].devce: is not a known key here"},
        // Once a segfault without a word: the capability reached past the configuration array.
        {"edge.json",
         R"({"functions": [{"at": "00:00.0", "vendor": "0x1C3A", "device": "0x4E73", "capabilities": [{"type": "pcie"}],
             "extended_capabilities": [{"type": "dsn"}, {"type": "aer", "at": "0xFFC"}]}]})",
         "functions[0].extended_capabilities[1]: runs past the end of the configuration space: it takes 0x2C bytes from 0xFFC"},
        {nullptr, nullptr, "is a directory, not a machine description"},
    };
    for (const Case& c : cases) {
        std::string path = c.file ? dir.Path() + "/" + c.file : dir.Path();
        SCOPED_TRACE(path);
        // A file is written only when one is named; the null case passes the folder itself as the
        // description.
        if (c.file) std::ofstream(path) << c.text;
        // The two environment variables pick the description and a system root inside the
        // temporary folder; stdout and stderr both go to out.txt.
        std::string command = "QUILLON64_MACHINE=" + path + " QUILLON64_SYSTEM_ROOT=" + dir.Path() + "/system " +
                              QUILLON64_BINARY_DIR "/quillon64 > " + dir.Path() + "/out.txt 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // A bad description must end the program normally with status 2.
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(dir.Path() + "/out.txt");
        std::string line, rest;
        std::getline(in, line);
        // The output is exactly one line, "quillon64: ", the path, ": " and the message.
        EXPECT_EQ(line, "quillon64: " + path + ": " + c.message);
        EXPECT_FALSE(std::getline(in, rest)) << "one line only, then: " << rest;
    }
}

}  // namespace

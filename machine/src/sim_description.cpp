// Reads a simulated machine's description (JSON) and builds the machine: its memory, ECAM
// window and ACPI tables, and each function's configuration header, capabilities, extended
// capabilities, BARs and write masks. docs/machines.md describes the format.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "machine/sim_eeprom.h"
#include "machine/sim_machine.h"

namespace machine {

namespace {

using nlohmann::json;

// A failure while building: where (a key path) and what is wrong.
struct DescriptionError {
    // Dotted key path such as functions[2].capabilities[0].at; empty when the failure belongs to
    // no single key, and the message is then reported after the description's name alone.
    std::string where;
    std::string what;
};

// Builds the key paths used in messages: Join("", "name") gives "name", so top-level keys carry no
// leading dot; Join("acpi", "rsdp") gives "acpi.rsdp"; Index("functions", 2) gives "functions[2]".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Every check reports by throwing. The throw unwinds out of the whole build to ParseSimMachine,
// which turns it into the error text and returns no machine, so a half-built one is never handed
// out.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw DescriptionError{where, what}; }

// A value in hexadecimal digits (upper case, no prefix), for the messages.
std::string Hex(uint64_t value) {
    // Sixteen hex digits of a 64-bit value plus the terminator fit in 24 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

// Reads a non-negative whole number no larger than max from a JSON integer or from text. Text is
// decimal, or hexadecimal with a 0x/0X prefix, and is parsed by hand, so signs, spaces and
// suffixes are refused: "0x1C" gives 28 and "42" gives 42, while "+1", "0x" and "" fail with
// `where` named.
uint64_t Number(const json& value, const std::string& where, uint64_t max) {
    uint64_t result = 0;
    // nlohmann::json stores non-negative integer literals as unsigned, so they take this branch;
    // negative ones reach the signed branch, which refuses them.
    if (value.is_number_unsigned()) {
        result = value.get<uint64_t>();
    } else if (value.is_number_integer()) {
        int64_t signedValue = value.get<int64_t>();
        if (signedValue < 0) Fail(where, "must not be negative");
        result = uint64_t(signedValue);
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const char* start = text.c_str();
        int base = 10;
        // The prefix counts only when something follows it (size above 2); a bare "0x" stays
        // decimal and fails on the x.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            start += 2;
        }
        // An empty text is refused here rather than read as zero.
        if (*start == 0) Fail(where, "\"" + text + "\" is not a number");
        for (const char* p = start; *p; ++p) {
            int digit;
            if (*p >= '0' && *p <= '9') digit = *p - '0';
            else if (base == 16 && *p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
            else if (base == 16 && *p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
            else Fail(where, "\"" + text + "\" is not a number");
            // Checks before multiplying that result * base + digit still fits in 64 bits. For
            // "18446744073709551616" the last step has result 1844674407370955161 and digit 6;
            // (UINT64_MAX - 6) / 10 is 1844674407370955160, so the text is refused, while
            // "18446744073709551615" passes with digit 5.
            if (result > (UINT64_MAX - uint64_t(digit)) / uint64_t(base))
                Fail(where, "\"" + text + "\" is too large for 64 bits");
            result = result * uint64_t(base) + uint64_t(digit);
        }
    } else if (value.is_number_float()) {
        // JSON numbers beyond 64 bits are read as floating point.
        double number = value.get<double>();
        // Every floating-point value ends in failure; these tests only pick the message: from 2^64
        // up it is too large, below zero it is negative, and otherwise, as for 1.5 or 2.0, it is
        // not whole.
        if (number >= 18446744073709551616.0) Fail(where, "is too large for 64 bits");
        if (number < 0) Fail(where, "must not be negative");
        Fail(where, "must be a whole number");
    } else {
        Fail(where, "must be a number or a text such as \"0x1C3A\"");
    }
    // The limit applies to every form: with max 0xFFFF, both 65536 and "0x10000" are reported as
    // larger than 0xFFFF.
    if (result > max) Fail(where, "is larger than 0x" + Hex(max));
    return result;
}

// Accepts only JSON true or false; 0, 1 or the text "true" are refused.
bool Boolean(const json& value, const std::string& where) {
    if (!value.is_boolean()) Fail(where, "must be true or false");
    return value.get<bool>();
}

// A value that must be a text, with the key path named when it is not.
std::string Text(const json& value, const std::string& where, const char* example) {
    if (!value.is_string()) Fail(where, std::string("must be a text such as \"") + example + "\"");
    return value.get<std::string>();
}

// Splits the text on whitespace and takes each token as one byte: "01 50 03 C8" gives four bytes,
// while "0150" or "1" is refused. Blank text gives no bytes. Both digits are checked before stoul
// runs, so it only ever sees a valid two-digit token.
std::vector<uint8_t> HexBytes(const json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "must be a text of hexadecimal bytes such as \"01 50 03 C8\"");
    std::vector<uint8_t> bytes;
    std::istringstream in(value.get<std::string>());
    std::string token;
    while (in >> token) {
        if (token.size() != 2 || !std::isxdigit(static_cast<unsigned char>(token[0])) ||
            !std::isxdigit(static_cast<unsigned char>(token[1])))
            Fail(where, "\"" + token + "\" is not a byte of two hexadecimal digits");
        bytes.push_back(uint8_t(std::stoul(token, nullptr, 16)));
    }
    return bytes;
}

// Only the keys a part of the description knows are accepted, so a misspelt key is an error
// rather than a setting silently ignored.
void OnlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
    // The object check comes first, so callers that start with OnlyKeys can use contains and at on
    // the entry afterwards.
    if (!object.is_object()) Fail(where, "must be an object");
    std::set<std::string> known(keys.begin(), keys.end());
    // The message names the full path of the unknown key, such as functions[0].vendr.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.count(it.key())) Fail(Join(where, it.key()), "is not a known key here");
}

// Returns a pointer into `object`, or null when the key is absent; the pointer is only usable
// while `object` lives.
const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The optional parameters of one entry, with their defaults.
struct Params {
    // Both members are references, so a Params must not outlive the JSON entry and path string it
    // was made from; each builder keeps its Params local to one call.
    const json& object;
    const std::string& where;
    // An absent key yields `fallback` without checking it against max; a present one must pass
    // Number's rules and max, with the key appended to the path for messages.
    uint64_t Get(const char* key, uint64_t fallback, uint64_t max) const {
        const json* value = Find(object, key);
        return value ? Number(*value, Join(where, key), max) : fallback;
    }
    bool Flag(const char* key, bool fallback) const {
        const json* value = Find(object, key);
        return value ? Boolean(*value, Join(where, key)) : fallback;
    }
};

// Any non-text value, and any text FromString refuses, ends the build with this key path.
Bdf ParseBdf(const json& value, const std::string& where) {
    const std::string text = Text(value, where, "02:00.0");
    Bdf bdf;
    if (!FromString(text, &bdf))
        Fail(where, "\"" + text + "\" is not \"bus:device.function\" (bus 00-ff, device 00-1f, function 0-7)");
    return bdf;
}

// Writes into a function's configuration space together with the write masks. A measuring
// builder writes nothing and only notes how far the writes would reach, so that a
// capability's whole extent is known before any of its bytes is placed.
class ConfigBuilder {
public:
    // Write changes the function's bytes and masks; Measure only tracks the furthest byte touched,
    // so Place can run the same build code twice.
    enum class Mode { Write, Measure };
    // The builder keeps `f` by reference and writes straight into that SimFunction, which must
    // outlive it.
    explicit ConfigBuilder(SimFunction& function, Mode mode = Mode::Write) : f(function), m_mode(mode) {}

    // Writes `width` bytes (up to 8) of value with their masks; masks cover at most a dword.
    void Put(uint32_t offset, uint64_t value, int width, uint32_t rw = 0, uint32_t w1c = 0) {
        // The extent is noted before the mode test, so a measuring and a writing builder report
        // the same End for the same calls. Bytes go in little-endian: Put(0x04, 0x0547, 2) stores
        // 0x47 at 0x04 and 0x05 at 0x05.
        m_end = std::max<uint64_t>(m_end, uint64_t(offset) + uint64_t(width));
        if (m_mode == Mode::Measure) return;
        // Every caller checks its extent first; this keeps a missed check from writing
        // outside the configuration space.
        if (uint64_t(offset) + uint64_t(width) > f.config.size())
            Fail("", "a register at 0x" + Hex(offset) + " lies outside the configuration space");
        // Each byte's masks are rewritten along with its value, so a later Put to the same offset
        // replaces its masks too; bytes 4 to 7 of an 8-byte write get zero masks and are
        // read-only.
        for (int i = 0; i < width; ++i) {
            f.config[offset + i] = uint8_t(value >> (8 * i));
            f.rwMask[offset + i] = i < 4 ? uint8_t(rw >> (8 * i)) : 0;
            f.w1cMask[offset + i] = i < 4 ? uint8_t(w1c >> (8 * i)) : 0;
        }
    }
    // Reads up to four bytes little-endian, with bytes past the end of the space reading as zero;
    // used to merge bits into a register already written, as the status and next-pointer updates
    // do.
    uint32_t Get(uint32_t offset, int width) const {
        uint32_t value = 0;
        for (int i = 0; i < width && offset + i < f.config.size(); ++i) value |= uint32_t(f.config[offset + i]) << (8 * i);
        return value;
    }
    // The end of the furthest write (measured or made) so far.
    uint64_t End() const { return m_end; }
    // Public so Place can make a measuring builder over the same function.
    SimFunction& f;

private:
    Mode m_mode;
    // Highest offset plus width seen by Put; zero until the first call.
    uint64_t m_end = 0;
};

struct CapabilitySpec {
    const char* type;
    uint8_t id;
};

// Rounds up to a multiple of 4: 0x4B becomes 0x4C and 0x48 stays 0x48, so a capability placed
// after one of odd size still starts on a dword.
uint32_t Align4(uint32_t value) { return (value + 3) & ~3u; }

// Classic capabilities. Each returns its size in bytes.
uint32_t BuildCapability(ConfigBuilder& b, const json& cap, const std::string& where, uint32_t at,
                         uint8_t* pcieType) {
    // Callers check that "type" is a text first, so this get cannot fail on type. Each branch
    // writes its registers relative to `at`, starting with the ID byte; the link byte at at+1 is
    // written later by the chaining loop in BuildFunction.
    const std::string type = cap.at("type").get<std::string>();
    // Params and the two lambdas read optional settings from this capability's own object, so
    // messages name keys such as capabilities[1].pmc.
    Params params{cap, where};
    auto param = [&](const char* key, uint64_t fallback, uint64_t max) { return params.Get(key, fallback, max); };
    auto flag = [&](const char* key, bool fallback) { return params.Flag(key, fallback); };
    if (type == "pm") {
        OnlyKeys(cap, where, {"type", "at", "pmc", "pmcsr"});
        b.Put(at, 0x01, 1);
        // PMC and PMCSR have fixed defaults and can be replaced whole; the masks apply whatever
        // value is given.
        b.Put(at + 2, param("pmc", 0xC9C3, 0xFFFF), 2);
        // Power state bits 1:0 and PME_En are writable, PME_Status is cleared by writing 1.
        b.Put(at + 4, param("pmcsr", 0x0008, 0xFFFF), 2, 0x0103, 0x8000);
        b.Put(at + 6, 0, 2);
        return 8;
    }
    if (type == "msi") {
        OnlyKeys(cap, where, {"type", "at", "64bit", "per_vector_mask", "multiple_message_capable"});
        // The control word is built from the options: 64bit sets bit 7, per_vector_mask bit 8, and
        // multiple_message_capable (0-5, meaning 1 to 32 vectors) fills bits 3:1. The defaults
        // give 0x0080; masking with a value of 2 gives 0x0184.
        bool is64 = flag("64bit", true);
        bool mask = flag("per_vector_mask", false);
        uint32_t mmc = uint32_t(param("multiple_message_capable", 0, 5));
        uint16_t control = uint16_t((is64 ? 0x80 : 0) | (mask ? 0x100 : 0) | (mmc << 1));
        b.Put(at, 0x05, 1);
        // Only the enable bit and the multiple-message-enable field (mask 0x0071) are writable,
        // and the address dword keeps its low two bits at zero.
        b.Put(at + 2, control, 2, 0x0071);
        b.Put(at + 4, 0, 4, 0xFFFFFFFC);
        // The layout shifts with the options, so offsets are counted from `next`: 32-bit without
        // masking is 12 bytes, 64-bit is 16, and per-vector masking adds the mask and pending
        // dwords, giving 20 or 24.
        uint32_t next = at + 8;
        if (is64) {
            b.Put(next, 0, 4, 0xFFFFFFFF);
            next += 4;
        }
        b.Put(next, 0, 2, 0xFFFF);
        next += 4;  // data and its reserved upper half
        if (mask) {
            b.Put(next, 0, 4, 0xFFFFFFFF);
            b.Put(next + 4, 0, 4);
            next += 8;
        }
        return next - at;
    }
    if (type == "pcie") {
        OnlyKeys(cap, where, {"type", "at", "port_type", "version", "max_link_speed", "link_width",
                              "slot", "max_payload", "link_status"});
        // Port-type names map to the device/port type field in bits 7:4 of the PCIe Capabilities
        // register; the code chosen also decides which optional register groups below are built.
        static const std::pair<const char*, uint8_t> kTypes[] = {
            {"endpoint", 0}, {"legacy_endpoint", 1}, {"root_port", 4}, {"upstream", 5},
            {"downstream", 6}, {"pcie_to_pci", 7}, {"pci_to_pcie", 8}, {"rc_endpoint", 9}};
        // An absent port_type means an endpoint.
        std::string portType =
            cap.contains("port_type") ? Text(cap.at("port_type"), Join(where, "port_type"), "downstream") : "endpoint";
        int code = -1;
        for (auto& [name, value] : kTypes)
            if (portType == name) code = value;
        if (code < 0)
            Fail(Join(where, "port_type"), "\"" + portType +
                 "\" is not one of endpoint, legacy_endpoint, root_port, upstream, downstream, "
                 "pcie_to_pci, pci_to_pcie, rc_endpoint");
        *pcieType = uint8_t(code);
        // version is capped at 2; speed and width feed Link Capabilities and the default Link
        // Status, and payload fills the Max_Payload_Size Supported field.
        uint32_t version = uint32_t(param("version", 2, 2));
        uint32_t speed = uint32_t(param("max_link_speed", 2, 15));
        uint32_t width = uint32_t(param("link_width", 4, 32));
        // Root ports (4) and downstream ports (6) get a slot by default; the slot flag can turn it
        // on or off for any port type.
        bool slot = flag("slot", code == 4 || code == 6);
        uint32_t payload = uint32_t(param("max_payload", 1, 5));
        b.Put(at, 0x10, 1);
        // PCIe Capabilities holds the version in bits 3:0, the port type in bits 7:4 and Slot
        // Implemented in bit 8: a root port at version 2 gives 0x0142.
        b.Put(at + 2, version | (uint32_t(code) << 4) | (slot ? 0x100 : 0), 2);
        // Device Capabilities sets the payload field and bit 15, and for a plain endpoint (code 0)
        // sets the L0s and L1 acceptable-latency fields to 7.
        b.Put(at + 4, payload | (1u << 15) | (code == 0 ? (7u << 6) | (7u << 9) : 0), 4);
        b.Put(at + 8, 0x2810, 2, 0xFFFF);                                  // Device Control
        b.Put(at + 0x0A, 0x0000, 2, 0, 0x000F);                            // Device Status
        // Root and downstream ports also advertise link-active and bandwidth-notification
        // reporting (Link Capabilities bits 20 and 21), and they clear Link Status bits 15:14 by
        // writing 1.
        uint32_t port = (code == 4 || code == 6) ? 1u : 0u;
        b.Put(at + 0x0C, speed | (width << 4) | (3u << 10) | (port << 20) | (port << 21), 4);  // Link Capabilities
        b.Put(at + 0x10, 0x0040, 2, 0x0FFB);                               // Link Control
        // The default Link Status reports the speed capped at 3, the width, and Slot Clock
        // Configuration in bit 12: speed 2 with width 4 gives 0x1042.
        uint32_t linkStatus = uint32_t(param("link_status", std::min(speed, 3u) | (width << 4) | 0x1000, 0xFFFF));
        b.Put(at + 0x12, linkStatus, 2, 0, port ? 0xC000 : 0);             // Link Status
        if (slot) {
            b.Put(at + 0x14, 0x00080060 | (1u << 19), 4);                 // Slot Capabilities
            b.Put(at + 0x18, 0x0000, 2, 0x1FFF);                           // Slot Control
            b.Put(at + 0x1A, 0x0040, 2, 0, 0x011F);                        // Slot Status
        }
        // Root Control and Root Status exist only for root ports.
        if (code == 4) {
            b.Put(at + 0x1C, 0x0000, 2, 0x001F);                           // Root Control
            b.Put(at + 0x20, 0x00000000, 4, 0, 0x00010000);                // Root Status
        }
        // Version 1 leaves out the second register group, yet the capability counts as 0x3C bytes
        // either way.
        if (version >= 2) {
            b.Put(at + 0x24, 0x0000081F, 4);                               // Device Capabilities 2
            b.Put(at + 0x28, 0x0000, 2, 0xFFFF);                           // Device Control 2
            // The Supported Link Speeds vector has one bit per speed from bit 1 up, so speed 3
            // gives 0x0E and speed 0 gives none.
            b.Put(at + 0x2C, (speed >= 1 ? ((1u << speed) - 1) << 1 : 0), 4);  // Link Capabilities 2
            b.Put(at + 0x30, std::min(speed, 15u), 2, 0xFFFF);             // Link Control 2
            b.Put(at + 0x32, 0x0000, 2, 0, 0x0020);                        // Link Status 2
        }
        return 0x3C;
    }
    if (type == "pcix") {
        OnlyKeys(cap, where, {"type", "at", "bridge"});
        // A bridge gets the 16-byte layout, with two further dwords whose upper halves are
        // writable; any other function gets the 8-byte layout.
        bool bridge = flag("bridge", false);
        b.Put(at, 0x07, 1);
        if (bridge) {
            b.Put(at + 2, 0x0003, 2, 0, 0x00C0);
            b.Put(at + 4, 0x00030000, 4, 0, 0x00300000);
            b.Put(at + 8, 0x00080008, 4, 0xFFFF0000);
            b.Put(at + 0x0C, 0x00080008, 4, 0xFFFF0000);
            return 0x10;
        }
        b.Put(at + 2, 0x0000, 2, 0x007F);
        b.Put(at + 4, 0x00030000, 4, 0, 0x20000000);
        return 8;
    }
    if (type == "vpd") {
        OnlyKeys(cap, where, {"type", "at"});
        b.Put(at, 0x03, 1);
        b.Put(at + 2, 0x0000, 2, 0xFFFF);
        b.Put(at + 4, 0x00000000, 4, 0xFFFFFFFF);
        return 8;
    }
    if (type == "slot_id") {
        OnlyKeys(cap, where, {"type", "at", "slots", "chassis"});
        b.Put(at, 0x04, 1);
        b.Put(at + 2, param("slots", 0x21, 0xFF), 1);
        // The chassis number is writable; slots defaults to 0x21.
        b.Put(at + 3, param("chassis", 0x00, 0xFF), 1, 0xFF);
        return 4;
    }
    if (type == "hot_swap") {
        OnlyKeys(cap, where, {"type", "at"});
        b.Put(at, 0x06, 1);
        b.Put(at + 2, 0x0000, 2, 0x000E, 0x00C0);
        return 4;
    }
    if (type == "vendor") {
        OnlyKeys(cap, where, {"type", "at", "data"});
        // The length byte counts the ID, link and length bytes plus the data, so five data bytes
        // give a length of 8.
        std::vector<uint8_t> data = cap.contains("data") ? HexBytes(cap.at("data"), Join(where, "data")) : std::vector<uint8_t>{};
        uint32_t length = uint32_t(3 + data.size());
        // This is checked here as well as by Place so that the message names the data key: at
        // 0xF8, five data bytes end exactly at 0x100 and fit, while six do not.
        if (at + length > 0x100) Fail(Join(where, "data"), "runs past the end of the 256-byte header");
        b.Put(at, 0x09, 1);
        b.Put(at + 2, length, 1);
        for (size_t i = 0; i < data.size(); ++i) b.Put(at + 3 + uint32_t(i), data[i], 1);
        return length;
    }
    if (type == "ssvid") {
        OnlyKeys(cap, where, {"type", "at", "ssvid", "ssid"});
        b.Put(at, 0x0D, 1);
        b.Put(at + 4, param("ssvid", 0, 0xFFFF), 2);
        b.Put(at + 6, param("ssid", 0, 0xFFFF), 2);
        return 8;
    }
    // Fail does not return, so nothing follows it. An unknown type is caught during Place's
    // measuring pass, before any byte is written.
    Fail(Join(where, "type"), "\"" + type +
         "\" is not one of pm, msi, pcie, pcix, vpd, slot_id, hot_swap, vendor, ssvid");
}

// Extended capabilities. Each returns its size in bytes.
uint32_t BuildExtended(ConfigBuilder& b, const json& cap, const std::string& where, uint32_t at,
                       uint8_t pcieType) {
    // As for classic capabilities, the type is known to be text. pcieType is the port-type code
    // from the function's PCIe capability, or 0xFF when it has none, and it changes the AER
    // layout.
    const std::string type = cap.at("type").get<std::string>();
    Params params{cap, where};
    auto param = [&](const char* key, uint64_t fallback, uint64_t max) { return params.Get(key, fallback, max); };
    auto flag = [&](const char* key, bool fallback) { return params.Flag(key, fallback); };
    // The header's ID and version; the next offset is filled in when the list is chained.
    auto header = [&](uint16_t id, uint32_t version) { b.Put(at, id | (version << 16), 4); };
    if (type == "aer") {
        OnlyKeys(cap, where, {"type", "at", "uncorrectable_status", "correctable_status"});
        header(0x0001, 1);
        // The uncorrectable and correctable status registers take their starting value from the
        // description and clear by writing 1 in the listed bits; the mask and severity registers
        // after each are writable in the same bits.
        b.Put(at + 0x04, param("uncorrectable_status", 0, 0xFFFFFFFF), 4, 0, 0x03FFF030);
        b.Put(at + 0x08, 0x00000000, 4, 0x03FFF030);
        b.Put(at + 0x0C, 0x00062030, 4, 0x03FFF030);
        b.Put(at + 0x10, param("correctable_status", 0, 0xFFFFFFFF), 4, 0, 0x0000F1C1);
        b.Put(at + 0x14, 0x00002000, 4, 0x0000F1C1);
        b.Put(at + 0x18, 0x000000A0, 4, 0x00000140);
        // Header Log (0x1C-0x2B) is read-only. A PCI Express/PCI bridge has the secondary
        // error registers after it; a root port its root error command and status.
        if (pcieType == 7 || pcieType == 8) {
            b.Put(at + 0x2C, 0x00000000, 4, 0, 0x00003FFF);
            b.Put(at + 0x30, 0x00001000, 4, 0x00003FFF);
            b.Put(at + 0x34, 0x00001360, 4, 0x00003FFF);
            b.Put(at + 0x38, 0x00000000, 4, 0x0000001F);
            return 0x4C;
        }
        if (pcieType == 4) {
            b.Put(at + 0x2C, 0x00000000, 4, 0x00000007);
            b.Put(at + 0x30, 0x00000000, 4, 0, 0x0000007F);
            return 0x38;
        }
        return 0x2C;
    }
    if (type == "vc") {
        OnlyKeys(cap, where, {"type", "at", "extended_vc_count", "vc_arbitration_table", "port_arbitration_table"});
        // At most one extended VC is allowed; vc_arbitration_table and port_arbitration_table each
        // add a writable table and set its offset field below.
        uint32_t count = uint32_t(param("extended_vc_count", 0, 1));
        bool vcTable = flag("vc_arbitration_table", false);
        bool portTable = flag("port_arbitration_table", false);
        header(0x0002, 1);
        b.Put(at + 0x04, count | (portTable ? 0x100 : 0), 4);
        b.Put(at + 0x08, (vcTable ? (0x3u << 24) | 0x1 : 0), 4);
        b.Put(at + 0x0C, 0x0000, 2, 0x000F);
        b.Put(at + 0x0E, 0x0000, 2);
        b.Put(at + 0x10, (portTable ? (0x4u << 24) | 0x08 : 0) | 0x01, 4);
        b.Put(at + 0x14, 0x800000FF, 4, 0x0F0F00FE);
        b.Put(at + 0x18, 0x00000000, 4);
        // end tracks the furthest register group: 0x1C for VC0 alone, 0x28 with one extended VC,
        // 0x40 with the VC table, and 0x60 or 0x80 with port tables for one or two VCs. Table
        // offsets in bits 31:24 count 16-byte units, so 3, 4 and 6 point at 0x30, 0x40 and 0x60.
        uint32_t end = 0x1C;
        if (count >= 1) {
            b.Put(at + 0x1C, (portTable ? (0x6u << 24) | 0x08 : 0) | 0x01, 4);
            b.Put(at + 0x20, 0x01000000, 4, 0x8F0F00FE);
            b.Put(at + 0x24, 0x00000000, 4);
            end = 0x28;
        }
        if (vcTable) {
            for (uint32_t i = 0; i < 0x10; i += 4) b.Put(at + 0x30 + i, 0x00000000, 4, 0xFFFFFFFF);
            end = 0x40;
        }
        if (portTable) {
            for (uint32_t i = 0; i < 0x20; i += 4) b.Put(at + 0x40 + i, 0x00000000, 4, 0xFFFFFFFF);
            end = 0x60;
            if (count >= 1) {
                for (uint32_t i = 0; i < 0x20; i += 4) b.Put(at + 0x60 + i, 0x00000000, 4, 0xFFFFFFFF);
                end = 0x80;
            }
        }
        return end;
    }
    if (type == "dsn") {
        OnlyKeys(cap, where, {"type", "at", "serial"});
        header(0x0003, 1);
        // The 64-bit serial goes in as one 8-byte Put and is read-only.
        b.Put(at + 4, param("serial", 0x0012340000C0FFEEull, UINT64_MAX), 8);
        return 0x0C;
    }
    if (type == "power_budget") {
        OnlyKeys(cap, where, {"type", "at", "data"});
        header(0x0004, 1);
        // Only the Data Select byte is writable; data is the one value reported whatever is
        // selected.
        b.Put(at + 4, 0x00, 1, 0xFF);
        b.Put(at + 8, param("data", 0x00008019, 0xFFFFFFFF), 4);
        b.Put(at + 0x0C, 0x00000001, 4);
        return 0x10;
    }
    if (type == "acs") {
        OnlyKeys(cap, where, {"type", "at", "capability"});
        header(0x000D, 1);
        // capability replaces the whole ACS Capability word; the low seven bits of the control
        // word are writable.
        b.Put(at + 4, param("capability", 0x001F, 0xFFFF), 2);
        b.Put(at + 6, 0x0000, 2, 0x007F);
        b.Put(at + 8, 0x00000000, 4, 0xFFFFFFFF);
        return 0x0C;
    }
    if (type == "multicast") {
        OnlyKeys(cap, where, {"type", "at"});
        header(0x0012, 1);
        b.Put(at + 4, 0x003F, 2);
        b.Put(at + 6, 0x0000, 2, 0x803F);
        b.Put(at + 8, 0x00000000, 4, 0xFFFFF03F);
        b.Put(at + 0x0C, 0x00000000, 4, 0xFFFFFFFF);
        for (uint32_t i = 0x10; i < 0x30; i += 4) b.Put(at + i, 0x00000000, 4, 0xFFFFFFFF);
        return 0x30;
    }
    if (type == "ltr") {
        OnlyKeys(cap, where, {"type", "at"});
        header(0x0018, 1);
        b.Put(at + 4, 0x0000, 2, 0x1FFF);
        b.Put(at + 6, 0x0000, 2, 0x1FFF);
        return 0x08;
    }
    if (type == "l1pm") {
        OnlyKeys(cap, where, {"type", "at"});
        header(0x001E, 1);
        b.Put(at + 4, 0x0028281F, 4);
        b.Put(at + 8, 0x00000000, 4, 0xFFFFFF0F);
        b.Put(at + 0x0C, 0x00000000, 4, 0x000000FB);
        return 0x10;
    }
    Fail(Join(where, "type"), "\"" + type +
         "\" is not one of aer, vc, dsn, power_budget, acs, multicast, ltr, l1pm");
}

// Builds one capability at `at` only when all of it, tables included, lies below `limit`:
// a first pass measures how far it reaches (and checks its parameters), the second writes.
// Returns the capability's size.
template <typename Build>
uint32_t Place(ConfigBuilder& b, uint32_t at, uint32_t limit, const std::string& where, const char* space,
               Build build) {
    // The measuring builder shares the function but writes nothing, so a capability that fails a
    // check or overruns the limit leaves the configuration space untouched.
    ConfigBuilder measure(b.f, ConfigBuilder::Mode::Measure);
    uint64_t size = build(measure);
    // The larger of the returned size and the furthest write counts, in case the two differ. For
    // example, a pm capability at 0xFC with limit 0x100 ends at 0x104 and is refused as taking 0x8
    // bytes from 0xFC.
    uint64_t end = std::max<uint64_t>(uint64_t(at) + size, measure.End());
    if (end > limit)
        Fail(where, "runs past the end of " + std::string(space) + ": it takes 0x" + Hex(end - at) +
                        " bytes from 0x" + Hex(at));
    // build runs a second time with the same arguments, so it must behave the same in both passes;
    // this pass is reached only once the whole extent is known to fit.
    build(b);
    return uint32_t(size);
}

// Reads the bars list into the function's SimBar entries and BAR registers. A bridge has two BAR
// registers and any other header six; a 64-bit BAR takes two consecutive registers, and `used`
// catches any register claimed twice, as with a mem64 BAR at 0 and a mem32 BAR at 1.
void BuildBars(SimFunction& f, ConfigBuilder& b, const json& bars, const std::string& where, bool bridge) {
    if (!bars.is_array()) Fail(where, "must be a list");
    int maxBars = bridge ? 2 : 6;
    std::set<int> used;
    for (size_t i = 0; i < bars.size(); ++i) {
        const json& bar = bars[i];
        std::string w = Index(where, i);
        OnlyKeys(bar, w, {"index", "type", "size", "address", "prefetchable", "contents"});
        if (!bar.contains("size")) Fail(w, "needs a size");
        SimBar sim;
        // Without an index, a BAR takes its position in the list, so the first entry is BAR 0; an
        // explicit index is capped at 5.
        sim.index = int(bar.contains("index") ? Number(bar.at("index"), Join(w, "index"), 5) : i);
        std::string type = bar.contains("type") ? Text(bar.at("type"), Join(w, "type"), "mem32") : "mem32";
        if (type != "mem32" && type != "mem64" && type != "io")
            Fail(Join(w, "type"), "\"" + type + "\" is not one of mem32, mem64, io");
        sim.io = type == "io";
        sim.is64 = type == "mem64";
        sim.prefetchable = bar.contains("prefetchable") && Boolean(bar.at("prefetchable"), Join(w, "prefetchable"));
        // Sizes run up to 2^40 and must be powers of two: 0x1000 passes, while 0x1800 fails
        // because 0x1800 & 0x17FF is nonzero.
        sim.size = Number(bar.at("size"), Join(w, "size"), 1ull << 40);
        if (sim.size < (sim.io ? 4u : 16u) || (sim.size & (sim.size - 1)))
            Fail(Join(w, "size"), "must be a power of two of at least 16 (4 for I/O)");
        // The last register used must exist: a mem64 BAR at index 5 would need register 6 and
        // fails, and so would a mem64 BAR at index 1 on a bridge.
        if (sim.index + (sim.is64 ? 1 : 0) >= maxBars)
            Fail(Join(w, "index"), bridge ? "a bridge has BARs 0 and 1 only" : "must leave room in BARs 0-5");
        for (int k = 0; k <= (sim.is64 ? 1 : 0); ++k)
            if (!used.insert(sim.index + k).second) Fail(Join(w, "index"), "BAR register used twice");
        uint64_t address = bar.contains("address") ? Number(bar.at("address"), Join(w, "address"), sim.is64 ? UINT64_MAX : 0xFFFFFFFFull) : 0;
        // A 0x1000 BAR may sit at 0x2000 but not at 0x2800, whose low bits fall inside the size.
        if (address & (sim.size - 1)) Fail(Join(w, "address"), "must be aligned to the BAR's size");
        uint32_t offset = 0x10 + 4 * uint32_t(sim.index);
        if (sim.io) {
            // The writable mask is the size's complement, so writing all ones and reading back
            // reveals the size: a 0x1000 memory BAR reads back 0xFFFFF000 plus its flag bits. An
            // I/O BAR keeps bit 0 set and gets no memory behind it.
            b.Put(offset, (address & 0xFFFFFFFC) | 1, 4, uint32_t(~(sim.size - 1)) & 0xFFFFFFFC);
        } else {
            // Bit 2 marks a 64-bit BAR and bit 3 a prefetchable one; the low four bits stay
            // read-only.
            uint32_t flags = (sim.is64 ? 4u : 0u) | (sim.prefetchable ? 8u : 0u);
            b.Put(offset, (address & 0xFFFFFFF0) | flags, 4, uint32_t(~(sim.size - 1)) & 0xFFFFFFF0);
            // The upper register takes the high address dword and the high half of the mask: for a
            // 2^40 BAR the mask is 0xFFFFFF00.
            if (sim.is64) b.Put(offset + 4, address >> 32, 4, uint32_t(~(sim.size - 1) >> 32));
            // Backing memory is capped at 64 KiB whatever the BAR size, and any given contents
            // must fit in that capped buffer.
            sim.memory.assign(size_t(std::min<uint64_t>(sim.size, 65536)), 0);
            if (bar.contains("contents")) {
                std::vector<uint8_t> bytes = HexBytes(bar.at("contents"), Join(w, "contents"));
                if (bytes.size() > sim.memory.size()) Fail(Join(w, "contents"), "is larger than the BAR");
                std::copy(bytes.begin(), bytes.end(), sim.memory.begin());
            } else {
                // Believable register contents: a little pattern that shows in a dump.
                for (size_t k = 0; k < std::min<size_t>(sim.memory.size(), 256); ++k)
                    sim.memory[k] = uint8_t((k * 7 + f.bdf.Key()) & 0xFF);
            }
        }
        // Entries are kept in list order, not in index order.
        f.bars.push_back(std::move(sim));
    }
}

// Builds one function from its entry: identity and header registers first, then BARs, classic
// capabilities, configuration size and extended capabilities, and last the raw bytes, masks,
// failing reads and EEPROM, which may overwrite what came before. `seen` holds the key of every
// address already described in this machine.
void BuildFunction(SimMachine& m, const json& fn, const std::string& where, std::set<uint32_t>& seen) {
    OnlyKeys(fn, where, {"at", "name", "vendor", "device", "class", "revision", "header_type", "multifunction",
                         "subsystem_vendor", "subsystem", "command", "status", "primary_bus", "secondary_bus",
                         "subordinate_bus", "interrupt_pin", "interrupt_line", "config_size", "bars",
                         "capabilities", "extended_capabilities", "config", "rw", "w1c", "fail_reads", "eeprom"});
    if (!fn.contains("at")) Fail(where, "needs \"at\": \"bus:device.function\"");
    Bdf bdf = ParseBdf(fn.at("at"), Join(where, "at"));
    if (!seen.insert(bdf.Key()).second) Fail(Join(where, "at"), ToString(bdf) + " is described twice");
    if (!fn.contains("vendor")) Fail(where, "needs a vendor id");
    if (!fn.contains("device")) Fail(where, "needs a device id");
    // The function is added before its registers are written; if a later check fails, the build is
    // abandoned and the whole machine discarded.
    SimFunction& f = m.AddFunction(bdf);
    ConfigBuilder b(f);
    Params params{fn, where};
    auto param = [&](const char* key, uint64_t fallback, uint64_t max) { return params.Get(key, fallback, max); };
    // vendor and device were checked to be present, so their fallback of 0 is never used; a vendor
    // of 0 or 0xFFFF is refused because it reads as an empty slot.
    uint32_t vendor = uint32_t(param("vendor", 0, 0xFFFF));
    if (vendor == 0 || vendor == 0xFFFF) Fail(Join(where, "vendor"), "0000 and FFFF mean no function");
    uint32_t classCode = uint32_t(param("class", 0xFF0000, 0xFFFFFF));
    // Base class 06 is a bridge unless its subclass is 00 or 01, so class 0x060400 defaults to
    // header type 1, while 0x060000 and the default 0xFF0000 default to type 0.
    bool bridgeClass = (classCode >> 16) == 0x06 && ((classCode >> 8) & 0xFF) != 0x00 && ((classCode >> 8) & 0xFF) != 0x01;
    uint32_t headerType = uint32_t(param("header_type", bridgeClass ? 1 : 0, 1));
    bool multifunction = fn.contains("multifunction") && Boolean(fn.at("multifunction"), Join(where, "multifunction"));

    b.Put(0x00, vendor, 2);
    b.Put(0x02, param("device", 0, 0xFFFF), 2);
    // Command bits in 0x0547 are writable and Status bits in 0xF900 clear by writing 1; every
    // other bit keeps the value given or defaulted.
    b.Put(0x04, param("command", 0x0006, 0xFFFF), 2, 0x0547);
    b.Put(0x06, param("status", 0x0010, 0xFFFF), 2, 0, 0xF900);
    b.Put(0x08, param("revision", 0x01, 0xFF), 1);
    b.Put(0x09, classCode, 3);
    // Cache line size and latency timer are fully writable.
    b.Put(0x0C, 0x10, 1, 0xFF);
    b.Put(0x0D, 0x00, 1, 0xFF);
    // Bit 7 of the header type byte marks a multi-function device.
    b.Put(0x0E, headerType | (multifunction ? 0x80 : 0), 1);
    b.Put(0x3C, param("interrupt_line", 0xFF, 0xFF), 1, 0xFF);
    b.Put(0x3D, param("interrupt_pin", 0x01, 0x04), 1);
    if (headerType == 0) {
        b.Put(0x2C, param("subsystem_vendor", vendor, 0xFFFF), 2);
        b.Put(0x2E, param("subsystem", 0x0000, 0xFFFF), 2);
        // For the expansion ROM BAR, the enable bit and address bits from 11 up are writable, so
        // sizing reads back 0xFFFFF800, a 2 KiB ROM.
        b.Put(0x30, 0x00000000, 4, 0xFFFFF801);
    } else {
        // primary_bus defaults to the bus the function sits on.
        b.Put(0x18, param("primary_bus", bdf.bus, 0xFF), 1, 0xFF);
        b.Put(0x19, param("secondary_bus", 0, 0xFF), 1, 0xFF);
        b.Put(0x1A, param("subordinate_bus", 0, 0xFF), 1, 0xFF);
        b.Put(0x1B, 0x00, 1, 0xFF);
        // The I/O, memory and prefetchable windows start with the base above the limit, which
        // describes an empty window; a low digit of 1 in the I/O and prefetchable registers marks
        // 32-bit I/O and 64-bit prefetchable addressing.
        b.Put(0x1C, 0xF1, 1, 0xF0);
        b.Put(0x1D, 0x01, 1, 0xF0);
        b.Put(0x1E, 0x0000, 2, 0, 0xF900);
        b.Put(0x20, 0xFFF0, 2, 0xFFF0);
        b.Put(0x22, 0x0000, 2, 0xFFF0);
        b.Put(0x24, 0xFFF1, 2, 0xFFF0);
        b.Put(0x26, 0x0001, 2, 0xFFF0);
        b.Put(0x28, 0x00000000, 4, 0xFFFFFFFF);
        b.Put(0x2C, 0x00000000, 4, 0xFFFFFFFF);
        b.Put(0x30, 0x0000, 2, 0xFFFF);
        b.Put(0x32, 0x0000, 2, 0xFFFF);
        b.Put(0x38, 0x00000000, 4, 0xFFFFF801);
        b.Put(0x3E, 0x0000, 2, 0x0FFF);
        // These checks run after the header is written, but a failure still discards the whole
        // machine.
        for (const char* key : {"subsystem_vendor", "subsystem"})
            if (fn.contains(key)) Fail(Join(where, key), "a Type 1 header has no subsystem ids (use an ssvid capability)");
    }
    if (headerType == 0)
        for (const char* key : {"primary_bus", "secondary_bus", "subordinate_bus"})
            if (fn.contains(key)) Fail(Join(where, key), "only a Type 1 header has bus numbers");

    // The header type just chosen decides whether the bridge's limit of two BARs applies.
    if (fn.contains("bars")) BuildBars(f, b, fn.at("bars"), Join(where, "bars"), headerType == 1);

    // Classic capabilities, chained from 0x34, placed from 0x40 on unless "at" says where.
    uint8_t pcieType = 0xFF;
    // pcieType stays 0xFF unless a pcie capability sets it; hasPcie decides the default
    // configuration size.
    bool hasPcie = false;
    if (fn.contains("capabilities")) {
        const json& caps = fn.at("capabilities");
        std::string w = Join(where, "capabilities");
        if (!caps.is_array()) Fail(w, "must be a list");
        // next is where a capability without "at" goes: 0x40 first, then the dword after the
        // previous capability ends. previous is the offset whose link byte will point to the next
        // capability; 0x34 stands for the header's capability pointer itself.
        uint32_t next = 0x40;
        uint32_t previous = 0x34;
        for (size_t i = 0; i < caps.size(); ++i) {
            std::string cw = Index(w, i);
            if (!caps[i].is_object() || !caps[i].contains("type") || !caps[i].at("type").is_string())
                Fail(cw, "must be an object with a \"type\"");
            // An explicit "at" overrides the running position, and later capabilities without one
            // follow on from it.
            uint32_t at = caps[i].contains("at") ? uint32_t(Number(caps[i].at("at"), Join(cw, "at"), 0xFC)) : next;
            if (at < 0x40 || (at & 3)) Fail(Join(cw, "at"), "a capability lies at a multiple of 4 from 0x40 to 0xFC");
            // Place checks that the whole capability fits below 0x100 before writing it; pcieType
            // is set in both passes.
            uint32_t size = Place(b, at, 0x100, cw, "the 256-byte header", [&](ConfigBuilder& builder) {
                return BuildCapability(builder, caps[i], cw, at, &pcieType);
            });
            if (caps[i].at("type") == "pcie") hasPcie = true;
            // Links the capabilities in list order: the first offset goes into 0x34, and each
            // later one into the previous capability's byte at +1. With pm at 0x40 (8 bytes) and
            // then msi, 0x34 holds 0x40 and 0x41 holds 0x48. The last capability's link byte is
            // not written here.
            b.Put(previous == 0x34 ? 0x34 : previous + 1, at, 1);
            previous = at;
            next = Align4(at + size);
        }
        // Status bit 4 announces the list even when the description set status without it; the
        // masks are repeated because Put rewrites them.
        if (!caps.empty()) b.Put(0x06, b.Get(0x06, 2) | 0x0010, 2, 0, 0xF900);
    }
    // A function with a PCIe capability defaults to 4096 bytes and any other to 256; no other size
    // is accepted.
    uint32_t cfgSize = uint32_t(param("config_size", hasPcie ? 4096 : 256, 4096));
    if (cfgSize != 256 && cfgSize != 4096) Fail(Join(where, "config_size"), "must be 256 or 4096");
    f.cfgSize = cfgSize;

    if (fn.contains("extended_capabilities")) {
        const json& caps = fn.at("extended_capabilities");
        std::string w = Join(where, "extended_capabilities");
        if (!caps.is_array()) Fail(w, "must be a list");
        // Extended capabilities lie above 0x100, so they need the 4096-byte space; an empty list
        // is allowed either way.
        if (cfgSize != 4096 && !caps.empty()) Fail(w, "needs a 4096-byte configuration space");
        uint32_t next = 0x100;
        // previous is not used for the first entry, which must lie at 0x100 and is linked from
        // nowhere.
        uint32_t previous = 0;
        for (size_t i = 0; i < caps.size(); ++i) {
            std::string cw = Index(w, i);
            if (!caps[i].is_object() || !caps[i].contains("type") || !caps[i].at("type").is_string())
                Fail(cw, "must be an object with a \"type\"");
            uint32_t at = caps[i].contains("at") ? uint32_t(Number(caps[i].at("at"), Join(cw, "at"), 0xFFC)) : next;
            if (at < 0x100 || (at & 3)) Fail(Join(cw, "at"), "an extended capability lies at a multiple of 4 from 0x100 on");
            if (i == 0 && at != 0x100) Fail(Join(cw, "at"), "the first extended capability lies at 0x100");
            uint32_t size = Place(b, at, 0x1000, cw, "the configuration space", [&](ConfigBuilder& builder) {
                return BuildExtended(builder, caps[i], cw, at, pcieType);
            });
            // Sets the next offset in bits 31:20 of the previous header and keeps its ID and
            // version: a header of 0x00010001 at 0x100, followed by a capability at 0x148, becomes
            // 0x14810001. The header had zero masks and gets zero masks again.
            if (i > 0) b.Put(previous, (b.Get(previous, 4) & 0x000FFFFF) | (at << 20), 4);
            previous = at;
            next = Align4(at + size);
        }
    }

    // Raw bytes and masks, applied last.
    if (fn.contains("config")) {
        const json& raw = fn.at("config");
        std::string w = Join(where, "config");
        if (!raw.is_object()) Fail(w, "must be an object of offset: \"hex bytes\"");
        for (auto it = raw.begin(); it != raw.end(); ++it) {
            std::string kw = Join(w, it.key());
            // Keys are offsets written as text, such as "0x40" or "64"; wrapping the key in a json
            // value lets Number parse it by the same rules.
            uint32_t offset = uint32_t(Number(json(it.key()), kw, 0xFFF));
            std::vector<uint8_t> bytes = HexBytes(it.value(), kw);
            // The bound is the full 4096 bytes even when config_size is 256.
            if (offset + bytes.size() > 0x1000) Fail(kw, "runs past the end of the configuration space");
            // Bytes are stored directly with the masks untouched, overriding anything built above.
            for (size_t k = 0; k < bytes.size(); ++k) f.config[offset + k] = bytes[k];
        }
    }
    for (const char* maskKey : {"rw", "w1c"}) {
        if (!fn.contains(maskKey)) continue;
        const json& masks = fn.at(maskKey);
        std::string w = Join(where, maskKey);
        if (!masks.is_object()) Fail(w, "must be an object of offset: mask dword");
        for (auto it = masks.begin(); it != masks.end(); ++it) {
            std::string kw = Join(w, it.key());
            uint32_t offset = uint32_t(Number(json(it.key()), kw, 0xFFC));
            if (offset & 3) Fail(kw, "masks are given per dword: the offset must be a multiple of 4");
            uint32_t mask = uint32_t(Number(it.value(), kw, 0xFFFFFFFF));
            // Each entry replaces the four mask bytes of its dword outright.
            auto& target = std::string(maskKey) == "rw" ? f.rwMask : f.w1cMask;
            for (int k = 0; k < 4; ++k) target[offset + k] = uint8_t(mask >> (8 * k));
        }
    }
    if (fn.contains("fail_reads")) {
        const json& list = fn.at("fail_reads");
        std::string w = Join(where, "fail_reads");
        if (!list.is_array()) Fail(w, "must be a list of register offsets");
        for (size_t i = 0; i < list.size(); ++i)
            f.failingReads[uint32_t(Number(list[i], Index(w, i), 0xFFF)) & 0xFFC] = -1;
    }
    if (fn.contains("eeprom")) {
        std::string message;
        // The error is thrown with an empty key path, so the reader's message appears as it stands
        // after the machine's name.
        if (!ApplyEepromDescription(m, f, fn.at("eeprom"), Join(where, "eeprom"), &message)) throw DescriptionError{"", message};
    }
}

// Applies the top-level settings, then builds each function in list order; the first failing check
// ends the build. `seen` is shared by all functions, so a duplicate address anywhere in the list
// is caught.
void BuildMachine(SimMachine& m, const json& root) {
    OnlyKeys(root, "", {"name", "comment", "administrator", "memory_top", "ecam_base", "acpi", "functions"});
    if (root.contains("name")) {
        // A name in the description replaces the file name that ParseSimMachine set.
        m.SetName(Text(root.at("name"), "name", "Demo PC"));
    }
    if (root.contains("administrator")) m.SetAdministrator(Boolean(root.at("administrator"), "administrator"));
    // memory_top may be at most 2^46.
    if (root.contains("memory_top")) m.SetMemoryTop(Number(root.at("memory_top"), "memory_top", 1ull << 46));
    if (root.contains("ecam_base") && !root.at("ecam_base").is_null()) {
        // ECAM takes 256 MB, and capping the base at UINT64_MAX minus that keeps the window below
        // 2^64. A null ecam_base leaves the setting untouched.
        uint64_t base = Number(root.at("ecam_base"), "ecam_base", UINT64_MAX - (256ull << 20));
        if (base & ((256ull << 20) - 1)) Fail("ecam_base", "must be aligned to 256 MB");
        m.SetEcamBase(base);
    }
    if (root.contains("acpi")) {
        const json& acpi = root.at("acpi");
        OnlyKeys(acpi, "acpi", {"rsdp", "rsdt", "firmware_table"});
        uint64_t rsdp = acpi.contains("rsdp") ? Number(acpi.at("rsdp"), "acpi.rsdp", 0xFFFEC) : 0xF6A40;
        // With Number's cap of 0xFFFEC and the 16-byte alignment, the highest accepted root
        // pointer is 0xFFFE0; the default 0xF6A40 meets both rules.
        if (rsdp < 0xE0000 || (rsdp & 15)) Fail("acpi.rsdp", "the root pointer lies on a 16-byte boundary from 0xE0000 to 0xFFFFF");
        uint64_t rsdt = acpi.contains("rsdt") ? Number(acpi.at("rsdt"), "acpi.rsdt", 0xFFFFFFFF) : 0x7FFE0000;
        m.InstallAcpiTables(rsdp, rsdt);
        if (acpi.contains("firmware_table")) m.SetFirmwareTablesEnabled(Boolean(acpi.at("firmware_table"), "acpi.firmware_table"));
    } else {
        // Without an acpi section, firmware tables are turned off; with one, firmware_table
        // decides when it is given.
        m.SetFirmwareTablesEnabled(false);
    }
    if (!root.contains("functions")) Fail("functions", "is missing: a machine needs a list of functions");
    const json& functions = root.at("functions");
    if (!functions.is_array()) Fail("functions", "must be a list");
    std::set<uint32_t> seen;
    for (size_t i = 0; i < functions.size(); ++i) BuildFunction(m, functions[i], Index("functions", i), seen);
}

// The line and column of a byte position, for parse errors.
std::string LineOf(const std::string& text, size_t position) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Parses description text into a SimMachine named `name`, or returns null with *error set to
// "name: key path: problem". JSON syntax errors are reported with a line and column. Otherwise the
// state and description folders are set before the build, which may need them, and any
// DescriptionError or library exception from the build becomes the message.
std::shared_ptr<SimMachine> ParseSimMachine(const std::string& text, const std::string& name,
                                            const std::string& stateDir, std::string* error,
                                            const std::string& descriptionDir) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's message is cut to the text after its last ": ", since LineOf gives the
        // position instead; e.byte is treated as one-based.
        std::string what = e.what();
        size_t colon = what.rfind(": ");
        *error = name + ": " + LineOf(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" +
                 (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
        return nullptr;
    } catch (const json::exception& e) {
        *error = name + ": not a usable JSON text (" + e.what() + ")";
        return nullptr;
    }
    auto m = std::make_shared<SimMachine>();
    m->SetName(name);
    m->SetStateDir(stateDir);
    m->SetDescriptionDir(descriptionDir);
    try {
        BuildMachine(*m, root);
    } catch (const DescriptionError& e) {
        *error = e.where.empty() ? name + ": " + e.what : name + ": " + e.where + ": " + e.what;
        return nullptr;
    } catch (const json::exception& e) {
        *error = name + ": " + e.what();
        return nullptr;
    }
    return m;
}

// Reads a description file and parses it, using the path as the machine's name in messages. A
// directory is refused with its own message before any read.
std::shared_ptr<SimMachine> LoadSimMachine(const std::string& path, std::string* error) {
    std::error_code directoryError;
    if (std::filesystem::is_directory(path, directoryError)) {
        *error = path + ": is a directory, not a machine description";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a hard read error is reported here; an empty file is read as empty text and left to the
    // JSON parser.
    if (in.bad()) {
        *error = path + ": cannot be read";
        return nullptr;
    }
    // The machine's own files (driver folder, services, EEPROM contents) live beside
    // nothing of the repository: under the user's state folder, one per description.
    std::filesystem::path file(path);
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // The state base is XDG_STATE_HOME when it is set and non-empty, else $HOME/.local/state, else
    // the system's temporary folder.
    std::filesystem::path base = stateHome && *stateHome ? std::filesystem::path(stateHome)
                                 : home && *home       ? std::filesystem::path(home) / ".local" / "state"
                                                       : std::filesystem::temp_directory_path();
    std::error_code ec;
    // The folder name is the file's stem plus the low 32 bits of a hash of its canonical path as
    // eight hex digits, so two demo.json files in different folders get separate state.
    // weakly_canonical reports errors through ec instead of throwing, and std::hash is
    // implementation-defined, so the digits may differ between standard libraries.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    std::string stem = file.stem().string();
    std::size_t hash = std::hash<std::string>{}(canonical.string());
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%08zx", hash & 0xFFFFFFFFu);
    std::filesystem::path stateDir = base / "quillon64" / "machines" / (stem + suffix);
    // QUILLON64_MACHINE_STATE, when non-empty, replaces the whole state path, not just its base.
    if (const char* overrideDir = std::getenv("QUILLON64_MACHINE_STATE"); overrideDir && *overrideDir)
        stateDir = overrideDir;
    // A bare file name has no parent, so its folder is the current one.
    std::string descriptionDir = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    // The description's folder must be known while its functions are built (an EEPROM's
    // initial contents are named relative to it), so it is handed over before parsing.
    return ParseSimMachine(text.str(), path, stateDir.string(), error, descriptionDir);
}

}  // namespace machine

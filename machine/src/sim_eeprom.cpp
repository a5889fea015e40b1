// The EEPROM controllers of the simulated chips. Each is written from what the chip does:
// a command register whose start bit stays set while the controller works, an address/data
// register pair in front of an SPI EEPROM, or a serial-flash engine that issues one flash
// opcode at a time. docs/eeprom-controllers.md describes them and the description entry.
#include "machine/sim_eeprom.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace machine {

namespace {

constexpr uint64_t kUs = 1000;
constexpr size_t kLargestPart = 16u << 20;       // three address bytes
constexpr uintmax_t kLargestContentsFile = 64u << 20;

uint32_t Merge(uint32_t old, uint32_t value, uint32_t byteMask) {
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (byteMask & (1u << i)) mask |= 0xFFu << (8 * i);
    return (old & ~mask) | (value & mask);
}

}  // namespace

// ---- The part and its contents file.

SimEeprom::SimEeprom(std::string controller, size_t size)
    : m_contents(size, 0xFF), m_controller(std::move(controller)) {}

SimEeprom::~SimEeprom() = default;

uint16_t SimEeprom::Word(uint32_t byteAddress) const {
    size_t size = m_contents.size();
    return uint16_t(m_contents[byteAddress % size] | (m_contents[(byteAddress + 1) % size] << 8));
}

void SimEeprom::SetContents(const std::vector<uint8_t>& bytes) {
    std::fill(m_contents.begin(), m_contents.end(), 0xFF);
    std::copy(bytes.begin(), bytes.begin() + std::min(bytes.size(), m_contents.size()), m_contents.begin());
    Save();
}

void SimEeprom::Start(SimMachine& machine, uint64_t durationNs, int operation, int readAddress) {
    m_running = true;
    m_readAddress = readAddress;
    m_doneAtNs = machine.NowNs() + durationNs;
    m_readsLeft = m_faults.busyReads;
    m_operation = operation;
    // A read of the address of a counted hang_at fault hangs while the count lasts.
    m_countedHang = false;
    if (readAddress >= 0 && readAddress == m_faults.hangAt && m_faults.hangCount > 0) {
        --m_faults.hangCount;
        m_countedHang = true;
    }
}

bool SimEeprom::Busy(SimMachine& machine, bool isRead) {
    if (!m_running) return false;
    // A read of the address of the hang_at fault goes on while the fault is set (a counted
    // one until it is given up).
    const bool hangs = m_countedHang || (m_faults.hangCount < 0 && m_faults.hangAt >= 0 && m_readAddress == m_faults.hangAt);
    if (!m_faults.stuck && !hangs && machine.NowNs() >= m_doneAtNs && m_readsLeft <= 0) {
        m_running = false;
        Complete(m_doneAtNs, m_operation);
        return false;
    }
    if (isRead && m_readsLeft > 0) --m_readsLeft;
    return true;
}

bool SimEeprom::BusyAtWrite(SimMachine& machine) {
    if (m_running && m_countedHang) {
        m_running = false;
        m_countedHang = false;
    }
    return Busy(machine, false);
}

uint16_t SimEeprom::ReadPart(uint32_t byteAddress) {
    ++m_stats.reads;
    if (m_faults.badReads != 0 && (m_faults.badReadAt < 0 || uint32_t(m_faults.badReadAt) == byteAddress)) {
        if (m_faults.badReads > 0) --m_faults.badReads;
        return 0x0000;
    }
    return Word(byteAddress);
}

void SimEeprom::WritePart(uint32_t byteAddress, uint16_t word, bool programOnly) {
    ++m_stats.writes;
    m_stats.writtenAddresses.push_back(byteAddress);
    if (m_faults.noTake != 0) {
        if (m_faults.noTake > 0) --m_faults.noTake;
        return;
    }
    size_t size = m_contents.size();
    uint8_t* low = &m_contents[byteAddress % size];
    uint8_t* high = &m_contents[(byteAddress + 1) % size];
    if (programOnly) {  // a flash only clears bits; an erase sets them again
        *low &= uint8_t(word);
        *high &= uint8_t(word >> 8);
    } else {
        *low = uint8_t(word);
        *high = uint8_t(word >> 8);
    }
    Save();
}

void SimEeprom::ErasePart() {
    ++m_stats.erases;
    std::fill(m_contents.begin(), m_contents.end(), 0xFF);
    Save();
}

void SimEeprom::Save() {
    if (m_file.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(m_file);
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temporary = path;
    temporary += ".new";
    std::string error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << EepromContentsText(m_contents, "contents of the simulated " + m_controller + " EEPROM");
        out.close();
        if (!out) error = std::strerror(errno);
    }
    if (error.empty()) {
        fs::rename(temporary, path, ec);
        if (ec) error = ec.message();
    }
    if (!error.empty()) {
        if (m_saveError.empty()) std::cerr << "quillon64: " << m_file << ": cannot be written (" << error << ")\n";
        m_saveError = error;
        fs::remove(temporary, ec);
    } else {
        m_saveError.clear();
    }
}

bool ReadEepromContentsText(const std::string& text, std::vector<uint8_t>* bytes, std::string* error) {
    bytes->clear();
    size_t line = 1;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else {
            size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '#') ++i;
            std::string token = text.substr(start, i - start);
            if (token.size() != 2 || !std::isxdigit(static_cast<unsigned char>(token[0])) ||
                !std::isxdigit(static_cast<unsigned char>(token[1]))) {
                *error = "line " + std::to_string(line) + ": \"" + token.substr(0, 16) +
                         "\" is not a byte of two hexadecimal digits";
                return false;
            }
            bytes->push_back(uint8_t(std::stoul(token, nullptr, 16)));
        }
    }
    return true;
}

std::string EepromContentsText(const std::vector<uint8_t>& bytes, const std::string& comment) {
    size_t used = bytes.size();
    while (used > 0 && bytes[used - 1] == 0xFF) --used;
    std::string text = "# " + comment + "; bytes from address 0, the rest 0xFF\n";
    char hex[4];
    for (size_t i = 0; i < used; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        text += hex;
        text += (i % 16 == 15 || i + 1 == used) ? '\n' : ' ';
    }
    return text;
}

namespace {

// ---- Command registers: one register holds the data word (bits 31:16), the address and the
// operation; writing it with bit 0 set starts the transaction, and the controller clears
// bit 0 when it is done. A read transaction leaves the word in bits 31:16. While it works,
// the controller ignores new commands.

enum class CommandLayout {
    Eight,  // bits 15:8 byte address, bits 7:1 operation (the switch and bridge families)
    Uart,   // bits 11:5 word address, bit 4 read, bit 3 write
};

struct CommandCodes {
    CommandLayout layout;
    uint32_t readCode, writeCode;  // bits 7:0 without the start bit (Eight layout)
};

enum Operation { kNone = 0, kReadWord = 1, kWriteWord = 2 };

class CommandRegisterEeprom : public SimEeprom {
public:
    CommandRegisterEeprom(const std::string& name, size_t size, CommandCodes codes, uint64_t readNs, uint64_t writeNs)
        : SimEeprom(name, size), m_codes(codes), m_readNs(readNs), m_writeNs(writeNs) {}

    uint32_t Read(SimMachine& machine, SimFunction&, uint32_t) override {
        Busy(machine, true);
        return m_register;
    }

    void Write(SimMachine& machine, SimFunction&, uint32_t, uint32_t value, uint32_t byteMask) override {
        if (BusyAtWrite(machine)) return;
        m_register = Merge(m_register, value, byteMask);
        if (!(m_register & 1)) return;
        int operation = kNone;
        if (m_codes.layout == CommandLayout::Eight) {
            m_address = (m_register >> 8) & 0xFE;
            uint32_t code = m_register & 0xFE;
            operation = code == m_codes.readCode ? kReadWord : code == m_codes.writeCode ? kWriteWord : kNone;
        } else {
            m_address = ((m_register >> 5) & 0x7F) * 2;
            bool read = m_register & 0x10, write = m_register & 0x08;
            operation = read && !write ? kReadWord : write && !read ? kWriteWord : kNone;
        }
        m_word = uint16_t(m_register >> 16);
        Start(machine, operation == kWriteWord ? m_writeNs : m_readNs, operation,
              operation == kReadWord ? int(m_address) : -1);
    }

protected:
    void Complete(uint64_t, int operation) override {
        if (operation == kReadWord) m_register = (uint32_t(ReadPart(m_address)) << 16) | (m_register & 0xFFFF);
        if (operation == kWriteWord) WritePart(m_address, m_word, false);
        m_register &= ~1u;
    }

private:
    CommandCodes m_codes;
    uint64_t m_readNs, m_writeNs;
    uint32_t m_register = 0;
    uint32_t m_address = 0;
    uint16_t m_word = 0;
};

// ---- Address/data register and control register in front of an SPI EEPROM. The control
// register takes a command byte: bit 0 starts it, bits 3:1 are the EEPROM opcode (3 read,
// 6 write enable, 4 write disable, 2 write, 5 read status). Bit 9 is set while the controller
// shifts a command; bit 8 holds the EEPROM's write-in-progress bit as the last status read
// found it. The address/data register holds the byte address in bits 15:0 and the data word
// in bits 31:16; a read leaves the word there.

class AddressDataEeprom : public SimEeprom {
public:
    AddressDataEeprom(const std::string& name, size_t size, uint32_t controlOffset, uint32_t dataOffset,
                      uint64_t shiftNs, uint64_t writeNs)
        : SimEeprom(name, size), m_controlOffset(controlOffset), m_dataOffset(dataOffset), m_shiftNs(shiftNs),
          m_writeNs(writeNs) {}

    uint32_t Read(SimMachine& machine, SimFunction&, uint32_t offset) override {
        if (offset == m_controlOffset) {
            bool busy = Busy(machine, true);
            return (m_control & 0xFF) | (busy ? 0x201u : 0u) | (m_wipSeen ? 0x100u : 0u);
        }
        Busy(machine, false);
        return m_data;
    }

    void Write(SimMachine& machine, SimFunction&, uint32_t offset, uint32_t value, uint32_t byteMask) override {
        bool busy = BusyAtWrite(machine);
        if (offset == m_dataOffset) {
            m_data = Merge(m_data, value, byteMask);
            return;
        }
        if (busy) return;
        m_control = Merge(m_control, value, byteMask) & 0xFF;
        if (m_control & 1) {
            const int opcode = int((m_control >> 1) & 7);
            Start(machine, m_shiftNs, opcode, opcode == 3 ? int(m_data & 0xFFFE) : -1);
        }
    }

protected:
    void Complete(uint64_t atNs, int opcode) override {
        bool writing = atNs < m_writeDoneNs;
        switch (opcode) {
        case 3:
            m_data = (uint32_t(writing ? 0xFFFF : ReadPart(m_data & 0xFFFE)) << 16) | (m_data & 0xFFFF);
            break;
        case 6:
            if (!writing) m_writeEnabled = true;
            break;
        case 4:
            if (!writing) m_writeEnabled = false;
            break;
        case 2:
            if (!writing && m_writeEnabled) {
                WritePart(m_data & 0xFFFE, uint16_t(m_data >> 16), false);
                m_writeDoneNs = atNs + m_writeNs;
                m_writeEnabled = false;
            }
            break;
        case 5:
            m_wipSeen = writing;
            break;
        default:
            break;
        }
        m_control &= ~1u;
    }

private:
    uint32_t m_controlOffset, m_dataOffset;
    uint64_t m_shiftNs, m_writeNs;
    uint32_t m_control = 0, m_data = 0;
    bool m_writeEnabled = false, m_wipSeen = false;
    uint64_t m_writeDoneNs = 0;
};

// ---- The serial-flash engine. Control register: bit 31 the address mode (set: three address
// bytes), bits 23:16 the flash opcode, bit 5 the engine enable, bit 0 start (cleared when the
// opcode is done). Data register: writes give the byte address (bits 15:0) and the data word
// (bits 31:16); after a read (0x03) it holds the word in bits 31:16; after read-status (0x05)
// it shows the flash's status, live, in bits 7:0 and again in bits 23:16 (bit 0 busy, bit 1
// write-enable latch) until the register is written or another opcode runs.
//
// The flash: 0x06 sets the write-enable latch, 0x04 clears it, 0x02 programs a word (it can
// only clear bits) and 0xC7 (or 0x60) erases everything to 0xFF, both only with the latch set
// and both ending it; while it programs or erases, the flash ignores every opcode but the
// status read and reads as all ones. A flash of more than 64 KB takes three address bytes,
// a smaller one two; given the other number it misreads the address: a read answers with
// shifted bytes of another place and a program is not accepted (the latch still ends).

class SerialFlashEeprom : public SimEeprom {
public:
    SerialFlashEeprom(const std::string& name, size_t size, uint32_t controlOffset, uint32_t dataOffset,
                      uint64_t opcodeNs, uint64_t programNs, uint64_t eraseNs)
        : SimEeprom(name, size), m_controlOffset(controlOffset), m_dataOffset(dataOffset), m_opcodeNs(opcodeNs),
          m_programNs(programNs), m_eraseNs(eraseNs), m_threeByteAddresses(size > 0x10000) {}

    uint32_t Read(SimMachine& machine, SimFunction&, uint32_t offset) override {
        if (offset == m_controlOffset) {
            bool busy = Busy(machine, true);
            return busy ? (m_control | 1) : m_control;
        }
        Busy(machine, false);
        if (m_statusLive) {
            uint32_t status = Status(machine.NowNs());
            return status | (status << 16);
        }
        return m_received;
    }

    void Write(SimMachine& machine, SimFunction&, uint32_t offset, uint32_t value, uint32_t byteMask) override {
        bool busy = BusyAtWrite(machine);
        if (offset == m_dataOffset) {
            m_latch = Merge(m_latch, value, byteMask);
            m_received = m_latch;
            m_statusLive = false;
            return;
        }
        if (busy) return;
        m_control = Merge(m_control, value, byteMask);
        if (!(m_control & 1)) return;
        if (!(m_control & 0x20)) {  // the engine is not enabled: nothing runs
            m_control &= ~1u;
            return;
        }
        m_opcodeThreeBytes = (m_control & 0x80000000u) != 0;
        const int opcode = int((m_control >> 16) & 0xFF);
        Start(machine, m_opcodeNs, opcode, opcode == 0x03 ? int(m_latch & 0xFFFF) : -1);
    }

protected:
    void Complete(uint64_t atNs, int opcode) override {
        m_control &= ~1u;
        bool busy = FlashBusy(atNs);
        if (opcode != 0x05) m_statusLive = false;
        switch (opcode) {
        case 0x05:
            m_statusLive = true;
            break;
        case 0x06:
            if (!busy) m_writeEnabled = true;
            break;
        case 0x04:
            if (!busy) m_writeEnabled = false;
            break;
        case 0x03: {
            uint32_t address = m_latch & 0xFFFF;
            uint16_t word = busy ? 0xFFFF : ReadFlash(address);
            m_received = (uint32_t(word) << 16) | address;
            break;
        }
        case 0x02:
            if (busy || !m_writeEnabled) break;
            m_writeEnabled = false;
            if (m_opcodeThreeBytes != m_threeByteAddresses) break;  // misframed: not accepted
            WritePart(m_latch & 0xFFFF, uint16_t(m_latch >> 16), true);
            m_flashDoneNs = atNs + m_programNs;
            break;
        case 0xC7:
        case 0x60:
            if (busy || !m_writeEnabled) break;
            m_writeEnabled = false;
            if (Faults().eraseBusy) {
                m_eraseNeverEnds = true;
                break;
            }
            ErasePart();
            m_flashDoneNs = atNs + m_eraseNs;
            break;
        default:
            break;
        }
    }

private:
    // An erase that hangs stays busy while the fault is set; once a test takes the fault away
    // the flash answers again, its cells as they were.
    bool FlashBusy(uint64_t atNs) const { return (m_eraseNeverEnds && Faults().eraseBusy) || atNs < m_flashDoneNs; }

    // Status byte: bit 0 busy, bit 1 the write-enable latch (which stays set until a program
    // or erase ends).
    uint32_t Status(uint64_t atNs) const {
        bool busy = FlashBusy(atNs);
        return (busy ? 1u : 0u) | ((m_writeEnabled || busy) ? 2u : 0u);
    }

    uint16_t ReadFlash(uint32_t address) {
        if (m_opcodeThreeBytes == m_threeByteAddresses) return ReadPart(address);
        ++Stats().reads;
        size_t size = m_contents.size();
        auto byte = [&](uint64_t at) -> uint32_t { return m_contents[at % size]; };
        if (!m_threeByteAddresses) {
            // Three address bytes to a two-byte flash: the top two are its address, the third
            // clocks out its first byte, and the word read is made of the next two.
            uint64_t at = address >> 8;
            return uint16_t(byte(at + 1) | (byte(at + 2) << 8));
        }
        // Two address bytes to a three-byte flash: the first data byte completes its address
        // (the line idles high meanwhile), the second is its first byte.
        uint64_t at = uint64_t(address & 0xFFFF) << 8;
        return uint16_t(0xFF | (byte(at) << 8));
    }

    uint32_t m_controlOffset, m_dataOffset;
    uint64_t m_opcodeNs, m_programNs, m_eraseNs;
    bool m_threeByteAddresses;
    uint32_t m_control = 0, m_latch = 0, m_received = 0;
    bool m_statusLive = false, m_writeEnabled = false, m_opcodeThreeBytes = false, m_eraseNeverEnds = false;
    uint64_t m_flashDoneNs = 0;
};

// ---- The description entry.

struct EntryError {
    std::string where, what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw EntryError{where, what}; }

std::string Join(const std::string& path, const std::string& key) { return path + "." + key; }

int64_t Integer(const nlohmann::json& value, const std::string& where, int64_t min, int64_t max) {
    const std::string range = "must lie between " + std::to_string(min) + " and " + std::to_string(max);
    int64_t result = 0;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            Fail(where, range);
        result = value.get<int64_t>();
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        errno = 0;
        char* end = nullptr;
        bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        long long parsed = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
        if (text.empty() || *end != 0 || (hex && text.size() == 2) || std::isspace(static_cast<unsigned char>(text[0])))
            Fail(where, "\"" + text + "\" is not a number");
        if (errno == ERANGE) Fail(where, range);
        result = parsed;
    } else if (value.is_number_float()) {
        // JSON numbers beyond 64 bits are read as floating point.
        double number = value.get<double>();
        if (number >= 18446744073709551616.0 || number <= -18446744073709551616.0) Fail(where, "is too large for 64 bits");
        Fail(where, "must be a whole number");
    } else {
        Fail(where, "must be a number");
    }
    if (result < min || result > max) Fail(where, range);
    return result;
}

bool Flag(const nlohmann::json& value, const std::string& where) {
    if (!value.is_boolean()) Fail(where, "must be true or false");
    return value.get<bool>();
}

std::string Text(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string() || value.get<std::string>().empty()) Fail(where, "must be a file name");
    return value.get<std::string>();
}

Bdf FunctionAt(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "must be a text \"bus:device.function\"");
    const std::string text = value.get<std::string>();
    Bdf bdf;
    if (!FromString(text, &bdf)) Fail(where, "\"" + text + "\" is not \"bus:device.function\"");
    return bdf;
}

std::string Resolve(const std::string& name, const std::string& folder) {
    std::filesystem::path path(name);
    if (path.is_absolute() || folder.empty()) return path.string();
    return (std::filesystem::path(folder) / path).string();
}

// Reads a contents file; false when it does not exist.
bool LoadContentsFile(const std::string& path, const std::string& where, std::vector<uint8_t>* bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return false;
    if (!fs::is_regular_file(status)) Fail(where, path + " is not a file");
    uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kLargestContentsFile) Fail(where, path + " is too large for a contents file");
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(where, path + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ReadEepromContentsText(text.str(), bytes, &error)) Fail(where, path + ": " + error);
    return true;
}

struct ControllerKind {
    const char* name;
    size_t defaultSize;
};

const ControllerKind kControllers[] = {
    {"command_dc", 256},        {"command_bc", 256},        {"command_70", 256},
    {"command_c8", 256},        {"uart_dc", 128},           {"address_data_a0", 512},
    {"address_data_e4", 512},   {"serial_flash_87c", 65536}, {"serial_flash_308", 65536},
};

void BuildEeprom(SimMachine& machine, SimFunction& function, const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) Fail(where, "must be an object with a \"controller\"");
    static const std::set<std::string> kKeys = {"controller", "size", "file", "initial_file", "initial", "also_at",
                                                "read_us", "write_us", "erase_us", "faults"};
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!kKeys.count(it.key())) Fail(Join(where, it.key()), "is not a known key here");
    if (!entry.contains("controller") || !entry.at("controller").is_string()) Fail(where, "needs a \"controller\"");
    const std::string name = entry.at("controller").get<std::string>();
    const ControllerKind* kind = nullptr;
    for (const auto& k : kControllers)
        if (name == k.name) kind = &k;
    if (!kind) {
        std::string known;
        for (const auto& k : kControllers) known += std::string(known.empty() ? "" : ", ") + k.name;
        Fail(Join(where, "controller"), "\"" + name + "\" is not one of " + known);
    }
    const bool serial = name.rfind("serial_flash", 0) == 0;
    const bool split = name == "command_dc" || name == "command_bc";

    auto number = [&](const char* key, int64_t fallback, int64_t min, int64_t max) {
        return entry.contains(key) ? Integer(entry.at(key), Join(where, key), min, max) : fallback;
    };
    size_t size = size_t(number("size", int64_t(kind->defaultSize), 2, int64_t(kLargestPart)));
    if (size % 2) Fail(Join(where, "size"), "must be even: the part holds 16-bit words");
    if (!serial && size > 0x10000) Fail(Join(where, "size"), "must be at most 65536 for this controller");

    // Times in microseconds: a read transaction (for the serial flash: any opcode), a write
    // or program, and the serial flash's erase.
    const bool uart = name == "uart_dc";
    const bool addressData = name.rfind("address_data", 0) == 0;
    uint64_t readNs = uint64_t(number("read_us", serial ? 5 : uart ? 1000 : addressData ? 50 : 20, 0, 600000000)) * kUs;
    uint64_t writeNs = uint64_t(number("write_us", serial ? 700 : uart ? 10000 : 5000, 0, 600000000)) * kUs;
    if (!serial && entry.contains("erase_us")) Fail(Join(where, "erase_us"), "only a serial flash has an erase");
    uint64_t eraseNs = uint64_t(number("erase_us", 1000000, 0, 600000000)) * kUs;

    std::shared_ptr<SimEeprom> model;
    uint32_t offsets[2] = {0, 0};
    int offsetCount = 1;
    if (name == "command_dc" || name == "command_bc") {
        offsets[0] = name == "command_dc" ? 0xDC : 0xBC;
        model = std::make_shared<CommandRegisterEeprom>(name, size, CommandCodes{CommandLayout::Eight, 0x40, 0x62},
                                                        readNs, writeNs);
    } else if (name == "command_70") {
        offsets[0] = 0x70;
        model = std::make_shared<CommandRegisterEeprom>(name, size, CommandCodes{CommandLayout::Eight, 0x00, 0x02},
                                                        readNs, writeNs);
    } else if (name == "command_c8") {
        offsets[0] = 0xC8;
        model = std::make_shared<CommandRegisterEeprom>(name, size, CommandCodes{CommandLayout::Eight, 0x40, 0x42},
                                                        readNs, writeNs);
    } else if (uart) {
        offsets[0] = 0xDC;
        model = std::make_shared<CommandRegisterEeprom>(name, size, CommandCodes{CommandLayout::Uart, 0, 0}, readNs,
                                                        writeNs);
    } else if (addressData) {
        bool a0 = name == "address_data_a0";
        offsets[0] = a0 ? 0xA0 : 0xE4;
        offsets[1] = a0 ? 0xA4 : 0xE8;
        offsetCount = 2;
        model = std::make_shared<AddressDataEeprom>(name, size, offsets[0], offsets[1], readNs, writeNs);
    } else {
        bool gs95 = name == "serial_flash_87c";
        offsets[0] = gs95 ? 0x87C : 0x308;
        offsets[1] = gs95 ? 0x880 : 0x30C;
        offsetCount = 2;
        if (function.cfgSize < 4096)
            Fail(where, "a serial flash's registers lie beyond 0xFF: the function needs a 4096-byte configuration space");
        model = std::make_shared<SerialFlashEeprom>(name, size, offsets[0], offsets[1], readNs, writeNs, eraseNs);
    }

    // Faults.
    if (entry.contains("faults")) {
        const nlohmann::json& faults = entry.at("faults");
        std::string w = Join(where, "faults");
        if (!faults.is_object()) Fail(w, "must be an object");
        EepromFaults& f = model->Faults();
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            std::string kw = Join(w, it.key());
            if (it.key() == "stuck") f.stuck = Flag(it.value(), kw);
            else if (it.key() == "busy_reads") f.busyReads = int(Integer(it.value(), kw, 0, 100000000));
            else if (it.key() == "no_take") f.noTake = int(Integer(it.value(), kw, -1, 100000000));
            else if (it.key() == "bad_reads") f.badReads = int(Integer(it.value(), kw, -1, 100000000));
            else if (it.key() == "bad_read_at") f.badReadAt = int(Integer(it.value(), kw, 0, int64_t(kLargestPart) - 2));
            else if (it.key() == "erase_busy" && serial) f.eraseBusy = Flag(it.value(), kw);
            else if (it.key() == "hang_at") f.hangAt = int(Integer(it.value(), kw, 0, int64_t(kLargestPart) - 2));
            else if (it.key() == "hang_count") f.hangCount = int(Integer(it.value(), kw, -1, 100000000));
            else Fail(kw, "is not a known fault here");
        }
    }

    // Contents: the persistent file when it exists, else the initial contents, else blank.
    if (entry.contains("initial") && entry.contains("initial_file"))
        Fail(where, "give the initial contents either inline (\"initial\") or as a file (\"initial_file\")");
    std::vector<uint8_t> bytes;
    bool loaded = false;
    if (entry.contains("file")) {
        std::string path = Resolve(Text(entry.at("file"), Join(where, "file")), machine.StateDir());
        model->SetFile(path);
        loaded = LoadContentsFile(path, Join(where, "file"), &bytes);
    }
    if (!loaded && entry.contains("initial_file")) {
        std::string path = Resolve(Text(entry.at("initial_file"), Join(where, "initial_file")), machine.DescriptionDir());
        if (!LoadContentsFile(path, Join(where, "initial_file"), &bytes))
            Fail(Join(where, "initial_file"), path + " does not exist");
    } else if (!loaded && entry.contains("initial")) {
        const nlohmann::json& inline_ = entry.at("initial");
        if (!inline_.is_string()) Fail(Join(where, "initial"), "must be a text of hexadecimal bytes such as \"16 15 5C 01\"");
        std::string error;
        if (!ReadEepromContentsText(inline_.get<std::string>(), &bytes, &error)) Fail(Join(where, "initial"), error);
    }
    if (bytes.size() > size)
        Fail(where, "the contents hold " + std::to_string(bytes.size()) + " bytes, more than the part's " +
                        std::to_string(size));
    // The contents are taken without saving: the persistent file is written when the part
    // changes.
    std::string file = model->File();
    model->SetFile("");
    model->SetContents(bytes);
    model->SetFile(file);

    for (int i = 0; i < offsetCount; ++i) machine.AttachModel(function.bdf, offsets[i], model);
    if (entry.contains("also_at")) {
        const nlohmann::json& list = entry.at("also_at");
        std::string w = Join(where, "also_at");
        if (!split) Fail(w, "only the command registers at 0xDC and 0xBC of the switches are shared between functions");
        if (!list.is_array()) Fail(w, "must be a list of \"bus:device.function\"");
        for (size_t i = 0; i < list.size(); ++i) {
            Bdf bdf = FunctionAt(list[i], w + "[" + std::to_string(i) + "]");
            machine.AttachModel(bdf, offsets[0], model);
        }
    }
}

}  // namespace

std::shared_ptr<SimEeprom> FindEeprom(SimMachine& machine, const Bdf& bdf) {
    SimFunction* function = machine.FindFunction(bdf);
    if (!function) return nullptr;
    for (auto& [offset, model] : function->models)
        if (auto eeprom = std::dynamic_pointer_cast<SimEeprom>(model)) return eeprom;
    return nullptr;
}

bool ApplyEepromDescription(SimMachine& machine, SimFunction& function, const nlohmann::json& entry,
                            const std::string& where, std::string* error) {
    try {
        BuildEeprom(machine, function, entry, where);
    } catch (const EntryError& e) {
        *error = e.where + ": " + e.what;
        return false;
    } catch (const std::exception& e) {
        *error = where + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace machine

/*
 * Models a PCI machine: configuration functions keyed by bus, device and function, reached through
 * the 0xCF8/0xCFC port pair, an ECAM memory window or direct ConfigRead/ConfigWrite, plus sparse
 * RAM, memory BARs and ACPI tables. Port and memory accesses advance a simulated clock, count
 * configuration accesses and end in FunctionRead or FunctionWrite. Those two apply register
 * models, read-write masks and write-one-to-clear masks, and log the access when logging is on.
 * Functions must be added with AddFunction or AttachModel before accesses reach them, and
 * InstallAcpiTables describes the ECAM base in force when it is called.
 */
#include "machine/sim_machine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace machine {

namespace {

constexpr uint16_t kConfigAddressPort = 0xCF8;
constexpr uint16_t kConfigDataPort = 0xCFC;
// 256 buses times 32 devices times 8 functions times 4 KB per function gives 256 MB.
constexpr uint64_t kEcamSize = 256ull << 20;  // buses 0-255
constexpr uint64_t kPage = 4096;

// Width 1 gives 0xFF and width 2 gives 0xFFFF; widths of 4 or more return all ones directly, since
// shifting a 32-bit value by 32 is undefined.
uint32_t WidthMask(int width) { return width >= 4 ? 0xFFFFFFFFu : ((1u << (8 * width)) - 1u); }

}  // namespace

std::string ToString(const Bdf& bdf) {
    char text[16];
    // Bus and device print as two hex digits and function as one, e.g. bus 3, device 0x1F,
    // function 2 gives "03:1f.2".
    std::snprintf(text, sizeof text, "%02x:%02x.%u", bdf.bus, bdf.device, bdf.function);
    return text;
}

bool FromString(const std::string& text, Bdf* bdf) {
    const char* p = text.c_str();
    // One hexadecimal number up to max, ended by `end` (the text's end for '\0').
    auto field = [&p](char end, unsigned max, unsigned* value) {
        *value = 0;
        const char* start = p;
        for (; std::isxdigit(static_cast<unsigned char>(*p)); ++p) {
            // OR-ing 0x20 lowercases a hex letter, so 'C' and 'c' both give 12.
            unsigned digit = std::isdigit(static_cast<unsigned char>(*p)) ? unsigned(*p - '0') : unsigned((*p | 0x20) - 'a' + 10);
            *value = *value * 16 + digit;
            // Checking the bound after every digit rejects overlong input before it can overflow,
            // e.g. a bus of "100" stops at 0x100.
            if (*value > max) return false;
        }
        // An empty field or a wrong terminator rejects the text; for the function the terminator
        // is '\0', so trailing characters fail.
        if (p == start || *p != end) return false;
        if (end) ++p;
        return true;
    };
    unsigned bus, device, function;
    // Fields parse left to right and stop at the first failure; *bdf is written only after all
    // three succeed.
    if (!field(':', 0xFF, &bus) || !field('.', 0x1F, &device) || !field('\0', 7, &function)) return false;
    *bdf = Bdf{uint8_t(bus), uint8_t(device), uint8_t(function)};
    return true;
}

uint32_t SimFunction::Dword(uint32_t offset) const {
    // The offset is aligned down and kept below 4 KB, e.g. 0x106 reads the dword at 0x104.
    offset &= 0xFFC;
    return uint32_t(config[offset]) | uint32_t(config[offset + 1]) << 8 | uint32_t(config[offset + 2]) << 16 |
           uint32_t(config[offset + 3]) << 24;
}

void SimFunction::SetDword(uint32_t offset, uint32_t value) {
    offset &= 0xFFC;
    for (int i = 0; i < 4; ++i) config[offset + i] = uint8_t(value >> (8 * i));
}

// The lookup table holds one null slot per Bdf::Key() value, so finding a function is a single
// index.
SimMachine::SimMachine() : m_byKey(65536, nullptr) {}
SimMachine::~SimMachine() = default;

SimFunction& SimMachine::AddFunction(const Bdf& bdf) {
    // Adding a function twice returns the existing one with its state intact.
    if (SimFunction* existing = m_byKey[bdf.Key()]) return *existing;
    auto function = std::make_unique<SimFunction>();
    function->bdf = bdf;
    // The pointer stays valid after push_back because m_functions owns the heap object, not a
    // copy.
    SimFunction* raw = function.get();
    m_functions.push_back(std::move(function));
    m_byKey[bdf.Key()] = raw;
    return *raw;
}

SimFunction* SimMachine::FindFunction(const Bdf& bdf) { return m_byKey[bdf.Key()]; }

void SimMachine::AttachModel(const Bdf& bdf, uint32_t dwordOffset, std::shared_ptr<RegisterModel> model) {
    // Creates the function if needed; a model attached to the same dword replaces the previous
    // one.
    AddFunction(bdf).models[dwordOffset & 0xFFC] = std::move(model);
}

// A failing register fails every read that touches its dword, whatever the read's width.
bool SimMachine::ReadFails(SimFunction* function, uint32_t offset, int /*width*/) {
    if (function->failingReads.empty()) return false;
    auto it = function->failingReads.find(offset & 0xFFC);
    if (it == function->failingReads.end()) return false;
    // A negative count fails every read, zero fails none, and a positive count fails that many
    // reads, counting down.
    if (it->second < 0) return true;
    if (it->second == 0) return false;
    --it->second;
    return true;
}

uint32_t SimMachine::FunctionRead(SimFunction* function, uint32_t offset, int width, ConfigAccess::Path path) {
    uint32_t value = 0;
    // Offsets at or past cfgSize read as zero but are still logged.
    if (offset >= function->cfgSize) {
        value = 0;  // a conventional function has no extended space: it reads as zeros
    } else {
        uint32_t dwordOffset = offset & 0xFFC;
        uint32_t dword;
        auto model = function->models.find(dwordOffset);
        if (model != function->models.end())
            dword = model->second->Read(*this, *function, dwordOffset);
        else
            dword = function->Dword(dwordOffset);
        // E.g. offset 0x0E with width 2 takes the dword at 0x0C, shifts it right by 16 and keeps
        // 0xFFFF: the upper word.
        value = (dword >> (8 * (offset & 3))) & WidthMask(width);
    }
    if (m_logging) m_log.push_back({path, false, function->bdf, offset, width, value});
    return value;
}

void SimMachine::FunctionWrite(SimFunction* function, uint32_t offset, int width, uint32_t value,
                               ConfigAccess::Path path) {
    // The write is logged before the size check, so writes past cfgSize appear in the log but
    // change nothing.
    if (m_logging) m_log.push_back({path, true, function->bdf, offset, width, value & WidthMask(width)});
    if (offset >= function->cfgSize) return;
    uint32_t dwordOffset = offset & 0xFFC;
    int shift = 8 * int(offset & 3);
    // One bit per byte written: offset 0x0E with width 2 gives (0b11 << 2) & 0xF = 0xC, bytes 2
    // and 3; the mask drops bytes past the dword.
    uint32_t byteMask = (((1u << width) - 1u) << (offset & 3)) & 0xF;
    uint32_t placed = (value & WidthMask(width)) << shift;
    auto model = function->models.find(dwordOffset);
    if (model != function->models.end()) {
        // A model receives the placed value and byte mask and alone decides the effect; the rw and
        // w1c masks are not applied.
        model->second->Write(*this, *function, dwordOffset, placed, byteMask);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(byteMask & (1u << i))) continue;
        uint32_t at = dwordOffset + i;
        uint8_t written = uint8_t(placed >> (8 * i));
        uint8_t old = function->config[at];
        // Only bits set in rwMask take the written value; the others keep their old value.
        uint8_t next = uint8_t((old & ~function->rwMask[at]) | (written & function->rwMask[at]));
        // Write-one-to-clear: old 0x80 with w1cMask 0x80 and written 0x80 becomes 0x00.
        next = uint8_t(next & ~(written & function->w1cMask[at]));
        function->config[at] = next;
    }
}

uint32_t SimMachine::ConfigRead(const Bdf& bdf, uint32_t offset, int width) {
    SimFunction* function = FindFunction(bdf);
    // A missing function reads as all ones, as an empty slot does on the ports.
    if (!function) return WidthMask(width);
    bool logging = m_logging;
    // Direct access skips the clock, the counters and failure injection, and suspends logging,
    // restoring its previous state afterwards.
    m_logging = false;
    uint32_t value = FunctionRead(function, offset, width, ConfigAccess::Path::Ports);
    m_logging = logging;
    return value;
}

void SimMachine::ConfigWrite(const Bdf& bdf, uint32_t offset, int width, uint32_t value) {
    SimFunction* function = FindFunction(bdf);
    if (!function) return;
    bool logging = m_logging;
    m_logging = false;
    FunctionWrite(function, offset, width, value, ConfigAccess::Path::Ports);
    m_logging = logging;
}

uint32_t SimMachine::PortIn(uint16_t port, int width) {
    m_nowNs += kAccessNs;
    // Only a 4-byte read of 0xCF8 returns the latch; other widths fall through to all ones.
    if (port == kConfigAddressPort && width == 4) return m_configAddress;
    // The data window covers 0xCFC to 0xCFF and answers only while bit 31 of the latch is set.
    if (port >= kConfigDataPort && port < kConfigDataPort + 4 && (m_configAddress & 0x80000000u)) {
        // Bus from bits 23:16, device from 15:11, function from 10:8 of the latch.
        Bdf bdf{uint8_t(m_configAddress >> 16), uint8_t((m_configAddress >> 11) & 0x1F),
                uint8_t((m_configAddress >> 8) & 7)};
        // E.g. latch 0x80001810 with port 0xCFE selects device 3, function 0, offset 0x10 + 2 =
        // 0x12.
        uint32_t offset = (m_configAddress & 0xFC) + (port - kConfigDataPort);
        ++m_portConfigAccesses;
        SimFunction* function = m_byKey[bdf.Key()];
        if (!function) return WidthMask(width);  // nobody answers: all ones
        // Injected failures apply only to port reads, not to ECAM or direct reads.
        if (ReadFails(function, offset, width)) return WidthMask(width);
        return FunctionRead(function, offset, width, ConfigAccess::Path::Ports);
    }
    return WidthMask(width);
}

void SimMachine::PortOut(uint16_t port, int width, uint32_t value) {
    m_nowNs += kAccessNs;
    // The latch changes only on 4-byte writes; narrower writes to 0xCF8 do nothing.
    if (port == kConfigAddressPort && width == 4) {
        m_configAddress = value;
        return;
    }
    if (port >= kConfigDataPort && port < kConfigDataPort + 4 && (m_configAddress & 0x80000000u)) {
        Bdf bdf{uint8_t(m_configAddress >> 16), uint8_t((m_configAddress >> 11) & 0x1F),
                uint8_t((m_configAddress >> 8) & 7)};
        uint32_t offset = (m_configAddress & 0xFC) + (port - kConfigDataPort);
        ++m_portConfigAccesses;
        if (SimFunction* function = m_byKey[bdf.Key()]) FunctionWrite(function, offset, width, value, ConfigAccess::Path::Ports);
    }
}

SimFunction* SimMachine::EcamFunction(uint64_t address, uint32_t* offset) {
    // Callers check m_ecamBase first. Bus from bits 27:20, device from 19:15, function from 14:12,
    // register offset from 11:0.
    uint64_t relative = address - *m_ecamBase;
    Bdf bdf{uint8_t(relative >> 20), uint8_t((relative >> 15) & 0x1F), uint8_t((relative >> 12) & 7)};
    *offset = uint32_t(relative & 0xFFF);
    return m_byKey[bdf.Key()];
}

SimBar* SimMachine::BarAt(uint64_t address, uint64_t length, SimFunction** owner, uint64_t* barOffset) {
    for (auto& function : m_functions) {
        for (auto& bar : function->bars) {
            if (bar.io) continue;
            // BAR bases are read live from configuration space with the low four flag bits
            // cleared; a 64-bit BAR takes its upper half from the next dword, which BAR 5 lacks.
            uint64_t base = function->Dword(0x10 + 4 * bar.index) & ~0xFull;
            if (bar.is64 && bar.index < 5) base |= uint64_t(function->Dword(0x14 + 4 * bar.index)) << 32;
            // A zero base counts as unassigned; the access must lie wholly inside one BAR, and the
            // first match in function order wins.
            if (base == 0) continue;
            if (address >= base && address + length <= base + bar.size) {
                *owner = function.get();
                *barOffset = address - base;
                return &bar;
            }
        }
    }
    return nullptr;
}

uint8_t* SimMachine::RamByte(uint64_t address, bool forWrite) {
    // RAM is sparse 4 KB pages created on the first write; a read of an untouched page gets null
    // and callers treat it as zero.
    uint64_t page = address / kPage;
    auto it = m_ram.find(page);
    if (it == m_ram.end()) {
        if (!forWrite) return nullptr;
        it = m_ram.emplace(page, std::make_unique<std::array<uint8_t, 4096>>()).first;
        it->second->fill(0);
    }
    return it->second->data() + (address % kPage);
}

bool SimMachine::CanMap(uint64_t address, uint64_t length) {
    bool ok = false;
    // Zero-length and wrapping ranges are refused.
    if (length == 0) {
        ok = false;
    } else if (address + length < address) {
        ok = false;
    } else if (m_ecamBase && address >= *m_ecamBase && address + length <= *m_ecamBase + kEcamSize) {
        // Each 4 KB page of the window belongs to one function; a page whose function has a
        // failing read refuses to map, which is how a function that stops answering looks.
        ok = true;
        // Every page the range touches is checked, e.g. 0x20 bytes starting 0x10 before a page
        // boundary check two pages.
        for (uint64_t page = address & ~(kPage - 1); page < address + length; page += kPage) {
            uint32_t offset;
            SimFunction* function = EcamFunction(page, &offset);
            if (!function) continue;
            for (uint64_t at = std::max(page, address); at < std::min(page + kPage, address + length); at += 4) {
                uint32_t off = uint32_t(at - page);
                auto it = function->failingReads.find(off & 0xFFC);
                // Each failing dword in range consumes one count per call, as ReadFails does.
                if (it != function->failingReads.end() && it->second != 0) {
                    if (it->second > 0) --it->second;
                    ok = false;
                }
            }
        }
    } else if (address + length <= m_memoryTop &&
               !(m_ecamBase && address + length > *m_ecamBase && address < *m_ecamBase + kEcamSize)) {
        // Below m_memoryTop is mappable unless the range overlaps the ECAM window, whose partial
        // overlaps are refused here.
        ok = true;  // RAM, or a BAR placed in it
    } else {
        SimFunction* owner;
        uint64_t barOffset;
        // Above memory top, only a memory BAR makes the range mappable.
        ok = BarAt(address, length, &owner, &barOffset) != nullptr;
    }
    if (!ok) ++m_refusedMappings;
    return ok;
}

uint32_t SimMachine::MemRead(uint64_t address, int width) {
    // A memory access costs half a port access on the simulated clock.
    m_nowNs += kAccessNs / 2;
    // Checked in order: ECAM, then BARs, then RAM; a BAR placed below memory top therefore shadows
    // RAM.
    if (m_ecamBase && address >= *m_ecamBase && address < *m_ecamBase + kEcamSize) {
        uint32_t offset;
        SimFunction* function = EcamFunction(address, &offset);
        ++m_ecamConfigAccesses;
        if (!function) return WidthMask(width);
        return FunctionRead(function, offset, width, ConfigAccess::Path::Ecam);
    }
    SimFunction* owner;
    uint64_t barOffset;
    if (SimBar* bar = BarAt(address, uint64_t(width), &owner, &barOffset)) {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            uint64_t at = barOffset + i;
            // Bytes past the BAR's backing vector read as zero; writes to them are dropped.
            uint8_t byte = at < bar->memory.size() ? bar->memory[at] : 0;
            value |= uint32_t(byte) << (8 * i);
        }
        return value;
    }
    // A read that crosses memory top returns all ones.
    if (address + width <= m_memoryTop) {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            const uint8_t* byte = RamByte(address + i, false);
            value |= uint32_t(byte ? *byte : 0) << (8 * i);
        }
        return value;
    }
    return WidthMask(width);
}

void SimMachine::MemWrite(uint64_t address, int width, uint32_t value) {
    m_nowNs += kAccessNs / 2;
    if (m_ecamBase && address >= *m_ecamBase && address < *m_ecamBase + kEcamSize) {
        uint32_t offset;
        SimFunction* function = EcamFunction(address, &offset);
        ++m_ecamConfigAccesses;
        if (function) FunctionWrite(function, offset, width, value, ConfigAccess::Path::Ecam);
        return;
    }
    SimFunction* owner;
    uint64_t barOffset;
    if (SimBar* bar = BarAt(address, uint64_t(width), &owner, &barOffset)) {
        for (int i = 0; i < width; ++i) {
            uint64_t at = barOffset + i;
            if (at < bar->memory.size()) bar->memory[at] = uint8_t(value >> (8 * i));
        }
        return;
    }
    if (address + width <= m_memoryTop) {
        // Writes allocate RAM pages; a write crossing memory top is dropped whole.
        for (int i = 0; i < width; ++i) *RamByte(address + i, true) = uint8_t(value >> (8 * i));
    }
}

void SimMachine::PokeMemory(uint64_t address, const void* data, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Poking ignores m_memoryTop and allocates every page it touches.
    for (size_t i = 0; i < length; ++i) *RamByte(address + i, true) = bytes[i];
}

void SimMachine::PeekMemory(uint64_t address, void* data, size_t length) {
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t* byte = RamByte(address + i, false);
        bytes[i] = byte ? *byte : 0;
    }
}

std::optional<std::vector<uint8_t>> SimMachine::AcpiTable(uint32_t signature) {
    // Tables are visible only while m_firmwareTables is set; installing stores them either way.
    if (!m_firmwareTables) return std::nullopt;
    auto it = m_acpiTables.find(signature);
    if (it == m_acpiTables.end()) return std::nullopt;
    return it->second;
}

void SimMachine::SleepMs(uint32_t milliseconds) { m_nowNs += uint64_t(milliseconds) * 1000000ull; }

namespace {

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

void FinishChecksum(std::vector<uint8_t>& table, size_t checksumAt) {
    uint8_t sum = 0;
    table[checksumAt] = 0;
    for (uint8_t byte : table) sum = uint8_t(sum + byte);
    // The checksum byte is zeroed first, then set so all bytes sum to 0 mod 256, e.g. a sum of
    // 0x37 gives 0xC9.
    table[checksumAt] = uint8_t(-sum);
}

// The 36-byte ACPI header: signature, length, revision, checksum at byte 9 (filled later), OEM and
// table identifiers, and revisions.
std::vector<uint8_t> AcpiHeader(const char* signature, uint32_t length, uint8_t revision) {
    std::vector<uint8_t> table(length, 0);
    std::memcpy(table.data(), signature, 4);
    PutLe(table, 4, length, 4);
    table[8] = revision;
    std::memcpy(table.data() + 10, "CORVAN", 6);
    std::memcpy(table.data() + 16, "QUILLSIM", 8);
    PutLe(table, 24, 1, 4);
    std::memcpy(table.data() + 28, "QSIM", 4);
    PutLe(table, 32, 1, 4);
    return table;
}

}  // namespace

void SimMachine::InstallAcpiTables(uint64_t rsdp, uint64_t rsdt) {
    std::vector<uint8_t> mcfg;
    if (m_ecamBase) {
        // 36-byte header, 8 reserved bytes, then one 16-byte allocation at offset 44.
        mcfg = AcpiHeader("MCFG", 60, 1);
        PutLe(mcfg, 44, *m_ecamBase, 8);  // base of the first allocation
        PutLe(mcfg, 52, 0, 2);            // segment group
        mcfg[54] = 0;                     // first bus
        mcfg[55] = 0xFF;                  // last bus
        FinishChecksum(mcfg, 9);
    }
    // MCFG sits 0x100 past the RSDT, which is at most 40 bytes long.
    uint64_t mcfgAddress = rsdt + 0x100;
    // The RSDT carries one 32-bit entry only when an MCFG exists.
    std::vector<uint8_t> rsdtTable = AcpiHeader("RSDT", mcfg.empty() ? 36 : 40, 1);
    if (!mcfg.empty()) PutLe(rsdtTable, 36, mcfgAddress, 4);
    FinishChecksum(rsdtTable, 9);

    std::vector<uint8_t> pointer(20, 0);
    std::memcpy(pointer.data(), "RSD PTR ", 8);
    std::memcpy(pointer.data() + 9, "CORVAN", 6);
    pointer[15] = 0;  // revision 0: ACPI 1.0 root pointer
    PutLe(pointer, 16, rsdt, 4);
    // The 20-byte ACPI 1.0 root pointer keeps its checksum at byte 8, covering all 20 bytes.
    FinishChecksum(pointer, 8);

    PokeMemory(rsdp, pointer.data(), pointer.size());
    PokeMemory(rsdt, rsdtTable.data(), rsdtTable.size());
    // Tables are keyed by their signature read as a little-endian dword.
    m_acpiTables[0x54445352] = rsdtTable;  // "RSDT"
    if (!mcfg.empty()) {
        PokeMemory(mcfgAddress, mcfg.data(), mcfg.size());
        m_acpiTables[0x4746434D] = mcfg;  // "MCFG"
    } else {
        // A later call with no ECAM base removes an MCFG stored earlier.
        m_acpiTables.erase(0x4746434D);
    }
}

}  // namespace machine

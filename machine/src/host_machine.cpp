/*
 * Implements the host machine on top of sysfs, /dev/mem and the C++ clock. The constructor scans
 * the PCI device folders, their resource files and the MCFG table once, filling the key table and
 * the list of BAR regions. Port accesses through 0xCF8/0xCFC and memory accesses inside the ECAM
 * window both become a key (bus << 8 | device << 3 | function) and an offset, and end in
 * ConfigRead or ConfigWrite. A function's config file is opened on its first access and stays
 * open. Other memory must first pass CanMap, which maps the region; MemRead and MemWrite only use
 * mappings it made.
 */
#include "machine/host_machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace machine {

namespace {

// Width 1 gives 0xFF and width 2 gives 0xFFFF; width 4 is handled apart because shifting a 32-bit
// value by 32 is undefined.
uint32_t WidthMask(int width) { return width >= 4 ? 0xFFFFFFFFu : ((1u << (8 * width)) - 1u); }

// The resource-file flag marking a memory resource (IORESOURCE_MEM in the Linux kernel); lines
// without it, such as I/O port BARs, get no region.
constexpr uint64_t kIoResourceMem = 0x00000200;

// Returns nothing when the file cannot be opened or a read error occurs; an empty file gives an
// empty vector.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

// opened records that an open was tried, so a function whose config file cannot be opened is not
// retried; writable is true only when the read-write open succeeded.
struct HostMachine::Function {
    std::string dir;
    int fd = -1;
    bool opened = false;
    bool writable = false;
};

// A mapped range: a memory BAR through its resource file, or /dev/mem.
struct HostMachine::Region {
    uint64_t base = 0;
    uint64_t size = 0;
    std::string path;
    uint64_t fileOffset = 0;  // offset of base in the file
    int fd = -1;
    void* mapping = nullptr;
    size_t mappedLength = 0;
    bool failed = false;
};

// m_byKey is indexed directly by the 16-bit key, so a lookup needs no map search.
HostMachine::HostMachine(const std::string& sysRoot) : m_sysRoot(sysRoot), m_byKey(65536, nullptr) {
    std::string devices = m_sysRoot + "/sys/bus/pci/devices";
    if (DIR* dir = opendir(devices.c_str())) {
        while (dirent* entry = readdir(dir)) {
            unsigned domain, bus, device, function;
            char tail;
            // The extra %c makes a name with anything after the function number yield 5
            // conversions, so only exact "dddd:bb:dd.f" names are taken.
            if (std::sscanf(entry->d_name, "%x:%x:%x.%x%c", &domain, &bus, &device, &function, &tail) != 4) continue;
            if (domain != 0 || bus > 0xFF || device > 0x1F || function > 7) continue;
            uint32_t key = (bus << 8) | (device << 3) | function;
            auto fn = std::make_unique<Function>();
            fn->dir = devices + "/" + entry->d_name;
            m_byKey[key] = fn.get();
            m_functions[key] = std::move(fn);

            // Memory BARs of the function, reachable through its resource files.
            std::ifstream resources(devices + "/" + entry->d_name + "/resource");
            std::string line;
            // Line n of the resource file describes BAR n, and a skipped line still advances
            // index, so resourceN always matches its line.
            for (int index = 0; index < 6 && std::getline(resources, line); ++index) {
                unsigned long long start = 0, end = 0, flags = 0;
                if (std::sscanf(line.c_str(), "%llx %llx %llx", &start, &end, &flags) != 3) continue;
                // Unassigned BARs appear as all-zero lines and fail end <= start.
                if (!(flags & kIoResourceMem) || end <= start) continue;
                auto region = std::make_unique<Region>();
                region->base = start;
                // The end is inclusive: 0xfe000000 to 0xfe00ffff gives size 0x10000.
                region->size = end - start + 1;
                region->path = devices + "/" + entry->d_name + "/resource" + std::to_string(index);
                m_regions.push_back(std::move(region));
            }
        }
        closedir(dir);
    }
    // The ECAM window of segment 0 from the MCFG table: 16-byte allocation entries after the
    // 44-byte header (36-byte table header and 8 reserved bytes).
    if (auto mcfg = ReadWholeFile(m_sysRoot + "/sys/firmware/acpi/tables/MCFG")) {
        const std::vector<uint8_t>& t = *mcfg;
        // Each entry holds an 8-byte little-endian base, a 2-byte segment, then the first and last
        // bus; only the first segment-0 entry is used.
        for (size_t at = 44; at + 16 <= t.size(); at += 16) {
            uint64_t base = 0;
            for (int i = 0; i < 8; ++i) base |= uint64_t(t[at + i]) << (8 * i);
            uint16_t segment = uint16_t(t[at + 8] | (t[at + 9] << 8));
            if (segment != 0) continue;
            m_ecamBase = base;
            m_ecamFirstBus = t[at + 10];
            m_ecamLastBus = t[at + 11];
            // An entry whose last bus is below its first leaves ECAM off, so every access goes
            // through the ports or the mappings.
            m_hasEcam = m_ecamLastBus >= m_ecamFirstBus;
            break;
        }
    }
}

HostMachine::~HostMachine() {
    for (auto& [key, fn] : m_functions)
        if (fn->fd >= 0) close(fn->fd);
    for (auto& region : m_regions) {
        if (region->mapping) munmap(region->mapping, region->mappedLength);
        if (region->fd >= 0) close(region->fd);
    }
}

std::vector<uint32_t> HostMachine::FunctionKeys() const {
    std::vector<uint32_t> keys;
    for (auto& [key, fn] : m_functions) keys.push_back(key);
    return keys;
}

HostMachine::Function* HostMachine::FindFunction(uint32_t key) {
    // Masking keeps the index inside the 65536-entry table whatever the caller passes.
    Function* fn = m_byKey[key & 0xFFFF];
    // The config file is opened at most once; read-write is tried first and read-only is the
    // fallback.
    if (fn && !fn->opened) {
        fn->opened = true;
        std::string path = fn->dir + "/config";
        fn->fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        fn->writable = fn->fd >= 0;
        if (fn->fd < 0) fn->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    return fn;
}

uint32_t HostMachine::ConfigRead(uint32_t key, uint32_t offset, int width) {
    Function* fn = FindFunction(key);
    if (!fn) return WidthMask(width);  // no function answers: all ones, no system call
    // A function whose config file could not be opened reads like an absent one.
    if (fn->fd < 0) return WidthMask(width);
    uint8_t bytes[4] = {0, 0, 0, 0};
    // Bytes beyond the config file (a function without extended space) read as zeros.
    if (pread(fn->fd, bytes, size_t(width), off_t(offset)) < 0) return WidthMask(width);
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= uint32_t(bytes[i]) << (8 * i);
    return value;
}

void HostMachine::ConfigWrite(uint32_t key, uint32_t offset, int width, uint32_t value) {
    Function* fn = FindFunction(key);
    // Writes to absent or read-only functions are dropped silently, matching a bus that ignores
    // them.
    if (!fn || fn->fd < 0 || !fn->writable) return;
    uint8_t bytes[4];
    for (int i = 0; i < width; ++i) bytes[i] = uint8_t(value >> (8 * i));
    if (pwrite(fn->fd, bytes, size_t(width), off_t(offset)) < 0) {
        // The kernel refused the write; as on a bus, the write is simply lost.
    }
}

uint32_t HostMachine::PortIn(uint16_t port, int width) {
    // Only a 4-byte access to 0xCF8 returns the latched address; narrower accesses there fall
    // through to all ones.
    if (port == 0xCF8 && width == 4) return m_configAddress;
    // Bit 31 is the enable bit; with it clear the data ports read all ones. Example: address
    // 0x80010204 and a 2-byte read of 0xCFE give key 0x0102 (bus 1, device 0, function 2) and
    // offset 4 + 2 = 6.
    if (port >= 0xCFC && port < 0xD00 && (m_configAddress & 0x80000000u)) {
        uint32_t key = (m_configAddress >> 8) & 0xFFFF;
        uint32_t offset = (m_configAddress & 0xFC) + (port - 0xCFC);
        return ConfigRead(key, offset, width);
    }
    return WidthMask(width);  // no raw port access: the kernel owns the ports
}

void HostMachine::PortOut(uint16_t port, int width, uint32_t value) {
    // Only a full dword write latches the address; the value is kept as given, enable bit
    // included.
    if (port == 0xCF8 && width == 4) {
        m_configAddress = value;
        return;
    }
    if (port >= 0xCFC && port < 0xD00 && (m_configAddress & 0x80000000u)) {
        uint32_t key = (m_configAddress >> 8) & 0xFFFF;
        uint32_t offset = (m_configAddress & 0xFC) + (port - 0xCFC);
        ConfigWrite(key, offset, width, value);
    }
}

HostMachine::Region* HostMachine::RegionFor(uint64_t address, uint64_t length) {
    for (auto& region : m_regions)
        if (address >= region->base && address + length <= region->base + region->size) return region.get();
    // Other memory through /dev/mem, where the kernel allows it: one region per 64 KB window.
    if (access((m_sysRoot + "/dev/mem").c_str(), F_OK) != 0) return nullptr;
    // The window starts at the 64 KB boundary below the address and spans 0x20000 bytes, so a
    // range that starts late in one 64 KB block may run into the next.
    uint64_t window = address & ~0xFFFFull;
    if (address + length > window + 0x20000) return nullptr;
    auto region = std::make_unique<Region>();
    region->base = window;
    region->size = 0x20000;
    region->path = m_sysRoot + "/dev/mem";
    region->fileOffset = window;
    m_regions.push_back(std::move(region));
    return m_regions.back().get();
}

bool HostMachine::CanMap(uint64_t address, uint64_t length) {
    // A zero length, or a range that wraps past the top of the address space, is refused.
    if (length == 0 || address + length < address) return false;
    if (m_hasEcam) {
        // Example: base 0xE0000000 with buses 0 to 255 covers 0xE0000000 up to 0xF0000000; ECAM
        // needs no mapping because accesses go to the config files.
        uint64_t first = m_ecamBase + (uint64_t(m_ecamFirstBus) << 20);
        uint64_t last = m_ecamBase + (uint64_t(m_ecamLastBus + 1) << 20);
        if (address >= first && address + length <= last) return true;
    }
    Region* region = RegionFor(address, length);
    // A failed open or mmap marks the region, so later calls fail at once without new system
    // calls.
    if (!region || region->failed) return false;
    if (!region->mapping) {
        region->fd = open(region->path.c_str(), O_RDWR | O_SYNC | O_CLOEXEC);
        if (region->fd < 0) {
            region->failed = true;
            return false;
        }
        long page = sysconf(_SC_PAGESIZE);
        // The length is rounded up to whole pages: size 0x10001 with 4096-byte pages maps 0x11000
        // bytes.
        region->mappedLength = size_t((region->size + uint64_t(page) - 1) & ~uint64_t(page - 1));
        void* mapping = mmap(nullptr, region->mappedLength, PROT_READ | PROT_WRITE, MAP_SHARED, region->fd,
                             off_t(region->fileOffset));
        if (mapping == MAP_FAILED) {
            close(region->fd);
            region->fd = -1;
            region->failed = true;
            return false;
        }
        region->mapping = mapping;
    }
    return true;
}

uint32_t HostMachine::MemRead(uint64_t address, int width) {
    if (m_hasEcam && address >= m_ecamBase + (uint64_t(m_ecamFirstBus) << 20) &&
        address < m_ecamBase + (uint64_t(m_ecamLastBus + 1) << 20)) {
        uint64_t relative = address - m_ecamBase;
        // The key is bits 12 to 27 of the offset into the window: address 0xE0108004 with base
        // 0xE0000000 is bus 1, device 1, function 0, offset 4.
        return ConfigRead(uint32_t(relative >> 12) & 0xFFFF, uint32_t(relative & 0xFFF), width);
    }
    Region* region = RegionFor(address, uint64_t(width));
    // Without a successful CanMap for this range first there is no mapping, and the read gives all
    // ones.
    if (!region || !region->mapping) return WidthMask(width);
    // Volatile accesses of the exact width make each read reach the device once and at the size
    // asked for.
    volatile uint8_t* at = static_cast<volatile uint8_t*>(region->mapping) + (address - region->base);
    switch (width) {
        case 1: return *at;
        case 2: return *reinterpret_cast<volatile uint16_t*>(at);
        default: return *reinterpret_cast<volatile uint32_t*>(at);
    }
}

void HostMachine::MemWrite(uint64_t address, int width, uint32_t value) {
    if (m_hasEcam && address >= m_ecamBase + (uint64_t(m_ecamFirstBus) << 20) &&
        address < m_ecamBase + (uint64_t(m_ecamLastBus + 1) << 20)) {
        uint64_t relative = address - m_ecamBase;
        ConfigWrite(uint32_t(relative >> 12) & 0xFFFF, uint32_t(relative & 0xFFF), width, value);
        return;
    }
    Region* region = RegionFor(address, uint64_t(width));
    // As for reads, an unmapped range drops the write.
    if (!region || !region->mapping) return;
    volatile uint8_t* at = static_cast<volatile uint8_t*>(region->mapping) + (address - region->base);
    switch (width) {
        case 1: *at = uint8_t(value); break;
        case 2: *reinterpret_cast<volatile uint16_t*>(at) = uint16_t(value); break;
        default: *reinterpret_cast<volatile uint32_t*>(at) = value; break;
    }
}

std::optional<std::vector<uint8_t>> HostMachine::AcpiTable(uint32_t signature) {
    char name[5];
    // The signature's lowest byte is the first letter: 0x4746434D gives "MCFG". Only letters and
    // digits are accepted, so the name cannot hold a slash or dot.
    for (int i = 0; i < 4; ++i) {
        name[i] = char(signature >> (8 * i));
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return std::nullopt;
    }
    name[4] = 0;
    return ReadWholeFile(m_sysRoot + "/sys/firmware/acpi/tables/" + name);
}

void HostMachine::SleepMs(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t HostMachine::NowNs() {
    // The steady clock never goes back; only differences between two readings carry meaning.
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// True only for an effective user id of 0.
bool HostMachine::HasAdministratorRights() { return geteuid() == 0; }

std::string HostMachine::BootId() {
    // Read from the real /proc, not under sysRoot; an unreadable or empty file gives "unknown".
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id.empty() ? "unknown" : id;
}

}  // namespace machine

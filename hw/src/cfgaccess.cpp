// Configuration and physical-memory access through the KVRPCI driver, and the search for the
// memory-mapped configuration base.
#include "hw/cfgaccess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hw/driver.h"

namespace {

// A configuration request carries its 16-byte header and 4 spare bytes besides the data; a memory
// request carries an 8-byte header and 4 spare bytes.
constexpr uint32_t kConfigRequestBase = 20;  // header and 4 spare bytes, before the data
constexpr uint32_t kMemoryRequestBase = 12;

// The memory-mapped path is taken only for a nonzero base below 4 GB, because request addresses
// are 32 bits wide.
bool UsableBase(uint64_t base) { return base != 0 && base < 0x100000000ull; }

uint32_t MmcfgAddress(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset) {
    // Uses only the low 32 bits of base, and masks bus, device and function into their fields. For
    // example, base 0xE0000000, bus 3, device 0, function 1 and offset 0x100 give 0xE0301100.
    return uint32_t(base) | ((bus & 0xFF) << 20) | ((device & 0x1F) << 15) | ((function & 7) << 12) | offset;
}

uint32_t Get32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void Put32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

// A request's buffer, zeroed: a fixed one for the small requests of configuration access
// (thousands of them for one image, hundreds of thousands for a scan), from the heap for a
// larger one. Null when it cannot be had.
class RequestBuffer {
public:
    // Requests of up to 32 bytes use the zeroed member array; this covers every configuration
    // request. Larger ones come zeroed from calloc and are freed by the destructor.
    explicit RequestBuffer(uint32_t size)
        : m_data(size <= sizeof m_fixed ? m_fixed : static_cast<uint8_t*>(std::calloc(1, size))) {}
    ~RequestBuffer() {
        if (m_data != m_fixed) std::free(m_data);
    }
    RequestBuffer(const RequestBuffer&) = delete;
    RequestBuffer& operator=(const RequestBuffer&) = delete;
    uint8_t* Data() const { return m_data; }

private:
    uint8_t m_fixed[32] = {};
    uint8_t* m_data;
};

// One legacy request: 20 + count bytes, sent as input and output.
uint32_t LegacyRequest(uint32_t code, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset,
                       uint32_t count, void* data, bool write) {
    // count is 1 to 4 here, checked by ValidConfigAccess in both callers, so size is 21 to 24
    // bytes.
    uint32_t size = kConfigRequestBase + count;
    RequestBuffer buffer(size);
    uint8_t* request = buffer.Data();
    if (!request) return 0;
    Put32(request + 0, bus);
    Put32(request + 4, (device & 0x1F) | ((function & 7) << 5));
    Put32(request + 8, offset);
    Put32(request + 12, count);
    if (write) std::memcpy(request + 16, data, count);
    DWORD returned = 0;
    uint32_t result = 0;
    // The same buffer is both sent and received. On success a read copies the data back, and the
    // result is the length field at +12, so a successful call can still report 0 bytes.
    if (g_pDriver->IoControl(code, request, size, request, size, &returned)) {
        if (!write) std::memcpy(data, request + 16, count);
        result = Get32(request + 12);
    }
    return result;
}

// One memory request of 12 + count bytes.
uint32_t MemoryRequest(uint32_t code, uint32_t address, uint32_t count, void* data, bool write) {
    // Guards the 12 + count sum against 32-bit wraparound.
    if (count > 0xFFFFFFFFu - kMemoryRequestBase) return 0;
    uint32_t size = kMemoryRequestBase + count;
    RequestBuffer buffer(size);
    uint8_t* request = buffer.Data();
    if (!request) return 0;
    Put32(request + 0, address);
    Put32(request + 4, count);
    if (write) std::memcpy(request + 8, data, count);
    DWORD returned = 0;
    uint32_t result = 0;
    if (g_pDriver->IoControl(code, request, size, request, size, &returned)) {
        if (!write) std::memcpy(data, request + 8, count);
        result = Get32(request + 4);
    }
    return result;
}

// Allows 1 to 4 bytes that end within the 4096-byte space, written so the sum cannot overflow.
// Offset 0xFFE passes with count 2 and fails with count 4.
bool ValidConfigAccess(uint32_t offset, uint32_t count) { return count >= 1 && count <= 4 && offset <= 0x1000 - count; }

}  // namespace

uint32_t cfg_read(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t count,
                  void* buffer) {
    if (!g_pDriver || !ValidConfigAccess(offset, count)) return 0;
    // Reads within the first 256 bytes use the legacy request even when a base exists; offset 0xFC
    // with count 4 ends exactly at 0x100 and stays legacy.
    if (!UsableBase(base) || (offset <= 0xFC && offset + count <= 0x100))
        return LegacyRequest(IOCTL_KVRPCI_READ_CONFIG, bus, device, function, offset, count, buffer, false);
    return MemoryRequest(IOCTL_KVRPCI_READ_MEMORY, MmcfgAddress(base, bus, device, function, offset), count, buffer,
                         false);
}

uint32_t cfg_write(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t count,
                   const void* data) {
    if (!g_pDriver || !ValidConfigAccess(offset, count)) return 0;
    // Unlike cfg_read, every write takes the memory path once a usable base exists, whatever the
    // offset.
    if (!UsableBase(base))
        return LegacyRequest(IOCTL_KVRPCI_WRITE_CONFIG, bus, device, function, offset, count, const_cast<void*>(data),
                             true);
    return MemoryRequest(IOCTL_KVRPCI_WRITE_MEMORY, MmcfgAddress(base, bus, device, function, offset), count,
                         const_cast<void*>(data), true);
}

uint32_t physmem_read(uint32_t address, uint32_t length, void* buffer) {
    if (!g_pDriver) return 0;
    return MemoryRequest(IOCTL_KVRPCI_READ_MEMORY, address, length, buffer, false);
}

uint64_t get_mmcfg() {
    char line[80];

    // 1. The MCFG table from the firmware-table interface.
    uint64_t base = 0;
    // The first call, with no buffer, returns the table size; a table above 64 KB is not fetched.
    UINT size = GetSystemFirmwareTable(0x41435049u, 0x4746434Du, nullptr, 0);
    if (size != 0 && size <= 65536) {
        uint8_t* table = static_cast<uint8_t*>(std::calloc(1, 65536));
        if (table) {
            UINT got = GetSystemFirmwareTable(0x41435049u, 0x4746434Du, table, size);
            // At least 52 bytes are required because the 8 bytes at offset 44 are taken as the
            // base.
            if (got >= 52 && got <= 65536) std::memcpy(&base, table + 44, 8);
            std::free(table);
        }
    }
    std::snprintf(line, sizeof line, "use ACPI method, mmcfg=%08lx", static_cast<unsigned long>(base & 0xFFFFFFFFu));
    OutputDebugStringA(line);
    // A nonzero table base ends the search; the driver is needed only for the memory search that
    // follows.
    if (base != 0) return base;
    if (!g_pDriver) return 0;

    // 2. The root pointer "RSD PTR " in the 64 KB from 0xF0000.
    const uint32_t windowSize = 0x10000;
    // One buffer of 12 bytes plus 64 KB is reused for every window; data points just past its
    // 8-byte header.
    const uint32_t requestSize = kMemoryRequestBase + windowSize;
    uint8_t* request = static_cast<uint8_t*>(std::calloc(1, requestSize));
    if (!request) return 0;
    uint8_t* data = request + 8;
    auto readWindow = [&](uint32_t address) {
        std::memset(request, 0, requestSize);
        Put32(request + 0, address);
        Put32(request + 4, windowSize);
        DWORD returned = 0;
        return g_pDriver->IoControl(IOCTL_KVRPCI_READ_MEMORY, request, requestSize, request, requestSize,
                                    &returned) != 0;
    };
    // Clamps the driver's reported length to the window, so no scan reads past the buffer.
    auto returnedLength = [&] {
        uint32_t length = Get32(request + 4);
        return length > windowSize ? windowSize : length;
    };
    uint64_t result = 0;
    do {
        if (!readWindow(0xF0000)) break;
        uint32_t length = returnedLength();
        // A match whose RSDT address field would lie beyond the bytes read is no usable
        // root pointer.
        int64_t found = -1;
        // Tries every byte position, not only aligned ones; p <= length - 8 keeps the 8-byte
        // compare inside the bytes read.
        for (uint32_t p = 0; length >= 8 && p <= length - 8; ++p) {
            if (std::memcmp(data + p, "RSD PTR ", 8) != 0) continue;
            if (uint64_t(p) + 20 > length) continue;
            found = p;
            break;
        }
        if (found < 0) break;
        std::snprintf(line, sizeof line, "addr=%08lx, szRSD_PTR", static_cast<unsigned long>(Get32(request + 0)));
        OutputDebugStringA(line);
        // Takes the dword at +16 from the match as the RSDT address, where the window search
        // starts.
        uint32_t rsdt = Get32(data + found + 16);
        if (rsdt == 0) break;

        // 3. "MCFG" in the memory from the RSDT on, in 64 KB windows overlapping by 4 KB.
        uint32_t window = rsdt;
        if (!readWindow(window)) break;
        bool mayMoveOn = false;
        for (;;) {
            uint32_t windowLength = returnedLength();
            // Stopping 256 bytes short of the window end keeps the 3-byte compare and the 8-byte
            // copy from k + 44 inside the bytes read.
            for (uint32_t k = 0; windowLength > 256 && k < windowLength - 256; ++k) {
                if (data[k] != 'M') continue;
                if (std::memcmp(data + k + 1, "CFG", 3) == 0) {
                    std::memcpy(&result, data + k + 44, 8);
                    std::snprintf(line, sizeof line, "old method, mmcfg=%08lx",
                                  static_cast<unsigned long>(result & 0xFFFFFFFFu));
                    OutputDebugStringA(line);
                    std::free(request);
                    return result;
                }
                mayMoveOn = true;
            }
            // Windows advance by 0xF000 while 0x10000 bytes are read each time. The search ends
            // once a window starts 1 MB or more past the RSDT address, with the difference
            // computed modulo 2^32.
            if (!mayMoveOn || uint32_t(window - rsdt) >= 0x100000u) break;
            window += 0xF000;
            if (!readWindow(window)) break;
        }
    } while (false);
    std::free(request);
    return 0;
}

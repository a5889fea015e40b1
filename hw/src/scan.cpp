// Device records and the bus scan: which PCI functions the program lists.
#include <cstring>
#include <set>

#include "hw/caplist.h"
#include "hw/catalogue.h"
#include "hw/cfgaccess.h"
#include "hw/devices.h"
#include "hw/flags.h"

ArrayOfDevices g_arrDevices;

DeviceRecord::DeviceRecord() {
    usEepromLength = 0;
    usCfgSize = 0;
    Clear();
}

void DeviceRecord::Clear() {
    ulBus = 0;
    ulDevice = 0;
    ulFunction = 0;
    ulClassCode = 0;
    ucRevision = 0;
    usSubsystemId = 0;
    usSubsystemVendorId = 0;
    usDeviceId = 0;
    usVendorId = 0;
    ucPortType = kNoPciExpressCapability;
    std::memset(szName, 0, sizeof szName);
}

ArrayOfDevices::~ArrayOfDevices() { DoEmpty(); }

void ArrayOfDevices::Add(const DeviceRecord& record, size_t copies) {
    for (size_t i = 0; i < copies; ++i) m_items.push_back(new DeviceRecord(record));
}

void ArrayOfDevices::DoEmpty() {
    for (DeviceRecord* record : m_items) delete record;
    m_items.clear();
    m_items.shrink_to_fit();
}

namespace {

constexpr uint16_t kMakerVendor = 0x1C3A;
constexpr uint32_t kOtherVendorPart = 0x860610B5u;  // dword 0x00 of the other vendor's 0x8606

// Device ids with a 4096-byte configuration space, whatever the vendor.
constexpr uint16_t kFourKilobyteIds[] = {0x4E84, 0x4E85, 0x4E86, 0x4E81, 0x4F81, 0x4E80, 0x8606, 0x4E95, 0x4E96,
                                         0x4E8C, 0x4E92, 0x4E8D, 0x4E90, 0x4E89, 0x3A42, 0x3A43, 0x3A44, 0x3A46};

struct PathEntry {
    uint32_t bus, device, function;
};

// The bridges on the way from the maker's functions to bus 0. Only membership matters to the
// list, so each bridge is kept once, and the store has no fixed size: a machine with many
// switches keeps every bridge that leads to a listed maker function.
class PathStore {
public:
    void Add(const PathEntry& entry) { m_keys.insert(Key(entry.bus, entry.device, entry.function)); }
    bool Contains(uint32_t bus, uint32_t device, uint32_t function) const {
        return m_keys.count(Key(bus, device, function)) != 0;
    }

private:
    static uint32_t Key(uint32_t bus, uint32_t device, uint32_t function) {
        return (bus << 8) | (device << 3) | function;
    }
    std::set<uint32_t> m_keys;
};

bool ReadDword(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t* value) {
    return cfg_read(base, bus, device, function, offset, 4, value) != 0;
}

// A function is present when its first dword can be read and its vendor is a real one.
bool Present(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t* id) {
    if (!ReadDword(base, bus, device, function, 0x00, id)) return false;
    uint16_t vendor = uint16_t(*id & 0xFFFF);
    return vendor != 0x0000 && vendor != 0xFFFF;
}

// The first bridge on a bus below `target` whose secondary bus is `target`.
bool FindBridgeAbove(uint64_t base, uint32_t target, PathEntry* found) {
    for (uint32_t bus = 0; bus < target; ++bus)
        for (uint32_t device = 0; device < 32; ++device)
            for (uint32_t function = 0; function < 8; ++function) {
                uint32_t id, classWord, busWord;
                if (!Present(base, bus, device, function, &id)) continue;
                if (!ReadDword(base, bus, device, function, 0x08, &classWord) || (classWord >> 24) != 0x06) continue;
                if (!ReadDword(base, bus, device, function, 0x18, &busWord) || ((busWord >> 8) & 0xFF) != target)
                    continue;
                *found = {bus, device, function};
                return true;
            }
    return false;
}

// Pass 1: the bridges on the way from the maker's functions up to bus 0.
void FindPaths(uint64_t base, PathStore* path) {
    for (uint32_t bus = 0; bus < 256; ++bus) {
        bool climbed = false;
        for (uint32_t device = 0; device < 32 && !climbed; ++device)
            for (uint32_t function = 0; function < 8 && !climbed; ++function) {
                uint32_t id;
                if (!Present(base, bus, device, function, &id)) continue;
                bool qualifies = (id & 0xFFFF) == kMakerVendor;
                if (!qualifies && id == kOtherVendorPart) {
                    uint32_t identification;
                    qualifies = ReadDword(base, bus, device, function, 0xC0, &identification) &&
                                identification == KVR_IDENTIFICATION_VALUE;
                }
                if (!qualifies) continue;
                uint32_t target = bus;
                for (;;) {
                    PathEntry bridge;
                    if (!FindBridgeAbove(base, target, &bridge)) return;  // no way up: pass 1 ends
                    path->Add(bridge);
                    if (bridge.bus == 0) break;
                    target = bridge.bus;
                }
                climbed = true;
            }
    }
}

// The port type of the function's PCI Express capability (id 0x10), found by walking its
// capability list in the 256-byte header; kNoPciExpressCapability when the list holds none.
uint8_t PortTypeOf(uint64_t base, uint32_t bus, uint32_t device, uint32_t function) {
    // A byte that cannot be read counts as 0: as a pointer it ends the walk.
    auto readByte = [&](unsigned offset) {
        uint8_t value = 0;
        if (!cfg_read(base, bus, device, function, offset, 1, &value)) value = 0;
        return unsigned(value);
    };
    uint8_t portType = kNoPciExpressCapability;
    WalkCapabilityList(0x100, readByte, [&](unsigned offset) {
        if (readByte(offset) != 0x10) return true;
        // The port type register byte lies at +2; a capability whose +2 lies outside the header
        // gives none.
        if (offset + 2 < 0x100) portType = uint8_t(readByte(offset + 2) >> 4);
        return false;
    });
    return portType;
}

bool IsMakerRecord(const DeviceRecord& record) {
    return record.usVendorId == kMakerVendor || (record.usVendorId == 0x10B5 && record.usDeviceId == 0x8606);
}

}  // namespace

int ScanDevices(uint64_t base) {
    g_arrDevices.DoEmpty();
    PathStore path;
    FindPaths(base, &path);

    int count = 0;
    for (uint32_t bus = 0; bus < 256; ++bus) {
        // Is this bus below a listed part of the maker?
        bool belowListedPart = false;
        for (size_t i = 0; i < size_t(count) && !belowListedPart; ++i) {
            const DeviceRecord& record = g_arrDevices[i];
            if (!IsMakerRecord(record)) continue;
            uint32_t busWord;
            if (ReadDword(base, record.ulBus, record.ulDevice, record.ulFunction, 0x18, &busWord) &&
                ((busWord >> 8) & 0xFF) == bus)
                belowListedPart = true;
        }
        for (uint32_t device = 0; device < 32; ++device)
            for (uint32_t function = 0; function < 8; ++function) {
                uint32_t id;
                if (!Present(base, bus, device, function, &id)) continue;
                bool listed = (id & 0xFFFF) == kMakerVendor || id == kOtherVendorPart || g_blAll || belowListedPart ||
                              path.Contains(bus, device, function);
                if (!listed) continue;
                if (id == 0x3A441C3Au || id == 0x3A431C3Au) g_blNewGen3 = true;

                DeviceRecord record;
                record.Clear();
                record.usVendorId = uint16_t(id & 0xFFFF);
                record.usDeviceId = uint16_t(id >> 16);
                record.ulBus = bus;
                record.ulDevice = device;
                record.ulFunction = function;
                uint32_t value;
                if (ReadDword(base, bus, device, function, 0x08, &value)) {
                    record.ucRevision = uint8_t(value & 0xFF);
                    record.ulClassCode = value >> 8;
                }
                record.ucPortType = PortTypeOf(base, bus, device, function);
                if (ReadDword(base, bus, device, function, 0x2C, &value)) {
                    record.usSubsystemVendorId = uint16_t(value & 0xFFFF);
                    record.usSubsystemId = uint16_t(value >> 16);
                }
                if (GetDeviceName(bus, device, function, record.usVendorId, record.usDeviceId, record.szName) != 0) {
                    record.usEepromLength = GetEepromLength(record.usVendorId, record.usDeviceId);
                    record.usCfgSize = 0x100;
                    if (ReadDword(base, bus, device, function, 0x100, &value) && (value & 0xFF) != 0) {
                        record.usCfgSize = 0x400;
                        for (uint16_t big : kFourKilobyteIds)
                            if (record.usDeviceId == big) record.usCfgSize = 0x1000;
                    }
                }
                g_arrDevices.Add(record, 1);
                ++count;
            }
    }
    return count;
}

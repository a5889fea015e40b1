// The KVRPCI driver's requests over the simulated machine, through the program's CDriver.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hw/driver.h"
#include "platform/kernel.h"
#include "support/sim_environment.h"

using machine::ConfigAccess;
using testsupport::MachineFromJson;
using testsupport::SimEnvironment;

namespace {

// The simulated machine has two functions. At 00:00.0 the device word 0x1237 and vendor word
// 0x8086 make up the dword at offset 0, and the status word 0x0290 sits at offset 6. Function
// 00:03.1 is the target of the byte write.
const char* kMachine = R"({
  "functions": [
    {"at": "00:00.0", "vendor": "0x8086", "device": "0x1237", "class": "0x060000", "status": "0x0290"},
    {"at": "00:03.1", "vendor": "0x1C3A", "device": "0x0E68", "class": "0x070002"}
  ]})";

// A raw request buffer. The helpers copy 32-bit fields in host byte order at any byte offset, and
// the memcpy avoids unaligned access.
struct Request {
    std::vector<uint8_t> bytes;
    void Put32(size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
    uint32_t Get32(size_t at) const {
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    }
};

// Lays out a config request as bus, slot, offset and length dwords at 0, 4, 8 and 12, with data
// from byte 16. By default the buffer is 20 + length bytes, so length 4 gives 24; a nonzero size
// overrides this.
Request Config(uint32_t bus, uint32_t slot, uint32_t offset, uint32_t length, size_t size = 0) {
    Request r;
    r.bytes.assign(size ? size : 20 + length, 0);
    r.Put32(0, bus);
    r.Put32(4, slot);
    r.Put32(8, offset);
    r.Put32(12, length);
    return r;
}

class DriverTest : public ::testing::Test {
protected:
    // Logging is switched on after the driver starts, so each test's log holds only the accesses
    // its own request made.
    DriverTest() : env(MachineFromJson(kMachine)) {
        env.StartDriver();
        env.Machine().SetLogging(true);
    }
    // The same buffer serves as input and output. The output size defaults to the input size, so a
    // request's reply overwrites its own fields.
    bool Send(uint32_t code, Request& r, DWORD* returned, size_t outSize = 0) {
        DWORD size = DWORD(r.bytes.size());
        return g_pDriver->IoControl(code, r.bytes.data(), size, r.bytes.data(), outSize ? DWORD(outSize) : size,
                                    returned) != 0;
    }
    SimEnvironment env;
};

TEST_F(DriverTest, LegacyReadOfTheIdentifiersIsOneDwordAccess) {
    Request r = Config(0, 0, 0x00, 4);
    DWORD returned = 0;
    ASSERT_TRUE(Send(IOCTL_KVRPCI_READ_CONFIG, r, &returned));
    EXPECT_EQ(returned, 20u);
    // The device word lands in the upper 16 bits and the vendor word in the lower: 0x1237 << 16 |
    // 0x8086 = 0x12378086.
    EXPECT_EQ(r.Get32(16), 0x12378086u);
    EXPECT_EQ(r.Get32(12), 4u);
    ASSERT_EQ(env.Machine().Log().size(), 1u);
    EXPECT_EQ(env.Machine().Log()[0].width, 4);
    EXPECT_EQ(env.Machine().Log()[0].path, ConfigAccess::Path::Ports);
}

TEST_F(DriverTest, LegacyReadOfTheStatusRegisterGivesItsTwoBytes) {
    Request r = Config(0, 0, 0x06, 2);
    DWORD returned = 0;
    ASSERT_TRUE(Send(IOCTL_KVRPCI_READ_CONFIG, r, &returned));
    // Status 0x0290 at offset 6 comes back low byte first.
    EXPECT_EQ(r.bytes[16], 0x90);
    EXPECT_EQ(r.bytes[17], 0x02);
    EXPECT_EQ(returned, 20u);
}

TEST_F(DriverTest, ByteWriteChangesOnlyItsByteAndAddressesDeviceAndFunction) {
    // The slot field puts the device in its low bits and the function from bit 5, so 3 | 1 << 5
    // addresses device 3, function 1.
    Request r = Config(0, 3 | (1 << 5), 0x3C, 1);
    r.bytes[16] = 0x0B;
    DWORD returned = 0;
    ASSERT_TRUE(Send(IOCTL_KVRPCI_WRITE_CONFIG, r, &returned));
    EXPECT_EQ(returned, 20u);
    const auto& log = env.Machine().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].write);
    EXPECT_EQ(log[0].bdf, (machine::Bdf{0, 3, 1}));
    EXPECT_EQ(log[0].offset, 0x3Cu);
    EXPECT_EQ(log[0].width, 1);
    uint32_t dword = env.Machine().ConfigRead({0, 3, 1}, 0x3C, 4);
    EXPECT_EQ(dword & 0xFF, 0x0Bu);
    EXPECT_EQ(dword >> 8, 0x0001u);  // interrupt pin and the rest untouched
}

TEST_F(DriverTest, LegacyRequestsBeyondTheFirst256BytesTouchNoPort) {
    struct Case {
        uint32_t offset, length;
    } cases[] = {{0x100, 1}, {0x100, 4}, {0xFE, 4}, {0xFFFFFFFF, 2}, {0, 5}, {0, 0xFFFFFFFF}};
    for (uint32_t code : {IOCTL_KVRPCI_READ_CONFIG, IOCTL_KVRPCI_WRITE_CONFIG})
        for (const Case& c : cases) {
            // The fixed 24-byte buffer keeps the huge lengths from sizing the buffer.
            Request r = Config(0, 0, c.offset, c.length, 24);
            uint64_t before = env.Machine().PortConfigAccesses();
            // It starts nonzero to show that a failed request clears the returned count.
            DWORD returned = 7;
            EXPECT_FALSE(Send(code, r, &returned)) << std::hex << c.offset << " " << c.length;
            EXPECT_EQ(returned, 0u);
            EXPECT_EQ(env.Machine().PortConfigAccesses(), before);
            EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);  // STATUS_UNSUCCESSFUL
        }
}

TEST_F(DriverTest, BuffersShorterThanTheirRequestAreRefused) {
    DWORD returned = 0;
    // One byte short of the 20-byte config header.
    Request shortConfig = Config(0, 0, 0, 4, 19);
    EXPECT_FALSE(Send(IOCTL_KVRPCI_READ_CONFIG, shortConfig, &returned));
    Request shortOutput = Config(0, 0, 0, 4);
    EXPECT_FALSE(Send(IOCTL_KVRPCI_READ_CONFIG, shortOutput, &returned, 19));

    // A memory request whose length field claims more than the buffers hold.
    Request memory;
    // A memory request puts the address at 0, the length at 4 and the data from 8, and counts 12 +
    // length bytes. Length 17 needs 29 bytes here but gets 28.
    memory.bytes.assign(12 + 16, 0);
    memory.Put32(0, 0x1000);
    memory.Put32(4, 17);
    EXPECT_FALSE(Send(IOCTL_KVRPCI_READ_MEMORY, memory, &returned));
    memory.Put32(4, 0xFFFFFFFF);
    EXPECT_FALSE(Send(IOCTL_KVRPCI_WRITE_MEMORY, memory, &returned));
    Request tiny;
    // Smaller than the 12 bytes counted for even a zero-length request.
    tiny.bytes.assign(8, 0);
    EXPECT_FALSE(Send(IOCTL_KVRPCI_READ_MEMORY, tiny, &returned));
}

TEST_F(DriverTest, UnmappableMemoryReadsSucceedWithLengthZero) {
    Request r;
    r.bytes.assign(12 + 256, 0);
    r.Put32(0, 0xFEC00000);  // above the simulated RAM, no device there
    r.Put32(4, 256);
    DWORD returned = 0;
    ASSERT_TRUE(Send(IOCTL_KVRPCI_READ_MEMORY, r, &returned));
    // The driver rewrites the length field to 0 and reports only the 12-byte header.
    EXPECT_EQ(r.Get32(4), 0u);
    EXPECT_EQ(returned, 12u);
    // The data area stays zero because nothing was copied in.
    for (size_t i = 8; i < r.bytes.size(); ++i) ASSERT_EQ(r.bytes[i], 0) << i;
}

TEST_F(DriverTest, MemoryWriteAndReadBackThroughAMapping) {
    Request w;
    w.bytes.assign(12 + 6, 0);
    w.Put32(0, 0x2001);  // unaligned start: bytes, then a dword, then a byte
    w.Put32(4, 6);
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(&w.bytes[8], data, 6);
    DWORD returned = 0;
    ASSERT_TRUE(Send(IOCTL_KVRPCI_WRITE_MEMORY, w, &returned));
    // Twelve header bytes plus six data bytes.
    EXPECT_EQ(returned, 18u);
    uint8_t stored[8];
    // Reading from 0x2000 through 0x2007 checks that the bytes on either side of the write are
    // unchanged.
    env.Machine().PeekMemory(0x2000, stored, 8);
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(0, std::memcmp(stored + 1, data, 6));
    EXPECT_EQ(stored[7], 0);
}

TEST_F(DriverTest, UnknownRequestCodeIsAnInvalidParameter) {
    Request r = Config(0, 0, 0, 4);
    // Preset to 9 to show the count is cleared on failure too.
    DWORD returned = 9;
    EXPECT_FALSE(Send(0xABCDE010u, r, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(returned, 0u);
}

}  // namespace

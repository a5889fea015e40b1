// Sends the KVRPCI driver requests built from the fuzzer's bytes: a request code, input and
// output lengths, and a buffer whose length fields may lie. The buffers are exactly as long
// as the lengths claim, so a read or write outside them is caught by AddressSanitizer.
//
// An input: byte 0 picks the request (modulo 5: configuration read, configuration write,
// memory read, memory write, a code the driver does not know), bytes 1-2 and 3-4 are the input
// and output lengths (little-endian, 13 bits each), bit 0 of byte 5 sends one buffer as both,
// and the rest is the request as the program builds it (hw/src/cfgaccess.cpp). The seeds in
// fuzz/corpus/driver_requests are such requests over the machine set up below.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "hw/driver.h"
#include "machine/sim_machine.h"
#include "platform/platform.h"

namespace {

struct Setup {
    Setup() {
        auto m = std::make_shared<machine::SimMachine>();
        m->SetEcamBase(0xE0000000ull);
        m->InstallAcpiTables(0xF6A40, 0x7FFE0000);
        machine::SimFunction& f = m->AddFunction({0, 0, 0});
        f.SetDword(0, 0x4E731C3A);
        f.rwMask.fill(0xFF);
        SimBarTo(f);
        // The platform's system folder, removed again when the run ends.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon64-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        platform::Configure(m, root);
        g_pDriver = new CDriver("KVRPCI");
    }
    ~Setup() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    static void SimBarTo(machine::SimFunction& f) {
        machine::SimBar bar;
        bar.size = 0x1000;
        bar.memory.assign(0x1000, 0x5A);
        f.bars.push_back(bar);
        f.SetDword(0x10, 0xF0000000);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 6) return 0;
    static const uint32_t kCodes[] = {IOCTL_KVRPCI_READ_CONFIG, IOCTL_KVRPCI_WRITE_CONFIG, IOCTL_KVRPCI_READ_MEMORY,
                                      IOCTL_KVRPCI_WRITE_MEMORY, 0xABCDE010u};
    uint32_t code = kCodes[data[0] % 5];
    size_t inSize = size_t(data[1]) | (size_t(data[2] & 0x1F) << 8);
    size_t outSize = size_t(data[3]) | (size_t(data[4] & 0x1F) << 8);
    bool sameBuffer = data[5] & 1;
    data += 6;
    size -= 6;
    // Exact-size heap blocks, so that AddressSanitizer sees every byte beyond them; the input
    // is the fuzzer's bytes, then zeros. (A zero length gets a one-byte block, and no copy.)
    std::unique_ptr<uint8_t[]> inBlock(new uint8_t[inSize ? inSize : 1]());
    std::unique_ptr<uint8_t[]> outBlock(new uint8_t[outSize ? outSize : 1]());
    if (size_t given = std::min(size, inSize)) std::memcpy(inBlock.get(), data, given);
    DWORD returned = 0;
    if (sameBuffer) {
        size_t both = std::min(inSize, outSize);
        g_pDriver->IoControl(code, inBlock.get(), DWORD(both), inBlock.get(), DWORD(both), &returned);
        if (returned > both) __builtin_trap();
    } else {
        g_pDriver->IoControl(code, inBlock.get(), DWORD(inSize), outBlock.get(), DWORD(outSize), &returned);
        if (returned > outSize) __builtin_trap();
    }
    return 0;
}

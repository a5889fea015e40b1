// Machine descriptions from the fuzzer's bytes: any text gives a machine or a message, never
// a crash or a read outside a buffer.
#include <cstdint>
#include <string>

#include "machine/sim_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto m = machine::ParseSimMachine(text, "fuzz", "/nonexistent", &error);
    if (!m && error.empty()) __builtin_trap();
    return 0;
}

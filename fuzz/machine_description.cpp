// Machine descriptions from the fuzzer's bytes: any text gives a machine or a message, never
// a crash, a read or write outside a buffer, or undefined behaviour. The corpus starts from
// the demo machine and a few machines at the edges of the format; the files they name are
// looked up beside the demo machine, and nothing is written (parts are written only when they
// change).
#include <cstdint>
#include <string>

#include "machine/sim_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto m = machine::ParseSimMachine(text, "fuzz", "/nonexistent", &error, QUILLON64_MACHINES_DIR);
    if (!m && error.empty()) __builtin_trap();
    if (m && !error.empty()) __builtin_trap();
    return 0;
}

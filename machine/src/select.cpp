/*
 * Chooses the machine from QUILLON64_MACHINE: unset, empty or "host" gives the host machine, and
 * any other value names a description file to load.
 */
#include <cstdlib>
#include <cstring>

#include "machine/host_machine.h"
#include "machine/sim_machine.h"

namespace machine {

std::shared_ptr<Machine> MachineFromEnvironment(std::string* error) {
    const char* chosen = std::getenv("QUILLON64_MACHINE");
    if (!chosen || !*chosen || std::strcmp(chosen, "host") == 0) return std::make_shared<HostMachine>();
    return LoadSimMachine(chosen, error);
}

}  // namespace machine

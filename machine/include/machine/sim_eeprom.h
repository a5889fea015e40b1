// The EEPROM controllers of the simulated chips, set up from a function's "eeprom" entry of a
// machine description.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace machine {

class SimMachine;
struct SimFunction;

// Builds the EEPROM controller model that the entry describes and attaches it to the
// function's registers. `where` names the entry in messages. Returns false with a message
// in *error when the entry cannot be used.
bool ApplyEepromDescription(SimMachine& machine, SimFunction& function, const nlohmann::json& entry,
                            const std::string& where, std::string* error);

}  // namespace machine

#include "machine/sim_eeprom.h"

#include <nlohmann/json.hpp>

namespace machine {

bool ApplyEepromDescription(SimMachine&, SimFunction&, const nlohmann::json&, const std::string& where,
                            std::string* error) {
    *error = where + ": EEPROM controllers are not modelled";
    return false;
}

}  // namespace machine

// What collecting an EEPROM page answers: every field gave a value, or the first field that
// did not, and why. The EEPROM page engine makes it, each page's CollectEEPROM passes it on,
// the frame's binding carries it, and "Program" shows it in the status bar, naming the field
// by the label the user sees beside it.
#pragma once

#include <cstdint>

#include <wx/string.h>

struct CollectResult {
    enum class Fault : uint8_t {
        None,
        NotHexadecimal,  // a text box holds text that is not a hexadecimal number
        NoChoice,        // a combo box has nothing selected
    };
    Fault fault = Fault::None;
    wxString field;  // the field's name as its label shows it (empty when it collected)

    static CollectResult Collected() { return {}; }
    static CollectResult Refused(Fault why, const wxString& name) { return {why, name}; }
    explicit operator bool() const { return fault == Fault::None; }
};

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
        TooLong,         // a text box holds a number its field cannot hold (more digits than it has)
    };
    Fault fault = Fault::None;
    wxString field;       // the field's name as its label shows it (empty when it collected)
    unsigned digits = 0;  // TooLong: the hexadecimal digits the field holds

    static CollectResult Collected() { return {}; }
    static CollectResult Refused(Fault why, const wxString& name, unsigned digits = 0) { return {why, name, digits}; }
    explicit operator bool() const { return fault == Fault::None; }
};

// Where the EEPROM image `ep` came from. The image outlives a selection on purpose (a
// downstream port shows the image read at its switch's upstream port), so the frame keeps
// one record of its source, set by whatever fills the image, and tells it whenever a
// selection shows the image in EEPROM pages without having read the EEPROM: no image passes
// for another chip's.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

struct DeviceRecord;

class EepromImageSource {
public:
    // Nothing has filled the image yet: it is all zeros.
    EepromImageSource() = default;

    static EepromImageSource ReadFrom(const DeviceRecord& record);
    // The read of the function's EEPROM failed and the image was blanked (FFh).
    static EepromImageSource FailedReadOf(const DeviceRecord& record);
    static EepromImageSource ProgrammedInto(const DeviceRecord& record);
    // A "Program" into the function stopped or was refused: the chip may hold part of it.
    static EepromImageSource ProgramFailedInto(const DeviceRecord& record);
    // The first `bytes` bytes came from the file.
    static EepromImageSource LoadedFrom(const wxString& path, unsigned bytes);
    // "Load Default Content" at the function; `image` is the image it left (the default
    // content, or zeros where the pages keep their defaults in their fields).
    static EepromImageSource DefaultsOf(const DeviceRecord& record, const unsigned char* image);
    static EepromImageSource Cleared();

    // Whose image it is, as the words after "the EEPROM pages show"; `notHeld` follows the
    // name of the chip it came from (what of it that chip does not hold, see NotHeldText).
    wxString Describe(const wxString& notHeld = wxString()) const;

    // The function (FunctionKeyOf) whose chip the image was read from or programmed into, or
    // kNoFunction when it came from no chip's content (a file, the defaults, a failed read).
    static constexpr uint32_t kNoFunction = 0xFFFFFFFFu;  // as EepromRecord::kNoFunction
    uint32_t Chip() const { return m_chip; }

private:
    enum class Kind { Initial, Read, FailedRead, Programmed, ProgramFailed, File, Defaults, Zeros, Cleared };
    EepromImageSource(Kind kind, const wxString& name, unsigned bytes = 0, uint32_t chip = kNoFunction)
        : m_kind(kind), m_name(name), m_bytes(bytes), m_chip(chip) {}
    // The image of the record's function, made by what `kind` says.
    static EepromImageSource Of(Kind kind, const DeviceRecord& record, bool chip);

    Kind m_kind = Kind::Initial;
    wxString m_name;       // the function's list line, or the file's path
    unsigned m_bytes = 0;  // the function's EEPROM length, or the bytes a file gave
    uint32_t m_chip = kNoFunction;
};

// A function's key: bus << 16 | device << 8 | function.
uint32_t FunctionKeyOf(const DeviceRecord& record);

// The status of a selection that shows EEPROM pages without having read the EEPROM.
wxString EepromNotReadText(const EepromImageSource& source, const wxString& notHeld = wxString());

// The status after a read at selection whose content reaches beyond what the controller
// addresses: the bytes from `reach` to the end of the content (`length`, at most the image)
// cannot be read and are shown as FFh. Empty when the controller reaches the whole content.
wxString EepromUnreadableText(uint32_t reach, uint32_t length);

// Where the EEPROM image `ep` came from. The image outlives a selection on purpose (a
// downstream port shows the image read at its switch's upstream port), so the frame keeps
// one record of its source, set by whatever fills the image, and tells it whenever a
// selection shows the image in EEPROM pages without having read the EEPROM: no image passes
// for another chip's.
#pragma once

#include <cstdint>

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
    // The first `bytes` bytes came from the file.
    static EepromImageSource LoadedFrom(const wxString& path, unsigned bytes);
    // "Load Default Content" at the function; `image` is the image it left (the default
    // content, or zeros where the pages keep their defaults in their fields).
    static EepromImageSource DefaultsOf(const DeviceRecord& record, const unsigned char* image);
    static EepromImageSource Cleared();

    // Whose image it is, as the words after "the EEPROM pages show".
    wxString Describe() const;

private:
    enum class Kind { Initial, Read, FailedRead, Programmed, File, Defaults, Zeros, Cleared };
    EepromImageSource(Kind kind, const wxString& name, unsigned bytes = 0) : m_kind(kind), m_name(name), m_bytes(bytes) {}

    Kind m_kind = Kind::Initial;
    wxString m_name;       // the function's list line, or the file's path
    unsigned m_bytes = 0;  // the bytes a file gave
};

// The status of a selection that shows EEPROM pages without having read the EEPROM.
wxString EepromNotReadText(const EepromImageSource& source);

// The status after a read at selection whose content reaches beyond what the controller
// addresses: the bytes from `reach` to the end of the content (`length`, at most the image)
// cannot be read and are shown as FFh. Empty when the controller reaches the whole content.
wxString EepromUnreadableText(uint32_t reach, uint32_t length);

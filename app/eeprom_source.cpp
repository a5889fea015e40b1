/*
 * Builds the record of where the EEPROM image came from and turns it into status text. Each named
 * constructor goes through Of, which takes the function's list line and EEPROM length from the
 * DeviceRecord and keeps the function's key only when the chip holds or may hold that image.
 * Describe chooses one phrase per kind, and EepromNotReadText and EepromUnreadableText build
 * status lines from it.
 */
#include "app/eeprom_source.h"

#include <algorithm>

#include "eeprom/eeprom.h"
#include "hw/catalogue.h"
#include "hw/devices.h"

uint32_t FunctionKeyOf(const DeviceRecord& record) {
    return eeprom_function_key(record.ulBus, record.ulDevice, record.ulFunction);
}

EepromImageSource EepromImageSource::Of(Kind kind, const DeviceRecord& record, bool chip) {
    const uint32_t key = FunctionKeyOf(record);
    // The key is kept only when `chip` is true; otherwise Chip() answers kNoFunction and matches
    // no function.
    return EepromImageSource(kind, record.szName, record.usEepromLength, chip ? key : kNoFunction);
}

EepromImageSource EepromImageSource::ReadFrom(const DeviceRecord& record) { return Of(Kind::Read, record, true); }

EepromImageSource EepromImageSource::FailedReadOf(const DeviceRecord& record) {
    // Passes false: the blanked image holds nothing of the chip's content.
    return Of(Kind::FailedRead, record, false);
}

EepromImageSource EepromImageSource::ProgrammedInto(const DeviceRecord& record) {
    return Of(Kind::Programmed, record, true);
}

EepromImageSource EepromImageSource::ProgramFailedInto(const DeviceRecord& record) {
    return Of(Kind::ProgramFailed, record, true);
}

EepromImageSource EepromImageSource::LoadedFrom(const wxString& path, unsigned bytes) {
    return EepromImageSource(Kind::File, path, bytes);
}

EepromImageSource EepromImageSource::DefaultsOf(const DeviceRecord& record, const unsigned char* image) {
    // All kEepromImageSize bytes are checked; only an image that is all zeros is told as Zeros,
    // any other as Defaults.
    bool zeros = std::all_of(image, image + kEepromImageSize, [](unsigned char b) { return b == 0; });
    return Of(zeros ? Kind::Zeros : Kind::Defaults, record, false);
}

EepromImageSource EepromImageSource::Cleared() { return {Kind::Cleared, wxString()}; }

wxString EepromImageSource::Describe(const wxString& notHeld) const {
    switch (m_kind) {
    case Kind::Initial: return "an all-zero image: no EEPROM has been read or loaded yet";
    case Kind::Read: return "the image read from " + m_name + notHeld;
    case Kind::FailedRead: return "a blank image (FFh) after the failed EEPROM read of " + m_name;
    case Kind::Programmed: return "the image programmed into " + m_name + notHeld;
    case Kind::ProgramFailed: return "the image of a failed \"Program\" into " + m_name + notHeld;
    case Kind::File:
        // m_bytes - 1 is the last byte's index, so 256 bytes show as "bytes 00h-FFh"; with zero
        // bytes it shows 00h rather than wrapping around.
        return wxString::Format("the image loaded from %s (bytes 00h-%02Xh)", m_name, m_bytes ? m_bytes - 1 : 0u);
    case Kind::Defaults: return "the default content loaded at " + m_name;
    case Kind::Zeros: return "an all-zero image left by \"Load Default Content\" at " + m_name;
    case Kind::Cleared: return "an image cleared to FFh by \"Clear Content\"";
    }
    return wxString();
}

wxString EepromNotReadText(const EepromImageSource& source, const wxString& notHeld) {
    return "EEPROM not read: the EEPROM pages show " + source.Describe(notHeld);
}

wxString EepromUnreadableText(uint32_t reach, uint32_t length) {
    // With reach 80h and length 100h (within the image), end is 100h and the text names bytes
    // 80h-FFh; when reach is at or past end the text is empty.
    uint32_t end = std::min<uint32_t>(length, kEepromImageSize);
    if (end <= reach) return wxString();
    return wxString::Format("EEPROM bytes %02Xh-%02Xh cannot be read through this controller and are shown as FFh",
                            unsigned(reach), unsigned(end - 1));
}

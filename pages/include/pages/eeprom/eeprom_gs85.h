// The two EEPROM pages of the GS85 switches (0x4E84 and 0x4E85 with three ports; 0x4E80,
// 0x4E81, 0x4E86 and 0x4F81 with six) and of the other vendor's 0x10B5:0x8606:
// wxPanelEEPROMGS85, the header fields at 02h to 1Fh and the flow-control fields at 140h to
// 147h, and wxPanelEEPROMGS85_2, a grid of nineteen rows by six ports at 20h to 13Bh and 150h
// to 15Bh whose columns 3 to 5 are live for the six-port parts only. Both pages default the
// same 352-byte content, with the vendor id given.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMGS85 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMGS85, 27007)

    void ShowEEPROM(unsigned short deviceId, unsigned char* image) { m_fields.Show(deviceId, image); }
    // Refused, naming the box, when a box holds text that is not a hexadecimal number.
    CollectResult CollectEEPROM(unsigned short deviceId, unsigned char* image) {
        return m_fields.Collect(deviceId, image);
    }
    // Copies the family's 352-byte default content for the ids into the image and shows it.
    void LoadDefaultEEPROM(unsigned short vendorId, unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(vendorId, deviceId, image);
    }
};

class wxPanelEEPROMGS85_2 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMGS85_2, 27008)

    // Columns 3 to 5 are filled and enabled for a six-port part, else disabled with their text.
    void ShowEEPROM(unsigned short deviceId, unsigned char* image) { m_fields.Show(deviceId, image); }
    // Stores every box but those of a port the part lacks.
    CollectResult CollectEEPROM(unsigned short deviceId, unsigned char* image) {
        return m_fields.Collect(deviceId, image);
    }
    void LoadDefaultEEPROM(unsigned short vendorId, unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(vendorId, deviceId, image);
    }
};

// The two EEPROM pages of the GS73L low-power switches (0x4F71, 0x4F72, 0x4F73):
// wxPanelEEPROMGS73L, the header fields at 02h to 1Fh (the same page as GS73 page 1), and
// wxPanelEEPROMGS73L_2, a dense grid of eighteen rows by four ports at 20h to A7h whose port-3
// column is live for the four-port part only. Both pages default the same 256-byte content.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMGS73L : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMGS73L, 27011)

    void ShowEEPROM(unsigned short deviceId, unsigned char* image) { m_fields.Show(deviceId, image); }
    // Refused, naming the box, when a box holds text that is not a hexadecimal number.
    CollectResult CollectEEPROM(unsigned short deviceId, unsigned char* image) {
        return m_fields.Collect(deviceId, image);
    }
    // Copies the family's 256-byte default content into the image and shows it.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

class wxPanelEEPROMGS73L_2 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMGS73L_2, 27012)

    // The port-3 column is filled and enabled for 0x4F73, else disabled with the text it had.
    void ShowEEPROM(unsigned short deviceId, unsigned char* image) { m_fields.Show(deviceId, image); }
    // Stores every box but those of a port the part lacks.
    CollectResult CollectEEPROM(unsigned short deviceId, unsigned char* image) {
        return m_fields.Collect(deviceId, image);
    }
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

// The two EEPROM pages of the GS73 switches (0x4E71, 0x4E72, 0x4E73): wxPanelEEPROMGS73, the
// header fields at 02h to 1Fh, and wxPanelEEPROMGS73_2, a grid of eighteen rows by four ports
// at 20h to F7h whose port-3 column is live for the four-port part only. Both pages default
// the same 256-byte content.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMGS73 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMGS73, 27005)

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

class wxPanelEEPROMGS73_2 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMGS73_2, 27006)

    // The port-3 column is filled and enabled for 0x4E73, else disabled with the text it had.
    void ShowEEPROM(unsigned short deviceId, unsigned char* image) { m_fields.Show(deviceId, image); }
    // Stores every box but those of a port the part lacks.
    CollectResult CollectEEPROM(unsigned short deviceId, unsigned char* image) {
        return m_fields.Collect(deviceId, image);
    }
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

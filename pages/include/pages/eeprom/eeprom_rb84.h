// wxPanelEEPROMRB84 and wxPanelEEPROMRB84_2: the two EEPROM pages of the RB-84B, RB-85B and
// RB-87B PCI Express-to-PCI bridges. Page 1 shows bytes 02h to 67h of the EEPROM image,
// page 2 the fields in 79h to D7h; the fields are packed byte by byte, many at odd offsets,
// and every box is a plain text box.
//
// The family's default content carries the signature 1516h at 00h: page 1 copies it into the
// image (page 2 shows its part of it). "Load Default Content" gives an RB-87B the defaults
// of the RB-85B, device id 8E85h included.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMRB84 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMRB84, 32102)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Refused, naming the box, with the image unchanged, when a box holds text that is not a
    // hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Copies the family's default content for the device id into the image and shows it.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

class wxPanelEEPROMRB84_2 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMRB84_2, 32103)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Shows this page's part of the family's default content (page 1 puts it into the image).
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

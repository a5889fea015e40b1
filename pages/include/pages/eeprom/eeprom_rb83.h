// wxPanelEEPROMRB83 and wxPanelEEPROMRB83_2: the two EEPROM pages of the RB-83 and RB-86
// PCI Express-to-PCI bridges. Page 1 shows the fields in bytes 02h to 9Ah of the EEPROM
// image, page 2 those in 9Bh to D7h; the fields are packed byte by byte, many at odd
// offsets, and every box is a plain text box.
//
// The family's default content carries the signature 1516h at 00h: page 1 copies it into the
// image (page 2 shows its part of it), so that defaults programmed are defaults the chip
// loads, and a file saved after "Load Default Content" holds them.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMRB83 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMRB83, 32100)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Refused, naming the box, with the image unchanged, when a box holds text that is not a
    // hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Copies the family's default content for the device id into the image and shows it.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

class wxPanelEEPROMRB83_2 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMRB83_2, 32101)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Shows this page's part of the family's default content (page 1 puts it into the image).
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

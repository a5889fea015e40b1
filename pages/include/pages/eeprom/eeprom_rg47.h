// wxPanelEEPROMRG47 and wxPanelEEPROMRG47_2: the two EEPROM pages of the RG-47 and RG-48
// PCI Express-to-PCI bridges. Page 1 shows the fields in bytes 02h to D7h of the EEPROM
// image, page 2 those in 114h to 190h; the fields are packed byte by byte, many at odd
// offsets, and every box is a plain text box.
//
// The family's default content carries the signature 1516h at 00h: page 1 copies it into the
// image (page 2 shows its part of it). The part holds 512 bytes, but its EEPROM controller
// (register 70h) addresses only the first 256: page 2's bytes are shown, edited, saved and
// loaded, and "Program" reports them as not written (the frame programs the words below 100h).
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMRG47 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMRG47, 32500)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Refused, naming the box, with the image unchanged, when a box holds text that is not a
    // hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Copies the family's default content for the device id into the image and shows it.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

class wxPanelEEPROMRG47_2 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMRG47_2, 32501)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Shows this page's part of the family's default content (page 1 puts it into the image).
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

// wxPanelEEPROMKB23: the EEPROM page of the KB-23 PCI-to-PCI bridge (0x5C23): bytes 02h to 15h
// of the EEPROM image, six words and one byte as hexadecimal boxes, the configuration bits of
// bytes 02h, 03h, 08h, 09h, 0Eh and 0Fh as check boxes and read-only combo boxes.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMKB23 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMKB23, 30000)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Rebuilds each bit-field byte from zero out of its controls, so the bits that no control
    // shows are collected as 0. Refused, with the image unchanged and the control focused,
    // when a box holds text that is not a hexadecimal number or a combo box has no choice; an
    // empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Copies the 272-byte default content into the image (bytes 000h to 10Fh) and shows it.
    void LoadDefaultEEPROM(unsigned char* image) { m_fields.LoadDefault(0, 0, image); }
};

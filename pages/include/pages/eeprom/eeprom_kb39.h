// wxPanelEEPROMKB39: the EEPROM page of the KB-39 PCI-to-PCI bridge (0x5C39): nineteen values
// packed byte by byte into bytes 04h to 2Bh of the EEPROM image, one of them three bytes wide;
// collecting also writes 0006h at 02h.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMKB39 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMKB39, 32000)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Writes 0006h at 02h whatever the image held there. Refused, with the image unchanged and
    // the box focused, when a box holds text that is not a hexadecimal number; an empty box
    // collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Copies the 256-byte default content into the image (bytes 00h to FFh) and shows it.
    void LoadDefaultEEPROM(unsigned char* image) { m_fields.LoadDefault(0, 0, image); }
};

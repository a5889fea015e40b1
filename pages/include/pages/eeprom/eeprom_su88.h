// wxPanelEEPROMSU88: the EEPROM page of the SU88 PCI UARTs (0x0F82, 0x0F84, 0x0F88): the
// five words at 02h to 0Ah of the EEPROM image; collecting also writes the signature word
// A868h at 00h and FFFFh at 0Ch.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMSU88 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMSU88, 32700)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Refused, naming the box, with the image unchanged and the box focused, when a box holds
    // text that is not a hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Shows the default content for the device; the image is not touched.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

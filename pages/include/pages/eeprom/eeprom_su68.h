// wxPanelEEPROMSU68: the EEPROM page of the SU-61, SU-62, SU-64 and SU-68 PCI Express UARTs
// (shown only under "/su6xep"): fourteen values in bytes 02h to 1Ch of the EEPROM image.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMSU68 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMSU68, 32400)

    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Refused, naming the box, with the image unchanged and the box focused, when a box holds
    // text that is not a hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Shows the default content for the device; the image is not touched.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

// wxPanelEEPROMMS61: the EEPROM page of the MS61 switches (0x6A61 and 0x6B61 with four ports,
// 0x6A52 and 0x6B52 with three): seven header fields at 02h to 0Eh and a grid of twelve rows
// by four ports at 10h to A7h. The port-3 column is live for the four-port parts only.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMMS61 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMMS61, 27000)

    // Fills the boxes from the image; the port-3 column is filled and enabled for a four-port
    // part, else disabled with the text it had.
    void ShowEEPROM(unsigned short deviceId, unsigned char* image) { m_fields.Show(deviceId, image); }
    // Stores every box but those of a port the part lacks; refused, naming the box, when a box
    // holds text that is not a hexadecimal number (an emptied box stores 0).
    CollectResult CollectEEPROM(unsigned short deviceId, unsigned char* image) {
        return m_fields.Collect(deviceId, image);
    }
    // Copies the family's 176-byte default content into the image and shows it.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

// wxPanelEEPROMMS71: the EEPROM page of the MS71 five-port switches (0x6A71, 0x6A78): six
// header words at 02h to 0Ch and thirteen rows of the ports 0 to 4.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMMS71 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMMS71, 27002)

    // The port 0 boxes of the two slot-capability rows are disabled by every show, and
    // still collected.
    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Refused, naming the box, with the image unchanged and the box focused, when a box holds
    // text that is not a hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Copies the 176-byte default content, with the device id at 04h, into the image and
    // shows it.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

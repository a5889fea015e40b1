// The two EEPROM pages of the MX10 multimedia switches (0x7D19, 0x7D10, 0x7D17, 0x7D1A).
// wxPanelEEPROMMX10: the header words at 02h to 1Ch and fourteen rows of the ports 0, 1 and 2.
// wxPanelEEPROMMX10_2: the USB PHY parameters of four ports and sixteen rows of the USB
// functions 0, 1 and 2. The two pages never share a byte; a byte neither shows keeps what the
// image held. Both build the same 256-byte default content.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMMX10 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMMX10, 27003)

    // The port 0 boxes of the two slot-capability rows are disabled by every show, and
    // still collected.
    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    // Refused, naming the box, with the image unchanged and the box focused, when a box holds
    // text that is not a hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // Copies the 256-byte default content, with the device id at 04h and 0Ah, into the image
    // and shows it.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

class wxPanelEEPROMMX10_2 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMMX10_2, 27004)

    // The "Miscllaneous Register (3Eh)" row holds its word in the Func 2 box alone: the Func 0
    // and Func 1 boxes stand for nothing, are disabled from the start and never collected.
    void ShowEEPROM(unsigned char* image) { m_fields.Show(0, image); }
    CollectResult CollectEEPROM(unsigned char* image) { return m_fields.Collect(0, image); }
    // The same default content as the first page, copied and shown.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(0x1C3A, deviceId, image);
    }
};

// wxPanelEEPROMGS95: the EEPROM page of the GS95 switch family and the third-generation HS
// switches: the signature and count words and 29 configuration address/data pairs, in three
// columns. While g_blNewGen3 is clear a pair is a 16-bit address and a 32-bit data value (six
// bytes from 04h on), while it is set a 32-bit address and a 32-bit data value (eight bytes).
// The page is laid out in the pair layout the flag names when it is built, and again, before
// it shows or collects, whenever the flag has changed since: labels, offsets, typing limits
// and box sizes always belong to the layout whose fields the boxes hold.
#pragma once

#include "pages/eeprom/engine/eeprom_page_shell.h"

class wxPanelEEPROMGS95 : public wxScrolledWindow {
    Q64_EEPROM_PAGE(wxPanelEEPROMGS95, 27009)

    void ShowEEPROM(unsigned short deviceId, unsigned char* image) { m_fields.Show(deviceId, image); }
    // Refused, naming the box, with the image unchanged and the box focused, when a box holds
    // text that is not a hexadecimal number; an empty box collects 0.
    CollectResult CollectEEPROM(unsigned short deviceId, unsigned char* image) {
        return m_fields.Collect(deviceId, image);
    }
    // Copies the 144-byte default content into the image and shows it.
    void LoadDefaultEEPROM(unsigned short vendorId, unsigned short deviceId, unsigned char* image) {
        m_fields.LoadDefault(vendorId, deviceId, image);
    }
};

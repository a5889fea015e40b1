// wxPanelEEPROMSU68: the EEPROM page of the SU-61, SU-62, SU-64 and SU-68 PCI Express UARTs
// (shown only under "/su6xep"): fourteen values in bytes 02h to 1Ch of the EEPROM image.
#pragma once

#include <wx/scrolwin.h>

#include "pages/eeprom/engine/eeprom_page.h"

class wxPanelEEPROMSU68 : public wxScrolledWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPanelEEPROMSU68);
    wxDECLARE_EVENT_TABLE();

public:
    wxPanelEEPROMSU68();
    wxPanelEEPROMSU68(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~wxPanelEEPROMSU68() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    void ShowEEPROM(unsigned char* image);
    // False, with the image unchanged and the offending box focused, when a box holds no
    // hexadecimal number.
    bool CollectEEPROM(unsigned char* image);
    // Shows the default content for the device; the image is not touched.
    void LoadDefaultEEPROM(unsigned short deviceId, unsigned char* image);

    const eepage::EepromPage& Fields() const { return m_fields; }
    static const eepage::PageSpec& Spec();

private:
    eepage::EepromPage m_fields;  // the fourteen value boxes
};

// wxPanelEEPROMSU88: the EEPROM page of the SU88 PCI UARTs (0x0F82, 0x0F84, 0x0F88): the
// five words at 02h to 0Ah of the EEPROM image; collecting also writes the signature word
// A868h at 00h and FFFFh at 0Ch.
#pragma once

#include <wx/scrolwin.h>

#include "pages/eeprom/engine/eeprom_page.h"

class wxPanelEEPROMSU88 : public wxScrolledWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPanelEEPROMSU88);
    wxDECLARE_EVENT_TABLE();

public:
    wxPanelEEPROMSU88();
    wxPanelEEPROMSU88(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~wxPanelEEPROMSU88() override;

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
    eepage::EepromPage m_fields;  // the five value boxes
};

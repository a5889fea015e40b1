// How the frame reaches one page class: the calls of a page binding. Each page's source file
// defines its binding (pages/bindings.h); the frame's page table points at them.
#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/panel.h>

#include "pagekit/collect_result.h"

struct DeviceRecord;
class SampleControls;

// The calls through which the frame reaches one page class.
struct PageBinding {
    // The class's constructor: (parent, window identifier, position, size, style).
    wxPanel* (*create)(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    // Register pages: ShowRegisters with the arguments of the page table (the image, and the
    // device id or device number where the page takes one). Null on EEPROM pages.
    void (*showRegisters)(wxPanel* page, const DeviceRecord& record, unsigned char* image);
    // EEPROM pages: ShowEEPROM and CollectEEPROM with the record's arguments and `ep`;
    // LoadDefaultEEPROM with the vendor and device id the frame chose and `ep`.
    // CollectEEPROM is refused when a field holds no value the user could have meant (a text
    // that is not a hexadecimal number, a combo box without a selection): the answer names
    // the field and why, the page shows that field to the user (focused, its text selected),
    // the image is left as it was, and the frame programs nothing.
    void (*showEEPROM)(wxPanel* page, const DeviceRecord& record, unsigned char* image);
    CollectResult (*collectEEPROM)(wxPanel* page, const DeviceRecord& record, unsigned char* image);
    void (*loadDefaultEEPROM)(wxPanel* page, uint16_t vendorId, uint16_t deviceId, unsigned char* image);
    // The size the class's page needs (its sizer's minimum; the largest of its layouts where
    // it has several), found from its tables without building it.
    wxSize (*measure)(SampleControls& samples);
    // EEPROM pages: marks the bytes of the image that the page shows for the record
    // (and that its collect writes), in the layout in force. Null on register pages.
    void (*markBytes)(const DeviceRecord& record, bool* bytes);
    // EEPROM pages: marks (ORs into one mask a byte of the image) the bits the page
    // means whatever the chip holds: those the user edited since it last showed an image, and
    // the fixed bytes its collect writes. Null on register pages.
    void (*markMeantBits)(wxPanel* page, const DeviceRecord& record, uint8_t* bits);
};

// The `create` of a page class: its constructor, as every binding gives it.
template <class Page>
wxPanel* CreatePageOf(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    return new Page(parent, id, pos, size, style);
}

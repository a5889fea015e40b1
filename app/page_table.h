// The frame's table of pages: the 44 page classes in creation order, with their window
// identifiers, notebook titles, the frame's help texts, and how the frame creates and fills
// each one. A class that is not part of the program yet has no binding; the frame creates,
// dispatches and fills every class that has one.
#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/panel.h>

#include "app/collect_result.h"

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
};

// The `create` of a page class: its constructor, as every binding gives it.
template <class Page>
wxPanel* CreatePageOf(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    return new Page(parent, id, pos, size, style);
}

struct PageTableRow {
    int number;             // 1 to 44, the creation order
    const char* className;  // for example "wxPanelPciConfigSpaceType0"
    int windowId;
    const char* title;      // the notebook tab text
    const char* helpText;   // set by the frame as help text and tooltip; null for none
    bool defaultSize;       // created with the default size rather than 300 pixels wide
    const PageBinding* binding;  // null while the class is not part of the program
};

// Page numbers, as the dispatch tables name them.
enum PageNumber {
    kPageType0 = 1, kPageType1, kPageType1_1, kPageCapabilities, kPagePciExpress, kPageAer, kPageVc, kPageExtended,
    kPageMiscKB2X, kPageMiscKB3X, kPageMiscMS61, kPageMiscUSB, kPageMiscGS73, kPageMiscGS73L, kPageMiscGS85,
    kPageMiscGS95, kPageMiscGS95_2, kPageMiscGS95NT1, kPageMiscGS95NT2, kPageMiscXB26, kPageMiscRB83,
    kPageMiscRG47, kPageMiscSU68,
    kPageEepromMS61, kPageEepromGS73, kPageEepromGS73_2, kPageEepromGS73L, kPageEepromGS73L_2, kPageEepromGS85,
    kPageEepromGS85_2, kPageEepromGS95, kPageEepromMS71, kPageEepromMX10, kPageEepromMX10_2, kPageEepromKB23,
    kPageEepromKB39, kPageEepromRB83, kPageEepromRB83_2, kPageEepromRB84, kPageEepromRB84_2, kPageEepromRG47,
    kPageEepromRG47_2, kPageEepromSU68, kPageEepromSU88,
    kPageCount = 44
};

extern const PageTableRow g_PageTable[kPageCount];
const PageTableRow& PageRow(int number);  // by page number, 1 to 44

// The frame's table of pages: the 44 page classes in creation order, with their window
// identifiers, notebook titles, the frame's help texts, and how the frame creates and fills
// each one. A class that is not part of the program yet has no binding; the frame creates,
// dispatches and fills every class that has one.
#pragma once

#include "pagekit/page_binding.h"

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

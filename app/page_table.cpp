/*
 * Fills the table of the 44 page classes that the frame walks to reach each page, and PageRow,
 * which the frame's EEPROM commands use to get a page's binding from a family's page number. Every
 * row here has a binding, so each class is created, dispatched and filled through the function
 * pointers its binding gives. A pointer a page class has no use for may be null, and the callers
 * check each one before the call. Only row 4 has no help text, and only row 4 is created at its
 * default size.
 */
#include "app/page_table.h"

#include "pages/bindings.h"

// The frame's table of pages, one row for each of the 44 page classes in the order the frame
// creates them: the page's number, its class name, its window identifier, the title of its tab,
// the help text the frame gives it (none where null), whether it is created at its default size,
// and (the last column) the binding through which the frame creates, dispatches and fills it.
// PageRow finds a page's row by its number.
const PageTableRow g_PageTable[kPageCount] = {
    {1, "wxPanelPciConfigSpaceType0", 10004, "PCI Config Space Header (Type 0)", "PCI Configuration Registers", false, &g_BindingPciConfigSpaceType0},
    {2, "wxPanelPciConfigSpaceType1", 10044, "PCI Config Space Header (Type 1)", "PCI Configuration Registers", false, &g_BindingPciConfigSpaceType1},
    {3, "wxPanelPciConfigSpaceType1_1", 10045, "PCI Config Space Header (Type 1)", "PCI Configuration Registers", false, &g_BindingPciConfigSpaceType1_1},
    {4, "wxPanelPciCapabilities", 10100, "PCI Capabilities", nullptr, true, &g_BindingPciCapabilities},
    {5, "wxPanelPciExpressCapabilities", 11000, "PCIe Capabilities", "PCIe Capabilities", false, &g_BindingPciExpressCapabilities},
    {6, "wxPanelPciExpressExtendedCapabilities1", 12000, "PCIe AER Capabilities", "PCIe AER Capabilities", false, &g_BindingPciExpressExtendedCapabilities1},
    {7, "wxPanelPciExpressExtendedCapabilities2", 13000, "PCIe VC Capabilities", "PCIe VC Capabilities", false, &g_BindingPciExpressExtendedCapabilities2},
    {8, "wxPanelPciExpressExtendedCapabilities3", 14000, "PCIe Extended Capabilities", "PCIe Extended Capabilities", false, &g_BindingPciExpressExtendedCapabilities3},
    {9, "wxPanelMiscKB2X", 20000, "Misc", "KB2X only", false, &g_BindingMiscKB2X},
    {10, "wxPanelMiscKB3X", 22000, "Misc", "KB3X/KB53 only", false, &g_BindingMiscKB3X},
    {11, "wxPanelMiscMS61", 23000, "Misc", "MS61 only", false, &g_BindingMiscMS61},
    {12, "wxPanelMiscUSB", 23001, "Misc", "MX17/19 only", false, &g_BindingMiscUSB},
    {13, "wxPanelMiscGS73", 23002, "Misc", "GS73 only", false, &g_BindingMiscGS73},
    {14, "wxPanelMiscGS73L", 23009, "Misc", "GS73 Low Power only", false, &g_BindingMiscGS73L},
    {15, "wxPanelMiscGS85", 23003, "Misc", "GS85 only", false, &g_BindingMiscGS85},
    {16, "wxPanelMiscGS95", 23004, "Misc", "GS95 only", false, &g_BindingMiscGS95},
    {17, "wxPanelMiscGS95_2", 23005, "Misc2", "GS95 only", false, &g_BindingMiscGS95_2},
    {18, "wxPanelMiscGS95NT1", 23006, "NT Misc", "GS95 only", false, &g_BindingMiscGS95NT1},
    {19, "wxPanelMiscGS95NT2", 23006, "LTT Entry", "GS95 only", false, &g_BindingMiscGS95NT2},
    {20, "wxPanelMiscXB26", 23008, "Misc", "XB26 only", false, &g_BindingMiscXB26},
    {21, "wxPanelMiscRB83", 25000, "Misc", "RB-83 only", false, &g_BindingMiscRB83},
    {22, "wxPanelMiscRG47", 32602, "Misc", "RG-47 only", false, &g_BindingMiscRG47},
    {23, "wxPanelMiscSU68", 26000, "Misc", "SU6X only", false, &g_BindingMiscSU68},
    {24, "wxPanelEEPROMMS61", 27000, "EEPROM", "EEPROM", false, &g_BindingEEPROMMS61},
    {25, "wxPanelEEPROMGS73", 27005, "EEPROM", "EEPROM", false, &g_BindingEEPROMGS73},
    {26, "wxPanelEEPROMGS73_2", 27006, "EEPROM2", "EEPROM2", false, &g_BindingEEPROMGS73_2},
    {27, "wxPanelEEPROMGS73L", 27011, "EEPROM", "EEPROM", false, &g_BindingEEPROMGS73L},
    {28, "wxPanelEEPROMGS73L_2", 27012, "EEPROM2", "EEPROM2", false, &g_BindingEEPROMGS73L_2},
    {29, "wxPanelEEPROMGS85", 27007, "EEPROM", "EEPROM", false, &g_BindingEEPROMGS85},
    {30, "wxPanelEEPROMGS85_2", 27008, "EEPROM2", "EEPROM2", false, &g_BindingEEPROMGS85_2},
    {31, "wxPanelEEPROMGS95", 27009, "EEPROM", "EEPROM", false, &g_BindingEEPROMGS95},
    {32, "wxPanelEEPROMMS71", 27002, "EEPROM", "EEPROM", false, &g_BindingEEPROMMS71},
    {33, "wxPanelEEPROMMX10", 27003, "EEPROM", "EEPROM", false, &g_BindingEEPROMMX10},
    {34, "wxPanelEEPROMMX10_2", 27004, "EEPROM2", "EEPROM2", false, &g_BindingEEPROMMX10_2},
    {35, "wxPanelEEPROMKB23", 30000, "EEPROM", "EEPROM", false, &g_BindingEEPROMKB23},
    {36, "wxPanelEEPROMKB39", 32000, "EEPROM", "EEPROM", false, &g_BindingEEPROMKB39},
    {37, "wxPanelEEPROMRB83", 32100, "EEPROM", "EEPROM", false, &g_BindingEEPROMRB83},
    {38, "wxPanelEEPROMRB83_2", 32101, "EEPROM2", "EEPROM2", false, &g_BindingEEPROMRB83_2},
    {39, "wxPanelEEPROMRB84", 32102, "EEPROM", "EEPROM", false, &g_BindingEEPROMRB84},
    {40, "wxPanelEEPROMRB84_2", 32103, "EEPROM2", "EEPROM2", false, &g_BindingEEPROMRB84_2},
    {41, "wxPanelEEPROMRG47", 32500, "EEPROM", "EEPROM", false, &g_BindingEEPROMRG47},
    {42, "wxPanelEEPROMRG47_2", 32501, "EEPROM2", "EEPROM2", false, &g_BindingEEPROMRG47_2},
    {43, "wxPanelEEPROMSU68", 32400, "EEPROM", "EEPROM", false, &g_BindingEEPROMSU68},
    {44, "wxPanelEEPROMSU88", 32700, "EEPROM", "EEPROM", false, &g_BindingEEPROMSU88},
};

// Indexes the table by number minus one, since the rows are stored in number order: page 1 is
// g_PageTable[0] and page 44 is g_PageTable[43]. The number must lie from 1 to 44. The EEPROM
// commands hold 0 for a family page that does not exist and test for it before they call, taking
// no binding then. Those callers also check the row's binding, and then the function pointer they
// want, for null.
const PageTableRow& PageRow(int number) { return g_PageTable[number - 1]; }

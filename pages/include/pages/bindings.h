// How the frame reaches each page class (app/page_table.cpp binds them to its rows). Each
// page's source file defines its binding.
#pragma once

#include "pagekit/page_binding.h"

// Configuration-header and capability pages (pages/config, pages/capability).
extern const PageBinding g_BindingPciConfigSpaceType0;
// Every binding is declared extern const here because a const object at namespace scope otherwise
// has internal linkage. The source file that defines a binding must include this header or repeat
// extern, or page_table.cpp's reference to it will not link.
extern const PageBinding g_BindingPciConfigSpaceType1;
extern const PageBinding g_BindingPciConfigSpaceType1_1;
extern const PageBinding g_BindingPciCapabilities;
extern const PageBinding g_BindingPciExpressCapabilities;
// By their names, the three extended-capability bindings reach the AER page (1), the Virtual
// Channel page (2) and the page of further extended capabilities (3), all declared in
// capability_pages.h.
extern const PageBinding g_BindingPciExpressExtendedCapabilities1;
extern const PageBinding g_BindingPciExpressExtendedCapabilities2;
extern const PageBinding g_BindingPciExpressExtendedCapabilities3;

// Chip-register pages (pages/chip).
extern const PageBinding g_BindingMiscKB2X;
extern const PageBinding g_BindingMiscKB3X;
extern const PageBinding g_BindingMiscMS61;
extern const PageBinding g_BindingMiscUSB;
// GS73 and GS73L reach two classes declared with one handler list and the same rows; in their
// declarations only the page ids, 23002 and 23009, differ.
extern const PageBinding g_BindingMiscGS73;
extern const PageBinding g_BindingMiscGS73L;
extern const PageBinding g_BindingMiscGS85;
extern const PageBinding g_BindingMiscGS95;
extern const PageBinding g_BindingMiscGS95_2;
// NT1 reaches the "NT Misc" page and NT2 the "LTT Entry" page of the non-transparent bridge
// function.
extern const PageBinding g_BindingMiscGS95NT1;
extern const PageBinding g_BindingMiscGS95NT2;
extern const PageBinding g_BindingMiscXB26;
extern const PageBinding g_BindingMiscRB83;
extern const PageBinding g_BindingMiscRG47;
extern const PageBinding g_BindingMiscSU68;

// EEPROM pages (pages/eeprom).
extern const PageBinding g_BindingEEPROMMS61;
extern const PageBinding g_BindingEEPROMGS73;
extern const PageBinding g_BindingEEPROMGS73_2;
extern const PageBinding g_BindingEEPROMGS73L;
extern const PageBinding g_BindingEEPROMGS73L_2;
extern const PageBinding g_BindingEEPROMGS85;
extern const PageBinding g_BindingEEPROMGS85_2;
extern const PageBinding g_BindingEEPROMGS95;
extern const PageBinding g_BindingEEPROMMS71;
extern const PageBinding g_BindingEEPROMMX10;
extern const PageBinding g_BindingEEPROMMX10_2;
extern const PageBinding g_BindingEEPROMKB23;
extern const PageBinding g_BindingEEPROMKB39;
extern const PageBinding g_BindingEEPROMRB83;
extern const PageBinding g_BindingEEPROMRB83_2;
extern const PageBinding g_BindingEEPROMRB84;
extern const PageBinding g_BindingEEPROMRB84_2;
extern const PageBinding g_BindingEEPROMRG47;
extern const PageBinding g_BindingEEPROMRG47_2;
extern const PageBinding g_BindingEEPROMSU68;
extern const PageBinding g_BindingEEPROMSU88;

// How the frame reaches each page class (app/page_table.cpp binds them to its rows). Each
// page's source file defines its binding.
#pragma once

#include "app/page_table.h"

// Configuration-header and capability pages (pages/config, pages/capability).
extern const PageBinding g_BindingPciConfigSpaceType0;
extern const PageBinding g_BindingPciConfigSpaceType1;
extern const PageBinding g_BindingPciConfigSpaceType1_1;
extern const PageBinding g_BindingPciCapabilities;
extern const PageBinding g_BindingPciExpressCapabilities;
extern const PageBinding g_BindingPciExpressExtendedCapabilities1;
extern const PageBinding g_BindingPciExpressExtendedCapabilities2;
extern const PageBinding g_BindingPciExpressExtendedCapabilities3;

// Chip-register pages of the GS73, GS73L and GS85 switches (pages/chip).
extern const PageBinding g_BindingMiscGS73;
extern const PageBinding g_BindingMiscGS73L;
extern const PageBinding g_BindingMiscGS85;

// EEPROM pages of the UARTs (pages/eeprom).
extern const PageBinding g_BindingEEPROMSU68;
extern const PageBinding g_BindingEEPROMSU88;

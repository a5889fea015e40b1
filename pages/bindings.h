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

// Chip-register pages of the bridges and UARTs (pages/chip).
extern const PageBinding g_BindingMiscXB26;
extern const PageBinding g_BindingMiscRB83;
extern const PageBinding g_BindingMiscRG47;
extern const PageBinding g_BindingMiscSU68;

// EEPROM pages of the UARTs (pages/eeprom).
extern const PageBinding g_BindingEEPROMSU68;
extern const PageBinding g_BindingEEPROMSU88;

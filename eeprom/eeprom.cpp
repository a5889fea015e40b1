#include "eeprom/eeprom.h"

namespace {
EepromBusyIndicator* g_pBusy = nullptr;
}

void SetEepromBusyIndicator(EepromBusyIndicator* indicator) { g_pBusy = indicator; }

uint32_t eeprom_read(uint64_t, uint32_t, uint32_t, uint32_t, uint16_t, unsigned char*, uint32_t) { return 0; }

int eeprom_write(uint64_t, uint32_t, uint32_t, uint32_t, uint16_t, uint16_t*, unsigned char*, uint32_t) { return 0; }

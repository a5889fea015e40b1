// Configuration and physical-memory access through the driver. Every function returns the
// number of bytes moved, 0 for failure.
#pragma once

#include <cstdint>

uint32_t cfg_read(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset,
                  uint32_t count, void* buffer);
uint32_t cfg_write(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset,
                   uint32_t count, const void* data);
uint32_t physmem_read(uint32_t address, uint32_t length, void* buffer);

// The memory-mapped configuration base from the ACPI MCFG table or the memory search;
// 0 when none was found.
uint64_t get_mmcfg();

// The register dump text file that "Save Registers" writes: plain functions over text and
// byte buffers; the frame reads the hardware and writes the file.
#pragma once

#include <cstdint>
#include <string>

// The file header: an empty line, "Quillon Version 3.97 20181225", an empty line.
std::string RegisterDumpHeader();

// One function's block: its list line and an empty line, one row per 16 configuration bytes
// ("%04X : " then "%02X " per byte) for cfgSize bytes, then three empty lines.
std::string RegisterDumpFunction(const char* name, const unsigned char* config, unsigned cfgSize);

// Whether BAR 0 (the dword at configuration offset 0x10) is a memory BAR with a region to
// dump, and its base (the flag bits 3:0 cleared). 0 and I/O BARs have none.
bool RegisterDumpMemoryBase(uint32_t bar0, uint32_t* base);

// The memory block: "Base Addr=<base in lower-case hex>", the 16 rows of the 256 bytes
// read at the base, then three empty lines.
std::string RegisterDumpMemory(uint32_t base, const unsigned char* memory256);

// CDriver: installs, starts and opens the KVRPCI kernel driver and sends it requests.
#pragma once

#include "platform/win32.h"

// Request codes of the KVRPCI driver: buffered, read and write access, device type 0xABCD.
#define IOCTL_KVRPCI_READ_CONFIG 0xABCDE008u
#define IOCTL_KVRPCI_WRITE_CONFIG 0xABCDE00Cu
#define IOCTL_KVRPCI_READ_MEMORY 0xABCDE040u
#define IOCTL_KVRPCI_WRITE_MEMORY 0xABCDE044u

#pragma pack(push, 1)
// Legacy configuration request: a 16-byte header, then the data bytes, then 4 spare bytes.
struct KVRPCI_CONFIG_REQUEST {
    uint32_t bus;
    uint32_t slot;    // bits 0-4 device, bits 5-7 function
    uint32_t offset;  // first register byte
    uint32_t length;  // data bytes, 1 to 4
    uint8_t data[4];  // n data bytes followed by spare bytes; 20 + n bytes are sent in all
};
// Physical-memory request: address, length, then the data bytes and 4 spare bytes.
struct KVRPCI_MEMORY_REQUEST {
    uint32_t address;
    uint32_t length;  // on return: the bytes moved, 0 when the range cannot be mapped
    uint8_t data[4];
};
#pragma pack(pop)

#define KVRPCI_CONFIG_HEADER_SIZE 16u
#define KVRPCI_MEMORY_HEADER_SIZE 8u

class CDriver {
public:
    explicit CDriver(const char* name);
    virtual ~CDriver();

    int IoControl(DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize, LPVOID lpOutBuffer,
                  DWORD nOutBufferSize, LPDWORD lpBytesReturned);

    OSVERSIONINFOA m_osVersion;
    char* m_pszPath;
    char* m_pszName;
    DWORD m_dwLastError;
    HANDLE m_hDevice;
};

extern CDriver* g_pDriver;

// The driver image the program carries and writes to the drivers folder.
extern const unsigned char* const g_KvrpciImage;
extern const unsigned int g_KvrpciImageSize;

// CDriver: writes the driver image to the drivers folder, installs it as a demand-start
// kernel service, starts it and opens its device; afterwards every request goes through
// IoControl.
#include "hw/driver.h"

#include <cstdlib>
#include <cstring>

#include "platform/driver_image.h"

namespace {
// The image of our driver as the platform's loader takes it: 14904 bytes with its name,
// version block and checksum.
constexpr auto kImage =
    platform::MakeDriverImage<14904>("KVRPCI", "KVRPCI 3.97 - Corvane PCI configuration access driver");
}  // namespace

const unsigned char* const g_KvrpciImage = kImage.data();
const unsigned int g_KvrpciImageSize = static_cast<unsigned int>(kImage.size());

CDriver* g_pDriver = nullptr;

CDriver::CDriver(const char* name) {
    // 1. Clear the state, read the OS version, keep the name.
    m_hDevice = nullptr;
    m_dwLastError = 0;
    m_pszPath = nullptr;
    std::memset(&m_osVersion, 0, sizeof m_osVersion);
    m_osVersion.dwOSVersionInfoSize = sizeof m_osVersion;
    GetVersionExA(&m_osVersion);
    size_t nameLength = std::strlen(name);
    m_pszName = new char[nameLength + 1];
    std::memcpy(m_pszName, name, nameLength + 1);

    // 2. Only the NT platform has kernel services.
    if (m_osVersion.dwPlatformId != VER_PLATFORM_WIN32_NT) return;

    // 3. The service control manager.
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) {
        m_dwLastError = GetLastError();
        return;
    }

    // 4. The driver file's path: <system directory>\drivers\<name>.sys
    m_pszPath = new char[MAX_PATH];
    std::memset(m_pszPath, 0, MAX_PATH);
    GetSystemDirectoryA(m_pszPath, MAX_PATH);
    std::strncat(m_pszPath, "\\drivers\\", MAX_PATH - std::strlen(m_pszPath) - 1);
    std::strncat(m_pszPath, m_pszName, MAX_PATH - std::strlen(m_pszPath) - 1);
    std::strncat(m_pszPath, ".sys", MAX_PATH - std::strlen(m_pszPath) - 1);

    // 5. Write the image unless a file of that name is already there; an existing file is
    //    used as it is.
    OFSTRUCT ofs;
    if (OpenFile(m_pszPath, &ofs, OF_EXIST) == HFILE_ERROR) {
        HFILE file = OpenFile(m_pszPath, &ofs, OF_CREATE | OF_WRITE);
        if (file == HFILE_ERROR) {
            m_dwLastError = GetLastError();
            CloseServiceHandle(manager);
            return;
        }
        DWORD written = 0;
        BOOL ok = WriteFile(HandleFromHfile(file), g_KvrpciImage, g_KvrpciImageSize, &written, nullptr);
        DWORD error = GetLastError();
        CloseHandle(HandleFromHfile(file));
        if (!ok || written != g_KvrpciImageSize) {
            m_dwLastError = ok ? ERROR_WRITE_FAULT : error;
            CloseServiceHandle(manager);
            return;
        }
    }

    // 6. Install the service; an existing one is used unchanged.
    SC_HANDLE service = CreateServiceA(manager, m_pszName, m_pszName, SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                                       SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, m_pszPath, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
    if (!service) {
        m_dwLastError = GetLastError();
        if (m_dwLastError != ERROR_SERVICE_EXISTS) {
            CloseServiceHandle(manager);
            return;
        }
        m_dwLastError = 0;
    } else {
        CloseServiceHandle(service);
    }

    // 7. Start it; a running service is accepted.
    service = OpenServiceA(manager, m_pszName, SERVICE_ALL_ACCESS);
    if (!service) {
        m_dwLastError = GetLastError();
        CloseServiceHandle(manager);
        return;
    }
    if (!StartServiceA(service, 0, nullptr)) {
        m_dwLastError = GetLastError();
        if (m_dwLastError != ERROR_SERVICE_ALREADY_RUNNING) {
            CloseServiceHandle(service);
            CloseServiceHandle(manager);
            return;
        }
        m_dwLastError = 0;
    }
    CloseServiceHandle(service);
    CloseServiceHandle(manager);

    // 8. Open the driver's device.
    char deviceName[MAX_PATH];
    std::strcpy(deviceName, "\\\\.\\");
    std::strncat(deviceName, m_pszName, sizeof deviceName - std::strlen(deviceName) - 1);
    m_hDevice = CreateFileA(deviceName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hDevice == INVALID_HANDLE_VALUE) m_dwLastError = GetLastError();
}

CDriver::~CDriver() {
    if (m_osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (m_hDevice && m_hDevice != INVALID_HANDLE_VALUE) CloseHandle(m_hDevice);
        if (SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {
            if (SC_HANDLE service = OpenServiceA(manager, m_pszName, SERVICE_ALL_ACCESS)) {
                SERVICE_STATUS status;
                ControlService(service, SERVICE_CONTROL_STOP, &status);
                DeleteService(service);
                CloseServiceHandle(service);
            }
            CloseServiceHandle(manager);
        }
    } else if (m_hDevice && m_hDevice != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hDevice);
    }
    delete[] m_pszName;
    if (m_pszPath) DeleteFileA(m_pszPath);
    delete[] m_pszPath;
}

int CDriver::IoControl(DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize, LPVOID lpOutBuffer,
                       DWORD nOutBufferSize, LPDWORD lpBytesReturned) {
    if (!m_hDevice) return 0;
    if (!DeviceIoControl(m_hDevice, dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize,
                         lpBytesReturned, nullptr)) {
        m_dwLastError = GetLastError();
        return 0;
    }
    return 1;
}

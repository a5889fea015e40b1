// The user-mode system interface the program is written against: the service manager,
// the file calls, device I/O control, the firmware-table call, debugger output and Sleep.
// On Linux these are provided by our own stand-in (platform/src), which routes every
// hardware access to one machine (machine/). Only what the program calls is declared.
#pragma once

#include <cstddef>
#include <cstdint>

// BOOL is a plain int, so callers test it against zero; the calls here return TRUE (1) or FALSE
// (0).
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint32_t ULONG;
typedef void* HANDLE;
typedef void* LPVOID;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef DWORD* LPDWORD;
// The int that OpenFile returns; HandleFromHfile turns it back into the HANDLE that WriteFile and
// CloseHandle look up.
typedef int HFILE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// SC_HANDLE is a pointer to an incomplete type, so a service handle cannot be passed where a
// HANDLE is expected without a cast; CloseHandle also rejects service-manager and service handles.
struct SC_HANDLE__;
typedef SC_HANDLE__* SC_HANDLE;

// OVERLAPPED is only ever passed as a pointer, and WriteFile and DeviceIoControl leave that
// parameter unnamed, so all I/O here completes synchronously.
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// The failure value of CreateFileA: all bits set, not null, so a null check does not catch a
// failed open.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
// The failure value of OpenFile, in the int handle space rather than the pointer one.
#define HFILE_ERROR (-1)
#define MAX_PATH 260

// Error codes (GetLastError).
#define ERROR_SUCCESS 0u
#define ERROR_INVALID_FUNCTION 1u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_WRITE_FAULT 29u
// DeviceIoControl reports this when a request fault matches, and OpenDevice reports it while the
// device still carries DO_DEVICE_INITIALIZING.
#define ERROR_GEN_FAILURE 31u
#define ERROR_NOT_SUPPORTED 50u
#define ERROR_FILE_EXISTS 80u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
// LoadServiceDriver returns this when the image fails validation for any reason other than the
// checksum, or names a driver this program does not carry.
#define ERROR_BAD_EXE_FORMAT 193u
// LoadServiceDriver returns this only when validation fails on the checksum test.
#define ERROR_INVALID_IMAGE_HASH 577u
#define ERROR_SERVICE_REQUEST_TIMEOUT 1053u
#define ERROR_SERVICE_ALREADY_RUNNING 1056u
#define ERROR_SERVICE_DISABLED 1058u
#define ERROR_SERVICE_DOES_NOT_EXIST 1060u
#define ERROR_SERVICE_NOT_ACTIVE 1062u
#define ERROR_SERVICE_EXISTS 1073u
#define ERROR_SERVICE_MARKED_FOR_DELETE 1072u

// GetVersionExA.
#define VER_PLATFORM_WIN32s 0u
#define VER_PLATFORM_WIN32_WINDOWS 1u
#define VER_PLATFORM_WIN32_NT 2u

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;

BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);

// Service control manager.
#define SC_MANAGER_ALL_ACCESS 0xF003Fu
#define SERVICE_ALL_ACCESS 0xF01FFu
#define SERVICE_KERNEL_DRIVER 0x00000001u
#define SERVICE_DEMAND_START 0x00000003u
#define SERVICE_ERROR_NORMAL 0x00000001u
#define SERVICE_CONTROL_STOP 0x00000001u
#define SERVICE_STOPPED 0x00000001u
#define SERVICE_RUNNING 0x00000004u

struct SERVICE_STATUS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
};
typedef SERVICE_STATUS* LPSERVICE_STATUS;

SC_HANDLE OpenSCManagerA(LPCSTR lpMachineName, LPCSTR lpDatabaseName, DWORD dwDesiredAccess);
SC_HANDLE CreateServiceA(SC_HANDLE hSCManager, LPCSTR lpServiceName, LPCSTR lpDisplayName,
                         DWORD dwDesiredAccess, DWORD dwServiceType, DWORD dwStartType,
                         DWORD dwErrorControl, LPCSTR lpBinaryPathName, LPCSTR lpLoadOrderGroup,
                         LPDWORD lpdwTagId, LPCSTR lpDependencies, LPCSTR lpServiceStartName,
                         LPCSTR lpPassword);
SC_HANDLE OpenServiceA(SC_HANDLE hSCManager, LPCSTR lpServiceName, DWORD dwDesiredAccess);
BOOL StartServiceA(SC_HANDLE hService, DWORD dwNumServiceArgs, LPCSTR* lpServiceArgVectors);
BOOL ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus);
BOOL DeleteService(SC_HANDLE hService);
BOOL CloseServiceHandle(SC_HANDLE hSCObject);

// Files.
#define OF_READ 0x0000u
#define OF_WRITE 0x0001u
#define OF_READWRITE 0x0002u
// OpenFile adds O_CREAT and O_TRUNC for this flag, so an existing file is emptied.
#define OF_CREATE 0x1000u
// With this flag OpenFile only tests that a regular file exists and returns 1; no handle is
// created, and that value must not be closed.
#define OF_EXIST 0x4000u
// OpenFile copies at most 127 characters of the name into szPathName, so the last byte keeps the
// zero from its memset.
#define OFS_MAXPATHNAME 128

// OpenFile clears this block, sets cBytes to its size and stores the failure's error code in
// nErrCode.
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    char szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
// Any other disposition passed to CreateFileA adds O_CREAT, without truncation.
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle);
BOOL WriteFile(HANDLE hFile, const void* lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL CloseHandle(HANDLE hObject);
BOOL DeleteFileA(LPCSTR lpFileName);

// OpenFile returns a small integer handle; WriteFile and CloseHandle take it as a HANDLE.
inline HANDLE HandleFromHfile(HFILE hFile) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(hFile)); }

// Device I/O control.
BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED lpOverlapped);

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// Firmware tables.
UINT GetSystemFirmwareTable(DWORD FirmwareTableProviderSignature, DWORD FirmwareTableID,
                            LPVOID pFirmwareTableBuffer, DWORD BufferSize);

// Diagnostics and time.
void OutputDebugStringA(LPCSTR lpOutputString);
// Sleep takes its delay in milliseconds.
void Sleep(DWORD dwMilliseconds);

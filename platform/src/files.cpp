// File calls: OpenFile, WriteFile, CreateFileA (files and devices), CloseHandle, DeleteFileA.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "internal.h"

namespace platform::detail {
HANDLE OpenDevice(const std::string& linkName, DWORD access);
void CloseDevice(OpenHandle& handle);
}  // namespace platform::detail

using namespace platform::detail;

// The style flags select the open mode. OF_READWRITE is tested before OF_WRITE, and without either
// flag the file opens read-only. The result is the handle number narrowed to HFILE.
HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT reopen, UINT style) {
    M();
    std::string path = HostPath(fileName);
    if (reopen) {
        std::memset(reopen, 0, sizeof *reopen);
        reopen->cBytes = sizeof *reopen;
        std::strncpy(reopen->szPathName, fileName ? fileName : "", OFS_MAXPATHNAME - 1);
    }
    if (style & OF_EXIST) {
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            // A stat that succeeds on a directory or other non-regular file sets no errno, so a
            // zero errno is reported as file-not-found.
            DWORD error = ErrorFromErrno(errno == 0 ? ENOENT : errno);
            if (reopen) reopen->nErrCode = WORD(error);
            SetLastError(error);
            return HFILE_ERROR;
        }
        return 1;
    }
    int flags = O_CLOEXEC;
    if (style & OF_READWRITE) flags |= O_RDWR;
    else if (style & OF_WRITE) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    if (style & OF_CREATE) flags |= O_CREAT | O_TRUNC;
    int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        DWORD error = ErrorFromErrno(errno);
        if (reopen) reopen->nErrCode = WORD(error);
        SetLastError(error);
        return HFILE_ERROR;
    }
    OpenHandle handle(OpenHandle::Kind::File);
    handle.fd = fd;
    // Handle numbers start at 0x40 and count upward, so they fit the int of HFILE.
    return HFILE(NewHandle(handle));
}

// Writes until every byte is out, resuming after short writes and retrying a write interrupted by
// a signal. On an error, written reports the bytes already written.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD length, LPDWORD written, LPOVERLAPPED) {
    OpenHandle* handle = FindHandle(file);
    // Cleared before the handle checks so that every failure path reports zero bytes written.
    if (written) *written = 0;
    if (!handle || handle->kind != OpenHandle::Kind::File) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const char* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < length) {
        ssize_t n = write(handle->fd, bytes + done, length - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetLastError(ErrorFromErrno(errno));
            if (written) *written = done;
            return FALSE;
        }
        done += DWORD(n);
    }
    if (written) *written = done;
    return TRUE;
}

// The sharing mode and the attributes and flags ask for nothing here: Linux does not lock a
// file against other openers, and the driver's device, the one file opened this way, is opened
// with the normal attributes.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD /*share*/, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD /*attributes*/, HANDLE) {
    M();
    std::string name = fileName ? fileName : "";
    if (name.rfind("\\\\.\\", 0) == 0) return OpenDevice(name.substr(4), access);
    int flags = O_CLOEXEC;
    if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) flags |= O_RDWR;
    else if (access & GENERIC_WRITE) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    if (disposition != OPEN_EXISTING) flags |= O_CREAT;
    int fd = open(HostPath(fileName).c_str(), flags, 0644);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    OpenHandle handle(OpenHandle::Kind::File);
    handle.fd = fd;
    return reinterpret_cast<HANDLE>(NewHandle(handle));
}

// Only file and device handles close here; service handles go through CloseServiceHandle. A device
// handle first sends the driver its cleanup and close requests. The table entry is erased even
// when close() fails, so the handle cannot be closed twice.
BOOL CloseHandle(HANDLE object) {
    auto& handles = S().handles;
    auto it = handles.find(reinterpret_cast<intptr_t>(object));
    if (it == handles.end() || it->second.kind == OpenHandle::Kind::ServiceManager ||
        it->second.kind == OpenHandle::Kind::Service) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    BOOL ok = TRUE;
    if (it->second.kind == OpenHandle::Kind::File) {
        if (close(it->second.fd) != 0) {
            SetLastError(ErrorFromErrno(errno));
            ok = FALSE;
        }
    } else {
        CloseDevice(it->second);
    }
    handles.erase(it);
    return ok;
}

BOOL DeleteFileA(LPCSTR fileName) {
    if (unlink(HostPath(fileName).c_str()) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

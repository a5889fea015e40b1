// The system calls through which the file writer (app/file_write.cpp) writes, syncs, closes
// and renames, gathered so that the writer's own test can make one of them fail as a disk or
// a file system may (a sync that reports a lost write, a close that reports a failed flush),
// which no real file here can be made to do on demand. Included by the file writer and its
// test alone; the rest of the program saves through WriteFileWhole (app/file_write.h).
#pragma once

#include <sys/types.h>

namespace filewrite {

struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*ftruncate)(int fd, off_t length);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls the writer makes: the system's own unless a test replaced some of them.
SystemCalls& Calls();

// The system's own calls, for a test to restore, or to call from its replacements.
const SystemCalls& RealCalls();

}  // namespace filewrite

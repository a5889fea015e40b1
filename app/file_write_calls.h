// The system calls through which the file writer (app/file_write.cpp) opens the files it
// writes, writes, syncs, closes and renames them, gathered so that a test can make one of
// them fail as a disk or a file system may (a sync that reports a lost write, a close that
// reports a failed flush, a folder that takes no new file), which no real file here can be
// made to do on demand. The walk along the name (app/file_write.cpp) calls the system itself.
//
// Included by the file writer and by the two tests that replace the calls: the writer's own
// (tests/core/file_write_test.cpp) and the window's save test
// (tests/ui/files_protection_test.cpp). Both replace them through ReplacedCalls alone, so that
// the system's own calls are back however the test ends. The rest of the program saves
// through WriteFileWhole (app/file_write.h).
#pragma once

#include <sys/types.h>

namespace filewrite {

struct SystemCalls {
    int (*openat)(int folder, const char* name, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*ftruncate)(int fd, off_t length);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
};

// The calls the writer makes: the system's own unless a ReplacedCalls lives.
SystemCalls& Calls();

// The system's own calls, for a replacement to call on.
const SystemCalls& RealCalls();

// While it lives, the writer makes the calls given; once it ends, the system's own again.
class ReplacedCalls {
public:
    explicit ReplacedCalls(const SystemCalls& calls) { Calls() = calls; }
    ~ReplacedCalls() { Calls() = RealCalls(); }
    ReplacedCalls(const ReplacedCalls&) = delete;
    ReplacedCalls& operator=(const ReplacedCalls&) = delete;
};

}  // namespace filewrite

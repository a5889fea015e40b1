#include "app/file_write.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/file_write_calls.h"

namespace filewrite {
namespace {

int SystemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t SystemWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
ssize_t SystemPwrite(int fd, const void* data, size_t size, off_t offset) { return ::pwrite(fd, data, size, offset); }
int SystemFtruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemClose(int fd) { return ::close(fd); }
int SystemRename(const char* from, const char* to) { return ::rename(from, to); }

const SystemCalls kSystemCalls{SystemOpen,  SystemWrite, SystemPwrite, SystemFtruncate,
                               SystemFsync, SystemClose, SystemRename};

}  // namespace

SystemCalls& Calls() {
    static SystemCalls calls = kSystemCalls;
    return calls;
}

const SystemCalls& RealCalls() { return kSystemCalls; }

}  // namespace filewrite

namespace {

using filewrite::SystemCalls;

std::string Why(int error) { return std::strerror(error); }

FileWriteResult Refused(const std::string& why) { return {FileWriteOutcome::Refused, why}; }
FileWriteResult Refused(int error) { return Refused(Why(error)); }

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name stands for: a symbolic link is followed to the file it names (one that
// does not exist yet too: the link's target is where the file goes).
std::string Target(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link;
        if (::lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return at;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(at.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) return at;
        std::string next(buffer.data(), size_t(n));
        at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
    }
    return at;
}

// A name for the new file beside `name` in its folder: hidden, and within the longest name
// a folder takes however long `name` is, with six letters or digits that differ from call to
// call (a name that is taken is tried again with others).
std::string TemporaryName(const std::string& name) {
    static std::atomic<uint64_t> calls{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^ (uint64_t(::getpid()) << 40) ^
                 ((calls.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull);
    x = (x ^ x >> 30) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ x >> 27) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i, x /= 62) suffix += kLetters[x % 62];
    const size_t kept = NAME_MAX - 2 - suffix.size();
    return "." + name.substr(0, kept) + "." + suffix;
}

// Writes the whole text at the descriptor's position on.
bool WriteAll(const SystemCalls& sys, int fd, const std::string& text, int* error) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = sys.write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Removes the new file that did not take the name. Given to the old file's owner, it may be
// beyond removal in a sticky folder: it is taken back first (the program could give it away,
// so it can take it back).
void Discard(const std::string& temporary, bool givenAway) {
    if (::unlink(temporary.c_str()) == 0 || errno == ENOENT) return;
    if (givenAway && ::lchown(temporary.c_str(), ::geteuid(), ::getegid()) == 0) ::unlink(temporary.c_str());
}

// Writes the text over the file open at `fd` from its first byte, cuts it to the text's length
// and syncs it, as a plain write of the file does; closes `fd`. A failure here leaves the
// file with part of the text, perhaps.
FileWriteResult WriteInPlace(const SystemCalls& sys, int fd, const std::string& text) {
    auto incomplete = [&](int error) {
        sys.close(fd);
        return FileWriteResult{FileWriteOutcome::Incomplete, Why(error)};
    };
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = sys.pwrite(fd, text.data() + done, text.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return incomplete(n < 0 ? errno : ENOSPC);
        done += size_t(n);
    }
    if (sys.ftruncate(fd, off_t(text.size())) != 0) return incomplete(errno);
    if (sys.fsync(fd) != 0) return incomplete(errno);
    if (sys.close(fd) != 0) return {FileWriteOutcome::Incomplete, Why(errno)};
    return {};
}

// Syncs the folder, so that a name that moved in it stays moved after a power cut. A folder
// that cannot be opened for reading cannot be synced by anyone, and a file system that cannot
// sync a folder (EINVAL) keeps its names in its own way: neither is a failure.
FileWriteResult SyncFolder(const SystemCalls& sys, const std::string& folder) {
    const int fd = sys.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return {};
    const int synced = sys.fsync(fd);
    const int error = errno;
    sys.close(fd);
    if (synced != 0 && error != EINVAL) return {FileWriteOutcome::NotOnDisk, Why(error)};
    return {};
}

}  // namespace

FileWriteResult WriteFileWhole(const std::string& path, const std::string& text) {
    const SystemCalls& sys = filewrite::Calls();
    if (path.empty()) return Refused(ENOENT);
    const std::string target = Target(path);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Refused(S_ISDIR(existing.st_mode) ? Why(EISDIR) : std::string("it is no regular file"));

    // A file that exists is opened for writing first, which changes nothing of it: what
    // refuses that (its permission bits, an immutable or append-only file, a program running
    // from it, a read-only file system) refuses the save, as it refuses a plain write. The
    // descriptor writes the file in place where the folder takes no new file.
    int old = -1;
    if (exists) {
        old = sys.open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
        if (old < 0) return Refused(errno);
        if (::fstat(old, &existing) != 0 || !S_ISREG(existing.st_mode)) {
            sys.close(old);
            return Refused("it is no regular file");
        }
    }
    auto closeOld = [&] {
        if (old >= 0) sys.close(old);
        old = -1;
    };
    // Where the folder refuses a new file, or refuses it the name, only a plain write reaches
    // the file.
    auto refusedByFolder = [&](int error) { return exists && (error == EACCES || error == EPERM); };

    // The new file, beside the old one: a rename within one folder replaces the name at once.
    // It gets its permission bits by being made under the process's umask (a new file), or is
    // made for its maker alone and then given the old file's bits. The umask itself is never
    // touched: the toolkit's threads make files too.
    const std::string folder = FolderOf(target);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        temporary = (folder == "/" ? folder : folder + "/") + TemporaryName(NameOf(target));
        fd = sys.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, exists ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        if (refusedByFolder(error)) return WriteInPlace(sys, old, text);
        closeOld();
        return Refused(error);
    }

    int error = 0;
    bool written = WriteAll(sys, fd, text, &error);
    bool givenAway = false;
    if (written && exists) {
        if (::fchmod(fd, existing.st_mode & 07777) != 0) {
            error = errno;
            written = false;
        }
        // The owner of the file it replaces, where the program may give it (root may). A
        // user who may replace the file but not give it away keeps it as their own.
        if (written && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()))
            givenAway = ::fchown(fd, existing.st_uid, existing.st_gid) == 0;
    }
    // The bytes must be on the disk before the name moves to them: a full disk can refuse
    // them as late as the sync, or the close.
    if (written && sys.fsync(fd) != 0) {
        error = errno;
        written = false;
    }
    if (sys.close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written) {
        Discard(temporary, givenAway);
        closeOld();
        return Refused(error);
    }
    if (sys.rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        Discard(temporary, givenAway);
        if (refusedByFolder(error)) return WriteInPlace(sys, old, text);
        closeOld();
        return Refused(error);
    }
    closeOld();
    return SyncFolder(sys, folder);
}

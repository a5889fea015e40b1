#include "app/file_write.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "app/file_write_calls.h"

namespace filewrite {
namespace {

int SystemOpenat(int folder, const char* name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); }
ssize_t SystemWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
ssize_t SystemPwrite(int fd, const void* data, size_t size, off_t offset) { return ::pwrite(fd, data, size, offset); }
int SystemFtruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemClose(int fd) { return ::close(fd); }
int SystemRenameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat(fromFolder, from, toFolder, to);
}

const SystemCalls kSystemCalls{SystemOpenat, SystemWrite, SystemPwrite,  SystemFtruncate,
                               SystemFsync,  SystemClose, SystemRenameat};

}  // namespace

SystemCalls& Calls() {
    static SystemCalls calls = kSystemCalls;
    return calls;
}

const SystemCalls& RealCalls() { return kSystemCalls; }

}  // namespace filewrite

namespace {

using filewrite::SystemCalls;

// A descriptor of the walk along the name (a folder, a link), closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (m_fd >= 0) ::close(m_fd);
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

std::string Why(int error) { return std::strerror(error); }

FileWriteResult Refused(const std::string& why) { return {FileWriteOutcome::Refused, why}; }
FileWriteResult Refused(int error) { return Refused(Why(error)); }
FileWriteResult NoRegularFile() { return Refused("it is no regular file"); }

const char* const kLeaseHeldWhy = "another program holds the file (a lease) and has not let it go";

// A step's refusal, or nothing where the save goes on.
using Stop = std::optional<FileWriteResult>;

// Where the text goes, once the name is followed: the folder that holds the file, its name
// there, and the file of that name opened for writing with its status (none where no file of
// that name exists yet).
struct Destination {
    Descriptor folder;
    std::string name;
    int file = -1;  // opened and closed through the writer's calls
    struct stat old {};
};

// The most links a name is followed through, as the kernel's limit.
constexpr int kMostLinks = 40;

// Puts the parts of a path (between slashes) on `pending`, the first on top.
void PushParts(const std::string& path, std::vector<std::string>* pending) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < path.size()) {
        const size_t slash = path.find('/', at);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    pending->insert(pending->end(), parts.rbegin(), parts.rend());
}

// The kernel's rule for a link that ends a name in a sticky folder that anyone may write:
// followed only where it belongs to the one who follows it or to the folder's owner. It stops
// a link another user planted in such a folder from sending a write to a file of the saver's.
bool MayFollow(const struct stat& folder, const struct stat& link) {
    if (link.st_uid == ::geteuid()) return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return folder.st_uid == link.st_uid;
}

// What the link at `link` (a descriptor of the link itself) points to.
bool ReadLink(const Descriptor& link, std::string* target) {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlinkat(link.Get(), "", buffer.data(), buffer.size());
    if (n < 0) return false;
    target->assign(buffer.data(), size_t(n));
    return true;
}

// How long the kernel lets a program that holds a lease on a file keep it once another asks to
// write the file (fs.lease-break-time), in seconds; after that it takes the lease away.
int LeaseBreakSeconds() {
    const int fd = ::open("/proc/sys/fs/lease-break-time", O_RDONLY | O_CLOEXEC);
    char text[32] = {};
    const ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) ::close(fd);
    const long seconds = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    return seconds > 0 && seconds < 3600 ? int(seconds) : 45;
}

double SecondsSince(const timespec& start) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

// Opens, for writing, the regular file `name` in `folder`, without following a link and
// without waiting on a pipe; answers the descriptor, or -1 with `error` the system's reason
// (ELOOP where a link, and ENXIO where something other than a regular file, took the name since
// it was looked at; EAGAIN where another program holds a lease on the file and has not let it
// go). A regular file under a lease is asked for as a plain write asks for it: the kernel tells
// the holder to let go, and takes the lease away itself once fs.lease-break-time has passed;
// the open is tried again meanwhile, until a second after that.
int OpenExisting(const SystemCalls& sys, const Descriptor& folder, const std::string& name, struct stat* info,
                 int* error) {
    const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = sys.openat(folder.Get(), name.c_str(), flags, 0);
    if (fd < 0 && errno == EAGAIN) {
        timespec start{};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        const double bound = LeaseBreakSeconds() + 1.0;
        while (fd < 0 && errno == EAGAIN && SecondsSince(start) <= bound) {
            const timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
            fd = sys.openat(folder.Get(), name.c_str(), flags, 0);
        }
    }
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        sys.close(fd);
        *error = ENXIO;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

// The walk along a name, part by part: the folder reached, the parts still to follow (the
// next on top), whether the last part must be a folder (the name ends in a slash), and the
// links followed so far.
struct Walk {
    Descriptor folder;
    std::vector<std::string> pending;
    bool mustBeFolder = false;
    int links = 0;
};

// Starts the walk at the root or the working folder, and the name's parts.
Stop StartWalk(const std::string& path, Walk* walk) {
    walk->folder = Descriptor(::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!walk->folder.Valid()) return Refused(errno);
    PushParts(path, &walk->pending);
    walk->mustBeFolder = path.back() == '/';
    if (walk->pending.empty()) return Refused(EISDIR);
    return std::nullopt;
}

// Follows the link at `link` (`info` its status): at most kMostLinks in a name, the last link
// of a name by the kernel's rule for sticky folders; its target's parts come next.
Stop FollowLink(Walk& walk, const Descriptor& link, const struct stat& info, bool last) {
    if (++walk.links > kMostLinks) return Refused(ELOOP);
    struct stat in;
    if (last && (::fstat(walk.folder.Get(), &in) != 0 || !MayFollow(in, info))) return Refused(EACCES);
    std::string target;
    if (!ReadLink(link, &target)) return Refused(errno);
    if (target.empty()) return Refused(ENOENT);
    if (target[0] == '/') {
        walk.folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!walk.folder.Valid()) return Refused(errno);
    }
    if (last && target.back() == '/') walk.mustBeFolder = true;
    PushParts(target, &walk.pending);
    if (walk.pending.empty()) return Refused(EISDIR);
    return std::nullopt;
}

// Takes the last part of the name, a regular file (`info` its status when looked at): opens
// it for writing. Opening changes nothing of the file: what refuses it (its permission bits,
// an immutable or append-only file, a program running from it, a read-only file system)
// refuses the save, as it refuses a plain write. Where something else took the name since it
// was looked at, the part is looked at again (`again`): a link counts towards the limit, so
// that a name that keeps changing ends the save.
Stop OpenLast(const SystemCalls& sys, Walk& walk, const std::string& name, const struct stat& info, Destination* to,
              bool* again) {
    *again = false;
    if (S_ISDIR(info.st_mode)) return Refused(EISDIR);
    if (walk.mustBeFolder) return Refused(ENOTDIR);
    if (!S_ISREG(info.st_mode)) return NoRegularFile();
    int error = 0;
    to->file = OpenExisting(sys, walk.folder, name, &to->old, &error);
    if (to->file < 0) {
        if ((error == ELOOP || error == ENOENT) && ++walk.links <= kMostLinks) {
            walk.pending.push_back(name);
            *again = true;
            return std::nullopt;
        }
        if (error == EAGAIN) return Refused(kLeaseHeldWhy);
        if (error == ENXIO || error == ELOOP) return NoRegularFile();
        return Refused(error);
    }
    to->folder = std::move(walk.folder);
    to->name = name;
    return std::nullopt;
}

// Follows the name as the kernel does for a plain write, judging each part on a descriptor of
// it: a folder is entered, a link followed, and the last part is the file, opened for writing
// where it exists (where it does not, `to` names the new file's folder and name).
Stop FollowName(const SystemCalls& sys, const std::string& path, Destination* to) {
    Walk walk;
    if (Stop stop = StartWalk(path, &walk)) return stop;
    while (!walk.pending.empty()) {
        const std::string name = walk.pending.back();
        walk.pending.pop_back();
        const bool last = walk.pending.empty();
        if (name == "." || name == "..") {
            if (name == "..") walk.folder = Descriptor(::openat(walk.folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!walk.folder.Valid()) return Refused(errno);
            if (last) return Refused(EISDIR);
            continue;
        }
        Descriptor entry(::openat(walk.folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info;
        if (!entry.Valid() && errno == ENOENT && last && !walk.mustBeFolder) {
            to->folder = std::move(walk.folder);
            to->name = name;
            return std::nullopt;
        }
        if (!entry.Valid() || ::fstat(entry.Get(), &info) != 0) return Refused(errno);
        if (S_ISLNK(info.st_mode)) {
            if (Stop stop = FollowLink(walk, entry, info, last)) return stop;
        } else if (!last) {
            if (!S_ISDIR(info.st_mode)) return Refused(ENOTDIR);
            walk.folder = std::move(entry);
        } else {
            bool again = false;
            if (Stop stop = OpenLast(sys, walk, name, info, to, &again)) return stop;
            if (!again) return std::nullopt;
        }
    }
    return Refused(EISDIR);
}

// A file's extended attributes, its access list among them, by name; none where its file
// system keeps none. Nothing where they cannot be read (a file the saver may not read keeps
// its user attributes from the saver).
using Attributes = std::map<std::string, std::string>;

// Reads a list or a value whose size may change between asking for it and reading it.
template <typename Read>
std::optional<std::string> ReadGrowing(Read read) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string buffer(size_t(size), '\0');
        const ssize_t n = size ? read(buffer.data(), buffer.size()) : 0;
        if (n >= 0) {
            buffer.resize(size_t(n));
            return buffer;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Attributes> AttributesOf(int fd) {
    std::optional<std::string> names = ReadGrowing([fd](char* data, size_t size) { return ::flistxattr(fd, data, size); });
    if (!names) {
        if (errno == ENOTSUP) return Attributes{};
        return std::nullopt;
    }
    Attributes attributes;
    for (size_t at = 0; at < names->size();) {
        const std::string name(names->c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        std::optional<std::string> value =
            ReadGrowing([&](char* data, size_t size) { return ::fgetxattr(fd, name.c_str(), data, size); });
        if (!value) return std::nullopt;
        attributes[name] = *value;
    }
    return attributes;
}

// Gives the new file exactly the attributes `wanted`: those it got by being made in its
// folder (a default access list) and the old file lacks are taken away.
bool GiveAttributes(int fd, const Attributes& wanted) {
    std::optional<Attributes> had = AttributesOf(fd);
    if (!had) return false;
    for (const auto& [name, value] : *had)
        if (!wanted.count(name) && ::fremovexattr(fd, name.c_str()) != 0) return false;
    for (const auto& [name, value] : wanted)
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    return true;
}

// A file's inode flags as chattr shows them (no dump, no access times, no copy on write, no
// compression, ...), all of them, and its extended flags with its project and its extent size
// hints. A file system that keeps none of them answers them as none. A replacement must have
// them all as the old file has them: a plain write keeps them.
struct InodeFlags {
    unsigned flags = 0;
    fsxattr extended{};
};

// Whether two files' extended flags, projects and extent size hints are the same.
bool SameExtended(const fsxattr& a, const fsxattr& b) {
    return a.fsx_xflags == b.fsx_xflags && a.fsx_extsize == b.fsx_extsize && a.fsx_projid == b.fsx_projid &&
           a.fsx_cowextsize == b.fsx_cowextsize;
}

bool operator==(const InodeFlags& a, const InodeFlags& b) {
    return a.flags == b.flags && SameExtended(a.extended, b.extended);
}

// Whether an inode flags call failed only because the file system keeps no such flags.
bool KeepsNone(int error) { return error == ENOTTY || error == EOPNOTSUPP || error == EINVAL; }

// The flags of the file at `fd`; nothing where they cannot be read.
std::optional<InodeFlags> InodeFlagsOf(int fd) {
    InodeFlags inode;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        inode.flags = unsigned(flags);
    else if (!KeepsNone(errno))
        return std::nullopt;
    if (::ioctl(fd, FS_IOC_FSGETXATTR, &inode.extended) != 0) {
        if (!KeepsNone(errno)) return std::nullopt;
        inode.extended = fsxattr{};
    }
    // Whether the file has extended attributes is no flag of its own: the attributes are given
    // and judged as such.
    inode.extended.fsx_xflags &= ~unsigned(FS_XFLAG_HASATTR);
    inode.extended.fsx_nextents = 0;
    return inode;
}

// Gives the new file, while it is still empty, the old file's flags: some a file takes only
// while it is empty (no copy on write, an extent size hint). What the file system does not let
// the program give is left: the new file is judged once it is made, and where it lacks a flag
// the old file is written in place.
void GiveInodeFlags(int fd, const InodeFlags& wanted) {
    const std::optional<InodeFlags> had = InodeFlagsOf(fd);
    if (!had) return;
    if (!SameExtended(had->extended, wanted.extended)) {
        fsxattr extended = wanted.extended;
        ::ioctl(fd, FS_IOC_FSSETXATTR, &extended);
    }
    // Given after the extended flags, which carry some of these too: the flags end as wanted.
    if (had->flags != wanted.flags) {
        int flags = int(wanted.flags);
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
}

// Makes the new file at `fd` all the old one is: its owner and group (given first: a change
// of owner clears the set-user-id bits), its attributes, then its permission bits. Whether the
// new file now is so, judged on its descriptor, inode flags (given while it was empty)
// included: the program may not give away a file (a user who is not root), nor give a group it
// is not in its set-group-id bit.
bool MakeLikeTheOld(int fd, const Destination& to, const InodeFlags& flags) {
    const struct stat& old = to.old;
    const std::optional<Attributes> attributes = AttributesOf(to.file);
    if (!attributes) return false;
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (!GiveAttributes(fd, *attributes)) return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    if (::fstat(fd, &now) != 0) return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777) &&
           AttributesOf(fd) == attributes && InodeFlagsOf(fd) == flags;
}

// A file's status as statx gives it for a descriptor (of the walk's or an open file).
bool StatusOf(int fd, unsigned mask, struct statx* info) {
    return ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, mask, info) == 0;
}

// Whether the folder takes new names only (chattr +a): a file made in it could neither take
// another's name nor be removed again. A folder that cannot be asked counts as such, so that
// nothing is ever made beside the file that cannot go again.
bool AppendOnly(const Destination& to) {
    struct statx info;
    if (!StatusOf(to.folder.Get(), STATX_BASIC_STATS, &info)) return true;
    return (info.stx_attributes_mask & STATX_ATTR_APPEND) && (info.stx_attributes & STATX_ATTR_APPEND);
}

// Whether the existing file is mounted at its name (a file bind-mounted there, as containers
// do): no other file can take a mount point's name ("Device or resource busy"). Its mount is
// another than its folder's; a file that cannot be asked counts as mounted.
bool MountedAtItsName(const Destination& to) {
    struct statx file, folder;
    if (!StatusOf(to.file, STATX_BASIC_STATS | STATX_MNT_ID, &file) ||
        !StatusOf(to.folder.Get(), STATX_BASIC_STATS | STATX_MNT_ID, &folder))
        return true;
    if ((file.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (file.stx_attributes & STATX_ATTR_MOUNT_ROOT)) return true;
    if ((file.stx_mask & STATX_MNT_ID) && (folder.stx_mask & STATX_MNT_ID)) return file.stx_mnt_id != folder.stx_mnt_id;
    return file.stx_dev_major != folder.stx_dev_major || file.stx_dev_minor != folder.stx_dev_minor;
}

// Whether only a write in place keeps what a plain write keeps of the existing file: a file
// with another name as well (a new file would take this name alone, and the other would keep
// the old text), and a file that carries privileges a write takes away as the kernel decides
// (set-user-id and set-group-id bits, kept by a writer allowed to keep them; a file
// capability, which any write removes), which a new file would carry over to the new text.
// Only a write in place reaches a file mounted at its name, or one in a folder that takes new
// names only.
bool OnlyInPlace(const Destination& to) {
    if (to.old.st_nlink > 1 || (to.old.st_mode & (S_ISUID | S_ISGID))) return true;
    if (::fgetxattr(to.file, "security.capability", nullptr, 0) >= 0) return true;
    return AppendOnly(to) || MountedAtItsName(to);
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
    std::string temporary;
    temporary.reserve(NAME_MAX);
    temporary += '.';
    temporary.append(name, 0, NAME_MAX - 2 - suffix.size());
    temporary += '.';
    temporary += suffix;
    return temporary;
}

// Makes the new file beside the destination's name, with `mode` under the umask; answers its
// descriptor and name, or -1 with errno.
int CreateBeside(const SystemCalls& sys, const Destination& to, mode_t mode, std::string* name) {
    for (int attempt = 0; attempt < 10000; ++attempt) {
        *name = TemporaryName(to.name);
        const int fd = sys.openat(to.folder.Get(), name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                                  mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes the whole text through `put`, which writes from a byte of the text on and answers as
// the system's write does; a write that takes nothing counts as a full disk.
template <typename Put>
bool PutAll(const std::string& text, Put put, int* error) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = put(done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes the whole text into the new file, from its start.
bool WriteAll(const SystemCalls& sys, int fd, const std::string& text, int* error) {
    return PutAll(text, [&](size_t done) { return sys.write(fd, text.data() + done, text.size() - done); }, error);
}

// Syncs and closes the new file: the bytes must be on the disk before the name moves to them,
// and a full disk can refuse them as late as the sync, or the close.
bool SyncAndClose(const SystemCalls& sys, int fd, int* error) {
    const bool synced = sys.fsync(fd) == 0;
    if (!synced) *error = errno;
    const bool closed = sys.close(fd) == 0;
    if (synced && !closed) *error = errno;
    return synced && closed;
}

// Removes the new file that does not take the name. Given to the old file's owner, it may be
// beyond removal in a sticky folder: it is taken back first (the program could give it away,
// so it can take it back).
void Discard(const Destination& to, const std::string& name) {
    if (::unlinkat(to.folder.Get(), name.c_str(), 0) == 0 || errno == ENOENT) return;
    if (::fchownat(to.folder.Get(), name.c_str(), ::geteuid(), ::getegid(), AT_SYMLINK_NOFOLLOW) == 0)
        ::unlinkat(to.folder.Get(), name.c_str(), 0);
}

// Writes the text over the destination's file from its first byte, cuts it to the text's
// length and syncs it, as a plain write of the file does; closes the file. A failure here
// leaves the file with part of the text, perhaps.
FileWriteResult WriteInPlace(const SystemCalls& sys, Destination& to, const std::string& text) {
    const int fd = to.file;
    to.file = -1;
    auto incomplete = [&](int error) {
        sys.close(fd);
        return FileWriteResult{FileWriteOutcome::Incomplete, Why(error)};
    };
    int error = 0;
    auto put = [&](size_t done) { return sys.pwrite(fd, text.data() + done, text.size() - done, off_t(done)); };
    if (!PutAll(text, put, &error)) return incomplete(error);
    if (sys.ftruncate(fd, off_t(text.size())) != 0) return incomplete(errno);
    if (sys.fsync(fd) != 0) return incomplete(errno);
    if (sys.close(fd) != 0) return {FileWriteOutcome::Incomplete, Why(errno)};
    return {};
}

// Syncs the folder, so that a name that moved in it stays moved after a power cut. A folder
// that cannot be opened for reading cannot be synced by anyone, and a file system that cannot
// sync a folder (EINVAL) keeps its names in its own way: neither is a failure.
FileWriteResult SyncFolder(const SystemCalls& sys, const Destination& to) {
    const int fd = sys.openat(to.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return {};
    const int synced = sys.fsync(fd);
    const int error = errno;
    sys.close(fd);
    if (synced != 0 && error != EINVAL) return {FileWriteOutcome::NotOnDisk, Why(error)};
    return {};
}

// Where the folder refuses the new file, or refuses it the name, only a plain write reaches
// an existing file.
bool RefusedByFolder(int error) { return error == EACCES || error == EPERM; }

// Replaces the destination's name by a new file that holds the text: made beside it (for its
// maker alone where it replaces a file, until it is made all the old file is), written, synced
// and moved to the name. Where only a write in place keeps all the old file is, the old file
// is written in place instead.
FileWriteResult Replace(const SystemCalls& sys, Destination& to, const std::string& text) {
    const bool exists = to.file >= 0;
    InodeFlags flags;
    if (exists) {
        const std::optional<InodeFlags> old = InodeFlagsOf(to.file);
        if (!old) return WriteInPlace(sys, to, text);
        flags = *old;
    }
    std::string name;
    const int fd = CreateBeside(sys, to, exists ? 0600 : 0666, &name);
    if (fd < 0) {
        const int error = errno;
        return exists && RefusedByFolder(error) ? WriteInPlace(sys, to, text) : Refused(error);
    }
    if (exists) GiveInodeFlags(fd, flags);
    int error = 0;
    if (!WriteAll(sys, fd, text, &error)) {
        sys.close(fd);
        Discard(to, name);
        return Refused(error);
    }
    if (exists && !MakeLikeTheOld(fd, to, flags)) {
        sys.close(fd);
        Discard(to, name);
        return WriteInPlace(sys, to, text);
    }
    if (!SyncAndClose(sys, fd, &error)) {
        Discard(to, name);
        return Refused(error);
    }
    if (sys.renameat(to.folder.Get(), name.c_str(), to.folder.Get(), to.name.c_str()) != 0) {
        error = errno;
        Discard(to, name);
        return exists && RefusedByFolder(error) ? WriteInPlace(sys, to, text) : Refused(error);
    }
    return SyncFolder(sys, to);
}

// Makes the new file under its own name, as a plain write makes it, where no file made beside
// it could take the name or go again (a folder that takes new names only): with 0666 under the
// umask, then written as a file in place is. A write that fails leaves the file there, with
// part of the text perhaps.
FileWriteResult MakeUnderItsName(const SystemCalls& sys, Destination& to, const std::string& text) {
    to.file = sys.openat(to.folder.Get(), to.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                         0666);
    if (to.file < 0) return Refused(errno);
    const FileWriteResult written = WriteInPlace(sys, to, text);
    if (written.outcome != FileWriteOutcome::Written) return written;
    return SyncFolder(sys, to);
}

}  // namespace

FileWriteResult WriteFileWhole(const std::string& path, const std::string& text) {
    const SystemCalls& sys = filewrite::Calls();
    if (path.empty()) return Refused(ENOENT);
    Destination to;
    if (Stop stop = FollowName(sys, path, &to)) return *stop;
    FileWriteResult result;
    if (to.file >= 0)
        result = OnlyInPlace(to) ? WriteInPlace(sys, to, text) : Replace(sys, to, text);
    else
        result = AppendOnly(to) ? MakeUnderItsName(sys, to, text) : Replace(sys, to, text);
    if (to.file >= 0) sys.close(to.file);
    return result;
}

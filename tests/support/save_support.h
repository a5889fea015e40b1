// What the save tests share: a size beyond which every write of the process fails, as a disk
// fills up under a program, the umask as the kernel shows it, the rights of a user who is not
// root, access lists, and the plain file operations they judge a save by (a file's text
// written, a folder's names, a file's status and extended attributes).
#pragma once

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <linux/fs.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// While it lives, a write beyond `bytes` into any file of this process fails ("File too
// large"), as a disk would fill up under it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};

// The process's umask as the kernel shows it, read without changing it.
inline mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return mode_t(std::stoul(line.substr(6), nullptr, 8));
    ADD_FAILURE() << "/proc/self/status shows no umask";
    return 0;
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, sorted (none when it cannot be read).
inline std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The file's status; a file that cannot be asked fails the test.
inline struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// While it lives, the calling thread (the one that saves) has the rights of a user who is not
// root: a test process of root drops from its effective set the capabilities that carry it
// past a file's permission bits and a sticky folder (the two DAC rights and CAP_FOWNER), let
// it give a file away (CAP_CHOWN) and keep a file's set-user-id bits through a write
// (CAP_FSETID), and takes them back at the end. (It keeps them in its permitted set, so that
// it can.) A user who is not root has none of them to drop.
class AsAUser {
public:
    AsAUser() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, m_saved) != 0) {
            m_why = std::string("capget: ") + std::strerror(errno);
            return;
        }
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        for (int capability : kRights) dropped[capability / 32].effective &= ~(1u << (capability % 32));
        if (::syscall(SYS_capset, &header, dropped) != 0) {
            m_why = std::string("capset: ") + std::strerror(errno);
            return;
        }
        m_dropped = true;
        __user_cap_data_struct now[2] = {};
        if (::syscall(SYS_capget, &header, now) != 0) {
            m_why = std::string("capget: ") + std::strerror(errno);
            return;
        }
        for (int capability : kRights)
            if (now[capability / 32].effective & (1u << (capability % 32))) {
                m_why = "capability " + std::to_string(capability) + " is still in effect";
                return;
            }
        m_ready = true;
    }
    ~AsAUser() {
        if (!m_dropped) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        ::syscall(SYS_capset, &header, m_saved);
    }
    AsAUser(const AsAUser&) = delete;
    AsAUser& operator=(const AsAUser&) = delete;
    // Whether the thread has no such capability left in effect; else why not.
    bool Ready(std::string* why) const {
        *why = m_why;
        return m_ready;
    }

private:
    static constexpr int kRights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN, CAP_FSETID};
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
    bool m_ready = false;
    std::string m_why;
};

// An access list as the kernel keeps it in the attribute "system.posix_acl_access" (or
// "system.posix_acl_default" of a folder): a version word, then an entry a user or group, in
// the kernel's order (by tag, then by id).
struct AccessEntry {
    enum Tag : uint16_t { Owner = 0x01, User = 0x02, OwningGroup = 0x04, Group = 0x08, Mask = 0x10, Others = 0x20 };
    Tag tag;
    uint16_t permissions;  // 4 read, 2 write, 1 execute
    uint32_t id = 0xFFFFFFFFu;  // the user or group of a User or Group entry
};
inline std::string AccessList(std::initializer_list<AccessEntry> entries) {
    std::string bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += char(value >> (8 * i) & 0xFF);
    };
    put(2, 4);
    for (const AccessEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

// The access list the save tests give a file: user 1000 may read and write it, its group only
// read it, others nothing (the mask rw, so that its bits read 0660).
inline std::string User1000MayWriteAccessList() {
    return AccessList({{AccessEntry::Owner, 6},
                       {AccessEntry::User, 6, 1000},
                       {AccessEntry::OwningGroup, 4},
                       {AccessEntry::Mask, 6},
                       {AccessEntry::Others, 0}});
}

// Sets an extended attribute of the file (not of a link's target); a file system that keeps
// none fails the test.
inline void SetAttribute(const std::string& path, const std::string& name, const std::string& value) {
    ASSERT_EQ(::lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0)
        << name << " cannot be set on " << path << ": " << std::strerror(errno);
}

// A file's extended attributes by name (its access list among them).
inline std::map<std::string, std::string> AttributesAt(const std::string& path) {
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t size = ::llistxattr(path.c_str(), names.data(), names.size());
    if (size < 0) return attributes;
    names.resize(size_t(size));
    for (size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        std::string value(65536, '\0');
        const ssize_t n = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(n < 0 ? 0 : size_t(n));
        attributes[name] = value;
    }
    return attributes;
}

// A file's inode flags as chattr shows them, all of them, then its extended flags, project and
// extent size hints as the file system keeps them (none where it keeps none); "unreadable"
// where they cannot be read.
inline std::string InodeFlagsAt(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    fsxattr extended{};
    const bool read = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    const bool readExtended = fd >= 0 && ::ioctl(fd, FS_IOC_FSGETXATTR, &extended) == 0;
    if (fd >= 0) ::close(fd);
    if (!read) return "unreadable";
    std::ostringstream look;
    look << std::hex << unsigned(flags);
    if (readExtended)
        look << ", extended " << (extended.fsx_xflags & ~unsigned(FS_XFLAG_HASATTR)) << std::dec << " project "
             << extended.fsx_projid << " extent size " << extended.fsx_extsize << "/" << extended.fsx_cowextsize;
    return look.str();
}

// Changes a file's extended flags (its project, its extent size hint, ...) by `change`; false,
// with why, where the file system does not keep them.
template <typename Change>
bool ChangeExtendedFlags(const std::string& path, Change change, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    fsxattr extended{};
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_FSGETXATTR, &extended) == 0;
    if (done) {
        change(extended);
        done = ::ioctl(fd, FS_IOC_FSSETXATTR, &extended) == 0;
    }
    if (!done) *why = std::string("the extended flags cannot be set here: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return done;
}

// Gives a file a project (chattr -p), as project quotas count it.
inline bool SetProject(const std::string& path, unsigned project, std::string* why) {
    return ChangeExtendedFlags(path, [&](fsxattr& extended) { extended.fsx_projid = project; }, why);
}

// Gives a file an extent size hint (the size in which the file system gives it room).
inline bool SetExtentSize(const std::string& path, unsigned bytes, std::string* why) {
    return ChangeExtendedFlags(path,
                               [&](fsxattr& extended) {
                                   extended.fsx_xflags |= FS_XFLAG_EXTSIZE;
                                   extended.fsx_extsize = bytes;
                               },
                               why);
}

// Sets (or clears) inode flags of the file, as chattr does; false, with why, where the file
// system or the program's rights do not allow it.
inline bool SetInodeFlags(const std::string& path, unsigned flags, bool on, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int now = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
    if (done) {
        now = int(on ? unsigned(now) | flags : unsigned(now) & ~flags);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    }
    if (!done) *why = std::string("the inode flags cannot be set here: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return done;
}

// An inode flag of a file or folder (immutable, append-only), set for as long as the object
// lives (root may set it, on a file system that has it).
class InodeFlag {
public:
    InodeFlag(const std::string& path, unsigned flag) : m_path(path), m_flag(flag) {
        m_set = SetInodeFlags(path, flag, true, &m_why);
    }
    ~InodeFlag() {
        std::string why;
        if (m_set) SetInodeFlags(m_path, m_flag, false, &why);
    }
    InodeFlag(const InodeFlag&) = delete;
    InodeFlag& operator=(const InodeFlag&) = delete;
    bool Set(std::string* why) const {
        *why = m_why;
        return m_set;
    }

private:
    std::string m_path;
    unsigned m_flag;
    bool m_set = false;
    std::string m_why;
};

}  // namespace testsupport

#include "app/file_write.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Why(int error) { return std::strerror(error); }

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

bool WriteAll(int fd, const std::string& text, int* error) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::string WriteFileWhole(const std::string& path, const std::string& text) {
    if (path.empty()) return Why(ENOENT);
    const std::string target = Target(path);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode) ? Why(EISDIR) : std::string("it is no regular file");

    // The new file, beside the old one: a rename within one folder replaces the name at once.
    std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Why(errno);
    temporary.assign(name.data());

    int error = 0;
    bool written = WriteAll(fd, text, &error);
    if (written) {
        // The permission bits of the file it replaces, or those of a new file.
        mode_t mode = 0;
        if (exists) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0) {
            error = errno;
            written = false;
        }
        // The owner of the file it replaces, where the program may give it (root may).
        if (written && exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()))
            if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
                // A user who may replace the file but not give it away keeps it as their own.
            }
    }
    // The bytes must be on the disk before the name moves to them: a full disk can refuse
    // them as late as here.
    if (written && ::fsync(fd) != 0) {
        error = errno;
        written = false;
    }
    if (::close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return Why(error);
    }
    return std::string();
}

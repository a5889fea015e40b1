// The file writer behind "Save EEPROM File" and "Save Registers", on real files in a folder of
// the test's own. What no real file here fails at on demand (a sync that reports a lost write,
// a close that reports a failed flush, a folder that takes no new file) is made to fail by
// replacing the writer's system calls (app/file_write_calls.h) with ones that fail as asked
// and otherwise call the system's own. Judged by the files and the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_write.h"
#include "app/file_write_calls.h"
#include "support/sim_environment.h"
#include "support/save_support.h"

using testsupport::CurrentUmask;
using testsupport::Entries;
using testsupport::StatOf;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// Which of the writer's calls fail, and with which error (0: none).
struct Faults {
    int create = 0;        // the open that makes the new file
    int rename = 0;
    int fileSync = 0;      // the fsync of a file
    int fileClose = 0;     // the close of a file (after which the descriptor is closed all the same)
    int folderOpen = 0;    // the open of the folder, to sync it
    int folderSync = 0;
    int placeWrite = 0;    // the write in place, once `placeWritten` bytes are in
    size_t placeWritten = 0;
    int placeTruncate = 0;
};

Faults g_faults;
std::vector<std::string> g_calls;  // the calls made, in order
std::vector<mode_t> g_umasks;      // the umask at each of them

void Record(const std::string& call) {
    g_calls.push_back(call);
    g_umasks.push_back(CurrentUmask());
}

int Fail(int error) {
    errno = error;
    return -1;
}

bool IsFolder(int fd) {
    struct stat info;
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

int FakeOpen(const char* path, int flags, mode_t mode) {
    const filewrite::SystemCalls& real = filewrite::RealCalls();
    if (flags & O_DIRECTORY) {
        Record("open folder");
        return g_faults.folderOpen ? Fail(g_faults.folderOpen) : real.open(path, flags, mode);
    }
    if (flags & O_CREAT) {
        Record("create");
        return g_faults.create ? Fail(g_faults.create) : real.open(path, flags, mode);
    }
    Record("open file");
    return real.open(path, flags, mode);
}

ssize_t FakeWrite(int fd, const void* data, size_t size) {
    Record("write");
    return filewrite::RealCalls().write(fd, data, size);
}

// Writes in place as a disk that fills up does: the bytes up to the limit go in, the next fail.
ssize_t FakePwrite(int fd, const void* data, size_t size, off_t offset) {
    Record("write in place");
    if (g_faults.placeWrite) {
        if (size_t(offset) >= g_faults.placeWritten) return Fail(g_faults.placeWrite);
        size = std::min(size, g_faults.placeWritten - size_t(offset));
    }
    return filewrite::RealCalls().pwrite(fd, data, size, offset);
}

int FakeFtruncate(int fd, off_t length) {
    Record("truncate");
    return g_faults.placeTruncate ? Fail(g_faults.placeTruncate) : filewrite::RealCalls().ftruncate(fd, length);
}

int FakeFsync(int fd) {
    const bool folder = IsFolder(fd);
    Record(folder ? "sync folder" : "sync file");
    const int error = folder ? g_faults.folderSync : g_faults.fileSync;
    return error ? Fail(error) : filewrite::RealCalls().fsync(fd);
}

int FakeClose(int fd) {
    const bool folder = IsFolder(fd);
    Record(folder ? "close folder" : "close file");
    const int closed = filewrite::RealCalls().close(fd);
    if (!folder && g_faults.fileClose) return Fail(g_faults.fileClose);
    return closed;
}

int FakeRename(const char* from, const char* to) {
    Record("rename");
    return g_faults.rename ? Fail(g_faults.rename) : filewrite::RealCalls().rename(from, to);
}

// While it lives, the writer makes its calls through the fakes above, with these faults.
class Faked {
public:
    explicit Faked(const Faults& faults) {
        g_faults = faults;
        g_calls.clear();
        g_umasks.clear();
        filewrite::Calls() = {FakeOpen, FakeWrite, FakePwrite, FakeFtruncate, FakeFsync, FakeClose, FakeRename};
    }
    ~Faked() {
        filewrite::Calls() = filewrite::RealCalls();
        g_faults = {};
    }
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The position of a call's first (or last) time in the recorded order, or -1.
int Position(const std::string& call) {
    const auto at = std::find(g_calls.begin(), g_calls.end(), call);
    return at == g_calls.end() ? -1 : int(at - g_calls.begin());
}

int LastPosition(const std::string& call) {
    const auto at = std::find(g_calls.rbegin(), g_calls.rend(), call);
    return at == g_calls.rend() ? -1 : int(g_calls.rend() - at) - 1;
}

std::string Calls() {
    std::string text;
    for (const std::string& call : g_calls) text += (text.empty() ? "" : ", ") + call;
    return text;
}

const std::string kOld = "the earlier file, longer than the new text that replaces it\n";
const std::string kNew = "the new text\n";

}  // namespace

// A sync or a close of the new file that fails refuses the save with that error: the new file
// is removed and an earlier file keeps its content and its permission bits.
TEST(FileWrite, ASyncOrCloseErrorRefusesTheSaveAndRemovesTheNewFile) {
    struct Case {
        const char* what;
        Faults faults;
        int error;
    };
    const Case cases[] = {
        {"the sync reports a lost write", {.fileSync = EIO}, EIO},
        {"the sync finds the disk full", {.fileSync = ENOSPC}, ENOSPC},
        {"the close reports a failed write", {.fileClose = EIO}, EIO},
        {"the close finds the quota spent", {.fileClose = EDQUOT}, EDQUOT},
    };
    for (const Case& c : cases) {
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", over an earlier file" : ", as a new file"));
            TempDir folder;
            const std::string path = folder.Path() + "/saved.txt";
            if (earlier) {
                WriteText(path, kOld);
                ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
            }
            const std::vector<std::string> before = Entries(folder.Path());
            FileWriteResult result;
            {
                Faked faked(c.faults);
                result = WriteFileWhole(path, kNew);
            }
            EXPECT_EQ(result.outcome, FileWriteOutcome::Refused);
            EXPECT_EQ(result.why, std::strerror(c.error));
            EXPECT_EQ(Entries(folder.Path()), before) << "no new file is left beside it";
            if (earlier) {
                EXPECT_EQ(ReadText(path), kOld);
                EXPECT_EQ(StatOf(path).st_mode & 07777, 0604u);
            }
        }
    }
}

// The new file is on the disk before it takes the name, and the folder is synced after the
// rename. A folder that cannot be synced for a reason other than the file system's lack of
// folder syncs is reported: the file holds the new text, but is not known to be on the disk.
TEST(FileWrite, TheFolderIsSyncedAfterTheRename) {
    struct Case {
        const char* what;
        Faults faults;
        FileWriteOutcome outcome;
        std::string why;
    };
    const Case cases[] = {
        {"the folder syncs", {}, FileWriteOutcome::Written, ""},
        {"the folder's sync reports a lost write", {.folderSync = EIO}, FileWriteOutcome::NotOnDisk,
         std::strerror(EIO)},
        {"the folder's sync finds the disk full", {.folderSync = ENOSPC}, FileWriteOutcome::NotOnDisk,
         std::strerror(ENOSPC)},
        {"a file system that does not sync folders", {.folderSync = EINVAL}, FileWriteOutcome::Written, ""},
        {"a folder that cannot be opened for reading", {.folderOpen = EACCES}, FileWriteOutcome::Written, ""},
    };
    for (const Case& c : cases) {
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", over an earlier file" : ", as a new file"));
            TempDir folder;
            const std::string path = folder.Path() + "/saved.txt";
            if (earlier) WriteText(path, kOld);
            FileWriteResult result;
            {
                Faked faked(c.faults);
                result = WriteFileWhole(path, kNew);
            }
            EXPECT_EQ(result.outcome, c.outcome);
            EXPECT_EQ(result.why, c.why);
            EXPECT_EQ(ReadText(path), kNew) << "the file holds the new text under its name";
            EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"saved.txt"});
            // In order: the file synced and closed, renamed, then the folder synced.
            const int synced = Position("sync file"), closed = Position("close file"), renamed = Position("rename"),
                      folderSynced = Position("sync folder");
            EXPECT_GE(synced, 0) << Calls();
            EXPECT_LT(synced, closed) << Calls();
            EXPECT_LT(closed, renamed) << Calls();
            if (!c.faults.folderOpen) {
                EXPECT_LT(renamed, folderSynced) << Calls();
            }
            EXPECT_EQ(Position("write in place"), -1) << Calls();
        }
    }
}

// Where the folder refuses the new file or refuses it the name ("Permission denied",
// "Operation not permitted": a folder without write permission, a sticky folder), a file that
// exists is written in place, as a plain write does: the same file, the new text, cut to its
// length, its permission bits kept. Any other refusal leaves the file as it was.
TEST(FileWrite, WhereTheFolderRefusesTheNewFileAnExistingFileIsWrittenInPlace) {
    struct Case {
        const char* what;
        Faults faults;
        bool earlier;
        FileWriteOutcome outcome;
        int error;
    };
    const Case cases[] = {
        {"no new file may be made", {.create = EACCES}, true, FileWriteOutcome::Written, 0},
        {"no new file is permitted", {.create = EPERM}, true, FileWriteOutcome::Written, 0},
        {"the name may not be taken", {.rename = EACCES}, true, FileWriteOutcome::Written, 0},
        {"the name is not permitted to move", {.rename = EPERM}, true, FileWriteOutcome::Written, 0},
        {"a new name where no new file may be made", {.create = EACCES}, false, FileWriteOutcome::Refused, EACCES},
        {"a full disk", {.create = ENOSPC}, true, FileWriteOutcome::Refused, ENOSPC},
        {"a spent quota", {.create = EDQUOT}, true, FileWriteOutcome::Refused, EDQUOT},
        {"a read-only file system", {.create = EROFS}, true, FileWriteOutcome::Refused, EROFS},
        {"a name that is busy", {.rename = EBUSY}, true, FileWriteOutcome::Refused, EBUSY},
        {"a rename the disk cannot take", {.rename = ENOSPC}, true, FileWriteOutcome::Refused, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string path = folder.Path() + "/saved.txt";
        struct stat old {};
        if (c.earlier) {
            WriteText(path, kOld);
            ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
            old = StatOf(path);
        }
        const std::vector<std::string> before = Entries(folder.Path());
        FileWriteResult result;
        {
            Faked faked(c.faults);
            result = WriteFileWhole(path, kNew);
        }
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.why, c.error ? std::strerror(c.error) : "");
        EXPECT_EQ(Entries(folder.Path()), before) << "no new file is left beside it";
        if (!c.earlier) continue;
        const struct stat now = StatOf(path);
        EXPECT_EQ(now.st_ino, old.st_ino) << "the same file";
        EXPECT_EQ(now.st_mode & 07777, 0604u);
        if (c.outcome == FileWriteOutcome::Written) {
            EXPECT_EQ(ReadText(path), kNew);
            // Written, cut and synced.
            EXPECT_LT(Position("write in place"), Position("truncate")) << Calls();
            EXPECT_LT(Position("truncate"), LastPosition("sync file")) << Calls();
            EXPECT_LT(LastPosition("sync file"), LastPosition("close file")) << Calls();
        } else {
            EXPECT_EQ(ReadText(path), kOld);
            EXPECT_EQ(Position("write in place"), -1) << Calls();
        }
    }
}

// A write in place that fails says that the file may now be incomplete: it holds what went in.
TEST(FileWrite, AFailedWriteInPlaceSaysTheFileMayBeIncomplete) {
    struct Case {
        const char* what;
        Faults faults;
        int error;
        std::string content;  // what the file holds after it
    };
    const Case cases[] = {
        {"the disk fills up after 5 bytes", {.create = EACCES, .placeWrite = ENOSPC, .placeWritten = 5}, ENOSPC,
         kNew.substr(0, 5) + kOld.substr(5)},
        {"the file may grow no further", {.create = EACCES, .placeWrite = EFBIG, .placeWritten = 0}, EFBIG, kOld},
        {"the file cannot be cut", {.create = EACCES, .placeTruncate = EIO}, EIO, kNew + kOld.substr(kNew.size())},
        {"the sync reports a lost write", {.create = EACCES, .fileSync = EIO}, EIO, kNew},
        {"the close reports a failed write", {.create = EACCES, .fileClose = EIO}, EIO, kNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string path = folder.Path() + "/saved.txt";
        WriteText(path, kOld);
        FileWriteResult result;
        {
            Faked faked(c.faults);
            result = WriteFileWhole(path, kNew);
        }
        EXPECT_EQ(result.outcome, FileWriteOutcome::Incomplete);
        EXPECT_EQ(result.why, std::strerror(c.error));
        EXPECT_EQ(ReadText(path), c.content);
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"saved.txt"});
    }
}

// A new file gets the bits the umask leaves of 0666, by being made under it; a file that
// replaces another gets the other's bits, whatever the umask. The umask is never changed, not
// even for a moment: it is the same at every call the writer makes, and after it.
TEST(FileWrite, ANewFileGetsTheModeTheUmaskGivesAndTheUmaskStays) {
    struct Case {
        mode_t umask;
        int earlier;  // the earlier file's bits, or -1 for none
        mode_t mode;
    };
    const Case cases[] = {
        {022, -1, 0644}, {077, -1, 0600}, {002, -1, 0664}, {0, -1, 0666},
        {077, 0666, 0666}, {022, 0606, 0606}, {027, 0664, 0664},
    };
    const mode_t outer = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", earlier file " << c.earlier);
        ::umask(c.umask);
        TempDir folder;
        const std::string path = folder.Path() + "/saved.txt";
        if (c.earlier >= 0) {
            WriteText(path, kOld);
            ASSERT_EQ(::chmod(path.c_str(), mode_t(c.earlier)), 0);
        }
        FileWriteResult result;
        {
            Faked faked({});
            result = WriteFileWhole(path, kNew);
        }
        EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
        EXPECT_EQ(ReadText(path), kNew);
        EXPECT_EQ(StatOf(path).st_mode & 07777, c.mode);
        EXPECT_EQ(CurrentUmask(), c.umask);
        ASSERT_FALSE(g_umasks.empty());
        for (size_t i = 0; i < g_umasks.size(); ++i) EXPECT_EQ(g_umasks[i], c.umask) << "at " << g_calls[i];
    }
    ::umask(outer);
}

// A name is written as a plain write writes it: through a symbolic link to its target (one
// that does not exist yet too); a hard link's other name keeps the old content; a folder, a
// pipe or a device is not written, and a pipe is not even opened (it would wait for a reader).
TEST(FileWrite, LinksAndNamesThatAreNoFiles) {
    TempDir folder;
    const std::string target = folder.Path() + "/target.txt", link = folder.Path() + "/link.txt";
    WriteText(target, kOld);
    std::filesystem::create_symlink("target.txt", link);
    FileWriteResult result = WriteFileWhole(link, kNew);
    EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(target), kNew);

    const std::string dangling = folder.Path() + "/dangling.txt", missing = folder.Path() + "/missing.txt";
    std::filesystem::create_symlink(missing, dangling);
    result = WriteFileWhole(dangling, kNew);
    EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadText(missing), kNew);

    const std::string first = folder.Path() + "/first.txt", second = folder.Path() + "/second.txt";
    WriteText(first, kOld);
    std::filesystem::create_hard_link(first, second);
    result = WriteFileWhole(second, kNew);
    EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
    EXPECT_EQ(ReadText(second), kNew);
    EXPECT_EQ(ReadText(first), kOld) << "the other name keeps the old content";

    const std::string pipe = folder.Path() + "/pipe", sub = folder.Path() + "/sub";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(sub);
    struct Case {
        std::string path;
        std::string why;
    } cases[] = {
        {pipe, "it is no regular file"},
        {"/dev/null", "it is no regular file"},
        {sub, std::strerror(EISDIR)},
        {"", std::strerror(ENOENT)},
    };
    const std::vector<std::string> before = Entries(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        result = WriteFileWhole(c.path, kNew);
        EXPECT_EQ(result.outcome, FileWriteOutcome::Refused);
        EXPECT_EQ(result.why, c.why);
    }
    EXPECT_EQ(Entries(folder.Path()), before);
    EXPECT_TRUE(std::filesystem::is_empty(sub));
}

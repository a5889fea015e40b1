// The file writer behind "Save EEPROM File" and "Save Registers", on real files in a folder of
// the test's own. What no real file here fails at on demand (a sync that reports a lost write,
// a close that reports a failed flush, a folder that takes no new file) is made to fail by
// replacing the writer's system calls (app/file_write_calls.h) with ones that fail as asked
// and otherwise call the system's own. Judged by the files and the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <functional>
#include <memory>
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
    int openFile = 0;      // every open of the existing file for writing
};

// Done to the folder just before the existing file is opened for writing, as another program
// may do between the writer's look at the name and its open.
using BeforeOpen = std::function<void(int folder, const char* name)>;

Faults g_faults;
BeforeOpen g_beforeOpen;
std::vector<std::string> g_calls;       // the calls made, in order
std::vector<mode_t> g_umasks;           // the umask at each of them
std::vector<mode_t> g_modesAtWrite;     // the permission bits of the new file at each write into it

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

int FakeOpenat(int folder, const char* name, int flags, mode_t mode) {
    const filewrite::SystemCalls& real = filewrite::RealCalls();
    if (flags & O_DIRECTORY) {
        Record("open folder");
        return g_faults.folderOpen ? Fail(g_faults.folderOpen) : real.openat(folder, name, flags, mode);
    }
    if (flags & O_CREAT) {
        Record("create");
        return g_faults.create ? Fail(g_faults.create) : real.openat(folder, name, flags, mode);
    }
    Record("open file");
    if (g_beforeOpen) g_beforeOpen(folder, name);
    return g_faults.openFile ? Fail(g_faults.openFile) : real.openat(folder, name, flags, mode);
}

ssize_t FakeWrite(int fd, const void* data, size_t size) {
    Record("write");
    struct stat info {};
    ::fstat(fd, &info);
    g_modesAtWrite.push_back(info.st_mode & 07777);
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

int FakeRenameat(int fromFolder, const char* from, int toFolder, const char* to) {
    Record("rename");
    return g_faults.rename ? Fail(g_faults.rename) : filewrite::RealCalls().renameat(fromFolder, from, toFolder, to);
}

// While it lives, the writer makes its calls through the fakes above, with these faults.
class Faked {
public:
    explicit Faked(const Faults& faults, BeforeOpen beforeOpen = nullptr) {
        g_faults = faults;
        g_beforeOpen = std::move(beforeOpen);
        g_calls.clear();
        g_umasks.clear();
        g_modesAtWrite.clear();
    }
    ~Faked() {
        g_faults = {};
        g_beforeOpen = nullptr;
    }

private:
    filewrite::ReplacedCalls m_replaced{
        {FakeOpenat, FakeWrite, FakePwrite, FakeFtruncate, FakeFsync, FakeClose, FakeRenameat}};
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
// replaces another gets the other's bits, whatever the umask, and only once it is written:
// while the new text goes into it, it is its maker's alone (0600), so that nobody the old
// file kept out reads it meanwhile. The umask is the same at each of the writer's calls that a
// test can watch (those of app/file_write_calls.h), and after it.
TEST(FileWrite, ANewFileGetsTheModeTheUmaskGivesAndTheUmaskStays) {
    struct Case {
        mode_t umask;
        int earlier;  // the earlier file's bits, or -1 for none
        mode_t mode;
    };
    const Case cases[] = {
        {022, -1, 0644}, {077, -1, 0600}, {002, -1, 0664}, {0, -1, 0666},
        {077, 0666, 0666}, {022, 0606, 0606}, {027, 0664, 0664}, {0, 0600, 0600}, {0, 0644, 0644},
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
        ASSERT_FALSE(g_modesAtWrite.empty()) << Calls();
        for (mode_t mode : g_modesAtWrite) EXPECT_EQ(mode, c.earlier >= 0 ? 0600u : c.mode) << "while written";
    }
    ::umask(outer);
}

// A name is written as a plain write writes it: through a symbolic link to its target (one
// that does not exist yet too, a relative link from the link's folder); a folder, a pipe or a
// device is not written, and a pipe is not even opened (it would wait for a reader); a name
// through a file or a missing folder is refused with the system's reason.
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
        {sub + "/..", std::strerror(EISDIR)},
        {"/", std::strerror(EISDIR)},
        {target + "/", std::strerror(ENOTDIR)},
        {target + "/inside.txt", std::strerror(ENOTDIR)},
        {folder.Path() + "/no-folder/saved.txt", std::strerror(ENOENT)},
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
    EXPECT_EQ(ReadText(target), kNew);
}

namespace {

using testsupport::AccessEntry;
using testsupport::AccessList;
using testsupport::AsAUser;
using testsupport::AttributesAt;
using testsupport::SetAttribute;

// What a file is to its users, read from the file system: its text, owner, group,
// permission bits, inode flags, extended attributes (its access list and capabilities among
// them), its number of names and the text under its other name.
std::string LookOf(const std::string& path, const std::string& otherName) {
    const struct stat info = StatOf(path);
    std::ostringstream look;
    look << std::oct << (info.st_mode & 07777) << std::dec << " " << info.st_uid << ":" << info.st_gid << ", "
         << info.st_nlink << " name(s), inode flags " << testsupport::InodeFlagsAt(path);
    for (const auto& [name, value] : AttributesAt(path)) {
        look << ", " << name << "=";
        for (unsigned char byte : value) look << std::hex << std::setw(2) << std::setfill('0') << unsigned(byte);
        look << std::dec;
    }
    look << ", text \"" << ReadText(path) << "\"";
    if (!otherName.empty()) look << ", other name's text \"" << ReadText(otherName) << "\"";
    return look.str();
}

// Writes the text as a plain write does: the file opened for writing and cut, then written.
void PlainWrite(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
    ASSERT_EQ(::close(fd), 0);
}

const uid_t kOther = 4242, kOtherGroup = 1002;

const std::string kUser1000MayWrite = testsupport::User1000MayWriteAccessList();
// A file capability (as setcap writes it): raw network access, effective.
const std::string kRawNetworkCapability = [] {
    const uint32_t words[] = {0x02000001u, 1u << 13, 0, 0, 0};  // revision 2, effective; permitted, inheritable
    std::string bytes;
    for (uint32_t word : words)
        for (int i = 0; i < 4; ++i) bytes += char(word >> (8 * i) & 0xFF);
    return bytes;
}();
// A folder's default list: a file made in it gives user 1000 all rights the file's bits allow.
const std::string kDefaultForUser1000 = AccessList({{AccessEntry::Owner, 7},
                                                    {AccessEntry::User, 7, 1000},
                                                    {AccessEntry::OwningGroup, 5},
                                                    {AccessEntry::Mask, 7},
                                                    {AccessEntry::Others, 5}});

}  // namespace

// A save keeps all that a plain write of the file keeps: owner and group, permission bits
// (set-user-id, set-group-id and sticky among them), the access list and other extended
// attributes, every name of the file; and gives the file no access the old one did not have.
// Where it can, it keeps an earlier file whole until the new one is on the disk.
// Each case is made twice, saved once and written plainly once, by the same rights (root, or
// a user who is not root), and the two files must look the same to their users.
TEST(FileWrite, ASaveKeepsAllAPlainWriteKeeps) {
    enum class Rights { Root, User };
    struct Case {
        const char* what;
        Rights rights;
        bool replaced;  // a new file takes the name, rather than the file written in place
        mode_t folderMode = 0755;
        mode_t fileMode = 0644;
        uid_t uid = 0;
        gid_t gid = 0;
        std::string accessList = "";     // the file's, empty for none
        std::string folderDefault = "";  // the folder's default access list, empty for none
        const char* attribute = nullptr;  // an extended attribute of the file's, with its value
        std::string value = "";
        unsigned inodeFlags = 0;      // chattr flags of the file's
        bool secondName = false;     // the file has a second name in its folder
    };
    // Where the program can make a new file all the old one was (root, the file has one name
    // and no privileges a write takes away), it replaces the file, so that an earlier file
    // stays whole until the new one is on the disk; elsewhere it writes the file in place, as
    // a plain write does.
    const Case cases[] = {
        {.what = "a plain file of the saver's", .rights = Rights::Root, .replaced = true, .fileMode = 0640},
        {.what = "a file with an access list, saved by root", .rights = Rights::Root, .replaced = true,
         .fileMode = 0640, .gid = kOtherGroup, .accessList = kUser1000MayWrite},
        {.what = "a file with an access list, saved by a user who may not give its group", .rights = Rights::User,
         .replaced = false, .fileMode = 0640, .gid = kOtherGroup, .accessList = kUser1000MayWrite},
        {.what = "another user's file in a folder anyone may write, saved by a user", .rights = Rights::User,
         .replaced = false, .folderMode = 0777, .fileMode = 0666, .uid = 1001, .gid = kOtherGroup},
        {.what = "another user's file in a folder anyone may write, saved by root", .rights = Rights::Root,
         .replaced = true, .folderMode = 0777, .fileMode = 0666, .uid = 1001, .gid = kOtherGroup},
        {.what = "a file with two names", .rights = Rights::Root, .replaced = false, .secondName = true},
        {.what = "a set-user-id file of another user, saved by root", .rights = Rights::Root, .replaced = false,
         .fileMode = 04755, .uid = kOther, .gid = kOther},
        {.what = "a set-user-id file of another user anyone may write, saved by a user", .rights = Rights::User,
         .replaced = false, .folderMode = 0777, .fileMode = 04777, .uid = kOther, .gid = kOther},
        {.what = "a set-user-id file of the saver's own, saved by a user", .rights = Rights::User,
         .replaced = false, .fileMode = 04755},
        {.what = "a set-group-id and sticky file of another group", .rights = Rights::Root, .replaced = false,
         .fileMode = 03754, .gid = kOtherGroup},
        {.what = "a sticky file of another group", .rights = Rights::Root, .replaced = true, .fileMode = 01754,
         .gid = kOtherGroup},
        {.what = "a file with a capability", .rights = Rights::Root, .replaced = false, .fileMode = 0755,
         .attribute = "security.capability", .value = kRawNetworkCapability},
        {.what = "a file with an attribute of its own", .rights = Rights::Root, .replaced = true,
         .attribute = "user.checked", .value = "by the bring-up team"},
        {.what = "a file kept out of backups (chattr +d)", .rights = Rights::Root, .replaced = true,
         .inodeFlags = FS_NODUMP_FL},
        {.what = "a file without an access list in a folder whose new files get one", .rights = Rights::Root,
         .replaced = true, .fileMode = 0640, .folderDefault = kDefaultForUser1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir saved, plain;
        // Makes the case in a folder; the path of the file.
        auto make = [&](const TempDir& at) {
            const std::string path = at.Path() + "/kb23.txt";
            WriteText(path, kOld);
            EXPECT_EQ(::chown(path.c_str(), c.uid, c.gid), 0) << std::strerror(errno);
            EXPECT_EQ(::chmod(path.c_str(), c.fileMode), 0);
            if (!c.accessList.empty()) SetAttribute(path, "system.posix_acl_access", c.accessList);
            if (c.attribute) SetAttribute(path, c.attribute, c.value);
            std::string why;
            if (c.inodeFlags) {
                EXPECT_TRUE(testsupport::SetInodeFlags(path, c.inodeFlags, true, &why)) << why;
            }
            if (c.secondName) std::filesystem::create_hard_link(path, at.Path() + "/other.txt");
            if (!c.folderDefault.empty()) SetAttribute(at.Path(), "system.posix_acl_default", c.folderDefault);
            EXPECT_EQ(::chmod(at.Path().c_str(), c.folderMode), 0);
            return path;
        };
        const bool failedBefore = HasFailure();
        const std::string path = make(saved), plainPath = make(plain);
        if (!failedBefore) {
            ASSERT_FALSE(HasFailure()) << "the case cannot be made here";
        }
        const std::string other = c.secondName ? saved.Path() + "/other.txt" : "";
        const std::string plainOther = c.secondName ? plain.Path() + "/other.txt" : "";
        const std::string before = LookOf(path, other);
        const ino_t inode = StatOf(path).st_ino;
        const std::vector<std::string> entries = Entries(saved.Path());

        FileWriteResult result;
        {
            std::optional<AsAUser> user;
            if (c.rights == Rights::User) {
                user.emplace();
                std::string why;
                ASSERT_TRUE(user->Ready(&why)) << "the rights of a user who is not root cannot be had here: " << why;
            }
            result = WriteFileWhole(path, kNew);
            PlainWrite(plainPath, kNew);
        }
        EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
        EXPECT_EQ(LookOf(path, other), LookOf(plainPath, plainOther)) << "before the save: " << before;
        EXPECT_EQ(ReadText(path), kNew);
        EXPECT_EQ(StatOf(path).st_ino != inode, c.replaced) << "replaced by a new file";
        EXPECT_EQ(Entries(saved.Path()), entries) << "nothing is left beside the file";
    }
}

// The name is followed as the kernel follows it, whatever the machine's setting for links in
// sticky folders: a loop is refused, and a link that ends a name in a sticky folder anyone may
// write is followed only where it belongs to the saver or to the folder's owner, so that
// another user cannot send a save of root's to a file of root's. A refused name changes no
// file and leaves nothing behind.
TEST(FileWrite, TheNameIsFollowedAsTheKernelFollowsIt) {
    struct Case {
        const char* what;
        mode_t folderMode;    // the folder that holds the link
        uid_t folderOwner;
        uid_t linkOwner;
        bool throughFolder;   // the link names a folder, and the name goes on through it
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky folder anyone may write", 01777, 0, kOther, false, false},
        {"the saver's own link there", 01777, 0, 0, false, true},
        {"the folder owner's link there", 01777, kOther, kOther, false, true},
        {"another user's link in a folder anyone may write, not sticky", 0777, 0, kOther, false, true},
        {"another user's link in a sticky folder only its owner may write", 01755, 0, kOther, false, true},
        {"another user's link to a folder, in the middle of the name", 01777, 0, kOther, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const std::string mine = root.Path() + "/mine", sticky = root.Path() + "/shared";
        std::filesystem::create_directory(mine);
        std::filesystem::create_directory(sticky);
        const std::string file = mine + "/config.txt";
        WriteText(file, kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        const std::string link = sticky + "/x.txt";
        std::filesystem::create_symlink(c.throughFolder ? mine : file, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(sticky.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(sticky.c_str(), c.folderMode), 0);
        const std::vector<std::string> entries = Entries(mine);

        const FileWriteResult result = WriteFileWhole(c.throughFolder ? link + "/config.txt" : link, kNew);
        if (c.followed) {
            EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
            EXPECT_EQ(ReadText(file), kNew);
        } else {
            EXPECT_EQ(result.outcome, FileWriteOutcome::Refused);
            EXPECT_EQ(result.why, std::strerror(EACCES));
            EXPECT_EQ(ReadText(file), kOld);
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(Entries(mine), entries);
    }

    // A link of the saver's to another user's link in the same sticky folder: the last link of
    // the name is judged, wherever the name came from.
    TempDir root;
    const std::string file = root.Path() + "/config.txt", sticky = root.Path() + "/shared";
    WriteText(file, kOld);
    std::filesystem::create_directory(sticky);
    std::filesystem::create_symlink(file, sticky + "/planted");
    ASSERT_EQ(::lchown((sticky + "/planted").c_str(), kOther, kOther), 0);
    std::filesystem::create_symlink("planted", sticky + "/mine");
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    FileWriteResult result = WriteFileWhole(sticky + "/mine", kNew);
    EXPECT_EQ(result.outcome, FileWriteOutcome::Refused);
    EXPECT_EQ(result.why, std::strerror(EACCES));
    EXPECT_EQ(ReadText(file), kOld);

    // Links in a loop, and a link to itself.
    const std::string la = root.Path() + "/la", lb = root.Path() + "/lb", self = root.Path() + "/self";
    std::filesystem::create_symlink("lb", la);
    std::filesystem::create_symlink("la", lb);
    std::filesystem::create_symlink("self", self);
    for (const std::string& name : {la, self, la + "/inside.txt"}) {
        SCOPED_TRACE(name);
        result = WriteFileWhole(name, kNew);
        EXPECT_EQ(result.outcome, FileWriteOutcome::Refused);
        EXPECT_EQ(result.why, std::strerror(ELOOP));
    }
    EXPECT_EQ(Entries(root.Path()), (std::vector<std::string>{"config.txt", "la", "lb", "self", "shared"}));
}

// What takes the name between the writer's look at it and its open is judged on the
// descriptor: a pipe is not waited on and not written; a link planted by another user in a
// sticky folder is not followed; a file removed is saved as a new one.
TEST(FileWrite, WhatTakesTheNameBeforeTheOpenIsJudgedOnTheDescriptor) {
    struct Case {
        const char* what;
        void (*swap)(int folder, const char* name, const std::string& elsewhere);
        FileWriteOutcome outcome;
        std::string why;
    };
    const Case cases[] = {
        {"a pipe",
         [](int folder, const char* name, const std::string&) {
             ::unlinkat(folder, name, 0);
             ::mkfifoat(folder, name, 0666);
         },
         FileWriteOutcome::Refused, "it is no regular file"},
        {"another user's link",
         [](int folder, const char* name, const std::string& elsewhere) {
             ::unlinkat(folder, name, 0);
             ::symlinkat(elsewhere.c_str(), folder, name);
             ::fchownat(folder, name, kOther, kOther, AT_SYMLINK_NOFOLLOW);
         },
         FileWriteOutcome::Refused, std::strerror(EACCES)},
        {"nothing", [](int folder, const char* name, const std::string&) { ::unlinkat(folder, name, 0); },
         FileWriteOutcome::Written, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string sticky = folder.Path() + "/shared", elsewhere = folder.Path() + "/config.txt";
        std::filesystem::create_directory(sticky);
        ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
        WriteText(elsewhere, kOld);
        const std::string path = sticky + "/saved.txt";
        WriteText(path, kOld);
        bool swapped = false;
        auto swap = [&](int at, const char* name) {
            if (swapped) return;
            swapped = true;
            c.swap(at, name, elsewhere);
        };
        FileWriteResult result;
        {
            Faked faked({}, swap);
            result = WriteFileWhole(path, kNew);
        }
        EXPECT_TRUE(swapped);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.why, c.why);
        EXPECT_EQ(ReadText(elsewhere), kOld);
        if (c.outcome == FileWriteOutcome::Written) {
            EXPECT_EQ(ReadText(path), kNew);
        }
        EXPECT_EQ(Entries(sticky), std::vector<std::string>{"saved.txt"}) << "nothing is left beside the name";
    }
}

// A name is followed through as many links as the kernel follows for a plain write, and no
// more: a chain of 40 links reaches the file, one of 41 is refused ("Too many levels of
// symbolic links"), as the kernel's own open of the name is.
TEST(FileWrite, ANameIsFollowedThroughAsManyLinksAsTheKernelFollows) {
    for (int links : {40, 41}) {
        SCOPED_TRACE(testing::Message() << links << " links");
        TempDir folder;
        const std::string file = folder.Path() + "/config.txt";
        WriteText(file, kOld);
        // link1 -> link2 -> ... -> linkN -> config.txt
        for (int i = links; i >= 1; --i)
            std::filesystem::create_symlink(i == links ? std::string("config.txt") : "link" + std::to_string(i + 1),
                                            folder.Path() + "/link" + std::to_string(i));
        const std::string name = folder.Path() + "/link1";
        const int plain = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
        const int plainError = errno;
        if (plain >= 0) ::close(plain);
        const std::vector<std::string> entries = Entries(folder.Path());

        const FileWriteResult result = WriteFileWhole(name, kNew);
        if (plain >= 0) {
            EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
            EXPECT_EQ(ReadText(file), kNew);
        } else {
            EXPECT_EQ(plainError, ELOOP);
            EXPECT_EQ(result.outcome, FileWriteOutcome::Refused);
            EXPECT_EQ(result.why, std::strerror(plainError));
            EXPECT_EQ(ReadText(file), kOld);
        }
        EXPECT_EQ(plain >= 0, links <= 40) << "the kernel follows 40 links";
        EXPECT_EQ(Entries(folder.Path()), entries);
    }
}

namespace {

// Runs a command of the system's (mkfs, mount); false, with why, where it fails.
bool Run(const std::string& command, std::string* why) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    if (status == 0) return true;
    *why = "\"" + command + "\" failed (status " + std::to_string(status) + ")";
    return false;
}

// What a case set up beyond its files (mounts, a folder's flags), undone in the reverse order
// when it goes: before the folders it lives in are removed.
class Undo {
public:
    Undo() = default;
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    ~Undo() {
        for (; !m_steps.empty(); m_steps.pop_back()) m_steps.back()();
    }
    void Add(std::function<void()> step) { m_steps.push_back(std::move(step)); }

private:
    std::vector<std::function<void()>> m_steps;
};

void Unmount(const std::string& at) {
    if (::umount2(at.c_str(), 0) != 0) ::umount2(at.c_str(), MNT_DETACH);
}

// Mounts at `at` a new file system made by `make` (its command, to which the image's name is
// given) in an image file of `megabytes` beside it; false, with why, where that cannot be done
// here (mounting needs root).
bool MountImage(const std::string& make, size_t megabytes, const std::string& at, Undo& undo, std::string* why) {
    const std::string image = at + ".image";
    std::error_code ec;
    std::filesystem::create_directory(at, ec);
    if (::truncate((WriteText(image, ""), image).c_str(), off_t(megabytes) << 20) != 0) {
        *why = "the image cannot be made: " + std::string(std::strerror(errno));
        return false;
    }
    if (!Run(make + " " + image, why) || !Run("mount -o loop " + image + " " + at, why)) return false;
    undo.Add([at] { Unmount(at); });
    return true;
}

// Mounts the file `source` at the file `target`, as a container has files of its host mounted.
bool BindFile(const std::string& source, const std::string& target, Undo& undo, std::string* why) {
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        *why = "the file cannot be mounted at its name here: " + std::string(std::strerror(errno));
        return false;
    }
    undo.Add([target] { Unmount(target); });
    return true;
}

// Sets an inode flag of a folder or file until the case ends.
bool SetFlagsForTheCase(const std::string& path, unsigned flag, Undo& undo, std::string* why) {
    auto held = std::make_shared<testsupport::InodeFlag>(path, flag);
    undo.Add([held]() mutable { held.reset(); });
    return held->Set(why);
}

// Gives the file a flag it can take only while it is empty: empties it, sets the flag, writes
// its text again.
bool SetFlagsWhileEmpty(const std::string& path, unsigned flags, std::string* why) {
    WriteText(path, "");
    const bool set = testsupport::SetInodeFlags(path, flags, true, why);
    WriteText(path, kOld);
    return set;
}

// Where a case's folders lie: on this machine's own file system, or on one made for it.
enum class Ground { Here, Btrfs, Xfs };

}  // namespace

// A save reaches every file a plain write reaches, keeps all it keeps, and leaves nothing
// beside the file: in a folder that takes new names only (chattr +a) an earlier file is
// written in place and a new file made under its own name, where a file made beside it could
// neither take the name nor go again; a file mounted at its name (a bind mount, from the same
// file system or another) is written in place; a file with inode flags outside the set a user
// may set everywhere (btrfs: no copy on write, which a file takes only while empty; no
// compression; compression), of a project, or with an extent size hint (xfs) keeps them. Each case is made twice, saved once and
// written plainly once, and the two must look the same.
TEST(FileWrite, ASaveReachesEveryFileAPlainWriteReaches) {
    enum class Way { Replaced, InPlace, Made };
    struct Case {
        const char* what;
        Ground ground;
        bool earlier;  // a file of that name is there before the save, holding the old text
        // Makes the case around the file `path` in `folder`, with `aside` a name in the test's
        // folder that it may use; false, with why, where the case cannot be made here.
        bool (*make)(const std::string& folder, const std::string& path, const std::string& aside, Undo& undo,
                     std::string* why);
        Way way;
    };
    const Case cases[] = {
        {"an earlier file in a folder that takes new names only", Ground::Here, true,
         [](const std::string& folder, const std::string&, const std::string&, Undo& undo, std::string* why) {
             return SetFlagsForTheCase(folder, FS_APPEND_FL, undo, why);
         },
         Way::InPlace},
        {"a new file in a folder that takes new names only", Ground::Here, false,
         [](const std::string& folder, const std::string&, const std::string&, Undo& undo, std::string* why) {
             return SetFlagsForTheCase(folder, FS_APPEND_FL, undo, why);
         },
         Way::Made},
        {"a file mounted at its name from the same file system", Ground::Here, true,
         [](const std::string&, const std::string& path, const std::string& aside, Undo& undo, std::string* why) {
             WriteText(aside, kOld);
             return BindFile(aside, path, undo, why);
         },
         Way::InPlace},
        {"a file mounted at its name from another file system", Ground::Here, true,
         [](const std::string&, const std::string& path, const std::string& aside, Undo& undo, std::string* why) {
             std::error_code ec;
             std::filesystem::create_directory(aside, ec);
             if (::mount("tmpfs", aside.c_str(), "tmpfs", 0, "size=1m") != 0) {
                 *why = "no tmpfs can be mounted here: " + std::string(std::strerror(errno));
                 return false;
             }
             undo.Add([aside] { Unmount(aside); });
             WriteText(aside + "/kb23.txt", kOld);
             return BindFile(aside + "/kb23.txt", path, undo, why);
         },
         Way::InPlace},
        {"a file not copied on write (chattr +C), which it can be made only while empty", Ground::Btrfs, true,
         [](const std::string&, const std::string& path, const std::string&, Undo&, std::string* why) {
             return SetFlagsWhileEmpty(path, FS_NOCOW_FL, why);
         },
         Way::Replaced},
        {"a file kept uncompressed (chattr +m)", Ground::Btrfs, true,
         [](const std::string&, const std::string& path, const std::string&, Undo&, std::string* why) {
             return testsupport::SetInodeFlags(path, FS_NOCOMP_FL, true, why);
         },
         Way::Replaced},
        {"a compressed file (chattr +c)", Ground::Btrfs, true,
         [](const std::string&, const std::string& path, const std::string&, Undo&, std::string* why) {
             return testsupport::SetInodeFlags(path, FS_COMPR_FL, true, why);
         },
         Way::Replaced},
        {"a file of a project (chattr -p)", Ground::Xfs, true,
         [](const std::string&, const std::string& path, const std::string&, Undo&, std::string* why) {
             return testsupport::SetProject(path, 42, why);
         },
         Way::Replaced},
        {"a file with an extent size hint, which it can be given only while empty", Ground::Xfs, true,
         [](const std::string&, const std::string& path, const std::string&, Undo&, std::string* why) {
             WriteText(path, "");
             const bool set = testsupport::SetExtentSize(path, 1 << 20, why);
             WriteText(path, kOld);
             return set;
         },
         Way::Replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        Undo undo;  // undone before the folder goes
        std::string ground = root.Path(), why;
        if (c.ground != Ground::Here) {
            ground = root.Path() + "/fs";
            const bool mounted = c.ground == Ground::Btrfs ? MountImage("mkfs.btrfs -q", 256, ground, undo, &why)
                                                           : MountImage("mkfs.xfs -q", 300, ground, undo, &why);
            ASSERT_TRUE(mounted) << "the file system cannot be made here: " << why;
        }
        // Makes the case in a folder of the ground; the path of the file.
        auto make = [&](const std::string& name) {
            const std::string folder = ground + "/" + name, path = folder + "/kb23.txt";
            std::filesystem::create_directory(folder);
            if (c.earlier) WriteText(path, kOld);
            std::string why;
            EXPECT_TRUE(c.make(folder, path, root.Path() + "/aside-" + name, undo, &why))
                << "the case cannot be made here: " << why;
            return path;
        };
        const std::string path = make("saved"), plainPath = make("plain");
        ASSERT_FALSE(HasFailure());
        const ino_t inode = c.earlier ? StatOf(path).st_ino : 0;
        const std::string before = c.earlier ? LookOf(path, "") : "no file";

        const FileWriteResult result = WriteFileWhole(path, kNew);
        PlainWrite(plainPath, kNew);
        EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
        EXPECT_EQ(ReadText(path), kNew);
        EXPECT_EQ(LookOf(path, ""), LookOf(plainPath, "")) << "before the save: " << before;
        EXPECT_EQ(Entries(ground + "/saved"), std::vector<std::string>{"kb23.txt"}) << "nothing is left beside the file";
        EXPECT_EQ(Entries(ground + "/plain"), std::vector<std::string>{"kb23.txt"});
        if (c.way != Way::Made) {
            EXPECT_EQ(StatOf(path).st_ino != inode, c.way == Way::Replaced) << "replaced by a new file";
        }
    }
}

namespace {

// While it lives, the kernel lets a program that holds a lease on a file keep it for a second
// once another asks to write the file (fs.lease-break-time), not the 45 it gives by default.
class ShortLeaseBreak {
public:
    ShortLeaseBreak() {
        std::ifstream("/proc/sys/fs/lease-break-time") >> m_old;
        std::ofstream("/proc/sys/fs/lease-break-time") << 1;
        int now = 0;
        std::ifstream("/proc/sys/fs/lease-break-time") >> now;
        m_set = now == 1;
    }
    ~ShortLeaseBreak() {
        if (m_old > 0) std::ofstream("/proc/sys/fs/lease-break-time") << m_old;
    }
    ShortLeaseBreak(const ShortLeaseBreak&) = delete;
    ShortLeaseBreak& operator=(const ShortLeaseBreak&) = delete;
    bool Set() const { return m_set; }

private:
    int m_old = 0;
    bool m_set = false;
};

// Another program that holds a read lease on a file: a process of its own that takes the lease,
// says so, waits to be told to let go, looks at the file then, and lets go at once or keeps the
// lease until the kernel takes it away. It answers whether the file still held the old text
// when it was told.
class LeaseHolder {
public:
    LeaseHolder(const std::string& path, bool letsGo) {
        int ready[2], told[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(told) != 0 || ::pipe(done) != 0) return;
        sigset_t breakSignal;
        sigemptyset(&breakSignal);
        sigaddset(&breakSignal, SIGIO);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(told[0]);
            ::close(done[1]);
            ::sigprocmask(SIG_BLOCK, &breakSignal, nullptr);
            const int fd = ::open(path.c_str(), O_RDONLY);
            const bool held = fd >= 0 && ::fcntl(fd, F_SETOWN, ::getpid()) == 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
            (void)!::write(ready[1], held ? "1" : "0", 1);
            if (!held) ::_exit(1);
            int signal = 0;
            ::sigwait(&breakSignal, &signal);
            char text[256] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            const bool old = n == ssize_t(kOld.size()) && kOld.compare(0, kOld.size(), text, size_t(n)) == 0;
            if (letsGo) ::fcntl(fd, F_SETLEASE, F_UNLCK);
            (void)!::write(told[1], old ? "1" : "0", 1);
            char end;
            (void)!::read(done[0], &end, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(told[1]);
        ::close(done[0]);
        m_told = told[0];
        m_done = done[1];
        char answer = 0;
        m_holding = m_pid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~LeaseHolder() {
        if (m_pid <= 0) return;
        ::close(m_done);
        ::close(m_told);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;
    bool Holding() const { return m_holding; }
    // Whether it was told to let go, and the file then still held the old text.
    bool ToldWhileTheFileWasOld() {
        char answer = 0;
        return ::read(m_told, &answer, 1) == 1 && answer == '1';
    }

private:
    pid_t m_pid = -1;
    int m_told = -1, m_done = -1;
    bool m_holding = false;
};

}  // namespace

// A file that another program holds a lease on is written as a plain write writes it: once the
// holder has let go when told, or once the kernel has taken the lease away from a holder that
// keeps it (after fs.lease-break-time); the file is not touched before. Where the file stays
// held beyond that, the save is refused for that reason, never as "no regular file".
TEST(FileWrite, AFileUnderALeaseIsWrittenOnceTheLeaseIsGone) {
    ShortLeaseBreak shortBreak;
    ASSERT_TRUE(shortBreak.Set()) << "fs.lease-break-time cannot be set here";
    for (bool letsGo : {true, false}) {
        SCOPED_TRACE(letsGo ? "the holder lets go when told" : "the holder keeps the lease");
        TempDir folder;
        const std::string path = folder.Path() + "/kb23.txt";
        WriteText(path, kOld);
        LeaseHolder holder(path, letsGo);
        ASSERT_TRUE(holder.Holding()) << "no lease can be taken here";
        const FileWriteResult result = WriteFileWhole(path, kNew);
        EXPECT_EQ(result.outcome, FileWriteOutcome::Written) << result.why;
        EXPECT_TRUE(holder.ToldWhileTheFileWasOld());
        EXPECT_EQ(ReadText(path), kNew);
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"kb23.txt"});
    }

    TempDir folder;
    const std::string path = folder.Path() + "/kb23.txt";
    WriteText(path, kOld);
    FileWriteResult result;
    {
        Faked faked({.openFile = EWOULDBLOCK});
        result = WriteFileWhole(path, kNew);
    }
    EXPECT_EQ(result.outcome, FileWriteOutcome::Refused);
    EXPECT_EQ(result.why, "another program holds the file (a lease) and has not let it go");
    EXPECT_EQ(ReadText(path), kOld);
    EXPECT_GT(std::count(g_calls.begin(), g_calls.end(), "open file"), 1) << "the open is tried again";
}

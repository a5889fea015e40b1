// "Save EEPROM File" and "Save Registers" through the main window over the demo machine, with
// the files' own protection as a user who is not root meets it: a file the user may not write
// is refused and stays as it was, one the user may write is saved even where the folder takes
// no new file, a new file gets the bits the umask gives, and the status tells the outcome of
// the latest save, a folder that could not be synced too (made to fail through the file
// writer's system calls, app/file_write_calls.h). Judged by the files on disk and what the
// controls show.
#include <gtest/gtest.h>
#include <wx/log.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/file_write_calls.h"
#include "frame_support.h"
#include "log_support.h"
#include "support/save_support.h"

using frametest::DialogAnswer;
using frametest::FrameRun;
using frametest::ReadFile;
using logsupport::CaptureLog;
using testsupport::AsAUser;
using testsupport::CurrentUmask;
using testsupport::Entries;
using testsupport::FileSizeLimit;
using testsupport::InodeFlag;
using testsupport::StatOf;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// The two saves, what their statuses call the file, and the status of a save that wrote it.
struct Command {
    int id;
    const char* what;
    std::string (*saved)(FrameRun& run, const std::string& path);
};
const Command kCommands[] = {
    {ID_MENU_SAVE_EEPROM_FILE, "EEPROM file",
     [](FrameRun&, const std::string& path) { return "Saved 22 bytes (00h-15h) to " + path; }},
    {ID_MENU_SAVE_REGISTERS, "Registers",
     [](FrameRun& run, const std::string& path) {
         return "Saved the registers of " + std::to_string(run.Count()) + " functions to " + path;
     }},
};

// Saves by the command to `path`, as the user does.
void Save(FrameRun& run, const Command& command, const std::string& path) {
    DialogAnswer answer(path);
    run.Menu(command.id);
}

// What each save writes where nothing stands in its way, saved into reference files in
// `folder` (a command that does not say it saved is missing from the answer).
std::vector<std::string> Written(FrameRun& run, const std::string& folder) {
    std::vector<std::string> written;
    for (const Command& command : kCommands) {
        const std::string path = folder + "/reference-" + std::to_string(command.id) + ".txt";
        Save(run, command, path);
        EXPECT_EQ(run.Status(), command.saved(run, path));
        if (run.Status() != command.saved(run, path)) break;
        written.push_back(ReadFile(path));
        EXPECT_GT(written.back().size(), 16u);
    }
    return written;
}

const uid_t kOtherUser = 4242;
const std::string kEarlier = "an earlier file of the user's, which a save may replace\n";

}  // namespace

// The window over the demo machine with the KB-23 (03:00:0) selected, whose EEPROM pages
// "Save EEPROM File" saves, and a folder for the files.
class FilesProtection : public testing::Test {
protected:
    void SetUp() override { ASSERT_GE(run.Select("03:00:0"), 0); }

    TempDir state, files;
    FrameRun run{frametest::DemoMachine(state.Path())};
};

// A save meets the file's own protection as a plain write of it would: a file the user may
// not write is refused with the system's reason and stays as it was; a file the user may write
// is saved even where the folder takes no new file (no write permission) or no new name (a
// sticky folder and a file of another user), written in place, and keeps its bits and owner;
// a write in place that fails says that the file may now be incomplete.
TEST_F(FilesProtection, ASaveFollowsTheFilesOwnProtection) {

    const std::vector<std::string> written = Written(run, files.Path());
    ASSERT_EQ(written.size(), std::size(kCommands));

    enum class Expect { Refused, InPlace, Incomplete };
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        bool otherUsers = false;  // the folder and the file belong to another user
        bool immutable = false;
        rlim_t limit = 0;  // a disk that takes no more than this many bytes of a file (0: no limit)
        Expect expect = Expect::InPlace;
        const char* reason = "";
    };
    const Case cases[] = {
        {"a read-only file in a writable folder", 0755, 0444, false, false, 0, Expect::Refused, "Permission denied"},
        {"an immutable file", 0755, 0644, false, true, 0, Expect::Refused, "Operation not permitted"},
        {"a writable file in a folder without write permission", 0555, 0640},
        {"a writable file of another user in a sticky folder of that user", 01777, 0666, true},
        {"a writable file in a folder without write permission, on a disk that fills up", 0555, 0640, false, false, 16,
         Expect::Incomplete, "File too large"},
    };
    int folders = 0;
    for (const Case& c : cases) {
        for (size_t k = 0; k < std::size(kCommands); ++k) {
            const Command& command = kCommands[k];
            SCOPED_TRACE(std::string(c.what) + ", " + command.what);
            const std::string folder = files.Path() + "/" + std::to_string(++folders);
            const std::string path = folder + "/kb23.txt";
            // A case this machine cannot set up fails: nothing passes for having been tried.
            ASSERT_TRUE(std::filesystem::create_directory(folder));
            WriteText(path, kEarlier);
            ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
            ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
            if (c.otherUsers) {
                ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0)
                    << "a file of another user cannot be made here: " << std::strerror(errno);
                ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0)
                    << "a folder of another user cannot be made here: " << std::strerror(errno);
                ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
            }
            std::optional<InodeFlag> immutable;
            if (c.immutable) {
                immutable.emplace(path, FS_IMMUTABLE_FL);
                std::string why;
                ASSERT_TRUE(immutable->Set(&why)) << why;
            }
            const struct stat before = StatOf(path);
            const std::vector<std::string> entries = Entries(folder);

            CaptureLog log;
            {
                AsAUser user;
                std::string why;
                ASSERT_TRUE(user.Ready(&why)) << "the rights of a user who is not root cannot be had here: " << why;
                std::optional<FileSizeLimit> limit;
                if (c.limit) limit.emplace(c.limit);
                Save(run, command, path);
            }
            immutable.reset();

            const struct stat after = StatOf(path);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
            EXPECT_EQ(after.st_mode & 07777, c.fileMode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(Entries(folder), entries) << "nothing is left beside the file";
            const std::string prefix = std::string(command.what) + " not saved: " + path + ": " + c.reason;
            switch (c.expect) {
            case Expect::Refused:
                EXPECT_EQ(run.Status(), prefix);
                ASSERT_EQ(log.errors.size(), 1u);
                EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
                EXPECT_NE(log.errors[0].find("A file that was there is unchanged."), std::string::npos)
                    << log.errors[0];
                EXPECT_EQ(ReadFile(path), kEarlier);
                break;
            case Expect::InPlace:
                EXPECT_EQ(run.Status(), command.saved(run, path));
                EXPECT_TRUE(log.errors.empty()) << log.errors[0];
                EXPECT_EQ(ReadFile(path), written[k]);
                break;
            case Expect::Incomplete:
                EXPECT_EQ(run.Status(), prefix + "; the file may now be incomplete");
                ASSERT_EQ(log.errors.size(), 1u);
                EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
                EXPECT_NE(log.errors[0].find("may now be incomplete"), std::string::npos) << log.errors[0];
                EXPECT_EQ(log.errors[0].find("unchanged"), std::string::npos) << log.errors[0];
                // The new text's first bytes over the earlier file's.
                EXPECT_EQ(ReadFile(path), written[k].substr(0, c.limit) + kEarlier.substr(c.limit));
                break;
            }
        }
    }
}

// A save keeps all that a plain write of the file keeps: the group and access list of a file
// root saves, the owner of another user's file that a user who is not root saves, both names
// of a file with two. It reaches every file a plain write reaches, leaving nothing beside it: a
// file in a folder that takes new names only (chattr +a), and a new file there. It follows the
// name as the kernel does: links in a loop, and a link
// another user planted in a sticky folder anyone may write, are refused with the system's
// reason, and the file the link names stays as it was.
TEST_F(FilesProtection, ASaveKeepsAllAPlainWriteKeeps) {
    const std::vector<std::string> written = Written(run, files.Path());
    ASSERT_EQ(written.size(), std::size(kCommands));

    enum class Setup { AccessList, OtherUsersFile, TwoNames, AppendOnlyFolder, NewInAppendOnlyFolder, PlantedLink, Loop };
    struct Case {
        const char* what;
        Setup setup;
        bool asAUser;
        const char* refused;  // the reason of a refusal, or null for a save
    };
    const Case cases[] = {
        {"a file with an access list, saved by root", Setup::AccessList, false, nullptr},
        {"another user's file in a folder anyone may write, saved by a user", Setup::OtherUsersFile, true, nullptr},
        {"a file with two names", Setup::TwoNames, false, nullptr},
        {"a file in a folder that takes new names only", Setup::AppendOnlyFolder, false, nullptr},
        {"a new file in a folder that takes new names only", Setup::NewInAppendOnlyFolder, false, nullptr},
        {"a link another user planted in a sticky folder, saved by root", Setup::PlantedLink, false,
         "Permission denied"},
        {"links in a loop", Setup::Loop, false, "Too many levels of symbolic links"},
    };
    const std::string accessList = testsupport::User1000MayWriteAccessList();
    int folders = 0;
    for (const Case& c : cases) {
        for (size_t k = 0; k < std::size(kCommands); ++k) {
            const Command& command = kCommands[k];
            SCOPED_TRACE(std::string(c.what) + ", " + command.what);
            const std::string folder = files.Path() + "/" + std::to_string(++folders);
            ASSERT_TRUE(std::filesystem::create_directory(folder));
            const std::string path = folder + "/kb23.txt";
            std::string file = path, other;  // the file judged, and its other name
            // The folder's append-only flag, taken away again once the case is judged, so that
            // the folder can go.
            std::optional<InodeFlag> appendOnly;
            auto takesNewNamesOnly = [&] {
                std::string why;
                appendOnly.emplace(folder, FS_APPEND_FL);
                ASSERT_TRUE(appendOnly->Set(&why)) << why;
            };
            switch (c.setup) {
            case Setup::AccessList:
                WriteText(file, kEarlier);
                ASSERT_EQ(::chown(file.c_str(), 0, 1002), 0);
                ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
                testsupport::SetAttribute(file, "system.posix_acl_access", accessList);
                break;
            case Setup::OtherUsersFile:
                WriteText(file, kEarlier);
                ASSERT_EQ(::chown(file.c_str(), 1001, 1002), 0);
                ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
                ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
                break;
            case Setup::TwoNames:
                WriteText(file, kEarlier);
                other = folder + "/other-name.txt";
                std::filesystem::create_hard_link(file, other);
                break;
            case Setup::AppendOnlyFolder:
                WriteText(file, kEarlier);
                takesNewNamesOnly();
                break;
            case Setup::NewInAppendOnlyFolder:
                takesNewNamesOnly();
                break;
            case Setup::PlantedLink:
                file = folder + "-roots-own.txt";
                WriteText(file, kEarlier);
                std::filesystem::create_symlink(file, path);
                ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0);
                ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
                break;
            case Setup::Loop:
                file = "";
                std::filesystem::create_symlink("loop", path);
                std::filesystem::create_symlink("kb23.txt", folder + "/loop");
                break;
            }
            ASSERT_FALSE(HasFailure());
            const bool isNew = c.setup == Setup::NewInAppendOnlyFolder;
            const struct stat before = file.empty() || isNew ? (struct stat){} : StatOf(file);
            const auto attributes = file.empty() || isNew ? std::map<std::string, std::string>{}
                                                          : testsupport::AttributesAt(file);
            std::vector<std::string> entries = Entries(folder);
            if (isNew) entries.push_back("kb23.txt");

            CaptureLog log;
            {
                std::optional<AsAUser> user;
                if (c.asAUser) {
                    user.emplace();
                    std::string why;
                    ASSERT_TRUE(user->Ready(&why)) << "the rights of a user who is not root cannot be had here: " << why;
                }
                Save(run, command, path);
            }
            EXPECT_EQ(Entries(folder), entries) << "nothing is left beside the file";
            if (c.refused) {
                EXPECT_EQ(run.Status(), std::string(command.what) + " not saved: " + path + ": " + c.refused);
                EXPECT_EQ(log.errors.size(), 1u);
                if (!file.empty()) {
                    EXPECT_EQ(ReadFile(file), kEarlier);
                }
                continue;
            }
            EXPECT_EQ(run.Status(), command.saved(run, path));
            EXPECT_TRUE(log.errors.empty());
            EXPECT_EQ(ReadFile(file), written[k]);
            if (!other.empty()) {
                EXPECT_EQ(ReadFile(other), written[k]) << "the other name holds it too";
            }
            if (isNew) continue;
            const struct stat after = StatOf(file);
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(testsupport::AttributesAt(file), attributes);
        }
    }
}

// A new file gets the bits the umask leaves of 0666 (0644 under 022, 0600 under 077), and the
// save leaves the process's umask as it was.
TEST_F(FilesProtection, ANewFileGetsTheBitsTheUmaskGives) {
    const mode_t outer = ::umask(022);
    struct Case {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}};
    for (const Case& c : cases) {
        for (const Command& command : kCommands) {
            SCOPED_TRACE(testing::Message() << command.what << ", umask " << std::oct << c.umask);
            const std::string path =
                files.Path() + "/" + std::to_string(command.id) + "-" + std::to_string(c.umask) + ".txt";
            ::umask(c.umask);
            {
                AsAUser user;
                std::string why;
                ASSERT_TRUE(user.Ready(&why)) << "the rights of a user who is not root cannot be had here: " << why;
                Save(run, command, path);
            }
            EXPECT_EQ(CurrentUmask(), c.umask);
            EXPECT_EQ(run.Status(), command.saved(run, path));
            EXPECT_EQ(StatOf(path).st_mode & 07777, c.mode);
        }
    }
    ::umask(outer);
}

// A save that wrote its file says so, whatever the status said before: an earlier save's
// failure, or another command's text.
TEST_F(FilesProtection, ASaveThatWroteItsFileSaysSo) {
    const std::string missing = files.Path() + "/missing/kb23.txt", path = files.Path() + "/kb23.txt";
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        {
            CaptureLog log;
            Save(run, command, missing);
        }
        ASSERT_EQ(run.Status(), std::string(command.what) + " not saved: " + missing + ": No such file or directory");
        Save(run, command, path);
        EXPECT_EQ(run.Status(), command.saved(run, path));
        run.SetStatusForTest("an earlier command's text");
        Save(run, command, path);
        EXPECT_EQ(run.Status(), command.saved(run, path));
        EXPECT_FALSE(ReadFile(path).empty());
    }
}

namespace {

// A sync of a folder that reports a lost write; any other sync is the system's own.
int FolderSyncFails(int fd) {
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    return filewrite::RealCalls().fsync(fd);
}

}  // namespace

// A save whose folder could not be synced after the rename says so: the file holds what was
// saved under its name, but is not known to be on the disk. It says neither "Saved" nor that
// an earlier file is unchanged.
TEST_F(FilesProtection, ASaveWhoseFolderCouldNotBeSyncedSaysSo) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        const std::string reference = files.Path() + "/reference.txt", path = files.Path() + "/kb23.txt";
        Save(run, command, reference);
        ASSERT_EQ(run.Status(), command.saved(run, reference));
        WriteText(path, kEarlier);
        CaptureLog log;
        {
            filewrite::SystemCalls calls = filewrite::RealCalls();
            calls.fsync = FolderSyncFails;
            filewrite::ReplacedCalls replaced(calls);
            Save(run, command, path);
        }
        EXPECT_EQ(run.Status(), std::string(command.what) + " written to " + path +
                                    ", but not known to be on the disk: its folder could not be synced (Input/output "
                                    "error)");
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("not known to be on the disk"), std::string::npos) << log.errors[0];
        EXPECT_EQ(log.errors[0].find("unchanged"), std::string::npos) << log.errors[0];
        EXPECT_EQ(ReadFile(path), ReadFile(reference));
        EXPECT_EQ(Entries(files.Path()), (std::vector<std::string>{"kb23.txt", "reference.txt"}));
    }
}

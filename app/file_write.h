// Writing a text file the user chose, whole or not at all: what the program writes goes into
// a new file beside the chosen one, which takes the chosen name only once every byte of it is
// on the disk. A write that fails (a full disk, a folder on a read-only file system, a name
// that is no regular file) leaves an earlier file of that name as it was and tells why. The
// save follows the file's own protection, as a plain write would: a file the user may not
// write is refused, and one the user may write where no new file can take its name (a folder
// without write permission, a sticky folder) is written in place. Plain functions, without
// the toolkit.
#pragma once

#include <string>

enum class FileWriteOutcome {
    Written,     // the file holds the text, and it is on the disk
    Refused,     // nothing at the path changed
    Incomplete,  // the file was being written in place when the write failed: it may hold part of the text
    NotOnDisk,   // the file holds the text under its name, but its folder could not be synced
};

struct FileWriteResult {
    FileWriteOutcome outcome = FileWriteOutcome::Written;
    std::string why;  // for any outcome but Written: the system's reason ("No space left on device")
};

// Writes `text` as the file at `path`.
//   - A name that is a symbolic link is written through the link (its target is replaced).
//   - A name that exists but is no regular file (a device, a pipe, a folder) is not written.
//   - A file the user may not open for writing is refused with the system's reason.
//   - A file that exists is replaced by a new file that keeps its permission bits (and its
//     owner, where the program may give it); a new one gets 0666 less the process's umask.
//     Another name of the old file (a hard link) keeps the old content.
//   - Where the new file cannot be made or cannot take the name (the folder refuses it with
//     "Permission denied" or "Operation not permitted"), an existing file is written in place.
//   - Once the name has moved, the folder is synced, so that the new name survives a power
//     cut; a file system that cannot sync a folder is no failure.
FileWriteResult WriteFileWhole(const std::string& path, const std::string& text);

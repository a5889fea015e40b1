// Writing a text file the user chose, whole or not at all, keeping all that a plain write of
// the file keeps and reaching every file a plain write reaches. What the program writes goes
// into a new file beside the chosen one, which takes the chosen name only once every byte of it
// is on the disk, and only where the new file can be all the old one was: the same owner and
// group, the same permission bits, the same access list and other extended attributes, the
// same inode flags, project and extent size hints, and the old file had no other name and no
// privileges that a write takes away, and can take another's name (it is not mounted there,
// and its folder is not one that takes new names only).
// Everywhere else an existing file is written in place, as a plain write writes it. A write
// that fails before anything was written in place (a full disk, a folder on a read-only file
// system, a name that is no regular file) leaves an earlier file of that name as it was and
// tells why. No file is ever left beside the chosen one. The name is followed as the kernel
// follows it. Plain functions, without the toolkit.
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
//   - The name is followed as the kernel follows it for a plain write: through symbolic links
//     (to a target that does not exist yet too: the link's target is where the file goes), a
//     loop refused ("Too many levels of symbolic links"). The kernel's rule for links in a
//     sticky folder that anyone may write is applied whatever the machine's setting: the
//     last link of a name there is followed only where it belongs to the saver or to the
//     folder's owner ("Permission denied").
//   - A name that exists but is no regular file (a device, a pipe, a folder) is not written,
//     and a pipe is never waited on. A file that another program holds a lease on is waited
//     for as a plain write waits: until the holder lets go, or the kernel takes the lease away
//     after fs.lease-break-time (a second more at most, else "another program holds the file
//     (a lease) and has not let it go").
//   - A file the user may not open for writing is refused with the system's reason, and stays
//     as it is.
//   - A file that exists is replaced by a new file made for its maker alone, given the old
//     file's inode flags, project and extent size hints while it is empty (some take only
//     then), written, given the old file's owner and group, extended attributes (the access
//     list among them) and permission bits (set after the owner), synced, and moved to the
//     name. Where it cannot be made all the old one was (the program may not give the owner,
//     an attribute or a flag), where the old file has another name as well, where it carries
//     privileges that a write takes away as the kernel decides (set-user-id or set-group-id
//     bits, a file capability), where it is mounted at its name, where its folder takes new
//     names only (chattr +a), or where the folder refuses the new file or refuses it the name
//     ("Permission denied", "Operation not permitted"), the old file is written in place: over
//     its first bytes, cut to the text's length and synced. A failure then says that the file
//     may now be incomplete.
//   - A new file in a folder that takes new names only is made under its own name and written
//     there, as a plain write makes it: a file made beside it could never go again.
//   - A new file gets 0666 less the process's umask; the umask is never changed.
//   - Once the name has moved, the folder is synced, so that the new name survives a power
//     cut; a file system that cannot sync a folder is no failure.
FileWriteResult WriteFileWhole(const std::string& path, const std::string& text);

// Writing a text file the user chose, whole or not at all: what the program writes goes into
// a new file beside the chosen one, which takes the chosen name only once every byte of it is
// on the disk. A write that fails (a full disk, a folder that takes no files, a name that is
// no regular file) leaves an earlier file of that name as it was and tells why. Plain
// functions, without the toolkit.
#pragma once

#include <string>

// Writes `text` as the file at `path`. Empty when the file holds it; otherwise why not, as a
// short phrase ("No space left on device"), and nothing at `path` changed.
//   - A name that is a symbolic link is written through the link (its target is replaced).
//   - A file that exists keeps its permission bits (and its owner, where the program may give
//     it); a new one gets those a new file gets (0666 less the process's umask).
//   - A name that exists but is no regular file (a device, a pipe, a folder) is not written.
std::string WriteFileWhole(const std::string& path, const std::string& text);

#pragma once

#include "platform/IoResult.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkrin {

// Every file the launcher reads or writes (Setting.ini, the language files,
// Unpack.bat) goes through these few operations. A file that is there is
// opened without waiting and used only when it is a regular file, so a
// pipe or a device in its place can neither hold the program up nor take
// the bytes. A path holding a NUL names
// no file: every operation refuses it rather than let the system cut the
// path short at the NUL.

// The system's wording of an error code (errno on Linux, GetLastError() on
// Windows), in UTF-8 and without a line end.
std::string SystemErrorWording(unsigned long error);

struct WholeFile {
  // OpenFailed when there is nothing at the path, when it is no regular file
  // (a folder, a pipe, a device), when it holds more than the caller's limit
  // or cannot be opened; Failed when a read fails after it was opened.
  IoResult result;
  bool missing = false; // nothing at all at the path (no file, no link)
  std::string bytes;
};

// Reads a whole regular file of at most maxBytes. The file is opened without
// waiting, so a pipe or device at the path cannot hold the program up, and a
// file that grows past maxBytes while it is read is refused.
WholeFile ReadWholeFile(const std::filesystem::path &file, std::uint64_t maxBytes);

enum class LinkRule {
  Follow,  // write into the file a link points to
  Replace, // put a new file in the link's place; its target is not touched
};

// Replaces the file with `bytes` so that it is either the old file or the
// complete new one (a temporary file beside it, flushed to the disk, takes
// its place, with the old file's mode, owner and group). The file's own
// permission decides: a file that the user may not write (read-only,
// another user's) is refused and stays as it was, as on Windows. A symbolic
// link is written through (Follow: the file it points to is replaced, or
// made when it is not there yet, and the link stays) or replaced by the new
// file (Replace). OpenFailed when nothing was written; Failed when writing
// failed afterwards (the file is then as it was, and no temporary file is
// left).
//
// Where a replacement would lose something of the file (its other names,
// an owner or group the user may not give) or the folder takes no
// temporary file while the file itself is writable, the file is written in
// place instead, as the Windows profile functions write: not atomic (see
// WriteInPlace in Files_posix.cpp for what that costs). Under Replace a
// file with other names (a hard link) is never written in place: the new
// file takes this name and the other names keep the old file, as the
// target of a symbolic link does; where that cannot be done, nothing is
// written (OpenFailed). Temporary files that a killed write left beside the
// file are removed; the names in the folder are compared as the system
// holds them, never converted, so a name that no conversion takes (on
// Windows, half of a UTF-16 surrogate pair) is passed over.
IoResult ReplaceFileAtomically(const std::filesystem::path &file, std::string_view bytes,
                               LinkRule links = LinkRule::Follow);

} // namespace velkrin

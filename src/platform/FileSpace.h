#pragma once

#include <cstdint>

namespace velkrin {

// Reserving the room of a file's new content before it is written over in
// place, so that a full disk fails before a byte of the file has changed
// (on Linux, fallocate without changing the file's size). Elsewhere nothing
// is reserved and a full disk shows while writing.

// Reserves room for `size` bytes of the open file `fd`. Gives 0 when the room
// is there or the system (or its file system) cannot reserve any, else the
// errno of the failure (ENOSPC for a full disk).
int ReserveFileSpace(int fd, std::uint64_t size);

} // namespace velkrin

#pragma once

#include <cstddef>
#include <cstdint>

namespace velkrin {

// Copying a range of one open file into another inside the system, without
// passing the bytes through this program's memory (on Linux,
// copy_file_range: the same file system copies page by page or shares the
// blocks). Elsewhere there is no such copy and callers write from memory.

// Whether the system has the copy at all.
bool CanCopyFileRanges();

// Copies up to `size` bytes from offset `from` of the descriptor `source`
// to the current position of `target`, which moves on by the count copied.
// Gives that count (0 at the end of `source`), or -1 with errno set: then
// nothing was copied, and the caller writes the range itself.
long long CopyFileRange(int source, std::uint64_t from, int target, std::size_t size);

} // namespace velkrin

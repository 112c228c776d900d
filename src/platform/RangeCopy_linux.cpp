/*
 * Passes a range to copy_file_range, which leaves source's own position alone and advances that of
 * target.
 */
#include "platform/RangeCopy.h"

#include <unistd.h>

namespace velkrin {

bool CanCopyFileRanges() { return true; }

long long CopyFileRange(int source, std::uint64_t from, int target, std::size_t size) {
  off_t offset = static_cast<off_t>(from);
  return ::copy_file_range(source, &offset, target, nullptr, size, 0);
}

} // namespace velkrin

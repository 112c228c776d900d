#include "platform/RangeCopy.h"

#include <cerrno>

namespace velkrin {

// A system without a copy between files: every range is written from
// memory.
bool CanCopyFileRanges() { return false; }

long long CopyFileRange(int, std::uint64_t, int, std::size_t) {
  errno = ENOSYS;
  return -1;
}

} // namespace velkrin

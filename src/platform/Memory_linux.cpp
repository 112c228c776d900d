#include "platform/Memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace velkrin {

void PreferLargePages(std::string &reserved) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (reserved.capacity() < 4 * kLargePage)
    return;
  // The whole large pages inside the room; the edges stay small pages.
  const auto begin = reinterpret_cast<std::uintptr_t>(reserved.data());
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = (begin + reserved.capacity()) & ~(kLargePage - 1);
  if (last > first)
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an address inside the allocation, rounded to a page
    ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace velkrin

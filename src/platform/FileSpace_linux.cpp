#include "platform/FileSpace.h"

#include <cerrno>

#include <fcntl.h>

namespace velkrin {

int ReserveFileSpace(int fd, std::uint64_t size) {
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
    return 0;
  // A file system without the reservation (or an old kernel) is written as
  // elsewhere.
  return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

} // namespace velkrin

/*
 * Mounts a 256 KiB tmpfs on a fresh temporary folder and can fill it until writes fail. folder_ is
 * set only once the mount has succeeded, so an empty one means there is nothing to write to or
 * unmount. Each earlier failure leaves its reason in why_ instead.
 */
#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace velkrin::test {

SmallDisk::SmallDisk() {
  if (geteuid() != 0) {
    why_ = "mounting a small disk needs root";
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "velkrin-small-disk.XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    why_ = std::string("no folder to mount on: ") + std::strerror(errno);
    return;
  }
  if (mount("tmpfs", pattern.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
    why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    std::filesystem::remove(pattern);
    return;
  }
  folder_ = pattern;
}

SmallDisk::~SmallDisk() {
  if (folder_.empty())
    return;
  // MNT_DETACH takes the mount away even while a file on it is open, where a plain unmount fails
  // as busy.
  umount2(folder_.c_str(), MNT_DETACH);
  std::error_code ignored;
  std::filesystem::remove(folder_, ignored);
}

bool SmallDisk::Fill() const {
  const std::string filler = (folder_ / "filler").string();
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Single bytes take whatever space is left that is too small for a whole block.
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
  return true;
}

} // namespace velkrin::test

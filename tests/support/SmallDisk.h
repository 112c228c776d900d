#pragma once

// A real full disk for the tests of what a failed write leaves behind: a
// tmpfs of a few pages mounted on a fresh folder. Mounting needs root (the
// CI runs as root); elsewhere the tests are skipped.

#ifndef _WIN32
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace velkrin::test {

class SmallDisk {
public:
  SmallDisk() {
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
  SmallDisk(const SmallDisk &) = delete;
  SmallDisk &operator=(const SmallDisk &) = delete;
  ~SmallDisk() {
    if (folder_.empty())
      return;
    umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove(folder_, ignored);
  }

  bool mounted() const { return !folder_.empty(); }
  const std::string &whyNot() const { return why_; }
  const std::filesystem::path &folder() const { return folder_; }

  // Takes every free byte of the disk with a file named "filler"; false
  // when the filler could not be made.
  bool Fill() const {
    const std::string filler = (folder_ / "filler").string();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
      return false;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
    return true;
  }

private:
  std::filesystem::path folder_;
  std::string why_;
};

} // namespace velkrin::test
#endif

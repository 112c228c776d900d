#pragma once

// A real full disk for the tests of what a failed write leaves behind: a
// tmpfs of a few pages mounted on a fresh folder. Mounting needs root (the
// CI runs as root); elsewhere the test is skipped.

#include <gtest/gtest.h>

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

class SmallDiskTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "mounting a small disk needs root";
    std::string pattern = (std::filesystem::temp_directory_path() / "velkrin-small-disk.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      GTEST_SKIP() << "no folder to mount on: " << std::strerror(errno);
    folder_ = pattern;
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
      const int error = errno;
      std::filesystem::remove(folder_);
      folder_.clear();
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(error);
    }
  }

  void TearDown() override {
    if (folder_.empty())
      return;
    umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove(folder_, ignored);
  }

  const std::filesystem::path &disk() const { return folder_; }

  // Takes every free byte of the disk with a filler file.
  void Fill() const {
    const std::string filler = (folder_ / "filler").string();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }

private:
  std::filesystem::path folder_;
};

} // namespace velkrin::test
#endif

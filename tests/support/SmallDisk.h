#pragma once

// A real full disk for the tests of what a failed write leaves behind: a
// tmpfs of a few pages mounted on a fresh folder (SmallDisk_linux.cpp).
// Mounting needs root (the CI runs as root); elsewhere, and on Windows, there
// is none and the tests are skipped.

#include <filesystem>
#include <string>

namespace velkrin::test {

class SmallDisk {
public:
  SmallDisk();
  SmallDisk(const SmallDisk &) = delete;
  SmallDisk &operator=(const SmallDisk &) = delete;
  ~SmallDisk();

  bool mounted() const { return !folder_.empty(); }
  const std::string &whyNot() const { return why_; }
  const std::filesystem::path &folder() const { return folder_; }

  // Takes every free byte of the disk with a file named "filler"; false
  // when the filler could not be made.
  bool Fill() const;

private:
  std::filesystem::path folder_;
  std::string why_;
};

} // namespace velkrin::test

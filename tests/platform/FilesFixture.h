#pragma once

// What FilesTest.cpp and FilesOnLinuxTest.cpp share: a temporary folder with
// short names for its files, and the table of files ReadWholeFile is given.

#include "platform/Files.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace velkrin::files_test {

namespace fs = std::filesystem;

class FilesTest : public test::TemporaryFolderTest {
protected:
  fs::path at(const std::string &name) const { return folder() / name; }
  static void put(const fs::path &file, const std::string &bytes) { WriteBytes(file, bytes); }
  static std::string get(const fs::path &file) { return ReadBytes(file); }
  std::size_t entries() const { return Entries(folder()).size(); }
};

// A path cut at its NUL would name "victim.txt".
inline fs::path WithNul(const fs::path &file) {
  return fs::path(file.native() + fs::path::string_type(1, 0) + file.native());
}

struct ReadCase {
  const char *name;
  std::function<fs::path(const fs::path &folder)> prepare; // gives the path to read
  IoStatus status;
  bool missing;
  std::string bytes;
};

// Instantiated with a table in each file.
class ReadWholeFileTest : public FilesTest, public ::testing::WithParamInterface<ReadCase> {};

inline fs::path Put(const fs::path &file, const std::string &bytes) {
  test::WriteBytes(file, bytes);
  return file;
}

} // namespace velkrin::files_test

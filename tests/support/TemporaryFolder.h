#pragma once

#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace velkrin::test {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes. Its name is `name` and a random
// number, apart from the same test running at the same time in another
// build.
class TemporaryFolder {
public:
  explicit TemporaryFolder(const std::filesystem::path &name = "velkrin-test") {
    path_ = std::filesystem::temp_directory_path() / name;
    path_ += "-" + std::to_string(std::random_device{}());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;

  const std::filesystem::path &path() const { return path_; }

  // The file `name` in the folder, made to hold exactly bytes.
  std::filesystem::path file(const std::string &name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    WriteBytes(file, bytes);
    return file;
  }

private:
  std::filesystem::path path_;
};

// The name of the running GoogleTest case, as a folder name: suite-name.
inline std::string CurrentTestName() {
  const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char &c : name)
    if (c == '/')
      c = '-';
  return name;
}

// A fresh folder for one test, named after it, removed with everything in
// it afterwards.
class TemporaryFolderTest : public ::testing::Test {
protected:
  void SetUp() override { folder_.emplace("velkrin-test-" + CurrentTestName()); }
  void TearDown() override { folder_.reset(); }

  // Empty before SetUp (a fixture that skips first).
  const std::filesystem::path &folder() const {
    static const std::filesystem::path kNone;
    return folder_ ? folder_->path() : kNone;
  }

  static void WriteBytes(const std::filesystem::path &file, std::string_view bytes) {
    ASSERT_TRUE(test::WriteBytes(file, bytes)) << file;
  }
  static std::string ReadBytes(const std::filesystem::path &file) { return test::ReadBytes(file); }
  static std::set<std::string> Entries(const std::filesystem::path &folder) { return test::Entries(folder); }

private:
  std::optional<TemporaryFolder> folder_;
};

} // namespace velkrin::test

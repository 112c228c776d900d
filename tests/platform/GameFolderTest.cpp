/*
 * Checks that CheckGameFolder refuses a path holding a NUL even when more text follows it.
 */
#include "platform/GameFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

TEST(GameFolder, ANulIsRefusedWhateverFollowsIt) {
  const fs::path::string_type nul(1, fs::path::value_type(0));
  EXPECT_EQ(CheckGameFolder(fs::temp_directory_path().native() + nul + fs::path("x").native()),
            GameFolderFault::HoldsNul);
  // The same folder without the NUL passes, so the NUL alone causes the fault.
  EXPECT_EQ(CheckGameFolder(fs::temp_directory_path()), GameFolderFault::None);
}

} // namespace
} // namespace velkrin

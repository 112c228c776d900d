#pragma once

// The small full disk of SmallDisk.h as a GoogleTest fixture: the test is
// skipped where no disk can be mounted.

#include "support/SmallDisk.h"

#include <gtest/gtest.h>

namespace velkrin::test {

class SmallDiskTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!disk_.mounted())
      GTEST_SKIP() << disk_.whyNot();
  }
  const std::filesystem::path &disk() const { return disk_.folder(); }
  void Fill() const { ASSERT_TRUE(disk_.Fill()); }

private:
  SmallDisk disk_;
};

} // namespace velkrin::test

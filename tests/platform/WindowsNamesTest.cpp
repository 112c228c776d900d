/*
 * Checks which names Windows refuses, first alone and then as parts of a slash-separated path. One
 * table drives both checks, so the name and path functions must agree on each row. A separate test
 * covers paths with empty or dot parts.
 */
#include "platform/WindowsNames.h"

#include <gtest/gtest.h>

#include <string>

namespace velkrin {
namespace {

struct NameCase {
  const char *name;
  // Must hold no slash and not be empty, since the test splices it into paths as a single part.
  std::string text;
  bool refused;
};

class WindowsNamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(WindowsNamesTest, KnowsTheNamesWindowsCannotHold) {
  const auto &c = GetParam();
  EXPECT_EQ(WindowsCannotHoldName(c.text), c.refused);
  // The same name as a part of a path, anywhere in it.
  EXPECT_EQ(WindowsCannotHoldPath("/home/player/" + c.text + "/Velkrin"), c.refused);
  EXPECT_EQ(WindowsCannotHoldPath("/home/player/" + c.text), c.refused);
}

// Dot and DotDot end in a dot yet are accepted, so the rule that refuses "games." and "wait..."
// has to exempt exactly these two.
INSTANTIATE_TEST_SUITE_P(
    Names, WindowsNamesTest,
    ::testing::Values(NameCase{"Plain", "Velkrin", false}, NameCase{"Spaces", "My Games", false},
                      NameCase{"Cyrillic", "Игры", false}, NameCase{"Dots", "a.b.c", false},
                      NameCase{"Dot", ".", false}, NameCase{"DotDot", "..", false}, NameCase{"Hidden", ".wine", false},
                      NameCase{"Less", "a<b", true}, NameCase{"Greater", "a>b", true}, NameCase{"Colon", "C:", true},
                      NameCase{"Quote", "a\"b", true}, NameCase{"Bar", "a|b", true},
                      NameCase{"Question", "what?", true}, NameCase{"Star", "*", true},
                      NameCase{"Backslash", "a\\b", true}, NameCase{"LineBreak", "two\nlines", true},
                      NameCase{"Tab", "a\tb", true}, NameCase{"EndsInDot", "games.", true},
                      NameCase{"EndsInSpace", "games ", true}, NameCase{"EndsInDotDotDot", "wait...", true}),
    [](const auto &row) { return std::string(row.param.name); });

// Leading, doubled and trailing slashes leave empty parts, which must not cause a refusal.
TEST(WindowsNames, EmptyPartsOfAPathAreNoNames) {
  EXPECT_FALSE(WindowsCannotHoldPath(""));
  EXPECT_FALSE(WindowsCannotHoldPath("/"));
  EXPECT_FALSE(WindowsCannotHoldPath("//games//Velkrin/"));
  EXPECT_FALSE(WindowsCannotHoldPath("games/./../Velkrin"));
}

} // namespace
} // namespace velkrin

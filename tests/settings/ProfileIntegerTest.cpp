#include "settings/ProfileInteger.h"
#include "settings/ProfileDocument.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace velkrin {
namespace {

struct IntegerCase {
  std::string text;
  std::optional<int> expected; // nothing: not a number, the default comes back
};

class ProfileIntegerTable : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ProfileIntegerTable, ReadsByTheIntegerRule) {
  const IntegerCase &c = GetParam();
  const std::optional<std::int32_t> parsed = ParseProfileInteger(c.text);
  if (c.expected) {
    ASSERT_TRUE(parsed.has_value()) << "\"" << c.text << "\"";
    EXPECT_EQ(*parsed, *c.expected) << "\"" << c.text << "\"";
    EXPECT_EQ(ProfileIntegerOr(c.text, 12345), *c.expected);
  } else {
    EXPECT_FALSE(parsed.has_value()) << "\"" << c.text << "\" read as " << *parsed;
    EXPECT_EQ(ProfileIntegerOr(c.text, 12345), 12345);
    EXPECT_EQ(ProfileIntegerOr(c.text, -7), -7);
  }
  // The same rule for the text the settings hand out.
  const std::u16string text(c.text.begin(), c.text.end());
  EXPECT_EQ(ParseProfileInteger(text), parsed) << "\"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileIntegerTable,
    ::testing::Values(
        // decimal
        IntegerCase{"0", 0}, IntegerCase{"2", 2}, IntegerCase{"-1", -1}, IntegerCase{"+3", 3}, IntegerCase{"007", 7},
        IntegerCase{"-0", 0}, IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
        IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
        IntegerCase{"99999999999999999999", std::nullopt}, IntegerCase{"0000000000000000000000000000042", 42},
        // leading spaces only; nothing may follow the digits
        IntegerCase{" 7", 7}, IntegerCase{"   -12", -12}, IntegerCase{"5 ", std::nullopt},
        IntegerCase{"\t7", std::nullopt}, IntegerCase{"- 5", std::nullopt}, IntegerCase{"2abc", std::nullopt},
        IntegerCase{"1.0", std::nullopt}, IntegerCase{"1e3", std::nullopt},
        // hexadecimal prefixes and digits of either case
        IntegerCase{"0x2", 2}, IntegerCase{"0X1f", 31}, IntegerCase{"$ff", 255}, IntegerCase{"x10", 16},
        IntegerCase{"X10", 16}, IntegerCase{"$7FFFFFFF", INT_MAX}, IntegerCase{"$FFFFFFFF", -1},
        IntegerCase{"0x80000000", INT_MIN}, IntegerCase{"$080000000", INT_MIN},
        IntegerCase{"0x00000000000000000001", 1}, IntegerCase{"$100000000", std::nullopt}, IntegerCase{"0x0", 0},
        IntegerCase{"0xG", std::nullopt}, IntegerCase{"0x12 ", std::nullopt}, IntegerCase{"$-1", std::nullopt},
        IntegerCase{"0x 1", std::nullopt},
        // a sign negates the 32-bit value of a hexadecimal number
        IntegerCase{"-0x10", -16}, IntegerCase{"+$10", 16}, IntegerCase{"-$FFFFFFFF", 1},
        IntegerCase{"-$80000000", INT_MIN}, IntegerCase{" -x1", -1},
        // no digits at all, or words
        IntegerCase{"", std::nullopt}, IntegerCase{" ", std::nullopt}, IntegerCase{"-", std::nullopt},
        IntegerCase{"+", std::nullopt}, IntegerCase{"0x", std::nullopt}, IntegerCase{"$", std::nullopt},
        IntegerCase{"x", std::nullopt}, IntegerCase{"--1", std::nullopt}, IntegerCase{"true", std::nullopt},
        IntegerCase{"false", std::nullopt}, IntegerCase{std::string("1\0", 2), std::nullopt}));

TEST(ProfileInteger, WritesDecimalWithLeadingMinusAndReadsItBack) {
  for (const int value : {0, 1, -1, 42, -2, INT_MAX, INT_MIN}) {
    const std::u16string text = FormatProfileInteger(value);
    const std::string digits = std::to_string(value);
    EXPECT_EQ(text, std::u16string(digits.begin(), digits.end()));
    EXPECT_EQ(ParseProfileInteger(text), value);
  }
  EXPECT_EQ(FormatProfileInteger(-1), u"-1");
}

// A digit of another script, or any other letter beyond ASCII, is no digit.
TEST(ProfileInteger, NoTextBeyondAsciiIsANumber) {
  // The last is "-1" with the minus sign of mathematics.
  for (const std::u16string text : {u"\uFF11", u"1\u0660", u"\u00A01", u"1\u0430", u"\u22121"})
    EXPECT_EQ(ParseProfileInteger(text), std::nullopt);
  EXPECT_EQ(ProfileIntegerOr(std::u16string_view(u"\uFF11"), 4), 4);
}

TEST(ProfileInteger, BooleansAreOneAndZero) {
  EXPECT_EQ(FormatProfileBool(true), u"1");
  EXPECT_EQ(FormatProfileBool(false), u"0");
}

// Values come out of the file with their surrounding blanks dropped first, so
// a trailing blank in the file is harmless while one inside quotes is not.
TEST(ProfileInteger, ValuesReadFromAFile) {
  const std::string file = "[ServerOptions]\r\n"
                           "MapName = 0x2 \r\n"
                           "Weather=2abc\r\n"
                           "Rotate=5 \t\r\n"
                           "GameMode=\"5 \"\r\n"
                           "PlayerCount=' 7'\r\n";
  const auto integer = [&](const char *key) {
    const std::optional<std::string> text = ProfileDocument(std::string(file)).get("ServerOptions", key);
    return text ? ProfileIntegerOr(*text, -100) : -100;
  };
  EXPECT_EQ(integer("MapName"), 2);
  EXPECT_EQ(integer("Weather"), -100);
  EXPECT_EQ(integer("Rotate"), 5);
  EXPECT_EQ(integer("GameMode"), -100);
  EXPECT_EQ(integer("PlayerCount"), 7);
}

} // namespace
} // namespace velkrin

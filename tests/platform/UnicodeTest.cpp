#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace velkrin {
namespace {

using namespace std::string_literals;

// Malformed UTF-8 becomes U+FFFD, one for each maximal start of a
// well-formed sequence and one for each byte that starts none: the
// Unicode standard's best practice (section 3.9, "U+FFFD Substitution of
// Maximal Subparts"), as the WHATWG Encoding standard and browsers decode.
struct DecodeCase {
  const char *name;
  std::string bytes;
  std::u16string text;
};

void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class Utf8DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTable, DecodesAsTheUnicodeStandardAsks) {
  const DecodeCase &c = GetParam();
  EXPECT_EQ(Utf16FromUtf8(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTable,
    ::testing::Values(
        // well-formed: every length, and each end of each range
        DecodeCase{"ascii_and_nul", "a\0z"s, u"a\0z"s}, DecodeCase{"two_bytes", "\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
        DecodeCase{"three_bytes", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", u"\u0800\uD7FF\uE000\uFFFF"},
        DecodeCase{"four_bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
        DecodeCase{"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"При"},
        // overlong forms
        DecodeCase{"overlong_nul", "\xC0\x80", u"\uFFFD\uFFFD"},
        DecodeCase{"overlong_slash_two_bytes", "\xC1\xAF", u"\uFFFD\uFFFD"},
        DecodeCase{"overlong_slash_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"overlong_four_bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // surrogates, alone and as a pair written in UTF-8 (CESU-8)
        DecodeCase{"high_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"low_surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"surrogate_pair", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // past U+10FFFF
        DecodeCase{"past_last_character", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"five_byte_lead", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"lead_F5_to_FF", "\xF5\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
        // cut short: the start of a sequence is one U+FFFD, whatever follows
        DecodeCase{"two_of_three_then_ascii",
                   "\xE2\x82"
                   "a",
                   u"\uFFFDa"},
        DecodeCase{"three_of_four_at_the_end", "x\xF0\x9F\x98", u"x\uFFFD"},
        DecodeCase{"lead_then_lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
        DecodeCase{"lead_at_the_end", "ok\xC3", u"ok\uFFFD"},
        // continuation bytes alone
        DecodeCase{"lone_continuations", "\x80\xBF", u"\uFFFD\uFFFD"},
        DecodeCase{"one_continuation_too_many", "\xC3\xA9\xA9", u"\u00E9\uFFFD"},
        // the WHATWG Encoding standard's own example and a mix
        DecodeCase{"whatwg_example", "\xF0\x9F\x92\xA9\xF0\x9F\x92", u"\U0001F4A9\uFFFD"},
        DecodeCase{"mixed",
                   "a\xC0\xE2\x82\xAC\xF4\x90"
                   "b",
                   u"a\uFFFD\u20AC\uFFFD\uFFFDb"}),
    [](const ::testing::TestParamInfo<DecodeCase> &row) { return std::string(row.param.name); });

// A text that was UTF-16 carries a lone surrogate as its three bytes
// (WTF-8); only those are taken so, everything else as above.
TEST(Utf8Decode, SurrogatesAreTakenOnlyWhenAskedFor) {
  const std::string_view lone = "\xED\xA0\x80";
  const Utf8Character accepted = DecodeUtf8At(lone, 0, Utf8Surrogates::Accepted);
  EXPECT_TRUE(accepted.valid);
  EXPECT_EQ(accepted.value, U'\xD800');
  EXPECT_EQ(accepted.length, 3u);
  const Utf8Character refused = DecodeUtf8At(lone, 0);
  EXPECT_FALSE(refused.valid);
  EXPECT_EQ(refused.length, 1u);
  EXPECT_FALSE(DecodeUtf8At("\xF4\x90\x80\x80", 0, Utf8Surrogates::Accepted).valid);
  EXPECT_FALSE(DecodeUtf8At("\xE0\x80\xAF", 0, Utf8Surrogates::Accepted).valid);
}

// Every character comes back from UTF-8 as it went in; a lone surrogate,
// which UTF-8 cannot hold, as U+FFFD.
TEST(Utf8Decode, Utf16RoundTripsThroughUtf8) {
  const std::u16string text = u"a\u00E9\u0416\u20AC\uFFFF\U0001F4A9\U0010FFFF";
  EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(text)), text);
  EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(u"x\xD800y\xDC00")), u"x\uFFFDy\uFFFD");
}

} // namespace
} // namespace velkrin

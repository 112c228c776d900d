/*
 * Checks OneLineText against a table of texts and the single line expected from each. Every row
 * runs as a test of its own, which also asks HasLineBreak to confirm that no break is left in the
 * result.
 */
#include "text/OneLineText.h"

#include <gtest/gtest.h>

namespace velkrin {
namespace {

struct OneLineCase {
  const char *name;
  std::u16string text;
  std::u16string line;
};

class OneLineTextTest : public ::testing::TestWithParam<OneLineCase> {};

TEST_P(OneLineTextTest, DropsBreaksAtTheEndsAndTurnsInnerOnesIntoSpaces) {
  const auto &c = GetParam();
  EXPECT_EQ(OneLineText(c.text), c.line);
  EXPECT_FALSE(HasLineBreak(OneLineText(c.text)));
}

// CR LF counts as one break only in that order: "Bob\r\nSmith" gets one space, but "a\n\rb" gets
// two, as does the blank line in "a\r\n\r\nb". Breaks at either end vanish without leaving a
// space, while spaces already there stay. The name of a row becomes the end of its test's name, so
// it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, OneLineTextTest,
                         ::testing::Values(OneLineCase{"NoBreak", u"127.0.0.1", u"127.0.0.1"},
                                           OneLineCase{"TrailingLf", u"127.0.0.1\n", u"127.0.0.1"},
                                           OneLineCase{"TrailingCrLf", u"127.0.0.1\r\n", u"127.0.0.1"},
                                           OneLineCase{"LeadingAndTrailing", u"\r\n\r\n127.0.0.1\n\n", u"127.0.0.1"},
                                           OneLineCase{"InnerLf", u"Bob\nSmith", u"Bob Smith"},
                                           OneLineCase{"InnerCrLfIsOneBreak", u"Bob\r\nSmith", u"Bob Smith"},
                                           OneLineCase{"InnerLoneCr", u"Bob\rSmith", u"Bob Smith"},
                                           OneLineCase{"LfCrIsTwoBreaks", u"a\n\rb", u"a  b"},
                                           OneLineCase{"BlankLineBetween", u"a\r\n\r\nb", u"a  b"},
                                           OneLineCase{"SpacesKept", u"  a b  ", u"  a b  "},
                                           OneLineCase{"OnlyBreaks", u"\r\n\n\r", u""}, OneLineCase{"Empty", u"", u""},
                                           OneLineCase{"OtherControlsKept", u"a\tb\x1a", u"a\tb\x1a"}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace velkrin

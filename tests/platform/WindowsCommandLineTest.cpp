/*
 * Runs raw parameter strings through SplitWindowsParameters and compares the whole argument list,
 * order and empty entries included, so that a wrongly split, lost or extra argument fails its
 * named row.
 */
#include "platform/WindowsCommandLine.h"

#include <gtest/gtest.h>

namespace velkrin {
namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char *name;
  const char *line;
  // An empty list means no arguments at all, unlike a list holding one empty string, which a pair
  // of quotes yields.
  Args expected;
};

class SplitWindowsParametersTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsParametersTest, SplitsLikeCommandLineToArgvW) {
  EXPECT_EQ(SplitWindowsParameters(GetParam().line), GetParam().expected);
}

// Backslashes count only before a quote: in EvenBackslashesBeforeQuote two become one and the
// quote opens a group, keeping the blank in a\b c; in EscapedQuote a single one makes the quote
// literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWindowsParametersTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanks", "  \t ", {}},
        SplitCase{
            "ServerLine",
            "-noprefetch-ltx user_net.ltx -start Server(a/b/hname=x//maxplayers=8) client(localhost/name=You name)",
            {"-noprefetch-ltx", "user_net.ltx", "-start", "Server(a/b/hname=x//maxplayers=8)",
             "client(localhost/name=You", "name)"}},
        SplitCase{"RunsOfBlanksCollapse", "a   b\t\tc ", {"a", "b", "c"}},
        SplitCase{"BackslashesAreLiteral", "C:\\games\\Velkrin\\ x\\\\y", {"C:\\games\\Velkrin\\", "x\\\\y"}},
        SplitCase{"QuotesGroupAndVanish", "name=\"You name\" x", {"name=You name", "x"}},
        SplitCase{"EscapedQuote", "a\\\"b", {"a\"b"}},
        SplitCase{"EvenBackslashesBeforeQuote", "a\\\\\"b c\"", {"a\\b c"}},
        SplitCase{"DoubledQuoteInsideQuotes", "\"a\"\"b\"", {"a\"b"}},
        SplitCase{"EmptyQuotedArgument", "\"\" x", {"", "x"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "\"a b", {"a b"}}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace velkrin

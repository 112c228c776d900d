/*
 * Checks how ProfileDocument reads and changes the bytes of a settings file, wholly in memory.
 * Read rows go through get; write rows go through WithOne to withChanges, which answers with an
 * Edit: an outcome and, when that is Changed, the complete new bytes. An Edit does not touch the
 * document it came from, so a chain of changes builds a new ProfileDocument from the bytes of each
 * Edit. The single tests after the tables cover what one row cannot show: repeated writes, an
 * untouched source document, and copies and moves.
 */
#include "settings/ProfileDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace velkrin {
namespace {

using namespace std::string_literals;
using Outcome = ProfileDocument::Outcome;

// Shows control bytes so that a failing case can be read.
std::string Visible(const std::string &bytes) {
  std::string shown;
  // The loop runs over the string's length, so a NUL does not end the text: the three bytes a,
  // NUL, b are shown as the four characters a\0b.
  for (const char c : bytes) {
    if (c == '\r')
      shown += "\\r";
    else if (c == '\n')
      shown += "\\n";
    else if (c == '\0')
      shown += "\\0";
    else if (c == '\t')
      shown += "\\t";
    else
      shown += c;
  }
  return shown;
}

// One change: a value written, or the key deleted (nothing).
ProfileDocument::Edit WithOne(const ProfileDocument &document, std::string_view section, std::string_view key,
                              std::optional<std::string_view> value) {
  // The views in the list point into the caller's strings, which must live until the call returns.
  // The Edit has to own its bytes, because callers pass a temporary document and read the bytes
  // after it is gone.
  return document.withChanges({{section, key, value}});
}

// ---------------------------------------------------------------------------
// Reading

struct ReadCase {
  // Becomes part of the GoogleTest name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char *name;
  // The file's bytes, exactly as given. A row with a NUL in it needs the s suffix on its literal,
  // or the string would end at that NUL.
  std::string file;
  std::string section;
  std::string key;
  std::optional<std::string> expected; // nothing: no such key
};

// GoogleTest finds this through the namespace of ReadCase, so it must stay beside the type.
// Without it a failing row would be printed as a dump of the object's raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

// Adds nothing to the base but the row type and the suite name that ties TEST_P to its
// instantiation.
class ProfileReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReadTable, ReadsAsTheProfileFunctionsDo) {
  const ReadCase &c = GetParam();
  // The document is a temporary that ends with this statement, so the value is kept as a string of
  // its own.
  const std::optional<std::string> value = ProfileDocument(std::string(c.file)).get(c.section, c.key);
  // Presence is compared before content, because a missing key and an empty value differ: "k="
  // gives an empty string, while a line "k" gives nothing. The assertion ends the test on a
  // mismatch, so the value below is read only when both sides have one.
  ASSERT_EQ(value.has_value(), c.expected.has_value()) << Visible(c.file);
  if (c.expected) {
    EXPECT_EQ(*value, *c.expected) << Visible(c.file);
  }
}

// 953 bytes beyond the 2047 that a read gives back, so the cut shows plainly in the rows that use
// it.
const std::string kLongValue(3000, 'v');

// The rows fix the order in which a value is read: blanks are trimmed, one matching pair of quotes
// is removed, and only then is the rest cut to 2047 bytes. With 3000 v's in quotes, the result is
// 2047 v's; cutting first would leave the opening quote and 2046 v's. Lookup stops at the first
// section of a name and the first key in it, even when that key has no "=" or is absent there, so
// later repeats do not fill the gap. Only ASCII letters ignore case: C0 C1 does not match E0 E1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadTable,
    ::testing::Values(
        ReadCase{"plain", "[main]\r\nFolderPath=C:\\games\\Velkrin\r\n", "main", "FolderPath", "C:\\games\\Velkrin"},
        ReadCase{"names_ignore_ascii_case", "[MAIN]\r\nfolderpath=x\r\n", "Main", "FOLDERPATH", "x"},
        ReadCase{"non_ascii_names_are_exact", "[\xC0\xC1]\r\nk=x\r\n", "\xE0\xE1", "k", std::nullopt},
        ReadCase{"blanks_around_names_equals_and_values", " \t[ main ]  \r\n\t Key \t=\t  a b  \t\r\n", "main", "Key",
                 "a b"},
        ReadCase{"blanks_in_requested_names", "[main]\r\nKey=v\r\n", " main\t", " Key ", "v"},
        ReadCase{"double_quotes_removed", "[s]\r\nk=\"  a  \"\r\n", "s", "k", "  a  "},
        ReadCase{"single_quotes_removed", "[s]\r\nk= 'a;b' \r\n", "s", "k", "a;b"},
        ReadCase{"only_one_pair_removed", "[s]\r\nk=\"\"a\"\"\r\n", "s", "k", "\"a\""},
        ReadCase{"mismatched_quotes_kept", "[s]\r\nk=\"a'\r\n", "s", "k", "\"a'"},
        ReadCase{"lone_quote_kept", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        ReadCase{"inner_quotes_kept", "[s]\r\nk=a\"b\"\r\n", "s", "k", "a\"b\""},
        ReadCase{"empty_quotes_are_empty", "[s]\r\nk=''\r\n", "s", "k", ""},
        ReadCase{"no_inline_comments", "[s]\r\nk=1 ; one\r\n", "s", "k", "1 ; one"},
        ReadCase{"empty_value_is_empty_not_missing", "[s]\r\nk=\r\n", "s", "k", ""},
        ReadCase{"blank_value_is_empty", "[s]\r\nk =   \r\n", "s", "k", ""},
        ReadCase{"value_keeps_later_equals", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        ReadCase{"line_without_equals_reads_as_missing", "[s]\r\nk\r\n", "s", "k", std::nullopt},
        // A line without "=" is the first key of its name: a later k=2 is
        // not read, as the profile functions read neither.
        ReadCase{"line_without_equals_hides_later_key", "[s]\r\nLanguage\r\nLanguage=2\r\n", "s", "language",
                 std::nullopt},
        ReadCase{"line_without_equals_blanks_and_case", "[s]\r\n \tLANGUAGE \r\nLanguage=2\r\n", "s", "Language",
                 std::nullopt},
        ReadCase{"line_without_equals_named_by_whole_line", "[s]\r\nk 1\r\nk=2\r\n", "s", "k", "2"},
        ReadCase{"line_without_equals_after_key_ignored", "[s]\r\nk=1\r\nk\r\n", "s", "k", "1"},
        ReadCase{"comment_line_is_no_key", "[s]\r\n;k=1\r\nk=2\r\n", "s", "k", "2"},
        ReadCase{"header_runs_to_last_bracket", "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
        ReadCase{"text_after_header_ignored", "[s] ; note\r\nk=1\r\n", "s", "k", "1"},
        ReadCase{"unclosed_header_is_a_key_line", "[s]\r\n[t=1\r\n", "s", "[t", "1"},
        ReadCase{"unclosed_header_opens_no_section", "[s]\r\n[t\r\nk=1\r\n", "s", "k", "1"},
        ReadCase{"lf_lines", "[s]\nk=1\nj=2", "s", "j", "2"},
        ReadCase{"lone_cr_lines", "[s]\rk=1\rj=2\r", "s", "j", "2"},
        ReadCase{"mixed_line_ends", "[s]\r\n\rk=1\n\r\nj=2", "s", "k", "1"},
        ReadCase{"no_last_line_end", "[s]\r\nk=1", "s", "k", "1"},
        ReadCase{"key_in_other_section", "[s]\r\nk=1\r\n[t]\r\n", "t", "k", std::nullopt},
        ReadCase{"key_before_any_header", "k=1\r\n[s]\r\n", "s", "k", std::nullopt},
        ReadCase{"missing_section", "[s]\r\nk=1\r\n", "t", "k", std::nullopt},
        ReadCase{"first_of_two_keys", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        ReadCase{"first_of_two_sections", "[s]\r\nk=1\r\n[S]\r\nk=2\r\n", "s", "k", "1"},
        ReadCase{"only_first_section_counts", "[s]\r\nj=1\r\n[s]\r\nk=2\r\n", "s", "k", std::nullopt},
        ReadCase{"empty_key_name_never_matches", "[s]\r\n=1\r\n", "s", "", std::nullopt},
        ReadCase{"nul_is_an_ordinary_byte", "[s]\r\nk=a\0b\r\nn\0=2\r\n"s, "s", "k", "a\0b"s},
        ReadCase{"nul_in_name", "[s]\r\nn\0=2\r\n"s, "s", "n", std::nullopt},
        ReadCase{"byte_order_mark_skipped", "\xEF\xBB\xBF[s]\r\nk=1\r\n", "s", "k", "1"},
        ReadCase{"control_z_is_blank", "[s]\r\nk=1\x1A\r\n\x1A\r\n", "s", "k", "1"},
        ReadCase{"cut_to_2047", "[s]\r\nk=" + kLongValue + "\r\n", "s", "k", std::string(2047, 'v')},
        ReadCase{"cut_after_quotes_removed", "[s]\r\nk=\"" + kLongValue + "\"\r\n", "s", "k", std::string(2047, 'v')},
        ReadCase{"exactly_2047", "[s]\r\nk='" + std::string(2047, 'v') + "'", "s", "k", std::string(2047, 'v')},
        ReadCase{"empty_file", "", "s", "k", std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase> &row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// Writing

enum class Op { Set, Delete };

// One edit on a small file, with the outcome and bytes it must give.
struct WriteCase {
  const char *name;
  // Also the file that is read back when the outcome is Unchanged, since the Edit then carries no
  // bytes.
  std::string before;
  Op op;
  // Section and key are matched as in reading, without regard to ASCII case or outer blanks. When
  // they have to be written anew, the outer blanks are dropped: " s " becomes "[s]".
  std::string section;
  std::string key;
  // Not used by Delete, whose rows leave it empty. For Set, an empty value is a real one and
  // writes "k=".
  std::string value;
  // Unchanged means that the file already gives what was asked: the value is there, or the key to
  // delete is not. Refused means that the name or value cannot stand in the file, such as a value
  // with a line break.
  Outcome outcome;
  std::string after; // the new bytes when Changed
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

// A fixture of its own, because TestWithParam is bound to one row type.
class ProfileWriteTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriteTable, WritesAsTheProfileFunctionsDo) {
  const WriteCase &c = GetParam();
  // Both arms need one common type, so the value is wrapped in an optional here. That also keeps
  // an empty value, which is written, apart from no value, which deletes the key.
  const ProfileDocument::Edit edit = WithOne(ProfileDocument(std::string(c.before)), c.section, c.key,
                                             c.op == Op::Set ? std::optional<std::string_view>(c.value) : std::nullopt);
  ASSERT_EQ(edit.outcome, c.outcome) << Visible(c.before);
  // Bytes are compared only for Changed. Otherwise they must be empty, so a caller has to look at
  // the outcome first: saving the bytes of an Unchanged or Refused edit would empty the file.
  if (c.outcome == Outcome::Changed)
    EXPECT_EQ(Visible(edit.bytes), Visible(c.after));
  else
    EXPECT_TRUE(edit.bytes.empty());
  // A refused edit wrote nothing to read back, and a deleted key may still be found, through a
  // second line of the same name.
  if (c.op == Op::Set && c.outcome != Outcome::Refused) {
    // What was written reads back exactly.
    const std::string &file = c.outcome == Outcome::Changed ? edit.bytes : c.before;
    // Proves that quoting is undone by reading: the value " 1" is stored as k=" 1" with its
    // quotes, and comes back with its leading blank and without them.
    EXPECT_EQ(ProfileDocument(std::string(file)).get(c.section, c.key), c.value);
  }
}

// A new key goes after the last non-blank line of the first matching section, and a comment counts
// as such a line: z=3 lands below "; note" and above the blank lines. Written lines end in \r\n
// even in an LF file, while other lines keep their ends; a last line without an end is given one
// before anything is added. An existing key keeps its spelling but loses the blanks around it: "
// folderPATH =  old  " becomes "folderPATH=new". A stored value of 2048 v's is rewritten although
// it reads as the same 2047.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteTable,
    ::testing::Values(
        // new files, sections and keys
        WriteCase{"new_file", "", Op::Set, "main", "FolderPath", "C:\\games\\Velkrin", Outcome::Changed,
                  "[main]\r\nFolderPath=C:\\games\\Velkrin\r\n"},
        WriteCase{"second_key", "[main]\r\nFolderPath=C:\\g\r\n", Op::Set, "main", "SaveRunOptions", "1",
                  Outcome::Changed, "[main]\r\nFolderPath=C:\\g\r\nSaveRunOptions=1\r\n"},
        WriteCase{"new_section_at_end", "[main]\r\nLanguage=0\r\n", Op::Set, "ServerOptions", "PlayerName", "You name",
                  Outcome::Changed, "[main]\r\nLanguage=0\r\n[ServerOptions]\r\nPlayerName=You name\r\n"},
        WriteCase{"new_key_after_last_non_blank_line", "[a]\r\nx=1\r\n; note\r\n\r\n\r\n[b]\r\ny=2\r\n", Op::Set, "A",
                  "z", "3", Outcome::Changed, "[a]\r\nx=1\r\n; note\r\nz=3\r\n\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase{"new_key_under_bare_header", "[a]\r\n\r\n[b]\r\n", Op::Set, "a", "k", "v", Outcome::Changed,
                  "[a]\r\nk=v\r\n\r\n[b]\r\n"},
        WriteCase{"new_key_into_first_of_two_sections", "[a]\r\nx=1\r\n[a]\r\ny=2\r\n", Op::Set, "a", "y", "3",
                  Outcome::Changed, "[a]\r\nx=1\r\ny=3\r\n[a]\r\ny=2\r\n"},
        WriteCase{"new_key_when_last_line_has_no_end", "[a]\r\nx=1", Op::Set, "a", "y", "2", Outcome::Changed,
                  "[a]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"new_key_under_header_without_end", "[a]", Op::Set, "a", "y", "2", Outcome::Changed,
                  "[a]\r\ny=2\r\n"},
        WriteCase{"new_section_when_last_line_has_no_end", "[a]\r\nx=1", Op::Set, "b", "y", "2", Outcome::Changed,
                  "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
        WriteCase{"new_section_after_trailing_blank_lines", "[a]\r\nx=1\r\n\r\n", Op::Set, "b", "y", "2",
                  Outcome::Changed, "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase{"lead_in_is_no_section", "k=1\r\n", Op::Set, "s", "k", "2", Outcome::Changed,
                  "k=1\r\n[s]\r\nk=2\r\n"},
        WriteCase{"new_key_in_lf_file", "[a]\nx=1\n", Op::Set, "a", "y", "2", Outcome::Changed, "[a]\nx=1\ny=2\r\n"},
        WriteCase{"new_key_after_lone_cr", "[a]\rx=1\r[b]\r", Op::Set, "a", "y", "2", Outcome::Changed,
                  "[a]\rx=1\ry=2\r\n[b]\r"},
        WriteCase{"byte_order_mark_kept", "\xEF\xBB\xBF[a]\r\n", Op::Set, "a", "k", "v", Outcome::Changed,
                  "\xEF\xBB\xBF[a]\r\nk=v\r\n"},
        WriteCase{"names_written_without_blanks", "", Op::Set, " s ", " k ", "v", Outcome::Changed, "[s]\r\nk=v\r\n"},
        // existing keys
        WriteCase{"existing_key_keeps_its_spelling", "[MAIN]\r\n  folderPATH =  old  \r\nx=1\r\n", Op::Set, "main",
                  "FolderPath", "new", Outcome::Changed, "[MAIN]\r\nfolderPATH=new\r\nx=1\r\n"},
        WriteCase{"existing_key_in_lf_file_other_lines_kept", "; top\n[a]\nk=1\nnoequals\n  j = 2\n", Op::Set, "a", "k",
                  "5", Outcome::Changed, "; top\n[a]\nk=5\r\nnoequals\n  j = 2\n"},
        WriteCase{"existing_last_line_without_end", "[a]\r\nk=1", Op::Set, "a", "k", "2", Outcome::Changed,
                  "[a]\r\nk=2\r\n"},
        WriteCase{"first_of_two_keys_written", "[a]\r\nk=1\r\nk=2\r\n", Op::Set, "a", "K", "3", Outcome::Changed,
                  "[a]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"line_without_equals_gets_the_value", "[main]\r\nLanguage\r\nLanguage=2\r\n", Op::Set, "main",
                  "language", "3", Outcome::Changed, "[main]\r\nLanguage=3\r\nLanguage=2\r\n"},
        WriteCase{"line_without_equals_keeps_its_spelling", "[a]\n  KEY \t\nx=1\n", Op::Set, "a", "key", "v",
                  Outcome::Changed, "[a]\nKEY=v\r\nx=1\n"},
        WriteCase{"line_without_equals_gets_empty_value", "[a]\r\nk\r\n", Op::Set, "a", "k", "", Outcome::Changed,
                  "[a]\r\nk=\r\n"},
        WriteCase{"empty_value", "[a]\r\nk=1\r\n", Op::Set, "a", "k", "", Outcome::Changed, "[a]\r\nk=\r\n"},
        WriteCase{"semicolon_value_unchanged", "", Op::Set, "a", "k", "1;2", Outcome::Changed, "[a]\r\nk=1;2\r\n"},
        WriteCase{"nul_value_written_as_bytes", "", Op::Set, "a", "k", "x\0y"s, Outcome::Changed, "[a]\r\nk=x\0y\r\n"s},
        // the value already there
        WriteCase{"same_value_unchanged", "[a]\r\nk=v\r\n", Op::Set, "a", "k", "v", Outcome::Unchanged, ""},
        WriteCase{"same_value_odd_layout_unchanged", "[ A ]\n\t K  =  v  \n", Op::Set, "a", "k", "v",
                  Outcome::Unchanged, ""},
        WriteCase{"same_value_quoted_unchanged", "[a]\r\nk='v'\r\n", Op::Set, "a", "k", "v", Outcome::Unchanged, ""},
        WriteCase{"same_empty_value_unchanged", "[a]\r\nk=\r\n", Op::Set, "a", "k", "", Outcome::Unchanged, ""},
        WriteCase{"value_longer_than_read_limit_is_rewritten", "[a]\r\nk=" + std::string(2048, 'v') + "\r\n", Op::Set,
                  "a", "k", std::string(2047, 'v'), Outcome::Changed, "[a]\r\nk=" + std::string(2047, 'v') + "\r\n"},
        // values a reader would get back changed are quoted
        WriteCase{"leading_blank_quoted", "", Op::Set, "a", "k", "  x", Outcome::Changed, "[a]\r\nk=\"  x\"\r\n"},
        WriteCase{"trailing_blank_quoted", "", Op::Set, "a", "k", "x ", Outcome::Changed, "[a]\r\nk=\"x \"\r\n"},
        WriteCase{"tab_quoted", "", Op::Set, "a", "k", "\tx", Outcome::Changed, "[a]\r\nk=\"\tx\"\r\n"},
        WriteCase{"only_blanks_quoted", "", Op::Set, "a", "k", " ", Outcome::Changed, "[a]\r\nk=\" \"\r\n"},
        WriteCase{"double_quoted_text_quoted", "", Op::Set, "a", "k", "\"x\"", Outcome::Changed,
                  "[a]\r\nk=\"\"x\"\"\r\n"},
        WriteCase{"single_quoted_text_quoted", "", Op::Set, "a", "k", "'x'", Outcome::Changed, "[a]\r\nk=\"'x'\"\r\n"},
        WriteCase{"two_quotes_quoted", "", Op::Set, "a", "k", "''", Outcome::Changed, "[a]\r\nk=\"''\"\r\n"},
        WriteCase{"lone_quote_unchanged", "", Op::Set, "a", "k", "\"", Outcome::Changed, "[a]\r\nk=\"\r\n"},
        WriteCase{"mismatched_quotes_unchanged", "", Op::Set, "a", "k", "\"x'", Outcome::Changed, "[a]\r\nk=\"x'\r\n"},
        WriteCase{"inner_quotes_unchanged", "", Op::Set, "a", "k", "-name=\"a b\"", Outcome::Changed,
                  "[a]\r\nk=-name=\"a b\"\r\n"},
        WriteCase{"quoted_value_replaces_existing", "[a]\r\nk=1\r\n", Op::Set, "a", "k", " 1", Outcome::Changed,
                  "[a]\r\nk=\" 1\"\r\n"},
        // what cannot stand in the file
        WriteCase{"value_with_line_feed_refused", "[a]\r\nk=1\r\n", Op::Set, "a", "k", "1\n[b]", Outcome::Refused, ""},
        WriteCase{"value_with_carriage_return_refused", "", Op::Set, "a", "k", "1\r", Outcome::Refused, ""},
        WriteCase{"key_with_equals_refused", "", Op::Set, "a", "k=x", "1", Outcome::Refused, ""},
        WriteCase{"key_like_header_refused", "", Op::Set, "a", "[b]", "1", Outcome::Refused, ""},
        WriteCase{"empty_key_refused", "", Op::Set, "a", " ", "1", Outcome::Refused, ""},
        WriteCase{"section_with_line_break_refused", "", Op::Set, "a\nb", "k", "1", Outcome::Refused, ""},
        // deleting
        WriteCase{"delete_removes_line_header_stays", "[a]\r\nk=1\r\nj=2\r\n", Op::Delete, "A", "K", "",
                  Outcome::Changed, "[a]\r\nj=2\r\n"},
        WriteCase{"delete_only_key", "[a]\r\nk=1\r\n[b]\r\n", Op::Delete, "a", "k", "", Outcome::Changed,
                  "[a]\r\n[b]\r\n"},
        WriteCase{"delete_last_line_without_end", "[a]\r\nj=2\r\nk=1", Op::Delete, "a", "k", "", Outcome::Changed,
                  "[a]\r\nj=2\r\n"},
        WriteCase{"delete_first_of_two_keys", "[a]\nk=1\nk=2\n", Op::Delete, "a", "k", "", Outcome::Changed,
                  "[a]\nk=2\n"},
        WriteCase{"delete_missing_key", "[a]\r\nj=2\r\n", Op::Delete, "a", "k", "", Outcome::Unchanged, ""},
        WriteCase{"delete_missing_section", "[a]\r\nk=2\r\n", Op::Delete, "b", "k", "", Outcome::Unchanged, ""},
        WriteCase{"delete_line_without_equals", "[a]\r\nk\r\nj=2\r\n", Op::Delete, "a", "K", "", Outcome::Changed,
                  "[a]\r\nj=2\r\n"},
        WriteCase{"delete_line_without_equals_reveals_later_key", "[main]\r\nLanguage\r\nLanguage=2\r\n", Op::Delete,
                  "main", "Language", "", Outcome::Changed, "[main]\r\nLanguage=2\r\n"},
        WriteCase{"delete_from_empty_file", "", Op::Delete, "a", "k", "", Outcome::Unchanged, ""}),
    [](const ::testing::TestParamInfo<WriteCase> &row) { return std::string(row.param.name); });

// After deleting the first of two equal keys, the second one counts.
TEST(ProfileDocument, DeletingTheFirstOfTwoKeysRevealsTheSecond) {
  const ProfileDocument::Edit edit =
      WithOne(ProfileDocument(std::string("[a]\r\nk=1\r\nk=2\r\n")), "a", "k", std::nullopt);
  // The edit must have happened before its bytes mean anything, so a different outcome stops the
  // test here.
  ASSERT_EQ(edit.outcome, Outcome::Changed);
  // One delete removes one line. To be rid of a name with repeats, a caller has to delete until
  // the outcome is Unchanged: here the second delete takes k=2, and the third finds nothing.
  EXPECT_EQ(ProfileDocument(std::string(edit.bytes)).get("a", "k"), "2");
}

// Every typed text comes back exactly as typed, also after several writes
// into the same file.
TEST(ProfileDocument, TypedTextsRoundTrip) {
  // The texts sit on the edges of the quoting rule: outer blanks (\x1A counts as one), whole and
  // half pairs of quotes, and characters with a meaning elsewhere on a line. "=" is stored as
  // "Value==" and split at the first equals sign; "[x]" is no header, as its line starts with the
  // key. The byte FF shows that values need not be valid UTF-8.
  const std::string texts[] = {"",           " ",         "  lead", "trail  ",   "\t",      "\"",         "''",  "\"\"",
                               "\"quoted\"", "'single'",  "\"x'",   "a \"b\" c", "1;2 # 3", "=",          "[x]", "\x1A",
                               "é\xFF",      "\x1Ax\x1A", "'",      "\" a \"",   "x\0y"s,   "\"open only"};
  // First exists and Value does not, so the first round covers both replacing a line and adding
  // one. The second section shows whether a write strays beyond its own.
  ProfileDocument document("[main]\r\nFirst=1\r\n; keep me\r\n[Other]\r\nz=9\r\n");
  for (const std::string &text : texts) {
    for (const char *key : {"Value", "First"}) {
      // Not const, so that the new bytes can be moved into the next document.
      ProfileDocument::Edit edit = WithOne(document, "main", key, text);
      ASSERT_NE(edit.outcome, Outcome::Refused) << Visible(text);
      if (edit.outcome == Outcome::Changed)
        document = ProfileDocument(std::move(edit.bytes));
      // The document carries over from round to round, so damage done by one write can also show
      // up in the later ones. After an Unchanged edit the old document must already give the text.
      EXPECT_EQ(document.get("main", key), text) << Visible(text);
    }
    EXPECT_EQ(document.get("Other", "z"), "9");
  }
  // The comment line has to come through all 44 writes, 22 texts into two keys, with its line end
  // intact.
  EXPECT_NE(document.bytes().find("; keep me\r\n"), std::string::npos);
}

// Callers may try an edit and drop it, so making one must leave both the bytes and the lookups of
// its document alone.
TEST(ProfileDocument, EditsLeaveTheDocumentAsItWas) {
  const ProfileDocument document("[a]\r\nk=1\r\n");
  EXPECT_EQ(WithOne(document, "a", "k", "2").outcome, Outcome::Changed);
  // Starts again from k=1, not from the result of the edit above, which was thrown away.
  EXPECT_EQ(WithOne(document, "a", "k", std::nullopt).outcome, Outcome::Changed);
  EXPECT_EQ(document.bytes(), "[a]\r\nk=1\r\n");
  EXPECT_EQ(document.get("a", "k"), "1");
}

// A short text can lie inside the string object itself, so copying or moving it gives the bytes a
// new address. Whatever a document remembers about its lines must still hold in the new object.
TEST(ProfileDocument, CopiesAndMovesKeepWorking) {
  ProfileDocument original("[Section]\r\nk=v\r\n");
  ProfileDocument copy = original;
  ProfileDocument moved = std::move(original);
  // Gives the moved-from document a new text. If the copy or the moved one still leaned on the old
  // object, the lookups below would go wrong.
  original = ProfileDocument("[x]\r\ny=z\r\n");
  // The lower-case name also makes the lookup in the copy match "[Section]" without regard to
  // case, rather than byte for byte.
  EXPECT_EQ(copy.get("section", "k"), "v");
  EXPECT_EQ(moved.get("section", "k"), "v");
  EXPECT_EQ(original.get("x", "y"), "z");
}

} // namespace
} // namespace velkrin

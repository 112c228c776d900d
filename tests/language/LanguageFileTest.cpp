#include "language/LanguageFile.h"
#include "language/LanguageLineSplitter.h"
#include "platform/CodePage.h"
#include "support/LanguageTexts.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include "support/SmallDiskTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velkrin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The texts as the file holds them: the module hands them over as Unicode,
// and these tests are about the file's bytes, so they look at them in the
// program's code page (both ways exact for every byte).
using ByteTexts = std::array<std::string, kLanguageLineCount>;

IoResult readBytes(const fs::path &file, ByteTexts &texts) {
  LanguageTexts read;
  IoResult result = test::ReadLanguageTexts(file, read);
  if (result.ok()) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      texts[i] = AnsiFromUtf16(read[i]).bytes();
  }
  return result;
}

IoResult readName(const fs::path &file, std::string &name) {
  std::u16string read;
  IoResult result = ReadLanguageName(file, read);
  if (result.ok())
    name = AnsiFromUtf16(read).bytes();
  return result;
}

IoResult writeBytes(const fs::path &file, const ByteTexts &texts) {
  LanguageTexts unicode;
  for (std::size_t i = 0; i < texts.size(); ++i)
    unicode[i] = Utf16FromAnsiBytes(texts[i]);
  return WriteLanguageFile(file, unicode);
}

// The texts of a file: the given first ones, the rest empty.
ByteTexts textsOf(std::vector<std::string> first) {
  ByteTexts texts;
  for (std::size_t i = 0; i < first.size() && i < texts.size(); ++i)
    texts[i] = first[i];
  return texts;
}

std::string numberedLines(int count, const char *lineEnd) {
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes += "line " + std::to_string(i) + lineEnd;
  return bytes;
}

std::vector<std::string> numberedTexts(int count) {
  std::vector<std::string> texts;
  for (int i = 1; i <= count; ++i)
    texts.push_back("line " + std::to_string(i));
  return texts;
}

struct ReadCase {
  const char *name;
  std::string bytes;
  ByteTexts texts;
};

// \032 is byte 26.
const ReadCase kReadCases[] = {
    {"EmptyFile", "", textsOf({})},
    {"LfOnly", "a\nb\nc\n", textsOf({"a", "b", "c"})},
    {"CrLf", "a\r\nb\r\nc\r\n", textsOf({"a", "b", "c"})},
    {"MixedLineEnds", "a\r\nb\nc\r\n", textsOf({"a", "b", "c"})},
    {"LoneCrIsDropped", "a\rb\r\nc\r\n", textsOf({"ab", "c"})},
    {"LoneCrAtLineStart", "a\n\rb\n", textsOf({"a", "b"})},
    {"CrCrLfDropsTheFirstCr", "a\r\r\nb\r\n", textsOf({"a", "b"})},
    {"CrAtTheEndOfTheFile", "a\r\nb\r", textsOf({"a", "b"})},
    {"EndOfFileByteEndsTheText", "ab\032c\r\nd\r\n", textsOf({"ab", "d"})},
    {"EndOfFileByteThenCrs", "ab\032\r\r\nd", textsOf({"ab", "d"})},
    {"EndOfFileByteAtLineStart", "\032abc\nd\n", textsOf({"", "d"})},
    {"TwoEndOfFileBytes", "a\032b\032c\nd\032\ne\n", textsOf({"a", "d", "e"})},
    {"MissingLastLineEnd", "a\r\nb", textsOf({"a", "b"})},
    {"OneLine", "Name", textsOf({"Name"})},
    {"EmptyLinesInBetween", "\r\n\r\nc\r\n\n", textsOf({"", "", "c"})},
    {"SpacesAtBothEnds", "  a b  \r\n\t x \t\r\n", textsOf({"  a b  ", "\t x \t"})},
    // "Русский" and "Сервер" in Windows-1251, plus bytes that are not letters.
    {"CodePageBytesPassThrough", "\xd0\xf3\xf1\xf1\xea\xe8\xe9\r\n\xd1\xe5\xf0\xe2\xe5\xf0\r\n\xff\x80\x01\0x\r\n"s,
     textsOf({"\xd0\xf3\xf1\xf1\xea\xe8\xe9", "\xd1\xe5\xf0\xe2\xe5\xf0", "\xff\x80\x01\0x"s})},
    {"MoreLinesGiveTheFirstOnes", numberedLines(kLanguageLineCount + 6, "\r\n"),
     textsOf(numberedTexts(kLanguageLineCount))},
    {"AllLinesWithoutLastEnd", numberedLines(kLanguageLineCount, "\n") + "ignored",
     textsOf(numberedTexts(kLanguageLineCount))},
    {"EndOfFileByteInTheLastLine",
     numberedLines(kLanguageLineCount - 1, "\n") + "x\032y\nline " + std::to_string(kLanguageLineCount + 1) + "\n",
     [] {
       auto texts = numberedTexts(kLanguageLineCount - 1);
       texts.push_back("x");
       return textsOf(texts);
     }()},
};

using test::ReadBytes;
using test::TemporaryFolder;

ByteTexts staleTexts() {
  ByteTexts texts;
  texts.fill("stale");
  return texts;
}

class ReadLanguageFileTest : public ::testing::TestWithParam<ReadCase> {
protected:
  TemporaryFolder folder_{"velkrin-lng"};
};

TEST_P(ReadLanguageFileTest, ReadsEveryText) {
  const auto &c = GetParam();
  ByteTexts texts = staleTexts();
  const IoResult result = readBytes(folder_.file("x.lng", c.bytes), texts);
  ASSERT_TRUE(result.ok()) << result.wording;
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(texts[i], c.texts[i]) << "line " << i + 1;
}

TEST_P(ReadLanguageFileTest, NameIsLineOne) {
  const auto &c = GetParam();
  std::string name = "stale";
  const IoResult result = readName(folder_.file("x.lng", c.bytes), name);
  ASSERT_TRUE(result.ok()) << result.wording;
  EXPECT_EQ(name, c.texts[0]);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ReadLanguageFileTest, ::testing::ValuesIn(kReadCases),
                         [](const auto &row) { return std::string(row.param.name); });

// The splitter behind the reader gives the same texts however the bytes are
// cut into pieces, and whether the input ends with finish() or with the last
// piece given to feedLast() (the reader's way, which hands over views).
enum class Ending { Finish, FeedLast };

class LanguageLineSplitterTest : public ::testing::TestWithParam<ReadCase> {
protected:
  static ByteTexts split(const std::string &bytes, const std::vector<std::size_t> &cuts, Ending ending) {
    ByteTexts texts = staleTexts();
    int expectedLine = 1;
    LanguageLineSplitter splitter(kLanguageLineCount, [&](int line, std::string_view text) {
      EXPECT_EQ(line, expectedLine++);
      texts.at(static_cast<std::size_t>(line - 1)) = std::string(text);
    });
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
      splitter.feed(bytes.data() + from, cut - from);
      from = cut;
    }
    if (ending == Ending::FeedLast) {
      splitter.feedLast(bytes.data() + from, bytes.size() - from);
    } else {
      splitter.feed(bytes.data() + from, bytes.size() - from);
      splitter.finish();
    }
    EXPECT_EQ(expectedLine, kLanguageLineCount + 1);
    return texts;
  }
};

TEST_P(LanguageLineSplitterTest, AnyCutsGiveTheSameTexts) {
  const auto &c = GetParam();
  const std::size_t size = c.bytes.size();
  // Two cuts (empty pieces included) where that stays quick, one elsewhere.
  const bool twoCuts = size <= 100;
  for (const Ending ending : {Ending::Finish, Ending::FeedLast})
    for (std::size_t first = 0; first <= size; ++first)
      for (std::size_t second = twoCuts ? first : size; second <= size; ++second)
        ASSERT_EQ(split(c.bytes, {first, second}, ending), c.texts)
            << "cut at " << first << " and " << second << (ending == Ending::FeedLast ? ", fed last" : "");
}

TEST_P(LanguageLineSplitterTest, ByteByByte) {
  const auto &c = GetParam();
  std::vector<std::size_t> cuts;
  for (std::size_t i = 1; i < c.bytes.size(); ++i)
    cuts.push_back(i);
  EXPECT_EQ(split(c.bytes, cuts, Ending::Finish), c.texts);
  EXPECT_EQ(split(c.bytes, cuts, Ending::FeedLast), c.texts);
}

INSTANTIATE_TEST_SUITE_P(Bytes, LanguageLineSplitterTest, ::testing::ValuesIn(kReadCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(LanguageLineSplitter, StopsOnceTheWantedLinesAreHandedOver) {
  std::vector<std::string> seen;
  LanguageLineSplitter splitter(2, [&](int, std::string_view text) { seen.emplace_back(text); });
  EXPECT_TRUE(splitter.feed("a\r\nb", 4));
  EXPECT_FALSE(splitter.done());
  EXPECT_FALSE(splitter.feed("\r\nc\r\n", 5));
  EXPECT_TRUE(splitter.done());
  EXPECT_FALSE(splitter.feed("d\n", 2));
  splitter.finish();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

// A long line is handed on where it lies in the bytes read, never copied:
// a language file's texts are short, but a stray big file must not cost a
// second buffer of its size.
TEST(LanguageLineSplitter, HandsOverLinesWhereTheyLie) {
  const std::string bytes = "first\r\nsecond\nthird";
  std::vector<const char *> starts;
  LanguageLineSplitter splitter(4, [&](int, std::string_view text) { starts.push_back(text.data()); });
  splitter.feedLast(bytes.data(), bytes.size());
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[0], bytes.data());
  EXPECT_EQ(starts[1], bytes.data() + 7);
  EXPECT_EQ(starts[2], bytes.data() + 14);
}

// The windows get the texts as Unicode and give them back so: the module
// alone knows the file's code page.
TEST(LanguageFile, TextsComeAndGoAsUnicodeInTheCodePage) {
  TemporaryFolder folder{"velkrin-lng"};
  // "Русский", "Ёж" in Windows-1251.
  const fs::path file = folder.file("ru.lng", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n\xA8\xE6\r\n");
  std::u16string name;
  ASSERT_TRUE(ReadLanguageName(file, name).ok());
  EXPECT_EQ(name, u"Русский");
  LanguageTexts texts;
  ASSERT_TRUE(test::ReadLanguageTexts(file, texts).ok());
  EXPECT_EQ(texts[1], u"Ёж");
}

// Which encoding a save writes, and that every letter comes back: the code
// page while it holds every letter (and the file was not UTF-8 already),
// UTF-8 after a byte order mark as soon as one letter needs it.
struct EncodingCase {
  const char *name;
  std::u16string line1;
  std::u16string line3;
  LanguageEncoding atLeast;
  LanguageEncoding expected;
  std::string expectedStart; // the file's first bytes
};

const EncodingCase kEncodingCases[] = {
    {"russian_in_the_code_page", u"Русский", u"Ёж", LanguageEncoding::CodePage, LanguageEncoding::CodePage,
     "\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n\r\n\xA8\xE6\r\n"},
    {"german_needs_utf8", u"Deutsch – Sprache wählen ✓", u"Ёж", LanguageEncoding::CodePage, LanguageEncoding::Utf8,
     "\xEF\xBB\xBF"
     "Deutsch \xE2\x80\x93 Sprache w\xC3\xA4hlen \xE2\x9C\x93\r\n\r\n\xD0\x81\xD0\xB6\r\n"},
    {"greek_on_line_three", u"Ελληνικά", u"日本 😀", LanguageEncoding::CodePage, LanguageEncoding::Utf8,
     "\xEF\xBB\xBF\xCE\x95\xCE\xBB\xCE\xBB"},
    {"utf8_file_stays_utf8", u"Русский", u"Ёж", LanguageEncoding::Utf8, LanguageEncoding::Utf8,
     "\xEF\xBB\xBF\xD0\xA0\xD1\x83"},
};

class LanguageFileEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(LanguageFileEncodingTest, NoLetterIsLost) {
  const EncodingCase &c = GetParam();
  TemporaryFolder folder{"velkrin-lng"};
  const fs::path file = folder.path() / "x.lng";
  LanguageTexts texts;
  texts[0] = c.line1;
  texts[2] = c.line3;
  LanguageEncoding written = c.expected == LanguageEncoding::Utf8 ? LanguageEncoding::CodePage : LanguageEncoding::Utf8;
  ASSERT_TRUE(WriteLanguageFile(file, texts, c.atLeast, &written).ok());
  EXPECT_EQ(written, c.expected);
  const std::string bytes = ReadBytes(file);
  EXPECT_EQ(bytes.substr(0, c.expectedStart.size()), c.expectedStart);
  EXPECT_EQ(bytes.find('?'), std::string::npos);

  LanguageTexts read;
  LanguageEncoding encoding =
      c.expected == LanguageEncoding::Utf8 ? LanguageEncoding::CodePage : LanguageEncoding::Utf8;
  ASSERT_TRUE(test::ReadLanguageTexts(file, read, &encoding).ok());
  EXPECT_EQ(encoding, c.expected);
  EXPECT_EQ(read, texts);
  std::u16string name;
  ASSERT_TRUE(ReadLanguageName(file, name).ok());
  EXPECT_EQ(name, c.line1);
}

INSTANTIATE_TEST_SUITE_P(Letters, LanguageFileEncodingTest, ::testing::ValuesIn(kEncodingCases),
                         [](const auto &row) { return std::string(row.param.name); });

// A file a translator saved as UTF-8 in another editor: the mark is not part
// of the name, and the letters are read as UTF-8, whatever the code page.
TEST(ReadLanguageFile, ByteOrderMarkMeansUtf8) {
  TemporaryFolder folder{"velkrin-lng"};
  const fs::path file =
      folder.file("el.lng", "\xEF\xBB\xBF\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\r\n"
                            "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB5\xD1\x80\n");
  std::u16string name;
  ASSERT_TRUE(ReadLanguageName(file, name).ok());
  EXPECT_EQ(name, u"Ελληνικά");
  LanguageTexts texts;
  ASSERT_TRUE(test::ReadLanguageTexts(file, texts).ok());
  EXPECT_EQ(texts[1], u"Сервер");
  EXPECT_EQ(texts[2], u"");
}

TEST(ReadLanguageLines, HandsOverExactlyTheWantedLinesInOrder) {
  TemporaryFolder folder{"velkrin-lng"};
  const fs::path file = folder.file("x.lng", numberedLines(3, "\r\n"));
  for (const int count : {0, 1, 2, 3, 5, kLanguageLineCount}) {
    std::vector<std::pair<int, std::string>> seen;
    const IoResult result = ReadLanguageLines(
        file, count, [&](int line, std::u16string &&text) { seen.emplace_back(line, AnsiFromUtf16(text).bytes()); });
    ASSERT_TRUE(result.ok()) << result.wording;
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
      const auto &[line, text] = seen[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(line, i);
      EXPECT_EQ(text, i <= 3 ? "line " + std::to_string(i) : "");
    }
  }
}

// Long lines, with their line ends and a byte 26 on both sides of
// power-of-two offsets, up to what a language file may hold.
TEST(ReadLanguageFile, LongLinesKeepEveryByte) {
  TemporaryFolder folder{"velkrin-lng"};
  for (const std::size_t length :
       {std::size_t{1} << 12, (std::size_t{1} << 13) - 1, std::size_t{1} << 13, std::size_t{20000}}) {
    std::string first;
    first.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
      first += static_cast<char>('a' + i % 26);
    std::string second = first;
    second[second.size() / 2] = '\x1a';
    std::string bytes = first;
    bytes += "\r\n";
    bytes += second;
    bytes += "\r\n";
    bytes += first;
    bytes += "\r\r\nend";

    ByteTexts texts = staleTexts();
    const IoResult result = readBytes(folder.file("long.lng", bytes), texts);
    ASSERT_TRUE(result.ok()) << result.wording;
    EXPECT_TRUE(texts[0] == first) << length;
    EXPECT_TRUE(texts[1] == first.substr(0, first.size() / 2)) << length;
    EXPECT_TRUE(texts[2] == first) << length;
    EXPECT_EQ(texts[3], "end");
    EXPECT_EQ(texts[4], "");
  }
}

// No language file comes near 64 KiB: a bigger one is refused as if it could
// not be opened, and nothing of it is handed over.
TEST(ReadLanguageFile, FilesBiggerThanAnyLanguageFileAreRefused) {
  TemporaryFolder folder{"velkrin-lng"};
  const std::size_t limit = std::size_t{64} * 1024;
  const std::string fits(limit - 2, 'a');
  ByteTexts texts = staleTexts();
  ASSERT_TRUE(readBytes(folder.file("fits.lng", fits + "\r\n"), texts).ok());
  EXPECT_TRUE(texts[0] == fits);

  for (const std::size_t size : {limit + 1, std::size_t{50} << 20}) {
    texts = staleTexts();
    const IoResult result = readBytes(folder.file("big.lng", std::string(size - 2, 'b') + "\r\n"), texts);
    EXPECT_EQ(result.status, IoStatus::OpenFailed) << size;
    EXPECT_EQ(texts, staleTexts()) << size;
    std::string name = "stale";
    EXPECT_EQ(readName(folder.path() / "big.lng", name).status, IoStatus::OpenFailed) << size;
    EXPECT_EQ(name, "stale");
  }
}

class LanguageFileIoTest : public ::testing::Test {
protected:
  TemporaryFolder folder_{"velkrin-lng"};
};

TEST_F(LanguageFileIoTest, WriteThenReadGivesTheSameTexts) {
  ByteTexts written;
  for (std::size_t i = 0; i < written.size(); ++i)
    written[i] = "  text " + std::to_string(i + 1) + " ";
  written[0] = "\xd0\xf3\xf1\xf1\xea\xe8\xe9";                           // "Русский"
  written[1] = " \xd1\xe5\xf0\xe2\xe5\xf0  ";                            // " Сервер  "
  written[27] = "\xdf\xe7\xfb\xea \xe8\xed\xe5\xf0\xf4\xe5\xe9\xf1\xe0"; // "Язык инерфейса"
  written[5] = "";
  written.back() = "   ";
  const fs::path file = folder_.path() / "ru.lng";

  const IoResult wrote = writeBytes(file, written);
  ASSERT_TRUE(wrote.ok()) << wrote.wording;
  std::string expected;
  for (const auto &text : written)
    expected += text + "\r\n";
  EXPECT_EQ(ReadBytes(file), expected);

  ByteTexts read = staleTexts();
  const IoResult result = readBytes(file, read);
  ASSERT_TRUE(result.ok()) << result.wording;
  EXPECT_EQ(read, written);
  std::string name;
  ASSERT_TRUE(readName(file, name).ok());
  EXPECT_EQ(name, written[0]);
}

TEST_F(LanguageFileIoTest, EmptyTextsGive68BytesReplacingTheOldFile) {
  const fs::path file = folder_.file("empty.lng", std::string(1000, 'x'));
  const IoResult result = writeBytes(file, ByteTexts{});
  ASSERT_TRUE(result.ok()) << result.wording;
  std::string expected;
  for (int i = 0; i < kLanguageLineCount; ++i)
    expected += "\r\n";
  EXPECT_EQ(expected.size(), 68u);
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(LanguageFileIoTest, MissingFileOrFolderCannotBeOpened) {
  fs::create_directory(folder_.path() / "folder.lng");
  for (const char *name : {"missing.lng", "folder.lng", ""}) {
    ByteTexts texts = staleTexts();
    const IoResult result = readBytes(folder_.path() / name, texts);
    EXPECT_EQ(result.status, IoStatus::OpenFailed) << name;
    EXPECT_FALSE(result.wording.empty()) << name;
    EXPECT_EQ(texts, staleTexts()) << name;

    std::string languageName = "stale";
    const IoResult nameResult = readName(folder_.path() / name, languageName);
    EXPECT_EQ(nameResult.status, IoStatus::OpenFailed) << name;
    EXPECT_EQ(languageName, "stale") << name;
  }
}

TEST_F(LanguageFileIoTest, FileInAMissingFolderOrAFolderCannotBeCreated) {
  fs::create_directory(folder_.path() / "folder.lng");
  for (const fs::path &file : {folder_.path() / "missing" / "x.lng", folder_.path() / "folder.lng"}) {
    const IoResult result = writeBytes(file, ByteTexts{});
    EXPECT_EQ(result.status, IoStatus::OpenFailed) << file;
    EXPECT_FALSE(result.wording.empty()) << file;
  }
  EXPECT_FALSE(fs::exists(folder_.path() / "missing"));
}

// Links, devices and /proc, which the Windows build (under Wine) has not; the
// full disk is skipped there by itself.
class LanguageFileIoOnPosixTest : public LanguageFileIoTest {
protected:
  void SetUp() override {
    if (!test::HasPosixFiles())
      GTEST_SKIP() << "needs links, /dev and /proc";
    LanguageFileIoTest::SetUp();
  }
};

// A full disk after the file was made: the old file stays whole (not the
// first page of the new text in its place), no temporary file is left, and
// the failure carries the system's reason.
class LanguageFileOnAFullDisk : public test::SmallDiskTest {};

TEST_F(LanguageFileOnAFullDisk, KeepsTheOldFileWhole) {
  const fs::path file = disk() / "English.lng";
  const std::string old = numberedLines(kLanguageLineCount, "\r\n");
  ASSERT_TRUE(test::WriteBytes(file, old));
  Fill();
  ByteTexts texts;
  texts.fill(std::string(300, 't')); // about 10 KB, more than the page the old file frees
  const IoResult result = writeBytes(file, texts);
  EXPECT_EQ(result.status, IoStatus::Failed);
  EXPECT_EQ(result.wording, std::generic_category().message(ENOSPC));
  EXPECT_EQ(ReadBytes(file), old);
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(disk()))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"English.lng", "filler"}));
}

std::size_t openFileCount() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Every way out of every operation closes its file.
TEST_F(LanguageFileIoOnPosixTest, NoFileStaysOpen) {
  const fs::path good = folder_.file("good.lng", numberedLines(40, "\r\n"));
  const fs::path full = folder_.path() / "full.lng";
  const fs::path memory = folder_.path() / "memory.lng";
  fs::create_symlink("/dev/full", full);
  fs::create_symlink("/proc/self/mem", memory);
  fs::create_directory(folder_.path() / "folder.lng");

  const std::size_t before = openFileCount();
  ByteTexts texts;
  std::string name;
  EXPECT_TRUE(readBytes(good, texts).ok());
  EXPECT_TRUE(readName(good, name).ok());
  EXPECT_TRUE(writeBytes(folder_.path() / "new.lng", texts).ok());
  EXPECT_EQ(readBytes(folder_.path() / "folder.lng", texts).status, IoStatus::OpenFailed);
  EXPECT_EQ(readBytes(memory, texts).status, IoStatus::Failed);
  EXPECT_EQ(writeBytes(full, texts).status, IoStatus::OpenFailed); // a device is no file to replace
  EXPECT_EQ(openFileCount(), before);
}

// Reading this process's memory from address 0 opens fine and then fails
// with an input/output error.
TEST_F(LanguageFileIoOnPosixTest, ReadErrorAfterOpeningIsAFailure) {
  const fs::path file = folder_.path() / "memory.lng";
  fs::create_symlink("/proc/self/mem", file);
  ByteTexts texts = staleTexts();
  const IoResult result = readBytes(file, texts);
  EXPECT_EQ(result.status, IoStatus::Failed);
  EXPECT_EQ(result.wording, std::generic_category().message(EIO));
  EXPECT_EQ(texts, staleTexts());
}

} // namespace
} // namespace velkrin

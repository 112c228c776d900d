// Settings files that no launcher wrote: they must read without harm, give
// the defaults where nothing valid stands, and take a write afterwards; big
// ones must cost time in proportion to their size.

#include "settings/ProfileDocument.h"
#include "settings/ProfileInteger.h"
#include "settings/SettingsStore.h"
#include "support/SettingsWrites.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace velkrin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

// Far above what a linear pass takes on a slow machine, far below what a
// quadratic one would.
constexpr auto kTimeBound = std::chrono::seconds(20);

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class HostileProfileTest : public test::TemporaryFolderTest {
protected:
  fs::path settingsFile() const { return folder() / "Setting.ini"; }

  // Every key of the launcher, read as the start-up does.
  static void ReadEverything(const SettingsStore &store) {
    for (const char16_t *section : {u"main", u"ServerOptions", u"ClientOptions", u"Single"})
      for (const char16_t *key : {u"FolderPath", u"SaveRunOptions", u"Language", u"LanguageFile", u"PlayerName",
                                  u"ServerName", u"MapName", u"Weather", u"Rotate", u"PlayerCount", u"Password",
                                  u"GameMode", u"IP", u"RunOptions", u"Build", u"Input", u"Prefetch"}) {
        (void)store.readString(section, key, u"d");
        (void)store.readInteger(section, key, 0);
        (void)store.hasKey(section, key);
      }
  }
};

TEST_F(HostileProfileTest, BinaryGarbage) {
  std::mt19937 random(20240601); // NOLINT(cert-msc32-c,cert-msc51-cpp): the same garbage each run
  std::string garbage(1 << 20, '\0');
  for (char &c : garbage)
    c = static_cast<char>(random() & 0xFF);
  WriteBytes(settingsFile(), garbage);

  SettingsStore store(settingsFile());
  store.open();
  ReadEverything(store);
  EXPECT_EQ(store.readString(u"main", u"FolderPath", u"C:\\games\\Velkrin"), u"C:\\games\\Velkrin");
  EXPECT_EQ(store.readInteger(u"main", u"Language", 7), 7);

  ASSERT_TRUE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"C:\\x"));
  const std::string written = ReadBytes(settingsFile());
  EXPECT_EQ(written.substr(0, garbage.size()), garbage); // the garbage itself stays as it was
  SettingsStore reopened(settingsFile());
  reopened.open();
  EXPECT_EQ(reopened.readString(u"main", u"FolderPath", u""), u"C:\\x");
}

TEST_F(HostileProfileTest, NulBytesAreOrdinaryBytes) {
  WriteBytes(settingsFile(), "\0\0\0[main]\r\nLanguage=1\r\n[main]\r\n\0\r\nLanguage=3\r\nFolderPath=C:\\a\0b\r\n"
                             "\0Rotate=2\r\nPlayerName=\0\r\n"s);
  SettingsStore store(settingsFile());
  store.open();
  // "\0\0\0[main]" is no header, so the second [main] is the first one.
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 3);
  // A value reads up to its NUL, as Windows' profile functions read it.
  EXPECT_EQ(store.readString(u"main", u"FolderPath", u""), u"C:\\a");
  EXPECT_FALSE(store.hasKey(u"main", u"Rotate")); // its name is "\0Rotate"
  EXPECT_TRUE(store.hasKey(u"main", u"PlayerName"));
  EXPECT_EQ(store.readString(u"main", u"PlayerName", u"default"), u"");
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 4));
  EXPECT_EQ(ReadBytes(settingsFile()),
            "\0\0\0[main]\r\nLanguage=1\r\n[main]\r\n\0\r\nLanguage=4\r\nFolderPath=C:\\a\0b\r\n"
            "\0Rotate=2\r\nPlayerName=\0\r\n"s);
}

TEST_F(HostileProfileTest, FiftyMegabyteLines) {
  const std::size_t kFifty = 50u << 20;
  std::string bytes = "[main]\r\nFolderPath=C:\\games\r\nJunk=";
  bytes.append(kFifty, 'j');
  bytes += "\r\n[";
  bytes.append(kFifty, 'x'); // neither a header nor a key
  bytes += "\r\nLanguage=3\r\n[ServerOptions]\r\nMapName=2\r\n";
  WriteBytes(settingsFile(), bytes);

  const Clock::time_point start = Clock::now();
  SettingsStore store(settingsFile());
  store.open();
  ReadEverything(store);
  EXPECT_EQ(store.readString(u"main", u"Junk", u""), std::u16string(2047, u'j'));
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 3);
  EXPECT_EQ(store.readInteger(u"ServerOptions", u"MapName", 0), 2);
  const long long readMs = MillisecondsSince(start);

  const Clock::time_point writeStart = Clock::now();
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 5)) << store.lastWriteResult().wording;
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"ServerOptions", u"Weather", 1)) << store.lastWriteResult().wording;
  const long long writeMs = MillisecondsSince(writeStart);

  std::cout << "[ info ] opening and reading every key of a 100 MB file with two 50 MB lines: " << readMs
            << " ms; two writes: " << writeMs << " ms\n";
  RecordProperty("read_ms", static_cast<int>(readMs));
  RecordProperty("write_ms", static_cast<int>(writeMs));
  EXPECT_LT(std::chrono::milliseconds(readMs), kTimeBound);
  EXPECT_LT(std::chrono::milliseconds(writeMs), kTimeBound);

  SettingsStore reopened(settingsFile());
  reopened.open();
  EXPECT_EQ(reopened.readInteger(u"main", u"Language", 0), 5);
  EXPECT_EQ(reopened.readInteger(u"ServerOptions", u"Weather", 0), 1);
  EXPECT_EQ(reopened.readString(u"main", u"FolderPath", u""), u"C:\\games");
}

TEST_F(HostileProfileTest, MillionsOfLineEndsAndBlankLines) {
  std::string bytes = "[main]\r\n";
  for (int i = 0; i < 2000000; ++i)
    bytes += "\r\n\n\r \t"; // every kind of line end, and blank lines
  bytes += "Language=3";
  WriteBytes(settingsFile(), bytes);

  const Clock::time_point start = Clock::now();
  SettingsStore store(settingsFile());
  store.open();
  ReadEverything(store);
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 3);
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 4));
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"MapName", 1));
  EXPECT_LT(std::chrono::milliseconds(MillisecondsSince(start)), kTimeBound);
  // The new key follows Language, the last non-blank line.
  const std::string written = ReadBytes(settingsFile());
  EXPECT_TRUE(written.ends_with("\r\n\n\rLanguage=4\r\nMapName=1\r\n"));
}

// A file far bigger than any settings file (sparse, so it costs no disk)
// is not read into memory: it reads as empty, and since what it holds was
// not read, it is never replaced.
TEST_F(HostileProfileTest, HugeFileReadsAsEmptyAndIsNeverReplaced) {
  WriteBytes(settingsFile(), "[main]\r\nLanguage=3\r\n");
  const std::uintmax_t huge = std::uintmax_t{8} << 30;
  fs::resize_file(settingsFile(), huge);
  SettingsStore store(settingsFile());
  store.open();
  ReadEverything(store);
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 0);
  EXPECT_FALSE(velkrin::test::WriteInteger(store, u"main", u"Language", 4));
  EXPECT_FALSE(store.lastWriteResult().wording.empty());
  EXPECT_EQ(fs::file_size(settingsFile()), huge);
  std::ifstream in(settingsFile(), std::ios::binary);
  std::string start(20, '\0');
  in.read(start.data(), 20);
  EXPECT_EQ(start, "[main]\r\nLanguage=3\r\n");
  EXPECT_EQ(Entries(folder()), std::set<std::string>{"Setting.ini"});
}

// The close stages every value and writes the file once: on a big file, a
// close that finds none of its keys costs about what a close of one key
// costs (one pass over the file), not a pass for each missing key.
TEST_F(HostileProfileTest, ACloseOfManyMissingKeysIsOnePass) {
  std::string bytes = "[Other]\r\n";
  for (int i = 0; bytes.size() < (std::size_t{24} << 20); ++i)
    bytes += "Key" + std::to_string(i) + "=a value of a few dozen bytes, as hand-made files have\r\n";
  const auto closeOf = [&](int keys) {
    WriteBytes(settingsFile(), bytes);
    const Clock::time_point start = Clock::now();
    SettingsStore store(settingsFile());
    store.open();
    for (int i = 0; i < keys; ++i)
      EXPECT_TRUE(store.stageInteger(i % 2 ? u"ServerOptions" : u"ClientOptions", u"Key" + FormatProfileInteger(i), i));
    EXPECT_TRUE(store.commit());
    return MillisecondsSince(start);
  };
  // The quickest of three of each, so that a slow flush to the disk or a
  // busy machine does not decide; a pass for each key costs ten times more.
  const auto quickest = [&](int keys) { return std::min({closeOf(keys), closeOf(keys), closeOf(keys)}); };
  const long long one = quickest(1);
  const long long many = quickest(22);
  std::cout << "[ info ] close of a 24 MB file: 1 missing key " << one << " ms, 22 missing keys " << many << " ms\n";
  EXPECT_LT(many, 3 * one + 1000);
  SettingsStore reopened(settingsFile());
  reopened.open();
  EXPECT_EQ(reopened.readInteger(u"ServerOptions", u"Key21", 0), 21);
  EXPECT_EQ(reopened.readInteger(u"ClientOptions", u"Key20", 0), 20);
  EXPECT_TRUE(reopened.hasKey(u"Other", u"Key0"));
}

TEST_F(HostileProfileTest, HundredThousandSections) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i)
    bytes += "[s" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
  bytes += "[main]\r\nLanguage=3\r\n";
  WriteBytes(settingsFile(), bytes);

  const Clock::time_point start = Clock::now();
  SettingsStore store(settingsFile());
  store.open();
  ReadEverything(store);
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 3);
  EXPECT_EQ(store.readInteger(u"s0", u"k", -1), 0);
  EXPECT_EQ(store.readInteger(u"S99999", u"K", -1), 99999);
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"s50000", u"j", 1));
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"ServerOptions", u"MapName", 2));
  EXPECT_LT(std::chrono::milliseconds(MillisecondsSince(start)), kTimeBound);

  SettingsStore reopened(settingsFile());
  reopened.open();
  EXPECT_EQ(reopened.readInteger(u"s50000", u"j", 0), 1);
  EXPECT_EQ(reopened.readInteger(u"s50000", u"k", 0), 50000);
  EXPECT_EQ(reopened.readInteger(u"ServerOptions", u"MapName", 0), 2);
}

TEST_F(HostileProfileTest, HundredThousandRepeatsOfOneSectionAndKey) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i)
    bytes += "[main]\r\nLanguage=" + std::to_string(i) + "\r\nlanguage=x\r\n";
  WriteBytes(settingsFile(), bytes);

  const Clock::time_point start = Clock::now();
  SettingsStore store(settingsFile());
  store.open();
  ReadEverything(store);
  EXPECT_EQ(store.readInteger(u"main", u"Language", -1), 0);
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 7));
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"MapName", 1));
  EXPECT_LT(std::chrono::milliseconds(MillisecondsSince(start)), kTimeBound);
  const std::string written = ReadBytes(settingsFile());
  EXPECT_TRUE(written.starts_with("[main]\r\nLanguage=7\r\nlanguage=x\r\nMapName=1\r\n[main]\r\nLanguage=1\r\n"));
  EXPECT_EQ(written.size(), bytes.size() + 11);
}

TEST_F(HostileProfileTest, HundredThousandKeysInOneSection) {
  std::string bytes = "[main]\r\n";
  for (int i = 0; i < 100000; ++i)
    bytes += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\nno equals sign here\r\n";
  WriteBytes(settingsFile(), bytes);

  const Clock::time_point start = Clock::now();
  SettingsStore store(settingsFile());
  store.open();
  ReadEverything(store);
  EXPECT_EQ(store.readInteger(u"main", u"k99999", -1), 99999);
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 1));
  EXPECT_LT(std::chrono::milliseconds(MillisecondsSince(start)), kTimeBound);
  EXPECT_TRUE(ReadBytes(settingsFile()).ends_with("k99999=99999\r\nno equals sign here\r\nLanguage=1\r\n"));
}

} // namespace
} // namespace velkrin

#include "settings/SettingsStore.h"
#include "support/SettingsWrites.h"

#include "platform/CodePage.h"
#include "platform/Unicode.h"

#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

// The tables below state texts in UTF-8, as this source file is written.
std::u16string U16(const std::string &utf8) { return Utf16FromUtf8(utf8); }

std::string Repeated(const std::string &text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

class SettingsStoreTest : public test::TemporaryFolderTest {
protected:
  fs::path settingsFile() const { return folder() / "Setting.ini"; }
};

TEST_F(SettingsStoreTest, RoundTripThroughARealFile) {
  {
    SettingsStore store(settingsFile());
    store.open();
    // The file as it was named, for the messages that name it.
    const std::string folderName = folder().filename().string();
    EXPECT_EQ(folderName.rfind("velkrin-test-SettingsStoreTest-RoundTripThroughARealFile-", 0), 0u) << folderName;
    EXPECT_EQ(store.path(), fs::temp_directory_path() / folderName / "Setting.ini");
    EXPECT_TRUE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"C:\\games\\Velkrin"));
    EXPECT_TRUE(velkrin::test::WriteBool(store, u"main", u"SaveRunOptions", true));
    EXPECT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", -1));
    EXPECT_TRUE(velkrin::test::WriteString(store, u"ServerOptions", u"PlayerName", u" spaced name "));
    EXPECT_TRUE(velkrin::test::WriteInteger(store, u"ServerOptions", u"MapName", INT_MIN));
    EXPECT_TRUE(velkrin::test::WriteString(store, u"ServerOptions", u"Rotate", u""));
    EXPECT_TRUE(velkrin::test::WriteBool(store, u"ServerOptions", u"Build", false));
    EXPECT_TRUE(velkrin::test::WriteString(store, u"Single", u"RunOptions",
                                           u"-ltx user_net.ltx -start client(localhost/name=\"p q\")"));
    EXPECT_TRUE(store.lastWriteResult().ok());
    // What was written reads back from the same store at once.
    EXPECT_EQ(store.readInteger(u"main", u"Language", 5), -1);
  }
  EXPECT_EQ(ReadBytes(settingsFile()), "[main]\r\n"
                                       "FolderPath=C:\\games\\Velkrin\r\n"
                                       "SaveRunOptions=1\r\n"
                                       "Language=-1\r\n"
                                       "[ServerOptions]\r\n"
                                       "PlayerName=\" spaced name \"\r\n"
                                       "MapName=-2147483648\r\n"
                                       "Rotate=\r\n"
                                       "Build=0\r\n"
                                       "[Single]\r\n"
                                       "RunOptions=-ltx user_net.ltx -start client(localhost/name=\"p q\")\r\n");

  SettingsStore store(settingsFile());
  store.open();
  EXPECT_EQ(store.readString(u"MAIN", u"folderpath", u"default"), u"C:\\games\\Velkrin");
  EXPECT_TRUE(store.readBool(u"main", u"SaveRunOptions", false));
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), -1);
  EXPECT_EQ(store.readString(u"ServerOptions", u"PlayerName", u"You name"), u" spaced name ");
  EXPECT_EQ(store.readInteger(u"ServerOptions", u"MapName", 0), INT_MIN);
  EXPECT_EQ(store.readString(u"ServerOptions", u"Rotate", u"1.0"), u""); // present but empty
  EXPECT_TRUE(store.hasKey(u"ServerOptions", u"Rotate"));
  EXPECT_EQ(store.readInteger(u"ServerOptions", u"Rotate", 9), 9); // empty is no number
  EXPECT_FALSE(store.readBool(u"ServerOptions", u"Build", true));
  EXPECT_EQ(store.readString(u"Single", u"RunOptions", u""),
            u"-ltx user_net.ltx -start client(localhost/name=\"p q\")");
  // Missing keys and sections give the defaults.
  EXPECT_TRUE(store.readBool(u"ServerOptions", u"Prefetch", true));
  EXPECT_EQ(store.readString(u"ClientOptions", u"IP", u"127.0.0.1"), u"127.0.0.1");
  EXPECT_FALSE(store.hasKey(u"ClientOptions", u"IP"));
}

TEST_F(SettingsStoreTest, WritingKeepsTheRestOfAnExistingFile) {
  WriteBytes(settingsFile(), "; written by hand\n[Main]\nfolderpath = D:\\old\n\n[ClientOptions]\nIP=10.0.0.1");
  SettingsStore store(settingsFile());
  store.open();
  ASSERT_TRUE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"D:\\new"));
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 2));
  ASSERT_TRUE(velkrin::test::WriteString(store, u"ClientOptions", u"Rotate", u"1.0"));
  EXPECT_EQ(ReadBytes(settingsFile()), "; written by hand\n[Main]\nfolderpath=D:\\new\r\nLanguage=2\r\n\n"
                                       "[ClientOptions]\nIP=10.0.0.1\r\nRotate=1.0\r\n");
  EXPECT_EQ(Entries(folder()), std::set<std::string>{"Setting.ini"}); // no temporary file left over
}

TEST_F(SettingsStoreTest, ReadsComeFromWhatOpenRead) {
  WriteBytes(settingsFile(), "[main]\r\nLanguage=2\r\n");
  SettingsStore store(settingsFile());
  EXPECT_EQ(store.readInteger(u"main", u"Language", 7), 7); // not opened yet
  store.open();
  WriteBytes(settingsFile(), "[main]\r\nLanguage=5\r\n");
  EXPECT_EQ(store.readInteger(u"main", u"Language", 7), 2);
  // A write replaces the file with what the store holds, plus the new value.
  ASSERT_TRUE(velkrin::test::WriteBool(store, u"main", u"SaveRunOptions", false));
  EXPECT_EQ(ReadBytes(settingsFile()), "[main]\r\nLanguage=2\r\nSaveRunOptions=0\r\n");
}

TEST_F(SettingsStoreTest, UnreadableFilesReadAsEmpty) {
  // No file at all.
  SettingsStore missing(settingsFile());
  missing.open();
  EXPECT_EQ(missing.readString(u"main", u"FolderPath", u"C:\\games\\Velkrin"), u"C:\\games\\Velkrin");
  EXPECT_TRUE(missing.readBool(u"main", u"SaveRunOptions", true));
  EXPECT_FALSE(fs::exists(settingsFile()));

  // A folder where the file should be.
  fs::create_directory(settingsFile());
  WriteBytes(settingsFile() / "inside", "[main]\r\nLanguage=3\r\n");
  SettingsStore folderStore(settingsFile());
  folderStore.open();
  EXPECT_EQ(folderStore.readInteger(u"main", u"Language", 0), 0);
  EXPECT_FALSE(folderStore.hasKey(u"main", u"Language"));
}

TEST_F(SettingsStoreTest, KeysWithoutValuesAndBadNumbersGiveDefaults) {
  WriteBytes(settingsFile(), "[ServerOptions]\r\nMapName\r\nWeather=2abc\r\nGameMode=0x2\r\nPrefetch=true\r\n"
                             "Build=-0\r\nInput=$FFFFFFFF\r\nPlayerName=\r\n");
  SettingsStore store(settingsFile());
  store.open();
  EXPECT_EQ(store.readInteger(u"ServerOptions", u"MapName", 4), 4);
  EXPECT_FALSE(store.hasKey(u"ServerOptions", u"MapName"));
  EXPECT_EQ(store.readString(u"ServerOptions", u"MapName", u"d"), u"d");
  EXPECT_EQ(store.readInteger(u"ServerOptions", u"Weather", 0), 0);
  EXPECT_EQ(store.readInteger(u"ServerOptions", u"GameMode", 0), 2);
  EXPECT_TRUE(store.readBool(u"ServerOptions", u"Prefetch", true));
  EXPECT_FALSE(store.readBool(u"ServerOptions", u"Prefetch", false));
  EXPECT_FALSE(store.readBool(u"ServerOptions", u"Build", true));
  EXPECT_TRUE(store.readBool(u"ServerOptions", u"Input", false));
  EXPECT_EQ(store.readString(u"ServerOptions", u"PlayerName", u"You name"), u"");
}

// A line without "=" named like a key is the first key of that name: it
// reads as the default, a write gives it the value and a delete removes it,
// as the Windows profile functions do; the later Language=2 counts only
// once it is gone.
TEST_F(SettingsStoreTest, AKeyLineWithoutAValueIsTheKeyThatCounts) {
  const std::string file = "[main]\r\nLanguage\r\nLanguage=2\r\n";
  WriteBytes(settingsFile(), file);
  SettingsStore store(settingsFile());
  store.open();
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 0);

  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 3));
  EXPECT_EQ(ReadBytes(settingsFile()), "[main]\r\nLanguage=3\r\nLanguage=2\r\n");

  WriteBytes(settingsFile(), file);
  SettingsStore again(settingsFile());
  again.open();
  ASSERT_TRUE(velkrin::test::DeleteKey(again, u"main", u"Language"));
  EXPECT_EQ(ReadBytes(settingsFile()), "[main]\r\nLanguage=2\r\n");
  EXPECT_EQ(again.readInteger(u"main", u"Language", 0), 2);
}

// The file cannot be written: the write says so, and neither a file nor a
// temporary file is left behind.
TEST_F(SettingsStoreTest, WriteIntoAMissingFolderFails) {
  const fs::path file = folder() / "no such folder" / "Setting.ini";
  SettingsStore store(file);
  store.open();
  EXPECT_FALSE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"C:\\x"));
  EXPECT_FALSE(store.lastWriteResult().ok());
  EXPECT_FALSE(store.lastWriteResult().wording.empty());
  EXPECT_FALSE(velkrin::test::WriteInteger(store, u"main", u"Language", 1));
  EXPECT_TRUE(Entries(folder()).empty());
  // The failed writes did not count.
  EXPECT_EQ(store.readString(u"main", u"FolderPath", u"default"), u"default");
}

TEST_F(SettingsStoreTest, WriteOverAFolderFails) {
  fs::create_directory(settingsFile());
  SettingsStore store(settingsFile());
  store.open();
  EXPECT_FALSE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"C:\\x"));
  EXPECT_FALSE(store.lastWriteResult().ok());
  EXPECT_EQ(Entries(folder()), std::set<std::string>{"Setting.ini"});
  EXPECT_TRUE(fs::is_directory(settingsFile()));
  EXPECT_TRUE(fs::is_empty(settingsFile()));
  EXPECT_EQ(store.readString(u"main", u"FolderPath", u"default"), u"default");
}

TEST_F(SettingsStoreTest, FailedWriteKeepsThePreviousValues) {
  WriteBytes(settingsFile(), "[main]\r\nLanguage=1\r\n");
  SettingsStore store(settingsFile());
  store.open();
  // The file turns into a folder after it was read.
  fs::remove(settingsFile());
  fs::create_directory(settingsFile());
  EXPECT_FALSE(velkrin::test::WriteInteger(store, u"main", u"Language", 4));
  EXPECT_FALSE(velkrin::test::DeleteKey(store, u"main", u"Language"));
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 1);
  EXPECT_EQ(Entries(folder()), std::set<std::string>{"Setting.ini"});
}

TEST_F(SettingsStoreTest, ValueThatCannotStandInTheFileIsRefused) {
  WriteBytes(settingsFile(), "[main]\r\nFolderPath=C:\\a\r\n");
  SettingsStore store(settingsFile());
  store.open();
  EXPECT_FALSE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"C:\\b\r\n[main]\r\nLanguage=9"));
  EXPECT_FALSE(store.lastWriteResult().ok());
  EXPECT_EQ(ReadBytes(settingsFile()), "[main]\r\nFolderPath=C:\\a\r\n");
  EXPECT_EQ(store.readString(u"main", u"FolderPath", u""), u"C:\\a");
}

TEST_F(SettingsStoreTest, DeletingAMissingKeyOnAMissingFileCreatesNothing) {
  SettingsStore store(settingsFile());
  store.open();
  EXPECT_TRUE(velkrin::test::DeleteKey(store, u"ServerOptions", u"Password"));
  EXPECT_TRUE(store.lastWriteResult().ok());
  EXPECT_FALSE(fs::exists(settingsFile()));
  EXPECT_TRUE(Entries(folder()).empty());
}

// The clear-text password of an older file is read, then removed.
TEST_F(SettingsStoreTest, DeletingAKeyRemovesItsLine) {
  WriteBytes(settingsFile(), "[ServerOptions]\r\nPassword=secret\r\nGameMode=1\r\n[ClientOptions]\r\nPassword=x\r\n");
  SettingsStore store(settingsFile());
  store.open();
  EXPECT_EQ(store.readString(u"ServerOptions", u"Password", u""), u"secret");
  ASSERT_TRUE(velkrin::test::DeleteKey(store, u"ServerOptions", u"Password"));
  EXPECT_FALSE(store.hasKey(u"ServerOptions", u"Password"));
  EXPECT_EQ(ReadBytes(settingsFile()), "[ServerOptions]\r\nGameMode=1\r\n[ClientOptions]\r\nPassword=x\r\n");
  EXPECT_TRUE(velkrin::test::DeleteKey(store, u"ServerOptions", u"Password")); // nothing left to delete
  EXPECT_EQ(ReadBytes(settingsFile()), "[ServerOptions]\r\nGameMode=1\r\n[ClientOptions]\r\nPassword=x\r\n");
}

// Writing what the file already says must not touch the file at all.
TEST_F(SettingsStoreTest, UnchangedValuesLeaveTheFileUntouched) {
  const std::string bytes = "[main]\n  FolderPath =  C:\\games  \n"
                            "SaveRunOptions='1'\nLanguage = 2\r\n[ServerOptions]\rPlayerName=\" x \"\r";
  WriteBytes(settingsFile(), bytes);
  fs::last_write_time(settingsFile(), fs::file_time_type::clock::now() - std::chrono::hours(48));
  const fs::file_time_type old = fs::last_write_time(settingsFile()); // as precise as the system keeps it

  SettingsStore store(settingsFile());
  store.open();
  EXPECT_TRUE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"C:\\games"));
  EXPECT_TRUE(velkrin::test::WriteBool(store, u"main", u"SaveRunOptions", true));
  EXPECT_TRUE(velkrin::test::WriteInteger(store, u"MAIN", u"language", 2));
  EXPECT_TRUE(velkrin::test::WriteString(store, u"ServerOptions", u"PlayerName", u" x "));
  EXPECT_TRUE(velkrin::test::DeleteKey(store, u"ServerOptions", u"Password"));
  EXPECT_EQ(ReadBytes(settingsFile()), bytes);
  EXPECT_EQ(fs::last_write_time(settingsFile()), old);
  EXPECT_EQ(Entries(folder()), std::set<std::string>{"Setting.ini"});
}

// Texts are UTF-8 on the program's side. A file stays in the code page
// (Windows-1251 here) byte for byte until a value comes that the code page
// cannot carry; then it becomes UTF-8 after a byte order mark, and stays so.
TEST_F(SettingsStoreTest, TheFileIsInTheCodePageUntilAValueNeedsUtf8) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Write {
    const char *key;
    std::string value;
  };
  struct Case {
    const char *name;
    std::optional<std::string> start;
    std::vector<Write> writes; // into [main]
    std::string bytes;         // the file afterwards
    std::vector<std::pair<const char *, std::string>> reads;
  };
  const std::vector<Case> cases = {
      {"Russian letters stay Windows-1251",
       std::nullopt,
       {{"FolderPath", "D:\\Игры"}},
       "[main]\r\nFolderPath=D:\\\xC8\xE3\xF0\xFB\r\n",
       {{"FolderPath", "D:\\Игры"}}},
      {"a value outside Windows-1251 makes a new file UTF-8",
       std::nullopt,
       {{"FolderPath", "/home/andré/jeux"}},
       bom + "[main]\r\nFolderPath=/home/andré/jeux\r\n",
       {{"FolderPath", "/home/andré/jeux"}}},
      {"the whole file turns UTF-8, its other values unchanged",
       "; \xC8\xE3\xF0\xE0\r\n[main]\r\nPlayerName=\xC8\xE3\xF0\xEE\xEA \xB8\r\n",
       {{"FolderPath", "~/Téléchargements/Velkrin"}},
       bom + "; Игра\r\n[main]\r\nPlayerName=Игрок ё\r\nFolderPath=~/Téléchargements/Velkrin\r\n",
       {{"PlayerName", "Игрок ё"}, {"FolderPath", "~/Téléchargements/Velkrin"}}},
      {"a UTF-8 file stays UTF-8",
       bom + "[main]\r\nFolderPath=/home/andré\r\n",
       {{"FolderPath", "D:\\Игры"}, {"Language", "1"}},
       bom + "[main]\r\nFolderPath=D:\\Игры\r\nLanguage=1\r\n",
       {{"FolderPath", "D:\\Игры"}}},
      {"without the mark, bytes are Windows-1251 even where they look like UTF-8",
       "[main]\r\nFolderPath=\xC3\xA9\r\n",
       {{"FolderPath", "Г©"}},
       "[main]\r\nFolderPath=\xC3\xA9\r\n",
       {{"FolderPath", "Г©"}}},
      {"2047 characters are read from a UTF-8 file, not 2047 bytes",
       bom + "[main]\r\nA=" + Repeated("é", 3000) + "\r\nB=" + Repeated("😀", 1500) + "\r\n",
       {},
       bom + "[main]\r\nA=" + Repeated("é", 3000) + "\r\nB=" + Repeated("😀", 1500) + "\r\n",
       // A pair of UTF-16 units each; the 1024th would end past 2047.
       {{"A", Repeated("é", 2047)}, {"B", Repeated("😀", 1023)}}},
      {"2047 characters from a Windows-1251 file",
       "[main]\r\nA=" + std::string(3000, '\xB8') + "\r\n",
       {},
       "[main]\r\nA=" + std::string(3000, '\xB8') + "\r\n",
       {{"A", Repeated("ё", 2047)}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(settingsFile());
    if (c.start)
      WriteBytes(settingsFile(), *c.start);
    {
      SettingsStore store(settingsFile());
      store.open();
      for (const Write &write : c.writes)
        EXPECT_TRUE(velkrin::test::WriteString(store, u"main", U16(write.key), U16(write.value)));
    }
    EXPECT_EQ(ReadBytes(settingsFile()), c.bytes);
    SettingsStore store(settingsFile());
    store.open();
    for (const auto &[key, value] : c.reads)
      EXPECT_EQ(store.readString(u"MAIN", U16(key), u"<missing>"), U16(value)) << key;
  }
}

// Staged values reach the file at the one commit, in the encoding the file
// needs by then; a commit that fails takes the store back to the file as it
// was, its encoding included.
TEST_F(SettingsStoreTest, StagedValuesGoOutInOneCommitInTheEncodingTheyNeed) {
  const std::string russian = "[main]\r\nPlayerName=\xC8\xE3\xF0\xEE\xEA\r\n"; // "Игрок" in Windows-1251
  WriteBytes(settingsFile(), russian);
  {
    SettingsStore store(settingsFile());
    store.open();
    ASSERT_TRUE(store.stageString(u"main", u"FolderPath", u"/home/andré"));
    ASSERT_TRUE(store.stageString(u"main", u"ServerName", u"Сервер"));
    EXPECT_FALSE(store.stageString(u"main", u"Rotate", u"1\n2"));
    EXPECT_EQ(store.readString(u"main", u"FolderPath", u""), u"/home/andré");
    EXPECT_EQ(ReadBytes(settingsFile()), russian);
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(ReadBytes(settingsFile()),
              "\xEF\xBB\xBF[main]\r\nPlayerName=Игрок\r\nFolderPath=/home/andré\r\nServerName=Сервер\r\n");
  }

  WriteBytes(settingsFile(), russian);
  SettingsStore store(settingsFile());
  store.open();
  // The file turns into a folder after it was read.
  fs::remove(settingsFile());
  fs::create_directory(settingsFile());
  ASSERT_TRUE(store.stageString(u"main", u"FolderPath", u"/home/andré"));
  EXPECT_FALSE(store.commit());
  EXPECT_EQ(store.readString(u"main", u"FolderPath", u"<missing>"), u"<missing>");
  fs::remove(settingsFile());
  ASSERT_TRUE(velkrin::test::WriteString(store, u"main", u"ServerName", u"Сервер"));
  EXPECT_EQ(ReadBytes(settingsFile()), russian + "ServerName=\xD1\xE5\xF0\xE2\xE5\xF0\r\n");
}

// A commit in the file's own bytes writes the unchanged ranges of the file
// that was read and the new lines between them: the file is what the
// document's edit gives, byte for byte, and the store reads it so after
// the commit and commits again on top of it.
TEST_F(SettingsStoreTest, CommitsWriteTheEditOfTheFileRead) {
  const std::string bom = "\xEF\xBB\xBF";
  std::string big;
  for (int i = 0; big.size() < 2000000; ++i)
    big += "Mod" + std::to_string(i) + "=on\r\n";
  struct Case {
    const char *name;
    std::string before;
    std::function<void(SettingsStore &)> stage;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"new section after a last line without line end", "[a]\r\nk=1",
       [](SettingsStore &s) { s.stageString(u"b", u"x", u"2"); }, "[a]\r\nk=1\r\n[b]\r\nx=2\r\n"},
      {"changed, deleted and new keys in the middle", "[a]\r\nk=1\r\nm=2\r\n\r\n[b]\r\nz=3\r\n[c]\r\n",
       [](SettingsStore &s) {
         s.stageString(u"A", u"M", u"9");
         s.stageDeleteKey(u"b", u"z");
         s.stageString(u"a", u"n", u" 4 ");
       },
       "[a]\r\nk=1\r\nm=9\r\nn=\" 4 \"\r\n\r\n[b]\r\n[c]\r\n"},
      {"LF and CR line ends", "[a]\nk=1\n\n[b]\rx=1\r",
       [](SettingsStore &s) {
         s.stageString(u"a", u"j", u"2");
         s.stageString(u"b", u"y", u"3");
       },
       "[a]\nk=1\nj=2\r\n\n[b]\rx=1\ry=3\r\n"},
      {"UTF-8 after its mark", bom + "[a]\r\nk=Ж\r\nl=Ж\r\n", [](SettingsStore &s) { s.stageString(u"a", u"k", u"Я"); },
       bom + "[a]\r\nk=Я\r\nl=Ж\r\n"},
      {"only the mark", bom, [](SettingsStore &s) { s.stageString(u"a", u"k", u"1"); }, bom + "[a]\r\nk=1\r\n"},
      {"a big file changed at both ends", "[main]\r\nLanguage=1\r\n[Mods]\r\n" + big,
       [](SettingsStore &s) {
         s.stageInteger(u"main", u"Language", 2);
         s.stageString(u"Mods", u"Last", u"yes");
       },
       "[main]\r\nLanguage=2\r\n[Mods]\r\n" + big + "Last=yes\r\n"},
  };
  for (const Case &c : cases) {
    WriteBytes(settingsFile(), c.before);
    SettingsStore store(settingsFile());
    store.open();
    c.stage(store);
    ASSERT_TRUE(store.commit()) << c.name;
    EXPECT_TRUE(ReadBytes(settingsFile()) == c.after) << c.name;
    // Read back from what was committed, then a second commit over it.
    ASSERT_TRUE(velkrin::test::WriteString(store, u"Later", u"Key", u"v")) << c.name;
    EXPECT_TRUE(ReadBytes(settingsFile()) == c.after + "[Later]\r\nKey=v\r\n") << c.name;
    SettingsStore reopened(settingsFile());
    reopened.open();
    for (SettingsStore *s : {&store, &reopened}) {
      EXPECT_EQ(s->readString(u"Later", u"Key", u""), u"v") << c.name;
      EXPECT_EQ(s->readString(u"a", u"k", u"<none>"), reopened.readString(u"a", u"k", u"<none>")) << c.name;
    }
  }
  EXPECT_EQ(Entries(folder()), std::set<std::string>{"Setting.ini"});
}

// A value the player did not change is left as its bytes were, although
// the window gets it (and gives it back) as valid text of at most 2047
// characters: the close writes back what the window shows.
TEST_F(SettingsStoreTest, ValuesShownUnchangedKeepTheirBytes) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char *name;
    std::string line; // in [main]
    const char *key;
    std::string shown; // what the window shows and gives back
  };
  const std::vector<Case> cases = {
      {"bytes that are no UTF-8 in a UTF-8 file", "FolderPath=D:\\\xFF\xFEgames\xC3\r\n", "FolderPath",
       "D:\\\uFFFD\uFFFDgames\uFFFD"},
      {"a lone surrogate in a UTF-8 file",
       "PlayerName=a\xED\xA0\x80"
       "b\r\n",
       "PlayerName", "a\uFFFD\uFFFD\uFFFDb"},
      {"a UTF-8 value longer than a reader reads", "RunOptions=" + Repeated("é", 3000) + "\r\n", "RunOptions",
       Repeated("é", 2047)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string start = bom + "[main]\r\n" + c.line;
    WriteBytes(settingsFile(), start);
    SettingsStore store(settingsFile());
    store.open();
    EXPECT_EQ(store.readString(u"main", U16(c.key), u"<missing>"), U16(c.shown));
    ASSERT_TRUE(store.stageString(u"main", U16(c.key), U16(c.shown)));
    ASSERT_TRUE(store.stageString(u"main", u"Language", u"1"));
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(ReadBytes(settingsFile()), start + "Language=1\r\n");
  }

  // The same in the code page: a value longer than a reader reads.
  const std::string start = "[main]\r\nFolderPath=" + std::string(3000, '\xB8') + "\r\n";
  WriteBytes(settingsFile(), start);
  SettingsStore store(settingsFile());
  store.open();
  ASSERT_TRUE(velkrin::test::WriteString(store, u"main", u"FolderPath", U16(Repeated("ё", 2047))));
  EXPECT_EQ(ReadBytes(settingsFile()), start);
  // A change is a change.
  ASSERT_TRUE(velkrin::test::WriteString(store, u"main", u"FolderPath", U16(Repeated("ё", 2046))));
  EXPECT_EQ(ReadBytes(settingsFile()), "[main]\r\nFolderPath=" + std::string(2046, '\xB8') + "\r\n");
}

// A lone surrogate (a half of a pair a text field may hold) has no form in
// the code page nor in UTF-8: it goes into the file as '?', as the window has
// always written it, and so never turns a file of the code page into UTF-8.
TEST_F(SettingsStoreTest, ALoneSurrogateIsWrittenAsAQuestionMark) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char *name;
    std::string start;
    std::u16string value;
    std::u16string read; // what a reader gets back before the commit
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"in a file of the code page", "[main]\r\n", std::u16string(u"a\xD800\x0416") + u"b",
       u"a?\x0416"
       u"b",
       "[main]\r\nFolderPath=a?\xC6"
       "b\r\n"},
      {"in a UTF-8 file", bom + "[main]\r\n", std::u16string(u"\xDC00x") + u"\U0001F600", u"?x\U0001F600",
       bom + "[main]\r\nFolderPath=?x\xF0\x9F\x98\x80\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(settingsFile(), c.start);
    SettingsStore store(settingsFile());
    store.open();
    ASSERT_TRUE(store.stageString(u"main", u"FolderPath", c.value));
    EXPECT_EQ(store.readString(u"main", u"FolderPath", u""), c.read);
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(ReadBytes(settingsFile()), c.bytes);
  }
}

// Section and key names are in the file's encoding like the values: a
// Cyrillic name in a Windows-1251 file is found there and written in
// Windows-1251, and a name the code page cannot carry turns the file into
// UTF-8 as a value does.
TEST_F(SettingsStoreTest, NamesAreInTheFilesEncoding) {
  const auto cp = [](const std::string &utf8) { return AnsiFromUtf16(Utf16FromUtf8(utf8)).bytes(); };
  WriteBytes(settingsFile(), cp("[Профиль]\r\nИмя=Игрок\r\n"));
  {
    SettingsStore store(settingsFile());
    store.open();
    EXPECT_EQ(store.readString(u"Профиль", u"Имя", u"<missing>"), u"Игрок");
    EXPECT_TRUE(store.hasKey(u"Профиль", u"Имя"));
    ASSERT_TRUE(store.stageString(u"Профиль", u"Имя", u"Другой"));
    ASSERT_TRUE(store.stageString(u"Профиль", u"Цвет", u"синий"));
    ASSERT_TRUE(store.stageString(u"Новый", u"Ключ", u"1"));
    ASSERT_TRUE(store.commit());
  }
  EXPECT_EQ(ReadBytes(settingsFile()), cp("[Профиль]\r\nИмя=Другой\r\nЦвет=синий\r\n[Новый]\r\nКлюч=1\r\n"));

  SettingsStore store(settingsFile());
  store.open();
  EXPECT_EQ(store.readString(u"Новый", u"Ключ", u"<missing>"), u"1");
  ASSERT_TRUE(velkrin::test::WriteString(store, u"Ελληνικά", u"κλειδί", u"1"));
  EXPECT_EQ(ReadBytes(settingsFile()), "\xEF\xBB\xBF[Профиль]\r\nИмя=Другой\r\nЦвет=синий\r\n[Новый]\r\nКлюч=1\r\n"
                                       "[Ελληνικά]\r\nκλειδί=1\r\n");
  EXPECT_EQ(store.readString(u"профиль", u"Имя", u"<missing>"), u"<missing>"); // letter case counts only in ASCII
}

// The bytes of a UTF-16 text in either byte order, without a mark.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

// A UTF-16 file (Notepad's "Unicode": FF FE, or big-endian FE FF) is read as
// the system's profile functions read it and written back whole in UTF-16
// of the same byte order, its mark first, never with 8-bit lines added.
TEST_F(SettingsStoreTest, Utf16FilesAreReadAndStayUtf16) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::string mark = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto file = [&](std::u16string_view text) { return mark + Utf16Bytes(text, bigEndian); };
    WriteBytes(settingsFile(), file(u"[main]\r\nFolderPath=D:\\Игры\\Velkrin\r\nLanguage=1\r\n"
                                    u"[ServerOptions]\r\nPlayerName=André 😀\r\n"));
    {
      SettingsStore store(settingsFile());
      store.open();
      EXPECT_EQ(store.readString(u"main", u"FolderPath", u"C:\\games\\Velkrin"), u"D:\\Игры\\Velkrin");
      EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 1);
      EXPECT_EQ(store.readString(u"ServerOptions", u"PlayerName", u"You name"), u"André 😀");
      ASSERT_TRUE(store.stageString(u"main", u"FolderPath", u"C:\\Jeux\\Noël"));
      ASSERT_TRUE(store.stageInteger(u"main", u"Language", 0));
      ASSERT_TRUE(store.stageString(u"ClientOptions", u"IP", u"127.0.0.1"));
      ASSERT_TRUE(store.commit());
    }
    EXPECT_EQ(ReadBytes(settingsFile()),
              file(u"[main]\r\nFolderPath=C:\\Jeux\\Noël\r\nLanguage=0\r\n[ServerOptions]\r\nPlayerName=André 😀\r\n"
                   u"[ClientOptions]\r\nIP=127.0.0.1\r\n"));
  }
}

// What the file holds besides well-formed text (a lone surrogate, a last
// odd byte) is written back as it was.
TEST_F(SettingsStoreTest, Utf16FileKeepsWhatItDoesNotUnderstand) {
  const std::string start = "\xFF\xFE" + Utf16Bytes(u"; \xD800 lone\r\n[main]\r\nLanguage=1\r\n", false) + "\x41";
  WriteBytes(settingsFile(), start);
  {
    SettingsStore store(settingsFile());
    store.open();
    EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 1);
    ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 2));
  }
  EXPECT_EQ(ReadBytes(settingsFile()),
            "\xFF\xFE" + Utf16Bytes(u"; \xD800 lone\r\n[main]\r\nLanguage=2\r\n", false) + "\x41");
}

// Modes and symbolic links, which the Windows build (under Wine) has not.
class SettingsStoreOnPosixTest : public SettingsStoreTest {
protected:
  void SetUp() override {
    if (!test::HasPosixFiles())
      GTEST_SKIP() << "needs the modes and links of a POSIX system";
    SettingsStoreTest::SetUp();
  }
};

TEST_F(SettingsStoreOnPosixTest, ReplacementKeepsThePermissions) {
  WriteBytes(settingsFile(), "[main]\r\nLanguage=1\r\n");
  fs::permissions(settingsFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  SettingsStore store(settingsFile());
  store.open();
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 2));
  EXPECT_EQ(fs::status(settingsFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A symbolic link at the settings path is written through: the link stays,
// the file it points to gets the new content and keeps its mode, so a
// private file stays private.
TEST_F(SettingsStoreOnPosixTest, SymbolicLinkIsWrittenThroughKeepingTheMode) {
  fs::create_directory(folder() / "private");
  const fs::path elsewhere = folder() / "private" / "elsewhere.ini";
  WriteBytes(elsewhere, "[main]\r\nLanguage=1\r\n");
  fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(elsewhere, settingsFile());
  SettingsStore store(settingsFile());
  store.open();
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 1);
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"main", u"Language", 2));
  EXPECT_TRUE(fs::is_symlink(settingsFile()));
  EXPECT_EQ(fs::read_symlink(settingsFile()), elsewhere);
  EXPECT_EQ(ReadBytes(elsewhere), "[main]\r\nLanguage=2\r\n");
  EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(folder() / "private"), std::set<std::string>{"elsewhere.ini"});
}

} // namespace
} // namespace velkrin

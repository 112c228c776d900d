// SettingsStore against the system's own profile functions
// (WritePrivateProfileStringW, GetPrivateProfileStringW; under Wine, Wine's).
// Texts are UTF-8 on both sides of the comparison; the files are in the ANSI
// code page, or UTF-8 after a byte order mark.
// Each scenario starts two copies of one file, makes the same writes and
// deletions on both (the system's functions on one copy, SettingsStore on the
// other) and compares what is read back, and where the start is missing or
// already in the layout both write, the resulting bytes. A summary table is
// printed at the end.
//
// Two differences are by design and are checked as such:
// - A hand-edited file (blank lines, blanks around "=", LF line ends, no line
//   end at the end) is rewritten whole by the system's functions into their
//   own layout; SettingsStore leaves the lines it does not change as they
//   were. There only the values are compared.
// - A value with blanks at either end or enclosing quotes is written by
//   SettingsStore inside double quotes, so that it reads back exactly as
//   typed (the system's functions write it bare and lose the blanks or
//   quotes). For these the system's reader must get our file's value back
//   as typed.
// - A value the ANSI code page cannot carry, written into a file without a
//   byte order mark, turns our file into UTF-8 with the mark (the system's
//   writer puts a look-alike or '?' into its ANSI file instead: Wine writes
//   "Andre" for "André"). For these too the system's reader must get our
//   file's value back as typed, and every other value of our file as before.
//
// A UTF-16 file (little-endian after FF FE, as Notepad's "Unicode" saves it,
// or big-endian after FE FF) is read and written by both in UTF-16 of its
// own byte order, its mark first; its values are compared like the others,
// and its bytes where it starts in the layout both write.

#include "WindowsTestFiles.h"

#include "platform/CodePage.h"
#include "platform/Unicode.h"
#include "settings/SettingsStore.h"
#include "support/SettingsWrites.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velkrin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr char kMissing[] = "<missing>";
constexpr wchar_t kMissingWide[] = L"<missing>";
constexpr DWORD kReadBuffer = 2048; // up to 2047 characters, as the launcher reads

struct Step {
  std::string section;
  std::string key;
  std::optional<std::string> value; // UTF-8; nothing: delete the key
};

struct Read {
  std::string section;
  std::string key;
};

struct Scenario {
  std::string name;
  std::optional<std::string> start; // nothing: no file at the start
  std::vector<Step> steps;
  std::vector<Read> reads{}; // besides the keys the steps touch
  bool sameBytes = true;     // the start is missing or in the layout both write
};

Step Write(std::string section, std::string key, std::string value) {
  return {std::move(section), std::move(key), std::move(value)};
}
Step Delete(std::string section, std::string key) { return {std::move(section), std::move(key), std::nullopt}; }

// Values that a bare "Key=value" line would not give back: SettingsStore
// writes these inside double quotes. Nor does a file in the ANSI code page
// keep a value the code page cannot carry: SettingsStore then turns the file
// into UTF-8.
bool KeptOnlyByUs(const std::string &value, bool unicodeFile) {
  if (!unicodeFile && !AnsiIfItFits(Utf16FromUtf8(value)))
    return true;
  if (value.empty())
    return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (blank(value.front()) || blank(value.back()))
    return true;
  return value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'');
}

// The launcher's close sequence with run options saved, passwords going to
// the protected store: the clear-text Password keys are deleted.
std::vector<Step> CloseSequence(const std::string &playerName, const std::string &folder) {
  return {
      Write("main", "FolderPath", folder),
      Write("main", "SaveRunOptions", "1"),
      Write("main", "Language", "0"),
      Write("ServerOptions", "PlayerName", playerName),
      Write("ServerOptions", "ServerName", "ferolt"),
      Write("ServerOptions", "MapName", "2"),
      Write("ServerOptions", "Weather", "-1"),
      Write("ServerOptions", "Rotate", "1.0"),
      Write("ServerOptions", "PlayerCount", "8"),
      Delete("ServerOptions", "Password"),
      Write("ServerOptions", "GameMode", "1"),
      Write("ClientOptions", "PlayerName", playerName),
      Write("ClientOptions", "MapName", "0"),
      Write("ClientOptions", "Weather", "3"),
      Write("ClientOptions", "Rotate", "2.5"),
      Write("ClientOptions", "IP", "192.168.0.10"),
      Delete("ClientOptions", "Password"),
      Write("ClientOptions", "GameMode", "0"),
      Write("Single", "RunOptions",
            "-ltx user_net.ltx -external -nocache -start "
            "Server(testers_mp_railroad/single)client(localhost/name=player)"),
      Write("ServerOptions", "Build", "0"),
      Write("ServerOptions", "Input", "1"),
      Write("ServerOptions", "Prefetch", "1"),
  };
}

// The older launcher's close sequence, which still kept the passwords in the
// file as clear text.
std::vector<Step> OlderCloseSequence() {
  return {
      Write("main", "FolderPath", "C:\\games\\Velkrin"),
      Write("main", "SaveRunOptions", "1"),
      Write("main", "Language", "1"),
      Write("ServerOptions", "PlayerName", "You name"),
      Write("ServerOptions", "ServerName", "ferolt"),
      Write("ServerOptions", "MapName", "0"),
      Write("ServerOptions", "Weather", "0"),
      Write("ServerOptions", "Rotate", "1.0"),
      Write("ServerOptions", "PlayerCount", "8"),
      Write("ServerOptions", "Password", "secret1"),
      Write("ServerOptions", "GameMode", "0"),
      Write("ClientOptions", "PlayerName", "You name"),
      Write("ClientOptions", "MapName", "0"),
      Write("ClientOptions", "Weather", "0"),
      Write("ClientOptions", "Rotate", "1.0"),
      Write("ClientOptions", "IP", "127.0.0.1"),
      Write("ClientOptions", "Password", "secret2"),
      Write("ClientOptions", "GameMode", "0"),
      Write("Single", "RunOptions", "-ltx user_net.ltx"),
      Write("ServerOptions", "Build", "0"),
      Write("ServerOptions", "Input", "0"),
      Write("ServerOptions", "Prefetch", "1"),
  };
}

// --- The system's side ---------------------------------------------------

std::wstring Wide(const std::string &utf8) {
  if (utf8.empty())
    return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(const std::wstring &wide) {
  if (wide.empty())
    return {};
  const int size = static_cast<int>(wide.size());
  std::string utf8(
      static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
}

void SystemApply(const std::filesystem::path &file, const std::vector<Step> &steps) {
  for (const Step &step : steps) {
    const std::wstring value = step.value ? Wide(*step.value) : std::wstring();
    const BOOL ok = WritePrivateProfileStringW(Wide(step.section).c_str(), Wide(step.key).c_str(),
                                               step.value ? value.c_str() : nullptr, file.c_str());
    EXPECT_TRUE(ok) << "WritePrivateProfileStringW " << step.section << "/" << step.key;
  }
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str()); // flush the system's cache
}

std::string SystemRead(const std::filesystem::path &file, const Read &read) {
  std::wstring buffer(kReadBuffer, L'\0');
  const DWORD length = GetPrivateProfileStringW(Wide(read.section).c_str(), Wide(read.key).c_str(), kMissingWide,
                                                buffer.data(), kReadBuffer, file.c_str());
  buffer.resize(length);
  return Utf8(buffer);
}

// The bytes of a UTF-16 file of the text, mark first.
std::string Utf16File(const std::string &utf8, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const wchar_t unit : Wide(utf8)) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

bool IsUnicodeFile(const std::string &bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// --- Our side --------------------------------------------------------------

void StoreApply(const std::filesystem::path &file, const std::vector<Step> &steps) {
  SettingsStore store(file);
  store.open();
  for (const Step &step : steps) {
    // The steps are in UTF-8; the store takes UTF-16, as the window gives it.
    const std::u16string section = Utf16FromUtf8(step.section);
    const std::u16string key = Utf16FromUtf8(step.key);
    const bool ok = step.value ? velkrin::test::WriteString(store, section, key, Utf16FromUtf8(*step.value))
                               : velkrin::test::DeleteKey(store, section, key);
    EXPECT_TRUE(ok) << "SettingsStore " << step.section << "/" << step.key;
  }
}

std::string StoreRead(const std::filesystem::path &file, const Read &read) {
  SettingsStore store(file);
  store.open();
  return Utf8FromUtf16(store.readString(Utf16FromUtf8(read.section), Utf16FromUtf8(read.key), Utf16FromUtf8(kMissing)));
}

// --- Reporting -------------------------------------------------------------

// Bytes in a readable form: printable ASCII as it is, the rest as \xNN.
std::string Shown(const std::string &bytes, std::size_t limit = 400) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c >= 0x20 && c < 0x7F && c != '\\')
      out += static_cast<char>(c);
    else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (bytes.size() > limit)
    out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

struct Row {
  std::string name;
  std::size_t reads = 0;
  int valueMismatches = 0; // ours and the system's read-back differ
  int crossMismatches = 0; // the system reading our file, or we reading its file, differ
  int keptAsTyped = 0;     // values only our quoting or UTF-8 keeps, read back as typed
  std::string bytes{};     // "identical", "differ", or "values only (hand-edited)"
};

std::string Table(const std::vector<Row> &rows) {
  std::ostringstream out;
  char line[256];
  std::snprintf(line, sizeof line, "%-44s %5s  %-8s %-11s %-8s %s\n", "scenario", "reads", "values", "cross-read",
                "as typed", "file bytes");
  out << "Profile differential (SettingsStore vs the system's profile functions, ANSI code page " << GetACP() << ")\n"
      << line;
  for (const Row &row : rows) {
    std::snprintf(line, sizeof line, "%-44s %5zu  %-8s %-11s %-8s %s\n", row.name.c_str(), row.reads,
                  row.valueMismatches == 0 ? "agree" : "DIFFER", row.crossMismatches == 0 ? "agree" : "DIFFER",
                  row.keptAsTyped == 0 ? "-" : std::to_string(row.keptAsTyped).c_str(), row.bytes.c_str());
    out << line;
  }
  return out.str();
}

// --- Scenarios -------------------------------------------------------------

std::vector<Scenario> Scenarios(const std::string &olderLauncherFile) {
  const std::string longValue = [] {
    std::string text;
    for (int i = 0; text.size() < 3000; ++i)
      text += "-start Server(map" + std::to_string(i) + ") ";
    text.pop_back(); // no blank at the end
    return text;
  }();
  const std::string russianName = "Игрок ёЁ\u0098я"; // with 0x98, which Windows-1251 leaves unassigned
  const std::string russianFolder = "D:\\Игры\\Velkrin";
  const std::string frenchFolder = "C:\\Users\\André\\Téléchargements\\Velkrin"; // é is no Windows-1251 letter
  const std::string longUtf8Value = [] {
    std::string text;
    for (int i = 0; text.size() < 6000; ++i)
      text += "é-ё-" + std::to_string(i) + " ";
    text.pop_back();
    return text;
  }();
  const std::string bom = "\xEF\xBB\xBF";

  std::vector<Scenario> scenarios;
  scenarios.push_back({"missing file, one key", std::nullopt, {Write("main", "FolderPath", "C:\\games\\Velkrin")}});
  scenarios.push_back({"missing file, close sequence",
                       std::nullopt,
                       CloseSequence("You name", "C:\\games\\Velkrin"),
                       {{"ServerOptions", "Password"}, {"ClientOptions", "Password"}}});
  scenarios.push_back({"missing file, delete a missing key",
                       std::nullopt,
                       {Delete("ServerOptions", "Password")},
                       {{"ServerOptions", "Password"}}});
  scenarios.push_back({"names in other letter case",
                       "[MAIN]\r\nfolderpath=C:\\old\r\nlanguage=1\r\n[serveroptions]\r\nPLAYERNAME=Old\r\n",
                       {Write("main", "FolderPath", "C:\\new"), Write("ServerOptions", "PlayerName", "New"),
                        Write("Main", "SaveRunOptions", "0")},
                       {{"Main", "LANGUAGE"}, {"MAIN", "Language"}}});
  scenarios.push_back({"empty values and a new key after them",
                       "[main]\r\nFolderPath=\r\nLanguage=\r\n",
                       {Write("main", "SaveRunOptions", "1"), Write("main", "Language", "")},
                       {{"main", "FolderPath"}}});
  scenarios.push_back({"spaces around \"=\" and names (hand-edited)",
                       "[ main ]\r\n  FolderPath  =  C:\\games\\Velkrin  "
                       "\r\nLanguage\t=\t2\r\n[ServerOptions]\r\nPlayerName = You name\r\n",
                       {Write("main", "Language", "3")},
                       {{"main", "FolderPath"}, {"ServerOptions", "PlayerName"}},
                       false});
  scenarios.push_back(
      {"quotes in the file",
       "[main]\r\nA=\"quoted\"\r\nB='single'\r\nC=\"open\r\nD=\"mixed'\r\nE=\"\"\r\nF=say \"hi\"\r\n"
       "G=\" inner blanks \"\r\n",
       {Write("main", "H", "plain")},
       {{"main", "A"}, {"main", "B"}, {"main", "C"}, {"main", "D"}, {"main", "E"}, {"main", "F"}, {"main", "G"}}});
  scenarios.push_back(
      {"values with blanks or quotes as typed",
       std::nullopt,
       {Write("ServerOptions", "PlayerName", "  You name  "), Write("ServerOptions", "ServerName", "\"ferolt\""),
        Write("ClientOptions", "IP", "'x'"), Write("Single", "RunOptions", "\t-ltx user_net.ltx"),
        Write("ClientOptions", "PlayerName", "say \"hi\"")},
       {},
       false});
  scenarios.push_back({"duplicate sections and keys",
                       "[main]\r\nLanguage=1\r\nLanguage=2\r\n[ServerOptions]\r\nRotate=1.0\r\n[main]\r\n"
                       "Language=3\r\nFolderPath=C:\\second\r\n",
                       {Write("main", "Language", "4"), Write("main", "FolderPath", "C:\\first")},
                       {{"ServerOptions", "Rotate"}}});
  scenarios.push_back({"duplicate keys, delete",
                       "[main]\r\nLanguage=1\r\nLanguage=2\r\nFolderPath=C:\\x\r\n",
                       {Delete("main", "Language")},
                       {{"main", "FolderPath"}}});
  scenarios.push_back({"comment lines",
                       "; written by hand\r\n[main]\r\n;FolderPath=C:\\commented\r\nLanguage=1\r\n; end\r\n"
                       "[ServerOptions]\r\n;Rotate=9\r\n",
                       {Write("main", "FolderPath", "C:\\games"), Write("ServerOptions", "Rotate", "1.0")},
                       {{"main", "Language"}, {"main", ";FolderPath"}}});
  // A line without "=" is a key without a value, and the first of its name.
  scenarios.push_back({"line without \"=\" named like a key, read",
                       "[main]\r\nLanguage\r\nLanguage=2\r\nFolderPath=C:\\x\r\n",
                       {Write("main", "SaveRunOptions", "1")},
                       {{"main", "Language"}, {"main", "FolderPath"}}});
  scenarios.push_back({"line without \"=\" named like a key, write",
                       "[main]\r\nLanguage\r\nLanguage=2\r\n",
                       {Write("main", "Language", "3")},
                       {}});
  scenarios.push_back({"line without \"=\" named like a key, delete",
                       "[main]\r\nLanguage\r\nLanguage=2\r\n[ServerOptions]\r\nPassword\r\n",
                       {Delete("main", "Language"), Delete("ServerOptions", "Password")},
                       {}});
  scenarios.push_back({"blank lines between sections (hand-edited)",
                       "[main]\r\nLanguage=1\r\n\r\n\r\n[ServerOptions]\r\nRotate=2.0\r\n\r\n",
                       {Write("main", "FolderPath", "C:\\games"), Write("ServerOptions", "Weather", "1"),
                        Write("Single", "RunOptions", "-ltx")},
                       {{"main", "Language"}, {"ServerOptions", "Rotate"}},
                       false});
  scenarios.push_back({"LF line ends (hand-edited)",
                       "[main]\nFolderPath=C:\\lf\nLanguage=1\n[ServerOptions]\nRotate=1.0\n",
                       {Write("main", "Language", "2"), Write("ServerOptions", "Weather", "3"),
                        Write("ClientOptions", "IP", "127.0.0.1")},
                       {{"main", "FolderPath"}, {"ServerOptions", "Rotate"}},
                       false});
  scenarios.push_back({"no line end at the end (hand-edited)",
                       "[main]\r\nFolderPath=C:\\x\r\nLanguage=1",
                       {Write("main", "SaveRunOptions", "0"), Write("ServerOptions", "Weather", "3")},
                       {{"main", "FolderPath"}, {"main", "Language"}},
                       false});
  scenarios.push_back({"long values (> 2047 characters)",
                       "[main]\r\nFolderPath=" + longValue + "\r\n",
                       {Write("Single", "RunOptions", longValue)},
                       {{"main", "FolderPath"}}});
  scenarios.push_back({"Windows-1251 bytes",
                       "[main]\r\nFolderPath=" + AnsiFromUtf16(Utf16FromUtf8(russianFolder)).bytes() + "\r\n",
                       {Write("ServerOptions", "PlayerName", russianName), Write("main", "Language", "1")},
                       {{"main", "FolderPath"}}});
  scenarios.push_back({"close sequence over an older launcher's file",
                       olderLauncherFile,
                       CloseSequence(russianName, russianFolder),
                       {{"ServerOptions", "Password"}, {"ClientOptions", "Password"}}});
  scenarios.push_back({"close sequence over a hand-edited older file",
                       "[main]\r\nFolderPath = C:\\games\\Velkrin\r\nLanguage=1\r\n\r\n[ServerOptions]\r\n"
                       "Password=secret1\r\nPlayerName=You name\r\n\r\n[ClientOptions]\r\nPassword = secret2\r\n",
                       CloseSequence("You name", "C:\\games\\Velkrin"),
                       {{"ServerOptions", "Password"}, {"ClientOptions", "Password"}},
                       false});
  scenarios.push_back(
      {"UTF-8 file with a byte order mark",
       bom + "[main]\r\nFolderPath=" + frenchFolder +
           "\r\nLanguage=1\r\n[ServerOptions]\r\n"
           "PlayerName=Żółw ёж\r\nPassword=x\r\n",
       {Write("main", "FolderPath", "D:\\Jeux\\Noël"), Write("ServerOptions", "PlayerName", russianName),
        Write("ServerOptions", "ServerName", "ferolt"), Delete("ServerOptions", "Password"),
        Write("Single", "RunOptions", "-ltx user_net.ltx")},
       {{"main", "Language"}}});
  scenarios.push_back(
      {"byte order mark alone", bom, {Write("main", "FolderPath", frenchFolder), Write("main", "Language", "0")}, {}});
  scenarios.push_back({"long UTF-8 value (> 2047 characters)",
                       bom + "[main]\r\nFolderPath=" + longUtf8Value + "\r\n",
                       {Write("Single", "RunOptions", longUtf8Value)},
                       {{"main", "FolderPath"}}});
  scenarios.push_back({"missing file, folder outside Windows-1251",
                       std::nullopt,
                       CloseSequence("You name", frenchFolder),
                       {{"ServerOptions", "Password"}, {"ClientOptions", "Password"}},
                       false});
  scenarios.push_back({"Windows-1251 file, then a value outside it",
                       "[main]\r\nFolderPath=" + AnsiFromUtf16(Utf16FromUtf8(russianFolder)).bytes() +
                           "\r\nLanguage=1\r\n[ServerOptions]\r\n"
                           "PlayerName=" +
                           AnsiFromUtf16(Utf16FromUtf8(russianName)).bytes() + "\r\n",
                       {Write("ServerOptions", "ServerName", "ferolt"), Write("main", "FolderPath", frenchFolder),
                        Write("ServerOptions", "Rotate", "1.0")},
                       {{"main", "Language"}, {"ServerOptions", "PlayerName"}},
                       false});
  scenarios.push_back({"Cyrillic section and key names",
                       AnsiFromUtf16(Utf16FromUtf8("[Профиль]\r\nИмя=Игрок\r\n[main]\r\nLanguage=1\r\n")).bytes(),
                       {Write("Профиль", "Имя", "Другой"), Write("Профиль", "Цвет", "синий"),
                        Write("Новый раздел", "Ключ", "1"), Write("main", "Папка", russianFolder)},
                       {{"main", "Language"}}});
  const std::string launcherFile =
      "[main]\r\nFolderPath=" + russianFolder +
      "\r\nSaveRunOptions=1\r\nLanguage=1\r\n[ServerOptions]\r\nPlayerName=" + russianName + "\r\nPassword=secret1\r\n";
  scenarios.push_back({"UTF-16LE file (Notepad), close sequence",
                       Utf16File(launcherFile, false),
                       CloseSequence("Żółw ёж", frenchFolder),
                       {{"ServerOptions", "Password"}}});
  scenarios.push_back({"UTF-16LE file, values read",
                       Utf16File(launcherFile, false),
                       {Write("ClientOptions", "IP", "127.0.0.1")},
                       {{"main", "FolderPath"}, {"main", "Language"}, {"ServerOptions", "PlayerName"}}});
  scenarios.push_back({"UTF-16LE file, hand-edited",
                       Utf16File("[main]\nFolderPath = " + frenchFolder + "\n\n[ServerOptions]\nRotate=2.0", false),
                       {Write("main", "Language", "2"), Write("ServerOptions", "Weather", "3")},
                       {{"main", "FolderPath"}, {"ServerOptions", "Rotate"}},
                       false});
  scenarios.push_back({"UTF-16BE file, close sequence",
                       Utf16File(launcherFile, true),
                       CloseSequence("Żółw ёж", frenchFolder),
                       {{"ServerOptions", "Password"}}});
  return scenarios;
}

std::vector<Read> ReadsOf(const Scenario &scenario) {
  std::vector<Read> reads = scenario.reads;
  for (const Step &step : scenario.steps)
    reads.push_back({step.section, step.key});
  return reads;
}

// The value the scenario last wrote under section/key (as the steps spell
// it), if any.
std::optional<std::string> LastWritten(const Scenario &scenario, const Read &read) {
  std::optional<std::string> value;
  for (const Step &step : scenario.steps) {
    if (step.section == read.section && step.key == read.key)
      value = step.value;
  }
  return value;
}

TEST(ProfileDifferential, SettingsStoreAgreesWithTheSystemsProfileFunctions) {
  ASSERT_EQ(GetACP(), 1251u) << "the scenarios hold Windows-1251 bytes";
  TempFolder folder;

  // The file an older launcher left: its close sequence, with clear-text
  // passwords, written by the system's functions.
  const std::filesystem::path olderPath = folder.path() / L"older.ini";
  SystemApply(olderPath, OlderCloseSequence());
  const std::string olderFile = ReadBytes(olderPath);
  ASSERT_FALSE(olderFile.empty());

  std::vector<Row> rows;
  int number = 0;
  for (const Scenario &scenario : Scenarios(olderFile)) {
    SCOPED_TRACE(scenario.name);
    ++number;
    const std::filesystem::path systemFile = folder.path() / ("system-" + std::to_string(number) + ".ini");
    const std::filesystem::path ourFile = folder.path() / ("ours-" + std::to_string(number) + ".ini");
    if (scenario.start) {
      WriteBytes(systemFile, *scenario.start);
      WriteBytes(ourFile, *scenario.start);
    }
    SystemApply(systemFile, scenario.steps);
    StoreApply(ourFile, scenario.steps);

    Row row{scenario.name};
    for (const Read &read : ReadsOf(scenario)) {
      ++row.reads;
      const std::string system = SystemRead(systemFile, read);
      const std::string ours = StoreRead(ourFile, read);
      const std::string systemOnOurs = SystemRead(ourFile, read);
      const std::string oursOnSystem = StoreRead(systemFile, read);
      const std::string where = read.section + "/" + read.key;

      const std::optional<std::string> typed = LastWritten(scenario, read);
      if (typed && KeptOnlyByUs(*typed, scenario.start && IsUnicodeFile(*scenario.start))) {
        // Ours keeps what was typed; the system's own writer does not.
        ++row.keptAsTyped;
        std::printf("[%s] %s typed \"%s\": the system's own round trip \"%s\", ours \"%s\", the system on our "
                    "file \"%s\"\n",
                    scenario.name.c_str(), where.c_str(), Shown(*typed).c_str(), Shown(system).c_str(),
                    Shown(ours).c_str(), Shown(systemOnOurs).c_str());
        EXPECT_EQ(ours, typed->substr(0, kReadBuffer - 1)) << where;
        EXPECT_EQ(systemOnOurs, ours) << where << ": the system's reader on our file";
        if (ours != typed->substr(0, kReadBuffer - 1) || systemOnOurs != ours)
          ++row.valueMismatches;
      } else {
        EXPECT_EQ(ours, system) << where
                                << "\nfile at the start: " << (scenario.start ? Shown(*scenario.start) : "(none)");
        if (ours != system)
          ++row.valueMismatches;
        EXPECT_EQ(systemOnOurs, ours) << where << ": the system's reader on our file";
        if (systemOnOurs != ours)
          ++row.crossMismatches;
      }
      EXPECT_EQ(oursOnSystem, system) << where << ": our reader on the system's file";
      if (oursOnSystem != system)
        ++row.crossMismatches;
    }

    const std::string systemBytes = ReadBytes(systemFile);
    const std::string ourBytes = ReadBytes(ourFile);
    if (scenario.sameBytes) {
      EXPECT_EQ(Shown(ourBytes, 100000), Shown(systemBytes, 100000))
          << "file at the start: " << (scenario.start ? Shown(*scenario.start) : "(none)");
      row.bytes = ourBytes == systemBytes ? "identical" : "DIFFER";
    } else {
      row.bytes = ourBytes == systemBytes ? "identical" : "values only (by design)";
      if (ourBytes != systemBytes) {
        std::printf("[%s] by design, the files differ:\n  system: %s\n  ours:   %s\n", scenario.name.c_str(),
                    Shown(systemBytes).c_str(), Shown(ourBytes).c_str());
      }
    }
    rows.push_back(row);
  }

  std::printf("%s", Table(rows).c_str());
  std::fflush(stdout);
}

} // namespace
} // namespace velkrin

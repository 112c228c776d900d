#pragma once

#include <span>
#include <string>

namespace velkrin {

// Everything the launcher remembers between runs: the game folder, the
// language, whether the run options are kept, the run options of the three
// launch tabs and the two passwords. A plain value: Setting.ini is read into
// it and written from it (OptionsModel), and the main window shows it and
// gives it back (the binder in ui/main). Its defaults are the table's
// (DefaultOptions()).
struct LauncherOptions {
  std::u16string folderPath;
  bool saveRunOptions = false;
  int language = 0;            // the position in the language list (-1: none)
  std::u16string languageFile; // the chosen language's file name

  std::u16string serverPlayerName;
  std::u16string serverName;
  int serverMap = 0;
  int serverWeather = 0;
  std::u16string serverRotate;
  std::u16string playerCount;
  std::u16string serverPassword;
  int serverGameMode = 0;

  std::u16string clientPlayerName;
  int clientMap = 0;
  int clientWeather = 0;
  std::u16string clientRotate;
  std::u16string serverAddress;
  std::u16string clientPassword;
  int clientGameMode = 0;

  std::u16string singleRunOptions;

  // The launch switches (for all three modes).
  bool build = false;
  bool notCatchInput = false;
  bool prefetch = false;

  bool operator==(const LauncherOptions &) const = default;
};

// How an option is kept.
enum class OptionType {
  Text,    // a text, kept as typed
  Integer, // a number: a list's position (-1 when nothing is selected)
  Flag,    // kept as 1 or 0
  Secret,  // a password: kept in the user's secret store, never in Setting.ini
};

// Which close writes an option.
enum class OptionScope {
  Always,     // every close
  RunOptions, // only while saveRunOptions is on; read at every start
};

// One remembered option: where Setting.ini keeps it (the secret store keeps
// a Secret under "section/key"), the member that holds it and its default.
// Exactly one of text, integer and flag is set, as type says (text for a
// Secret).
struct OptionRow {
  const char16_t *section;
  const char16_t *key;
  OptionType type;
  OptionScope scope;
  std::u16string LauncherOptions::*text = nullptr;
  int LauncherOptions::*integer = nullptr;
  bool LauncherOptions::*flag = nullptr;
  const char16_t *textDefault = u"";
  int numberDefault = 0; // an Integer's, and a Flag's (0 or 1)
};

// Every remembered option, in the order the start-up reads them and the
// close writes them.
std::span<const OptionRow> OptionRows();

// Every option at its default: what a launcher without Setting.ini shows.
LauncherOptions DefaultOptions();

// Whether a and b hold the same value of row.
bool SameValue(const OptionRow &row, const LauncherOptions &a, const LauncherOptions &b);

// Whether a close with now remembers row: the run options only while now
// keeps them.
bool RememberedAtClose(const OptionRow &row, const LauncherOptions &now);

} // namespace velkrin

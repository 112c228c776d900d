/*
 * Ties each member of LauncherOptions to its section, key, type, scope and default in one constant
 * table, and offers the functions that work through it. A row holds a pointer to a member, so a
 * loop over the rows can set, compare, load or save options without naming them. The row's type
 * decides which of its three member pointers may be used, and each switch follows it. The table
 * holds no current values; those are in the LauncherOptions a caller passes.
 */
#include "settings/LauncherOptions.h"

namespace velkrin {

namespace {

constexpr auto Text = OptionType::Text;
constexpr auto Integer = OptionType::Integer;
constexpr auto Flag = OptionType::Flag;
constexpr auto Secret = OptionType::Secret;
constexpr auto Always = OptionScope::Always;
constexpr auto RunOptions = OptionScope::RunOptions;
using O = LauncherOptions;

// The initialisers are positional and must follow the field order of OptionRow. These helpers set
// the two unused pointers to null and let the compiler check that the member suits the type.
constexpr OptionRow TextRow(const char16_t *section, const char16_t *key, OptionScope scope, std::u16string O::*member,
                            const char16_t *byDefault) {
  return {section, key, Text, scope, member, nullptr, nullptr, byDefault, 0};
}
// Both passwords have the key "Password"; the section alone tells them apart.
constexpr OptionRow SecretRow(const char16_t *section, std::u16string O::*member) {
  return {section, u"Password", Secret, RunOptions, member, nullptr, nullptr, u"", 0};
}
// An integer's default is 0, the first position of a list.
constexpr OptionRow IntegerRow(const char16_t *section, const char16_t *key, OptionScope scope, int O::*member) {
  return {section, key, Integer, scope, nullptr, member, nullptr, u"", 0};
}
constexpr OptionRow FlagRow(const char16_t *section, const char16_t *key, OptionScope scope, bool O::*member,
                            bool byDefault) {
  return {section, key, Flag, scope, nullptr, nullptr, member, u"", byDefault ? 1 : 0};
}

// The order matters: OptionsModel::close stops at the first value it cannot stage, and the rows
// after it are not written. A section and key together must be unique, as "PlayerName" stands in
// two sections. A new member without a row is neither loaded, saved nor compared by SameValue.
constexpr OptionRow kRows[] = {
    TextRow(u"main", u"FolderPath", Always, &O::folderPath, u"C:\\games\\Velkrin"),
    FlagRow(u"main", u"SaveRunOptions", Always, &O::saveRunOptions, true),
    IntegerRow(u"main", u"Language", Always, &O::language),
    // The chosen language's file, so that the same language is chosen again
    // when files are added before it; the position stays for older
    // launchers.
    TextRow(u"main", u"LanguageFile", Always, &O::languageFile, u""),

    TextRow(u"ServerOptions", u"PlayerName", RunOptions, &O::serverPlayerName, u"You name"),
    TextRow(u"ServerOptions", u"ServerName", RunOptions, &O::serverName, u"ferolt"),
    IntegerRow(u"ServerOptions", u"MapName", RunOptions, &O::serverMap),
    IntegerRow(u"ServerOptions", u"Weather", RunOptions, &O::serverWeather),
    TextRow(u"ServerOptions", u"Rotate", RunOptions, &O::serverRotate, u"1.0"),
    TextRow(u"ServerOptions", u"PlayerCount", RunOptions, &O::playerCount, u"8"),
    SecretRow(u"ServerOptions", &O::serverPassword),
    IntegerRow(u"ServerOptions", u"GameMode", RunOptions, &O::serverGameMode),

    TextRow(u"ClientOptions", u"PlayerName", RunOptions, &O::clientPlayerName, u"You name"),
    IntegerRow(u"ClientOptions", u"MapName", RunOptions, &O::clientMap),
    IntegerRow(u"ClientOptions", u"Weather", RunOptions, &O::clientWeather),
    TextRow(u"ClientOptions", u"Rotate", RunOptions, &O::clientRotate, u"1.0"),
    TextRow(u"ClientOptions", u"IP", RunOptions, &O::serverAddress, u"127.0.0.1"),
    SecretRow(u"ClientOptions", &O::clientPassword),
    IntegerRow(u"ClientOptions", u"GameMode", RunOptions, &O::clientGameMode),

    TextRow(u"Single", u"RunOptions", RunOptions, &O::singleRunOptions,
            u"-ltx user_net.ltx -external -nocache -start "
            u"Server(testers_mp_railroad/single)client(localhost/name=player)"),

    // The switches apply to all three modes but live with the server's
    // options.
    FlagRow(u"ServerOptions", u"Build", RunOptions, &O::build, false),
    FlagRow(u"ServerOptions", u"Input", RunOptions, &O::notCatchInput, false),
    FlagRow(u"ServerOptions", u"Prefetch", RunOptions, &O::prefetch, true),
};

} // namespace

std::span<const OptionRow> OptionRows() { return kRows; }

// The table overrides the initialisers in the struct: prefetch starts as false there and leaves
// here as true, since its row's numberDefault is 1.
LauncherOptions DefaultOptions() {
  LauncherOptions options;
  for (const OptionRow &row : kRows) {
    switch (row.type) {
    case Text:
    case Secret:
      options.*row.text = row.textDefault;
      break;
    case Integer:
      options.*row.integer = row.numberDefault;
      break;
    case Flag:
      options.*row.flag = row.numberDefault != 0;
      break;
    }
  }
  return options;
}

// Only the pointer that fits the type may be followed; the other two are null. Passwords compare
// as texts.
bool SameValue(const OptionRow &row, const LauncherOptions &a, const LauncherOptions &b) {
  switch (row.type) {
  case Text:
  case Secret:
    return a.*row.text == b.*row.text;
  case Integer:
    return a.*row.integer == b.*row.integer;
  case Flag:
    return a.*row.flag == b.*row.flag;
  }
  return false;
}

// The switch is taken from the values at the close, not from the file. SaveRunOptions itself has
// the scope Always, so turning it off is still remembered, while a row such as "PlayerName" is
// then passed over.
bool RememberedAtClose(const OptionRow &row, const LauncherOptions &now) {
  return row.scope != OptionScope::RunOptions || now.saveRunOptions;
}

} // namespace velkrin

#include "platform/GameFolder.h"

#include "platform/HomeFolder.h"
#include "platform/Unicode.h"
#include "platform/WindowsNames.h"

#include <cstdlib>
#include <cwctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <locale.h>

namespace velkrin {

GameFolderFault CheckGameFolder(const std::filesystem::path &folder) {
  namespace fs = std::filesystem;
  if (folder.native().find('\0') != std::string::npos)
    return GameFolderFault::HoldsNul;
  std::error_code error;
  if (!fs::is_directory(folder, error))
    return GameFolderFault::None;
  // Wine is given the path as the launcher names it (from the launcher's
  // folder when it is relative), and as the system resolves its links (the
  // working folder).
  const fs::path named = fs::absolute(folder, error).lexically_normal();
  if (!error && WindowsCannotHoldPath(named.native()))
    return GameFolderFault::NameWindowsCannotHold;
  const fs::path resolved = fs::canonical(folder, error);
  if (!error && WindowsCannotHoldPath(resolved.native()))
    return GameFolderFault::NameWindowsCannotHold;
  return GameFolderFault::None;
}

namespace {

// The Wine prefix the game is started in, as Wine finds it: WINEPREFIX, else
// .wine in the home folder. Empty when there is none Wine would take (Wine
// refuses a relative WINEPREFIX).
std::filesystem::path WinePrefix() {
  if (const char *prefix = std::getenv("WINEPREFIX"); prefix && prefix[0] != '\0') {
    const std::filesystem::path named = prefix;
    return named.is_absolute() ? named : std::filesystem::path();
  }
  const std::filesystem::path home = HomeFolder(std::getenv("HOME"));
  return home.empty() ? home : home / ".wine";
}

// One UTF-16 unit in upper case, as Wine compares file names (its table is
// Unicode's simple case mapping, which the C library's UTF-8 locale holds
// too). Without that locale only ASCII letters are folded.
char16_t UpperCaseUnit(char16_t unit) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (unit >= u'a' && unit <= u'z')
    return static_cast<char16_t>(unit - u'a' + u'A');
  if (unit < 0x80 || IsSurrogate(unit) || utf8 == locale_t{})
    return unit;
  const auto upper = towupper_l(static_cast<wint_t>(unit), utf8);
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  const std::u16string left = Utf16FromUtf8(a);
  const std::u16string right = Utf16FromUtf8(b);
  if (left.size() != right.size())
    return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (UpperCaseUnit(left[i]) != UpperCaseUnit(right[i]))
      return false;
  }
  return true;
}

// The entry of folder that Wine opens for name: the name itself when it is
// there, else the first entry whose name differs only in case.
std::optional<std::string> FindAsWineDoes(const std::filesystem::path &folder, const std::string &name) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, error)))
    return name;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::string found = entry->path().filename().native();
    if (SameNameIgnoringCase(found, name))
      return found;
  }
  return std::nullopt;
}

// "X:\" or "X:/" (X a letter) of the alphabet: a path from a drive's root.
bool StartsWithDrive(const std::string &text) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return text.size() >= 3 && isLetter(text[0]) && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

// A path with a drive letter ("C:\games\Velkrin", "d:/Velkrin") as Wine
// takes it: the drive is the link of that letter in the prefix's dosdevices
// folder, "." and ".." are taken from the text alone, as Windows takes
// them, and each name is found as Wine finds it. From the first name that is not
// there on, the rest is kept as typed. Nothing when the text names no drive
// or the prefix has no such drive.
std::optional<std::filesystem::path> WineDriveFolder(const std::string &text) {
  if (!StartsWithDrive(text))
    return std::nullopt;
  const std::filesystem::path prefix = WinePrefix();
  if (prefix.empty())
    return std::nullopt;
  const char letter = text[0] >= 'A' && text[0] <= 'Z' ? static_cast<char>(text[0] - 'A' + 'a') : text[0];
  std::error_code error;
  std::filesystem::path folder = std::filesystem::canonical(prefix / "dosdevices" / std::string{letter, ':'}, error);
  if (error)
    return std::nullopt;

  std::vector<std::string> names;
  std::size_t start = 3;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\\/", start);
    if (end == std::string::npos)
      end = text.size();
    std::string name = text.substr(start, end - start);
    if (name == "..") {
      if (!names.empty())
        names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(std::move(name));
    }
    start = end + 1;
  }
  bool there = true;
  for (const std::string &name : names) {
    std::optional<std::string> found = there ? FindAsWineDoes(folder, name) : std::nullopt;
    there = found.has_value();
    folder /= found ? *found : name;
  }
  return folder;
}

} // namespace

std::filesystem::path GameFolderPath(const std::filesystem::path &typed) {
  const std::string &text = typed.native();
  if (std::optional<std::filesystem::path> drive = WineDriveFolder(text))
    return *drive;
  if (!text.starts_with("~/"))
    return typed;
  std::filesystem::path home = HomeFolder(std::getenv("HOME"));
  if (home.empty())
    return typed; // no home folder to put in its place
  // The rest as typed, after the home folder and one separator.
  std::string folder = home.native();
  if (!folder.ends_with('/'))
    folder += '/';
  folder += text.substr(2);
  return folder;
}

std::filesystem::path GameFolderForBatch(const std::filesystem::path &typed) {
  return StartsWithDrive(typed.native()) ? typed : GameFolderPath(typed);
}

} // namespace velkrin

#include "platform/GameFolder.h"

#include "platform/HomeFolder.h"

#include "platform/WindowsNames.h"

#include <cstdlib>
#include <string>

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

std::filesystem::path GameFolderPath(const std::filesystem::path &typed) {
  const std::string &text = typed.native();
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

} // namespace velkrin

#include "platform/GameFolder.h"

#include "platform/WindowsNames.h"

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

} // namespace velkrin

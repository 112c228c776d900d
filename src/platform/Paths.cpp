/*
 * Settles where settings, languages and fonts lie, either from the program's folder or as the
 * caller gives them, and joins names onto a game folder.
 */
#include "platform/Paths.h"

#include <utility>

namespace velkrin {

LauncherFolders::LauncherFolders(const std::filesystem::path &exeFolder)
    : settings(exeFolder), languages(exeFolder / "Language"), fonts(exeFolder / "fonts") {}

LauncherFolders::LauncherFolders(std::filesystem::path settingsFolder, std::filesystem::path languageFolder,
                                 std::filesystem::path fontFolder, bool installedLayout)
    : settings(std::move(settingsFolder)), languages(std::move(languageFolder)), fonts(std::move(fontFolder)),
      installed(installedLayout) {}

std::filesystem::path JoinGamePath(const std::filesystem::path &folder, std::string_view name) {
  std::filesystem::path::string_type path = folder.native();
  // Added unconditionally, unlike operator/: an empty folder gives a path that starts with the
  // separator, and a name with a leading separator does not replace the folder.
  path += static_cast<std::filesystem::path::value_type>(kPathSeparator);
  for (const char c : name) // file names of the game: ASCII
    path += static_cast<std::filesystem::path::value_type>(c);
  return std::filesystem::path(std::move(path));
}

} // namespace velkrin

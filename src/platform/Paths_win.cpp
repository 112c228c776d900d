/*
 * Keeps everything beside the executable, so choosing the folders looks at neither the environment
 * nor the disk, and MakeSettingsFolder has nothing to create.
 */
#include "platform/Paths.h"

#include <vector>

#include <windows.h>

namespace velkrin {

std::filesystem::path ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return std::filesystem::current_path();
    // A name that does not fit is cut and reported with the full buffer size, so only a smaller
    // length is a whole name. Otherwise the buffer doubles, from 260 to 520 and on.
    if (length < buffer.size())
      return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
    buffer.resize(buffer.size() * 2);
  }
}

// On Windows the launcher is always a portable folder.
LauncherFolders ChooseLauncherFolders(const std::filesystem::path &exeFolder, const char *, const char *,
                                      const char *) {
  return LauncherFolders(exeFolder);
}

LauncherFolders FindLauncherFolders(const std::filesystem::path &exeFolder) { return LauncherFolders(exeFolder); }

bool MakeSettingsFolder(const LauncherFolders &) { return true; }

bool MakePrivateFolder(const std::filesystem::path &folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

} // namespace velkrin

#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velkrin {

std::filesystem::path ExecutableFolder() {
#ifdef _WIN32
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return std::filesystem::current_path();
    if (length < buffer.size())
      return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
    buffer.resize(buffer.size() * 2);
  }
#else
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path();
  return exe.parent_path();
#endif
}

LauncherFolders::LauncherFolders(const std::filesystem::path &exeFolder)
    : settings(exeFolder), languages(exeFolder / "Language"), fonts(exeFolder / "fonts") {}

LauncherFolders::LauncherFolders(std::filesystem::path settingsFolder, std::filesystem::path languageFolder,
                                 std::filesystem::path fontFolder, bool installedLayout)
    : settings(std::move(settingsFolder)), languages(std::move(languageFolder)), fonts(std::move(fontFolder)),
      installed(installedLayout) {}

#ifdef _WIN32

LauncherFolders ChooseLauncherFolders(const std::filesystem::path &exeFolder, const char *, const char *) {
  return LauncherFolders(exeFolder);
}

LauncherFolders FindLauncherFolders(const std::filesystem::path &exeFolder) { return LauncherFolders(exeFolder); }

bool MakeSettingsFolder(const LauncherFolders &) { return true; }

#else

namespace {

bool isFolder(const std::filesystem::path &path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The user's configuration folder, by the XDG base directory rules: a
// relative XDG_CONFIG_HOME is ignored.
std::filesystem::path configHome(const char *xdgConfigHome, const char *home) {
  if (xdgConfigHome && xdgConfigHome[0] == '/')
    return xdgConfigHome;
  std::filesystem::path homeFolder;
  if (home && home[0] != '\0') {
    homeFolder = home;
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
      homeFolder = found->pw_dir;
  }
  return homeFolder / ".config";
}

} // namespace

LauncherFolders ChooseLauncherFolders(const std::filesystem::path &exeFolder, const char *xdgConfigHome,
                                      const char *home) {
  const LauncherFolders portable(exeFolder);
  if (isFolder(portable.languages))
    return portable;
  const std::filesystem::path share = exeFolder.parent_path() / "share" / kInstalledName;
  if (!isFolder(share / "Language"))
    return portable;
  return LauncherFolders(configHome(xdgConfigHome, home) / kInstalledName, share / "Language", share / "fonts", true);
}

LauncherFolders FindLauncherFolders(const std::filesystem::path &exeFolder) {
  return ChooseLauncherFolders(exeFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool MakeSettingsFolder(const LauncherFolders &folders) {
  if (!folders.installed || isFolder(folders.settings))
    return true;
  // Each missing folder from the top down, private to the user as the XDG
  // rules ask.
  std::filesystem::path made;
  for (const auto &part : folders.settings) {
    made /= part;
    if (!isFolder(made) && ::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return isFolder(folders.settings);
}

#endif

std::filesystem::path JoinGamePath(const std::filesystem::path &folder, std::string_view name) {
  std::filesystem::path::string_type path = folder.native();
  path += static_cast<std::filesystem::path::value_type>(kPathSeparator);
  for (const char c : name) // file names of the game: ASCII
    path += static_cast<std::filesystem::path::value_type>(c);
  return std::filesystem::path(std::move(path));
}

} // namespace velkrin

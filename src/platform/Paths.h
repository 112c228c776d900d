#pragma once

#include <filesystem>
#include <string_view>

namespace velkrin {

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// Where the launcher keeps its files.
struct LauncherFolders {
  // The portable layout: Setting.ini, Language/ and fonts/ beside the
  // executable in exeFolder.
  LauncherFolders(const std::filesystem::path &exeFolder); // NOLINT: a folder is a portable layout
  LauncherFolders(std::filesystem::path settingsFolder, std::filesystem::path languageFolder,
                  std::filesystem::path fontFolder, bool installed);

  std::filesystem::path settings;  // holds Setting.ini
  std::filesystem::path languages; // the language files
  std::filesystem::path fonts;     // the fonts shipped with the launcher
  bool installed = false;          // an installed launcher, not a portable folder
  // The user's own language files, beside the shipped ones; a file of the
  // same name as a shipped one is the user's. Empty where the user writes
  // into the language folder itself (a portable folder).
  std::filesystem::path userLanguages;
};

// The name of the launcher's folders in an installed layout.
inline constexpr char kInstalledName[] = "velkrin-launcher";

// The folders of a launcher whose executable is in exeFolder:
// - a portable folder (Language/ beside the executable, or no installed
//   layout around it) keeps everything beside the executable, as on Windows
//   always;
// - an installed launcher (on Linux: bin/velkrin-launcher with
//   share/velkrin-launcher/Language/ beside bin/) reads its languages and
//   fonts from share/velkrin-launcher/ and keeps Setting.ini in the user's
//   configuration folder, $XDG_CONFIG_HOME/velkrin-launcher/ (by default
//   ~/.config/velkrin-launcher/); the user's own language files are in
//   $XDG_DATA_HOME/velkrin-launcher/Language/ (by default
//   ~/.local/share/velkrin-launcher/Language/).
// xdgConfigHome, home and xdgDataHome are the values of XDG_CONFIG_HOME,
// HOME and XDG_DATA_HOME (null when unset).
LauncherFolders ChooseLauncherFolders(const std::filesystem::path &exeFolder, const char *xdgConfigHome,
                                      const char *home, const char *xdgDataHome = nullptr);

// ChooseLauncherFolders with this process's environment.
LauncherFolders FindLauncherFolders(const std::filesystem::path &exeFolder);

// Creates the settings folder of an installed launcher when it is missing
// (readable by the user only); a portable folder is left as it is. Returns
// false when it could not be made (the close then says it cannot write).
bool MakeSettingsFolder(const LauncherFolders &folders);

// Makes folder, and each missing folder above it, readable by the user only
// (as the XDG rules ask of a user's data and configuration folders). True
// when it is there afterwards.
bool MakePrivateFolder(const std::filesystem::path &folder);

// The platform's folder separator inside texts that name files: '\' on
// Windows, '/' on Linux. Texts handed to the game keep their backslashes;
// this is only for paths the launcher itself opens or starts.
inline constexpr char kPathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// GameFolder + separator + name, with the folder used exactly as typed (a
// typed trailing separator stays, so it then stands twice).
std::filesystem::path JoinGamePath(const std::filesystem::path &folder, std::string_view name);

} // namespace velkrin

#pragma once

namespace velkrin {

// Marks this process as a running launcher for as long as it runs. On
// Windows that is a named mutex, kRunningMarkName in the session's
// namespace, which the installer (resources/velkrin-launcher.nsi) looks for
// before it installs over, upgrades or removes the launcher: Windows keeps
// the files of a running program locked. Elsewhere nothing is marked.
void MarkLauncherRunning();

// The mutex's name; the installer names the same one.
inline constexpr wchar_t kRunningMarkName[] = L"Local\\Velkrin Launcher running";

} // namespace velkrin

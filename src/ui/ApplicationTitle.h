#pragma once

namespace velkrin {

inline constexpr const char *kApplicationTitle = "Launcher Velkrin Build 2215";

// The name of the installed desktop entry, icon and AppStream metadata
// (VELKRIN_APP_ID in src/app/CMakeLists.txt, and the files in resources/).
inline constexpr const char *kDesktopEntryName = "io.github.velkrin.Launcher";

} // namespace velkrin

#pragma once

#include "platform/Paths.h"

namespace velkrin {

// The program entry: the window framework, the application title, the main
// window (whose creation runs the start-up sequence), the hidden language
// editor, then the message loop until the main window closes. locations says
// where Setting.ini, the language files and the fonts are found.
int RunLauncher(int &argc, char **argv, const LauncherFolders &locations);

} // namespace velkrin

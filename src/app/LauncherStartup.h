#pragma once

#include "platform/Paths.h"

#include <functional>

namespace velkrin {

class TfrmLanguageEditor;
class TfrmMain;

// Ways to look into the start without changing it (the start-up benchmark
// uses them).
struct LauncherStartHooks {
  // Called after each step of the start with the step's name: "qapp",
  // "appearance", "services", "mainwindow", "editor", "show".
  std::function<void(const char *step)> stepDone;
  // Called with both windows just before the main window is shown.
  std::function<void(TfrmMain &, TfrmLanguageEditor &)> beforeShow;
};

// The program entry: the window framework, the application title, the main
// window (whose creation runs the start-up sequence), the hidden language
// editor, then the message loop until the main window closes. locations says
// where Setting.ini, the language files and the fonts are found.
int RunLauncher(int &argc, char **argv, const LauncherFolders &locations, const LauncherStartHooks &hooks = {});

} // namespace velkrin

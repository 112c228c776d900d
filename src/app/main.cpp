#include "app/LauncherStartup.h"
#include "platform/Paths.h"
#include "platform/RunningMark.h"

int main(int argc, char *argv[]) {
  // Before anything else: an installer asks the player to close it.
  velkrin::MarkLauncherRunning();
  const velkrin::LauncherFolders locations = velkrin::FindLauncherFolders(velkrin::ExecutableFolder());
  // An installed launcher keeps Setting.ini in the user's configuration
  // folder; should it not be made, the close says it cannot write there.
  velkrin::MakeSettingsFolder(locations);
  return velkrin::RunLauncher(argc, argv, locations);
}

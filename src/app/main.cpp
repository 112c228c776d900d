#include "app/LauncherStartup.h"
#include "platform/Paths.h"

int main(int argc, char *argv[]) { return velkrin::RunLauncher(argc, argv, velkrin::ExecutableFolder()); }

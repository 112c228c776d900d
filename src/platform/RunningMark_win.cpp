#include "platform/RunningMark.h"

#include <windows.h>

namespace velkrin {

// The handle stays open until the process ends; Windows then closes it, and
// the mutex goes with the last launcher.
void MarkLauncherRunning() { CreateMutexW(nullptr, FALSE, kRunningMarkName); }

} // namespace velkrin

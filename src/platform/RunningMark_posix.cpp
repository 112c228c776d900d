#include "platform/RunningMark.h"

namespace velkrin {

// Packages are replaced by the package manager, which needs no mark.
void MarkLauncherRunning() {}

} // namespace velkrin

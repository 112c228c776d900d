/*
 * Creates no style object, so there is nothing to release.
 */
#include "platform/qt/BaseStyle.h"

namespace velkrin {

QStyle *LauncherBaseStyle() { return nullptr; }

} // namespace velkrin

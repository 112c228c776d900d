#pragma once

class QStyle;

namespace velkrin {

// The style the launcher's own look is drawn over: the system's own on
// Windows (null: the application's default), Qt's Windows style elsewhere,
// so the window looks as its players know it from Windows.
QStyle *LauncherBaseStyle();

} // namespace velkrin

#pragma once

#include <cstdint>

class QStyle;
class QWidget;

namespace velkrin {

// The style the launcher's own look is drawn over: the system's own on
// Windows (null: the application's default), Qt's Windows style elsewhere,
// so the window looks as its players know it from Windows.
QStyle *LauncherBaseStyle();

// The handle the system's start takes as the owner of what it shows (the
// Windows shell's error boxes); 0 where the start takes none.
std::uintptr_t StartOwnerHandle(QWidget *window);

} // namespace velkrin

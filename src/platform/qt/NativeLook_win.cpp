/*
 * Hands out the widget's native handle, which winId() creates if none exists yet.
 */
#include "platform/qt/NativeLook.h"

#include <QWidget>

namespace velkrin {

QStyle *LauncherBaseStyle() { return nullptr; }

// window must not be null.
std::uintptr_t StartOwnerHandle(QWidget *window) { return static_cast<std::uintptr_t>(window->winId()); }

} // namespace velkrin

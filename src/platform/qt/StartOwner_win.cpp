#include "platform/qt/StartOwner.h"

#include <QWidget>

namespace velkrin {

// No window (a start made outside one): the shell's boxes then have no owner.
std::uintptr_t StartOwnerHandle(QWidget *window) { return window ? static_cast<std::uintptr_t>(window->winId()) : 0; }

} // namespace velkrin

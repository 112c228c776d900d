#include "platform/qt/StartOwner.h"

#include <QWidget>

namespace velkrin {

std::uintptr_t StartOwnerHandle(QWidget *window) { return static_cast<std::uintptr_t>(window->winId()); }

} // namespace velkrin

/*
 * Creates a new Qt "Windows" style on each call; starts get no owner.
 */
#include "platform/qt/NativeLook.h"

#include <QStyleFactory>

namespace velkrin {

QStyle *LauncherBaseStyle() { return QStyleFactory::create(QStringLiteral("Windows")); }

std::uintptr_t StartOwnerHandle(QWidget *) { return 0; }

} // namespace velkrin

/*
 * Creates a new Qt style by name; the caller owns it.
 */
#include "platform/qt/BaseStyle.h"

#include <QStyleFactory>

namespace velkrin {

QStyle *LauncherBaseStyle() { return QStyleFactory::create(QStringLiteral("Windows")); }

} // namespace velkrin

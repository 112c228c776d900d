#include "ui/widgets/AccessibleWindows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace velkrin {

namespace {

// Qt asks the factories with each class name of the object in turn, from
// its own class up; a window class of the launcher itself is asked for as
// "QWidget".
QAccessibleInterface *WindowFactory(const QString &className, QObject *object) {
  if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
    return nullptr;
  auto *widget = static_cast<QWidget *>(object);
  if (!widget->isWindow() || widget->windowType() != Qt::Window)
    return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void InstallAccessibleWindows() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  QAccessible::installFactory(WindowFactory);
}

} // namespace velkrin

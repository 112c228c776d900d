#include "platform/qt/GlibMainContext.h"

#include <QAbstractEventDispatcher>
#include <QLibrary>

namespace velkrin {

// GLib is already loaded (Qt uses it), so its function is looked up rather
// than linked.
GlibIteration GlibIterationIfNeeded() {
  const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher != nullptr && dispatcher->inherits("QEventDispatcherGlib"))
    return nullptr;
  static const GlibIteration iteration = [] {
    QLibrary glib(QStringLiteral("glib-2.0"), 0);
    return reinterpret_cast<GlibIteration>(glib.resolve("g_main_context_iteration"));
  }();
  return iteration;
}

} // namespace velkrin

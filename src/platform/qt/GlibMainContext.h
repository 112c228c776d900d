#pragma once

namespace velkrin {

// libsecret answers through GLib's default main context. Qt's GLib event
// dispatcher runs that context; with any other dispatcher (QT_NO_GLIB set)
// nothing would, and every job of the secret store, even one without a
// store, would wait for ever. A wait then runs the context itself.

// g_main_context_iteration(context, mayBlock).
using GlibIteration = int (*)(void *context, int mayBlock);

// GLib's iteration of a main context when this thread's event dispatcher
// does not run GLib's default one; null when it does, or where the secret
// store does not answer through GLib.
GlibIteration GlibIterationIfNeeded();

} // namespace velkrin

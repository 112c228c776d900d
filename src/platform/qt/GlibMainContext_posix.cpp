#include "platform/qt/GlibMainContext.h"

namespace velkrin {

// A system whose secret store does not answer through GLib (the keychain of
// macOS): nothing to run.
GlibIteration GlibIterationIfNeeded() { return nullptr; }

} // namespace velkrin

#include "platform/Memory.h"

namespace velkrin {

// A system without a way to ask for large pages: the buffer keeps the
// ordinary ones.
void PreferLargePages(std::string &) {}

} // namespace velkrin

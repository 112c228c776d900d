#include "platform/Memory.h"

namespace velkrin {

// Windows gives large pages only to a program holding the right to lock
// memory; the buffer keeps the usual pages.
void PreferLargePages(std::string &) {}

} // namespace velkrin

/*
 * Leaves folder_ empty, so mounted() is false and the reason is in why_.
 */
#include "support/SmallDisk.h"

namespace velkrin::test {

SmallDisk::SmallDisk() : why_("no small disk can be mounted on Windows") {}

SmallDisk::~SmallDisk() = default;

bool SmallDisk::Fill() const { return false; }

} // namespace velkrin::test

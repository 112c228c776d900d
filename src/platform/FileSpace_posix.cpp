#include "platform/FileSpace.h"

namespace velkrin {

// A system without the reservation: a full disk shows while writing.
int ReserveFileSpace(int, std::uint64_t) { return 0; }

} // namespace velkrin

#pragma once

#include <cstdint>

class QWidget;

namespace velkrin {

// The handle the system's start takes as the owner of what it shows (the
// Windows shell's error boxes); 0 where the start takes none.
std::uintptr_t StartOwnerHandle(QWidget *window);

} // namespace velkrin

/*
 * Answers 0 without looking at the window, even for null.
 */
#include "platform/qt/StartOwner.h"

namespace velkrin {

std::uintptr_t StartOwnerHandle(QWidget *) { return 0; }

} // namespace velkrin

/*
 * Closes a failure's wording with a full stop; empty text becomes ".".
 */
#include "platform/IoResult.h"

namespace velkrin {

std::string UnforeseenErrorText(std::string wording) {
  if (wording.empty() || wording.back() != '.')
    wording += '.';
  return wording;
}

} // namespace velkrin

#pragma once

// A QString from a UTF-8 literal, for the tests' Russian and English texts:
// u("Ошибка") reads as the text it holds, whatever the compiler's character
// set.

#include <QString>

namespace velkrin::testing {

inline QString u(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace velkrin::testing

/*
 * Hands an AnsiString's bytes, uncopied, to the converter for byte views.
 */
#include "platform/CodePage.h"

namespace velkrin {

std::u16string Utf16FromAnsi(const AnsiString &text) { return Utf16FromAnsiBytes(text.bytes()); }

} // namespace velkrin

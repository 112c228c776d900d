#pragma once

#include "platform/AnsiText.h"
#include "platform/CodePage.h"

#include <QString>

namespace velkrin {

// Widgets hold QStrings; the rest of the program holds AnsiString. These two
// are the crossing, in both directions.
inline AnsiString ToAnsi(const QString &text) { return AnsiFromUtf16(text.toStdU16String()); }

inline QString FromAnsi(const AnsiString &text) { return QString::fromStdU16String(Utf16FromAnsi(text)); }

} // namespace velkrin

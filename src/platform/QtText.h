#pragma once

#include "platform/AnsiText.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QString>

#include <filesystem>

namespace velkrin {

// Widgets hold QStrings; the rest of the program holds AnsiString. These two
// are the crossing, in both directions.
inline AnsiString ToAnsi(const QString &text) { return AnsiFromUtf16(text.toStdU16String()); }

inline QString FromAnsi(const AnsiString &text) { return QString::fromStdU16String(Utf16FromAnsi(text)); }

// The file a dialog chose, as a path for the file functions.
inline std::filesystem::path PathFromQString(const QString &file) {
#ifdef _WIN32
  return std::filesystem::path(file.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

} // namespace velkrin

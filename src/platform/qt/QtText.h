#pragma once

#include "platform/AnsiText.h"
#include "platform/CodePage.h"

#include <QString>

#include <filesystem>

namespace velkrin {

// Widgets hold QStrings; the command lines, the batch line and the language
// files are in the program's code page. These two are that crossing, in both
// directions.
inline AnsiString ToAnsi(const QString &text) { return AnsiFromUtf16(text.toStdU16String()); }

inline QString FromAnsi(const AnsiString &text) { return QString::fromStdU16String(Utf16FromAnsi(text)); }

// Paths never pass through the code page: a folder name with letters the code
// page lacks names the same folder on the way in and on the way out. On Linux
// a path is UTF-8 bytes; these never throw, whatever the text or the bytes
// hold.
inline std::filesystem::path PathFromText(const QString &text) {
#ifdef Q_OS_WIN
  return std::filesystem::path(text.toStdWString());
#else
  return std::filesystem::path(text.toStdString());
#endif
}

inline QString TextFromPath(const std::filesystem::path &path) {
#ifdef Q_OS_WIN
  return QString::fromStdWString(path.native());
#else
  return QString::fromStdString(path.native());
#endif
}

} // namespace velkrin

#pragma once

#include <QString>

#include <filesystem>

namespace velkrin {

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

/*
 * Copies UTF-16 units as they are, since wchar_t is 16 bits on Windows, like QChar.
 */
#include "platform/qt/QtText.h"

namespace velkrin {

std::filesystem::path PathFromText(const QString &text) { return std::filesystem::path(text.toStdWString()); }

QString TextFromPath(const std::filesystem::path &path) { return QString::fromStdWString(path.native()); }

} // namespace velkrin

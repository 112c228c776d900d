/*
 * Goes through UTF-8 both ways: é becomes the bytes C3 A9 and comes back as é.
 */
#include "platform/qt/QtText.h"

namespace velkrin {

std::filesystem::path PathFromText(const QString &text) { return std::filesystem::path(text.toStdString()); }

QString TextFromPath(const std::filesystem::path &path) { return QString::fromStdString(path.native()); }

} // namespace velkrin

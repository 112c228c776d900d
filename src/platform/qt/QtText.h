#pragma once

#include <QString>

#include <filesystem>

namespace velkrin {

// Paths never pass through the code page: a folder name with letters the code
// page lacks names the same folder on the way in and on the way out. On
// Windows a path is UTF-16, as a QString; on Linux it is UTF-8 bytes. These
// never throw, whatever the text or the bytes hold.
std::filesystem::path PathFromText(const QString &text);
QString TextFromPath(const std::filesystem::path &path);

} // namespace velkrin

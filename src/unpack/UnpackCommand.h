#pragma once

#include "platform/AnsiText.h"
#include "platform/IoResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velkrin {

inline constexpr const char *kUnpackBatchName = "Unpack.bat";

// True when the two folder texts can stand in a one-line batch file (no line
// break, no byte 26, no NUL).
bool FitsOnOneBatchLine(std::u16string_view gameFolder, std::u16string_view extractFolder);

// The one line of Unpack.bat:
// "xrCompress.exe -diff " + game + " " + game + "\gamedata -out " + out + " pause",
// with the command interpreter's special characters in the folder texts
// written in their escaped form, and a path that holds a blank in double
// quotes, so that it reaches the tool as one argument. The line is written in the code page the
// command interpreter reads it in (see BatchCodePage.h).
std::u16string UnpackCommand(std::u16string_view gameFolder, std::u16string_view extractFolder);

// UnpackCommand in the code page the command interpreter reads the batch
// file in (see BatchCodePage.h); none when a folder holds a character that
// code page lacks: it would reach the tool as another folder.
std::optional<std::string> UnpackBatchLine(std::u16string_view gameFolder, std::u16string_view extractFolder);

// The number of that code page, for the player's message.
unsigned UnpackBatchCodePage();

// Writes line (already in the batch file's code page) + CR LF as the whole
// file, the old file or the whole new one; a link at its place is replaced
// by the file. OpenFailed when it cannot be created; Failed when writing or
// closing fails afterwards (the old file is then as it was).
IoResult WriteUnpackBatch(const std::filesystem::path &file, const std::string &line);

} // namespace velkrin

#pragma once

#include "platform/AnsiText.h"
#include "platform/IoResult.h"

#include <filesystem>

namespace velkrin {

inline constexpr const char *kUnpackBatchName = "Unpack.bat";

// True when the two folder texts can stand in a one-line batch file (no line
// break, no byte 26, no NUL).
bool FitsOnOneBatchLine(const AnsiString &gameFolder, const AnsiString &extractFolder);

// The one line of Unpack.bat:
// "xrCompress.exe -diff " + game + " " + game + "\gamedata -out " + out + " pause",
// with the command interpreter's special characters in the folder texts
// written in their escaped form.
AnsiString UnpackCommand(const AnsiString &gameFolder, const AnsiString &extractFolder);

// Writes line + CR LF as the whole file; a link at its place is replaced by
// the file. OpenFailed when it cannot be created; Failed when writing or
// closing fails afterwards.
IoResult WriteUnpackBatch(const std::filesystem::path &file, const AnsiString &line);

} // namespace velkrin

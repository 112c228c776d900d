#include "unpack/UnpackCommand.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace velkrin {

namespace {

// The command interpreter reads the batch line before the tool sees it: it
// would split the line at & and |, redirect at < and >, drop a lone ^ and
// expand %...%. Written as ^& ^| ^< ^> ^^ and %% these reach the tool as
// typed.
void appendForBatchLine(std::u16string &line, std::u16string_view folder) {
  for (const char16_t c : folder) {
    switch (c) {
    case u'&':
    case u'|':
    case u'<':
    case u'>':
    case u'^':
      line += u'^';
      line += c;
      break;
    case u'%':
      line += u"%%";
      break;
    default:
      line += c;
    }
  }
}

bool fitsOnOneLine(std::u16string_view text) { return text.find_first_of(u"\r\n\x1a") == std::u16string_view::npos; }

std::string wording(int error) { return std::generic_category().message(error); }

std::FILE *createFile(const std::filesystem::path &path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

} // namespace

bool FitsOnOneBatchLine(std::u16string_view gameFolder, std::u16string_view extractFolder) {
  return fitsOnOneLine(gameFolder) && fitsOnOneLine(extractFolder);
}

std::u16string UnpackCommand(std::u16string_view gameFolder, std::u16string_view extractFolder) {
  std::u16string line = u"xrCompress.exe -diff ";
  appendForBatchLine(line, gameFolder);
  line += u' ';
  appendForBatchLine(line, gameFolder);
  line += u"\\gamedata -out ";
  appendForBatchLine(line, extractFolder);
  line += u" pause";
  return line;
}

IoResult WriteUnpackBatch(const std::filesystem::path &path, const std::string &line) {
  const std::string content = line + "\r\n";
  errno = 0;
  std::FILE *const file = createFile(path);
  if (!file)
    return IoResult::openFailed(wording(errno));
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() && std::fflush(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written)
    return IoResult::failed(wording(writeError));
  if (!closed)
    return IoResult::failed(wording(errno));
  return IoResult::success();
}

} // namespace velkrin

/*
 * Flattens a text to one line in two passes: the breaks at both ends are trimmed, then the rest is
 * copied with a space for each break.
 */
#include "text/OneLineText.h"

namespace velkrin {

namespace {

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

} // namespace

bool HasLineBreak(std::u16string_view text) { return text.find_first_of(u"\r\n") != std::u16string_view::npos; }

std::u16string OneLineText(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBreak(text[begin]))
    ++begin;
  while (end > begin && IsBreak(text[end - 1]))
    --end;
  std::u16string line;
  line.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    if (!IsBreak(text[i])) {
      line += text[i];
      continue;
    }
    // CR LF is one break.
    if (text[i] == u'\r' && i + 1 < end && text[i + 1] == u'\n')
      ++i;
    // Breaks in a row are not merged: "a\r\n\r\nb" gets two spaces.
    line += u' ';
  }
  return line;
}

} // namespace velkrin

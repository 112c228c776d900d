#pragma once

#include <string>
#include <string_view>

namespace velkrin {

// True when text holds a line break (CR or LF).
bool HasLineBreak(std::u16string_view text);

// A text as a one-line field takes it in: the line breaks (CR LF, a lone CR
// or a lone LF) at either end of the text go, and each one inside becomes a
// space. "127.0.0.1\n" copied from a page gives "127.0.0.1", "Bob\nSmith"
// gives "Bob Smith".
std::u16string OneLineText(std::u16string_view text);

} // namespace velkrin

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velkrin {

// Turns the bytes of a language file, fed in pieces of any size, into the
// texts of its first lineCount lines:
// - a line ends at LF (so also at CR LF);
// - a CR that does not end a line is dropped, which together with the above
//   means no CR ever reaches a text;
// - a byte 26 ends the text of its line; the rest of that line is skipped;
// - at the end of the input the line being read is handed over, then empty
//   texts for the lines the input did not reach.
// Each text is handed to onLine (1-based line number) as soon as its line
// end has been seen. The text is valid only during the call: where a line
// lies whole in the bytes given and holds no CR to drop, it is a view of
// those bytes, so a long line is never copied; otherwise it is the line
// gathered across pieces. Only the line being read is held.
class LanguageLineSplitter {
public:
  using Sink = std::function<void(int line, std::string_view text)>;

  LanguageLineSplitter(int lineCount, Sink onLine);

  // Takes the next bytes. Returns false once all lineCount lines have been
  // handed over: the rest of the input is not needed (and is ignored if fed).
  bool feed(const char *data, std::size_t size);

  // Takes the last bytes of the input and hands over the remaining lines:
  // feed() and finish() in one, where a last line without a line end is
  // also handed over as a view.
  void feedLast(const char *data, std::size_t size);

  // The input has ended: hands over the remaining lines.
  void finish();

  bool done() const { return next_ > lineCount_; }

private:
  bool take(const char *data, std::size_t size, bool last);
  void appendWithoutCr(const char *begin, const char *end);
  void handOver(std::string_view text);
  void handOverGathered();

  int lineCount_;
  Sink onLine_;
  int next_ = 1;          // number of the line being read
  std::string text_;      // its bytes gathered so far from earlier pieces
  bool skipping_ = false; // a byte 26 was seen in it
};

} // namespace velkrin

/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, with U+FFFD in place of what is
 * malformed. Utf16FromUtf8 moves through its input by the length DecodeUtf8At reports, and
 * Utf8FromUtf16 joins surrogate pairs before encoding. The Append functions do not check their
 * value, so the replacement has to happen in the callers.
 */
#include "platform/Unicode.h"

namespace velkrin {

void AppendUtf16(std::u16string &out, char32_t c) {
  if (c >= 0x10000) {
    // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its lower ten 0x200 give
    // DE00.
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

Utf8Character DecodeUtf8At(std::string_view text, std::size_t at, Utf8Surrogates surrogates) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return {lead, 1, true};
  // The well-formed sequences (the Unicode standard's table 3-7): the lead
  // byte gives the length and the range of the second byte; every later
  // byte is 80..BF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    if (lead == 0xE0)
      low = 0xA0; // below: overlong
    else if (lead == 0xED && surrogates == Utf8Surrogates::Malformed)
      high = 0x9F; // above: a surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0)
      low = 0x90; // below: overlong
    else if (lead == 0xF4)
      high = 0x8F; // above: past U+10FFFF
  } else {
    return {}; // a continuation byte, C0, C1 or F5..FF: starts nothing
  }
  std::size_t taken = 1;
  for (; taken < length && at + taken < text.size(); ++taken) {
    const auto next = static_cast<unsigned char>(text[at + taken]);
    // The offending byte is not counted in taken, so it is decoded afresh as the next character:
    // E2 82 41 gives one U+FFFD of length 2, then 'A'.
    if (next < low || next > high)
      return {0xFFFD, taken, false};
    value = value << 6 | (next & 0x3Fu);
    // The narrowed range holds for the second byte only.
    low = 0x80;
    high = 0xBF;
  }
  // The text ended inside the sequence. taken is at least 1, so a caller that steps by it moves
  // on.
  if (taken < length)
    return {0xFFFD, taken, false};
  return {value, length, true};
}

void AppendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (StartsSurrogatePair(text, i)) {
      AppendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, IsSurrogate(c) ? U'\uFFFD' : char32_t{c});
    }
  }
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = DecodeUtf8At(text, at);
    AppendUtf16(out, c.valid ? c.value : U'\uFFFD');
    at += c.length;
  }
  return out;
}

} // namespace velkrin

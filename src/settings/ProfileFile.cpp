/*
 * Turns a UTF-16 profile file into UTF-8 text behind a UTF-8 mark, and such text back into UTF-16
 * bytes. Decoding picks the form from the first two bytes; encoding needs that form and the odd
 * byte handed back to rebuild the file. Bytes without a UTF-16 mark pass through both ways
 * unchanged.
 */
#include "settings/ProfileFile.h"

#include "platform/Unicode.h"

#include <cstddef>

namespace velkrin {

namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

char32_t UnitAt(std::string_view bytes, std::size_t at, bool bigEndian) {
  // Through unsigned char, since a plain char above 7F may be negative and would spoil the other
  // half of the unit.
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
}

void AppendUnit(std::string &out, char32_t unit, bool bigEndian) {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

} // namespace

ProfileFileText DecodeProfileFile(std::string bytes) {
  const bool little = bytes.starts_with(kUtf16LeMark);
  // FF FE FE FF... is still little-endian; a UTF-8 mark never starts so.
  if (!little && !bytes.starts_with(kUtf16BeMark))
    return {ProfileFileForm::Bytes, std::move(bytes), {}};
  const bool bigEndian = !little;
  ProfileFileText decoded;
  decoded.form = bigEndian ? ProfileFileForm::Utf16Be : ProfileFileForm::Utf16Le;
  // At least 2 here, as the mark matched; a 7-byte file gives 6 and leaves one byte over.
  const std::size_t end = bytes.size() - (bytes.size() % 2);
  if (end != bytes.size())
    decoded.oddByte = bytes.substr(end);
  std::string &text = decoded.text;
  // Enough for the worst case: a two-byte unit becomes at most three bytes, a four-byte pair four.
  text.reserve(kUtf8ByteOrderMark.size() + (end - 2) * 3 / 2);
  text += kUtf8ByteOrderMark;
  for (std::size_t at = 2; at < end; at += 2) {
    char32_t unit = UnitAt(bytes, at, bigEndian);
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 4 <= end) {
      const char32_t low = UnitAt(bytes, at + 2, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex); the extra step then skips the low
        // half.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    AppendUtf8(text, unit);
  }
  return decoded;
}

std::string EncodeProfileFile(ProfileFileForm form, std::string_view text, std::string_view oddByte) {
  if (form == ProfileFileForm::Bytes)
    return std::string(text);
  const bool bigEndian = form == ProfileFileForm::Utf16Be;
  // The UTF-16 mark below takes its place; kept, it would be encoded as a second mark.
  if (text.starts_with(kUtf8ByteOrderMark))
    text.remove_prefix(kUtf8ByteOrderMark.size());
  std::string out;
  out.reserve(2 + text.size() * 2 + oddByte.size());
  out += bigEndian ? kUtf16BeMark : kUtf16LeMark;
  std::u16string units;
  for (std::size_t at = 0; at < text.size();) {
    // A lone surrogate of the file comes back as it was; anything else that
    // is no UTF-8 (never from a decoded file) as the replacement character.
    const Utf8Character c = DecodeUtf8At(text, at, Utf8Surrogates::Accepted);
    units.clear();
    AppendUtf16(units, c.valid ? c.value : U'\uFFFD');
    for (const char16_t unit : units)
      AppendUnit(out, unit, bigEndian);
    at += c.length;
  }
  out += oddByte;
  return out;
}

} // namespace velkrin

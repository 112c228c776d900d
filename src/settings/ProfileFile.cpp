#include "settings/ProfileFile.h"

#include "platform/Unicode.h"

#include "settings/ProfileDocument.h"

#include <cstddef>
#include <cstdint>

namespace velkrin {

namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

char32_t UnitAt(std::string_view bytes, std::size_t at, bool bigEndian) {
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

// The character of the sequence at `at` and its length, with surrogates
// accepted (they are UTF-16 units of their own in WTF-8); length 0 when no
// well-formed sequence starts there.
struct Decoded {
  char32_t c = 0;
  std::size_t length = 0;
};

Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return {lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size())
    return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80)
      return {};
    c = c << 6 | (next & 0x3F);
  }
  if (c < smallest || c > 0x10FFFF)
    return {};
  return {c, length};
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

} // namespace

ProfileFileText DecodeProfileFile(std::string bytes) {
  const bool little = bytes.starts_with(kUtf16LeMark);
  // FF FE FE FF... is still little-endian; a UTF-8 mark never starts so.
  if (!little && !bytes.starts_with(kUtf16BeMark))
    return {ProfileFileForm::Bytes, std::move(bytes), {}};
  const bool bigEndian = !little;
  ProfileFileText decoded;
  decoded.form = bigEndian ? ProfileFileForm::Utf16Be : ProfileFileForm::Utf16Le;
  const std::size_t end = bytes.size() - (bytes.size() % 2);
  if (end != bytes.size())
    decoded.oddByte = bytes.substr(end);
  std::string &text = decoded.text;
  text.reserve(kUtf8ByteOrderMark.size() + (end - 2) * 3 / 2);
  text += kUtf8ByteOrderMark;
  for (std::size_t at = 2; at < end; at += 2) {
    char32_t unit = UnitAt(bytes, at, bigEndian);
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 4 <= end) {
      const char32_t low = UnitAt(bytes, at + 2, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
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
  if (text.starts_with(kUtf8ByteOrderMark))
    text.remove_prefix(kUtf8ByteOrderMark.size());
  std::string out;
  out.reserve(2 + text.size() * 2 + oddByte.size());
  out += bigEndian ? kUtf16BeMark : kUtf16LeMark;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    if (d.length == 0) {
      // Not from a decoded file (every byte of one decodes); as the
      // replacement character.
      AppendUnit(out, 0xFFFD, bigEndian);
      ++at;
      continue;
    }
    if (d.c >= 0x10000) {
      AppendUnit(out, 0xD800 + ((d.c - 0x10000) >> 10), bigEndian);
      AppendUnit(out, 0xDC00 + ((d.c - 0x10000) & 0x3FF), bigEndian);
    } else {
      AppendUnit(out, d.c, bigEndian);
    }
    at += d.length;
  }
  out += oddByte;
  return out;
}

std::u16string TextFromUtf8Value(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const Decoded d = DecodeAt(bytes, at);
    if (d.length == 0 || IsSurrogate(d.c)) {
      out += u'\uFFFD'; // for each byte
      ++at;
      continue;
    }
    if (d.c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((d.c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((d.c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(d.c);
    }
    at += d.length;
  }
  return out;
}

} // namespace velkrin

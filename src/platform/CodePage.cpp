#include "platform/CodePage.h"

#include <array>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velkrin {

namespace {

void appendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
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

// Decodes UTF-8; malformed sequences become U+FFFD (which no single-byte
// code page has, so they end up as '?').
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t c = b;
    if (b >= 0x80) {
      if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
      } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
      } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
      } else {
        out += U'\uFFFD';
        ++i;
        continue;
      }
    }
    bool ok = i + extra < text.size();
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += c;
    i += extra + 1;
  }
  return out;
}

std::u32string decodeUtf16(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

#ifndef _WIN32
// Windows-1251, bytes 0x80 to 0xFF. 0x98 is unassigned; like Windows' own
// converter it maps to U+0098 and back.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

char toCp1251(char32_t c) {
  if (c < 0x80)
    return static_cast<char>(c);
  for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
    if (kCp1251High[i] == c)
      return static_cast<char>(0x80 + i);
  }
  return '?';
}

char32_t fromCp1251(unsigned char b) { return b < 0x80 ? char32_t{b} : char32_t{kCp1251High[b - 0x80]}; }
#endif

} // namespace

#ifdef _WIN32

AnsiString AnsiFromUtf16(std::u16string_view text) {
  if (text.empty())
    return {};
  // One '?' for each character the code page lacks, as on Linux: a surrogate
  // pair is one character (the converter would give one '?' for each half),
  // and no "best fit" look-alike stands in for a missing one (é must not
  // become e).
  std::wstring units;
  units.reserve(text.size());
  for (char32_t c : decodeUtf16(text))
    units += c < 0x10000 ? static_cast<wchar_t>(c) : L'\uFFFD';
  const int size = static_cast<int>(units.size());
  constexpr DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int length = WideCharToMultiByte(CP_ACP, flags, units.data(), size, nullptr, 0, "?", nullptr);
  AnsiString out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, flags, units.data(), size, out.data(), length, "?", nullptr);
  return out;
}

std::u16string Utf16FromAnsi(std::string_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<wchar_t *>(out.data()), length);
  return out;
}

#else

AnsiString AnsiFromUtf16(std::u16string_view text) {
  AnsiString out;
  out.reserve(text.size());
  for (char32_t c : decodeUtf16(text))
    out += toCp1251(c);
  return out;
}

std::u16string Utf16FromAnsi(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char b : text)
    out += static_cast<char16_t>(fromCp1251(static_cast<unsigned char>(b)));
  return out;
}

#endif

AnsiString AnsiFromUtf8(std::string_view text) {
  std::u16string utf16;
  for (char32_t c : decodeUtf8(text)) {
    if (c >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(c);
    }
  }
  return AnsiFromUtf16(utf16);
}

std::string Utf8FromAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : decodeUtf16(Utf16FromAnsi(text)))
    appendUtf8(out, c);
  return out;
}

} // namespace velkrin

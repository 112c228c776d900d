/*
 * Reads signed 32-bit integers from text in decimal or hexadecimal, and writes integers and
 * booleans back as UTF-16 digits. The parser walks the text once, left to right: spaces, sign,
 * prefix, digits. The UTF-16 overload only narrows its text and hands it to the byte overload, so
 * both accept the same numbers. The functions with a default turn a failed parse into that
 * default, so their callers cannot tell the two apart.
 */
#include "settings/ProfileInteger.h"

#include <string>

namespace velkrin {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

} // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ')
    ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  // The sign comes before the prefix, so "-$10" is -16 while "$-10" fails at its minus.
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // "", "-" and "0x" end here, so both loops below see at least one character.
  if (i == n)
    return std::nullopt; // no digits at all

  if (hex) {
    std::uint32_t value = 0;
    int significant = 0;
    for (; i < n; ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0)
        return std::nullopt;
      // Leading zeros are skipped before the count, so "$000000001" is 1 despite its nine digits.
      if (significant == 0 && digit == 0)
        continue;
      if (++significant > 8)
        return std::nullopt;
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Unsigned subtraction wraps, so 0x80000000 negates to itself without signed overflow.
    if (negative)
      value = 0u - value;
    return static_cast<std::int32_t>(value);
  }

  // 2147483648 is the largest magnitude that can still fit (as a negative
  // number); stop as soon as the digits pass it.
  constexpr std::uint64_t kLimit = 2147483648u;
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9')
      return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after each digit keeps the magnitude small enough that the next multiplication
    // cannot overflow, however long the text is.
    if (magnitude > kLimit)
      return std::nullopt;
  }
  // Negated in 64 bits, because 2147483648 itself has no positive 32-bit form.
  if (negative)
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  if (magnitude == kLimit)
    return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

std::optional<std::int32_t> ParseProfileInteger(std::u16string_view text) {
  // Every character of a number is ASCII: any other makes the text none.
  std::string ascii;
  ascii.reserve(text.size());
  for (const char16_t c : text) {
    // Tested before the cast, which could otherwise turn U+0131 into the digit '1'.
    if (c >= 0x80)
      return std::nullopt;
    ascii += static_cast<char>(c);
  }
  return ParseProfileInteger(ascii);
}

int ProfileIntegerOr(std::string_view text, int defaultValue) {
  const std::optional<std::int32_t> value = ParseProfileInteger(text);
  return value ? *value : defaultValue;
}

int ProfileIntegerOr(std::u16string_view text, int defaultValue) {
  const std::optional<std::int32_t> value = ParseProfileInteger(text);
  return value ? *value : defaultValue;
}

std::u16string FormatProfileInteger(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string FormatProfileBool(bool value) { return value ? u"1" : u"0"; }

} // namespace velkrin

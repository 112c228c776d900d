#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkrin {

// Integers in the settings file.
//
// Reading: leading spaces, an optional "+" or "-", then either decimal digits
// or hexadecimal digits of either case after "0x", "0X", "$", "x" or "X";
// nothing may follow the digits. A decimal number must fit a signed 32-bit
// integer. A hexadecimal number has at most eight significant digits (leading
// zeros do not count) and stands for those 32 bits, so "$FFFFFFFF" is -1; a
// sign negates that 32-bit value ("-$FFFFFFFF" is 1). Anything else is no
// number.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);
std::optional<std::int32_t> ParseProfileInteger(std::u16string_view text);

// The number in `text`, or `defaultValue` when it holds none.
int ProfileIntegerOr(std::string_view text, int defaultValue);
int ProfileIntegerOr(std::u16string_view text, int defaultValue);

// Decimal, a negative number with a leading minus.
std::u16string FormatProfileInteger(int value);

// Booleans are written as "1" and "0" and read as integers: non-zero is true.
std::u16string FormatProfileBool(bool value);

} // namespace velkrin

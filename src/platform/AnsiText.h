#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace velkrin {

// Text in the program's code page: single bytes (Windows-1251 on Linux, the
// system's ANSI code page on Windows). It is what the game reads on its
// command line and what Setting.ini holds until a value needs UTF-8.
//
// Inside the program text is Unicode (std::u16string); this is a type of its
// own so that code-page bytes never pass for UTF-8, or UTF-8 for code-page
// bytes, without the compiler saying so. Only the code page module makes one
// from Unicode text (AnsiFromUtf16, AnsiIfItFits in CodePage.h); bytes that
// are already in the code page (read from a file that is) become one through
// FromBytes, and bytes() hands them to whoever writes them out.
class AnsiString {
public:
  AnsiString() = default;

  static AnsiString FromBytes(std::string bytes) { return AnsiString(std::move(bytes)); }

  const std::string &bytes() const & { return bytes_; }
  std::string bytes() && { return std::move(bytes_); }
  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }

  AnsiString &operator+=(const AnsiString &more) {
    bytes_ += more.bytes_;
    return *this;
  }

  friend bool operator==(const AnsiString &, const AnsiString &) = default;

private:
  explicit AnsiString(std::string bytes) : bytes_(std::move(bytes)) {}

  std::string bytes_;
};

} // namespace velkrin

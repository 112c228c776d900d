#pragma once

#include "platform/IoResult.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velkrin {

// Reads and writes Setting.ini in the layout of the Windows profile-file
// functions. Open() reads the file once; every Write* writes the whole file
// at once (a temporary file beside it renamed over it), so the file is never
// left half-written. Reads come from what Open() read (a missing or
// unreadable file reads as empty, so every value has its default); a write
// changes that and then replaces the file, and changes nothing when the file
// cannot be written. Writing the value a key already has leaves the file
// untouched. The file format is described in settings/ProfileDocument.h.
//
// Texts go in and come out as UTF-8. A file is kept in the program's code
// page (Windows-1251 on Linux, the system's ANSI code page on Windows), byte
// for byte as the system's profile functions write it, until a value comes
// that the code page cannot carry: then the whole file is rewritten as UTF-8
// after a byte order mark, which the system's functions read as UTF-8 and
// keep writing as UTF-8, and it stays so.
class SettingsStore {
public:
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();

  void Open();
  const std::filesystem::path &path() const;

  std::string ReadString(std::string_view section, std::string_view key, const std::string &defaultValue) const;
  bool HasKey(std::string_view section, std::string_view key) const;
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // False when the file could not be written.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);
  bool DeleteKey(std::string_view section, std::string_view key);

  // How the last Write* or DeleteKey went (the system's wording when the
  // file could not be written).
  const IoResult &lastWriteResult() const;

private:
  struct Impl;
  std::filesystem::path file_;
  std::unique_ptr<Impl> impl_;
};

} // namespace velkrin

#pragma once

#include "platform/AnsiText.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace velkrin {

// Reads and writes Setting.ini in the layout of the Windows profile-file
// functions. Open() reads the file once; every Write* writes the whole file
// at once (a temporary file beside it renamed over it), so the file is never
// left half-written.
class SettingsStore {
public:
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();

  void Open();
  const std::filesystem::path &path() const;

  AnsiString ReadString(std::string_view section, std::string_view key, const AnsiString &defaultValue) const;
  bool HasKey(std::string_view section, std::string_view key) const;
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // False when the file could not be written.
  bool WriteString(std::string_view section, std::string_view key, const AnsiString &value);
  bool WriteInteger(std::string_view section, std::string_view key, int value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);
  bool DeleteKey(std::string_view section, std::string_view key);

private:
  struct Impl;
  std::filesystem::path file_;
  std::unique_ptr<Impl> impl_;
};

} // namespace velkrin

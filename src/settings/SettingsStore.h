#pragma once

#include "platform/AnsiText.h"
#include "platform/IoResult.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace velkrin {

// Reads and writes Setting.ini in the layout of the Windows profile-file
// functions. Open() reads the file once; reads come from what it read (a
// missing or unreadable file reads as empty, so every value has its
// default).
//
// Changes are made in two steps: Stage* changes what the store holds, and
// Commit() writes everything staged with one replacement of the file (a
// temporary file beside it renamed over it), so the file is never left
// half-written. Write* is both steps for one value. A file that exists but
// could not be read (no permission, no regular file, too big) is never
// replaced: what it holds is unknown, and writing the defaults over it would
// lose it; every commit then fails. When the file cannot be written, nothing
// staged since the last commit counts any more. Committing what the file
// already says leaves it untouched. The file format is described in
// settings/ProfileDocument.h.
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

  // False when the value cannot stand in the file (a line break); the store
  // then holds what it held before.
  bool StageString(std::string_view section, std::string_view key, const AnsiString &value);
  bool StageInteger(std::string_view section, std::string_view key, int value);
  bool StageBool(std::string_view section, std::string_view key, bool value);
  bool StageDeleteKey(std::string_view section, std::string_view key);

  // Writes what was staged. False when the file could not be written.
  bool Commit();

  // Stage and commit one value. False when it could not be written.
  bool WriteString(std::string_view section, std::string_view key, const AnsiString &value);
  bool WriteInteger(std::string_view section, std::string_view key, int value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);
  bool DeleteKey(std::string_view section, std::string_view key);

  // How the last Stage*, Commit or Write* went (the system's wording when the
  // file could not be written or was not read).
  const IoResult &lastWriteResult() const;

private:
  struct Impl;
  std::filesystem::path file_;
  std::unique_ptr<Impl> impl_;
};

} // namespace velkrin

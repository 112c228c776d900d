#pragma once

#include "platform/IoResult.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velkrin {

// Reads and writes Setting.ini in the layout of the Windows profile-file
// functions. open() reads the file once; reads come from what it read (a
// missing or unreadable file reads as empty, so every value has its
// default).
//
// Changes are made in two steps: Stage* changes what the store holds, and
// commit() writes everything staged with one replacement of the file (a
// temporary file beside it renamed over it), so the file is never left
// half-written. A file that exists but
// could not be read (no permission, no regular file, too big) is never
// replaced: what it holds is unknown, and writing the defaults over it would
// lose it; every commit then fails. When the file cannot be written, nothing
// staged since the last commit counts any more. Committing what the file
// already says leaves it untouched. The file format is described in
// settings/ProfileDocument.h.
//
// Texts (section and key names as well as values) go in and come out as
// Unicode text, UTF-16 as the windows hold it; the store decodes a value of
// the file once when it is read and encodes a staged text once, into the
// file's encoding, and each staged text is tested once for whether the code
// page holds it. A lone surrogate, which no encoding of the file can carry,
// is stored as '?'. A file is kept in the program's code page (Windows-1251 on Linux, the system's ANSI code page on
// Windows), byte for byte as the system's profile functions write it, until a value comes that the code page cannot
// carry: then the whole file is rewritten as UTF-8 after a byte order mark, which the system's functions read as UTF-8
// and keep writing as UTF-8, and it stays so. A UTF-16 file (little- or big-endian, after its byte order mark, as
// Notepad's "Unicode" saves it) is read as the system reads it and written back whole in UTF-16 of the same byte order,
// its mark first: one file never holds two encodings.
class SettingsStore {
public:
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();

  void open();
  const std::filesystem::path &path() const;

  // A value holding a NUL reads up to it, as Windows' profile functions
  // read it.
  std::u16string readString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultValue) const;
  bool hasKey(std::u16string_view section, std::u16string_view key) const;
  int readInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const;
  bool readBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;

  // False when the value cannot stand in the file (a line break); the store
  // then holds what it held before.
  bool stageString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  bool stageInteger(std::u16string_view section, std::u16string_view key, int value);
  bool stageBool(std::u16string_view section, std::u16string_view key, bool value);
  bool stageDeleteKey(std::u16string_view section, std::u16string_view key);

  // Writes what was staged. False when the file could not be written.
  bool commit();

  // How the last Stage* or Commit went (the system's wording when the
  // file could not be written or was not read).
  const IoResult &lastWriteResult() const;

private:
  struct Impl;
  std::filesystem::path file_;
  std::unique_ptr<Impl> impl_;
};

} // namespace velkrin

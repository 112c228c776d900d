#pragma once

#include "platform/IoResult.h"
#include "settings/LauncherOptions.h"
#include "settings/SettingsStore.h"

#include <filesystem>
#include <string>

namespace velkrin {

// Where the close puts a password: the user's secret store.
class SecretKeeper {
public:
  enum class Kept {
    Stored,         // the store holds the password now
    NothingToStore, // no password, and none stored to replace
    NotStored,      // the store did not take it
    LeftAsItWas,    // not given to the store: what it holds, it keeps
  };
  virtual ~SecretKeeper() = default;
  virtual Kept keep(const OptionRow &row, const std::u16string &password) = 0;
};

// The remembered options over one run of the launcher: Setting.ini read at
// the start, what the window showed of it, and the close that writes back
// what the player changed.
//
// A value the window could not show as it was read (a list position whose
// list is shorter or empty, a language file that is gone, a text in another
// system's code page) must survive a run in which the player did not touch
// it. So the close compares what the window shows then with what it showed
// once the start-up was done: an option shown the same at both ends is left
// in the file exactly as it is there (its bytes, its encoding); only an
// option the player changed, or one the file does not hold yet, is written.
class OptionsModel {
public:
  explicit OptionsModel(std::filesystem::path settingsFile);

  // Reads Setting.ini: every option as the file has it, or its default. A
  // text is read as Windows' profile functions read it, up to a NUL.
  const LauncherOptions &open();
  const LauncherOptions &read() const { return read_; }
  const std::filesystem::path &path() const { return store_.path(); }

  // What the window showed once the start-up had put every value in.
  void startShown(const LauncherOptions &shown) { shown_ = shown; }

  struct CloseResult {
    bool written = false;       // false: the box for unforeseen errors says failure
    IoResult failure;           // why not (the system's wording)
    bool folderLeftOut = false; // the game folder could not stand in the file
  };
  // The close: now is what the window shows. Every option the player
  // changed goes into the file (the run options only while now says so),
  // the passwords to keeper, and the file is replaced once.
  CloseResult close(const LauncherOptions &now, SecretKeeper &keeper);

private:
  bool stage(const OptionRow &row, const LauncherOptions &now, SecretKeeper &keeper, CloseResult &result);
  bool completesTheLanguage(const OptionRow &row, const LauncherOptions &now) const;
  bool stagePassword(const OptionRow &row, const std::u16string &password, SecretKeeper &keeper);

  SettingsStore store_;
  LauncherOptions read_;
  LauncherOptions shown_;
};

} // namespace velkrin

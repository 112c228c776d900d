#include "settings/OptionsModel.h"

#include <exception>
#include <utility>

namespace velkrin {

OptionsModel::OptionsModel(std::filesystem::path settingsFile)
    : store_(std::move(settingsFile)), read_(DefaultOptions()), shown_(read_) {}

const LauncherOptions &OptionsModel::open() {
  store_.open();
  read_ = DefaultOptions();
  for (const OptionRow &row : OptionRows()) {
    switch (row.type) {
    case OptionType::Text:
    case OptionType::Secret: // a clear-text password an older launcher left in the file
      read_.*row.text = store_.readString(row.section, row.key, row.textDefault);
      break;
    case OptionType::Integer:
      read_.*row.integer = store_.readInteger(row.section, row.key, row.numberDefault);
      break;
    case OptionType::Flag:
      read_.*row.flag = store_.readBool(row.section, row.key, row.numberDefault != 0);
      break;
    }
  }
  shown_ = read_;
  return read_;
}

OptionsModel::CloseResult OptionsModel::close(const LauncherOptions &now, SecretKeeper &keeper) {
  // The file as it is now: what another program (or launcher) wrote since
  // the start stays unless the player changed the same value.
  store_.open();
  CloseResult result;
  // The values go into the store in order, and the file is replaced once
  // with all of them. A value that cannot stand in the file ends the
  // sequence there; those before it are written.
  bool staged = true;
  for (const OptionRow &row : OptionRows()) {
    if (!RememberedAtClose(row, now))
      continue;
    if (!stage(row, now, keeper, result)) {
      staged = false;
      break;
    }
  }
  result.failure = store_.lastWriteResult();
  try {
    result.written = store_.commit() && staged;
    if (!store_.lastWriteResult().ok())
      result.failure = store_.lastWriteResult();
  } catch (const std::exception &error) {
    result.failure = IoResult::failed(error.what());
  } catch (...) {
    result.failure = IoResult::failed("Unknown error");
  }
  return result;
}

bool OptionsModel::stage(const OptionRow &row, const LauncherOptions &now, SecretKeeper &keeper, CloseResult &result) {
  if (row.type == OptionType::Secret)
    return stagePassword(row, now.*row.text, keeper);
  // Shown at the close as it was once the start was done: the player left
  // it alone, and the file keeps it as it has it.
  if (SameValue(row, now, shown_) && store_.hasKey(row.section, row.key) && !completesTheLanguage(row, now))
    return true;
  switch (row.type) {
  case OptionType::Text:
    if (store_.stageString(row.section, row.key, now.*row.text))
      return true;
    // A game folder with a line break is the one value the player can give
    // that the file cannot hold: it alone is left out (the file keeps the
    // folder it had), and the player is told.
    if (row.text == &LauncherOptions::folderPath) {
      result.folderLeftOut = true;
      return true;
    }
    // A language file's name the file cannot hold: the position alone then
    // chooses, as it did before names were kept.
    if (row.text == &LauncherOptions::languageFile)
      return store_.stageDeleteKey(row.section, row.key);
    return false;
  case OptionType::Integer:
    return store_.stageInteger(row.section, row.key, now.*row.integer);
  case OptionType::Flag:
    return store_.stageBool(row.section, row.key, now.*row.flag);
  case OptionType::Secret:
    break;
  }
  return false;
}

// The remembered language is its file. The position beside it, kept for
// older launchers, which read only that, follows the file where the list
// now has it elsewhere; a file's name missing beside a position that chose
// is filled in. A file the list does not have changes neither.
bool OptionsModel::completesTheLanguage(const OptionRow &row, const LauncherOptions &now) const {
  if (now.languageFile.empty())
    return false;
  if (row.integer == &LauncherOptions::language)
    return now.languageFile == read_.languageFile && now.language != read_.language;
  if (row.text == &LauncherOptions::languageFile)
    return read_.languageFile.empty();
  return false;
}

// A password goes to the secret store, never into the file; a clear-text
// one an older launcher left in the file goes once the store holds the
// password, or when the player has put another in its place.
bool OptionsModel::stagePassword(const OptionRow &row, const std::u16string &password, SecretKeeper &keeper) {
  switch (keeper.keep(row, password)) {
  case SecretKeeper::Kept::Stored:
  case SecretKeeper::Kept::NothingToStore:
    return store_.stageDeleteKey(row.section, row.key);
  case SecretKeeper::Kept::LeftAsItWas:
    // Never shown: a clear text an older launcher left stays for the next
    // start to find.
    return true;
  case SecretKeeper::Kept::NotStored:
    // Never into the file instead. The old clear text stays until a store
    // takes it, unless the player typed another: it would come back at the
    // next start in its place.
    if (store_.hasKey(row.section, row.key) && store_.readString(row.section, row.key, u"") != password)
      return store_.stageDeleteKey(row.section, row.key);
    return true;
  }
  return true;
}

} // namespace velkrin

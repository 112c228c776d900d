#pragma once

// One value written to Setting.ini at once: a stage and a commit, the two
// steps the close sequence takes for all its values.

#include "settings/SettingsStore.h"

#include <string_view>

namespace velkrin::test {

inline bool WriteString(SettingsStore &store, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  return store.StageString(section, key, value) && store.Commit();
}

inline bool WriteInteger(SettingsStore &store, std::u16string_view section, std::u16string_view key, int value) {
  return store.StageInteger(section, key, value) && store.Commit();
}

inline bool WriteBool(SettingsStore &store, std::u16string_view section, std::u16string_view key, bool value) {
  return store.StageBool(section, key, value) && store.Commit();
}

inline bool DeleteKey(SettingsStore &store, std::u16string_view section, std::u16string_view key) {
  return store.StageDeleteKey(section, key) && store.Commit();
}

} // namespace velkrin::test

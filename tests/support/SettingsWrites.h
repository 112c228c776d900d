#pragma once

// One value written to Setting.ini at once: a stage and a commit, the two
// steps the close sequence takes for all its values.

#include "settings/SettingsStore.h"

#include <string_view>

namespace velkrin::test {

inline bool WriteString(SettingsStore &store, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  return store.stageString(section, key, value) && store.commit();
}

inline bool WriteInteger(SettingsStore &store, std::u16string_view section, std::u16string_view key, int value) {
  return store.stageInteger(section, key, value) && store.commit();
}

inline bool WriteBool(SettingsStore &store, std::u16string_view section, std::u16string_view key, bool value) {
  return store.stageBool(section, key, value) && store.commit();
}

inline bool DeleteKey(SettingsStore &store, std::u16string_view section, std::u16string_view key) {
  return store.stageDeleteKey(section, key) && store.commit();
}

} // namespace velkrin::test

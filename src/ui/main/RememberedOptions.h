#pragma once

#include <span>

class QWidget;

namespace velkrin {

class SettingsStore;

// How a remembered option is kept and which control shows it.
enum class OptionKind {
  Text,     // the text of an edit, kept as typed
  Flag,     // a check box, kept as 1 or 0
  Position, // the selected entry of a drop-down list, kept as its position
            // (-1 when nothing is selected)
  Password, // the text of a password edit, kept in the secret store and
            // never in Setting.ini
};

// Which close writes an option.
enum class OptionScope {
  Always,     // every close
  RunOptions, // only while "save run options" is checked; read at every start
};

// One remembered option: where Setting.ini keeps it, the control that shows
// it (by objectName), and the value it has when the file has none.
struct RememberedOption {
  const char16_t *section;
  const char16_t *key;
  const char *control;
  OptionKind kind;
  OptionScope scope;
  const char16_t *textDefault = u""; // Text
  int numberDefault = 0;             // Flag (0 or 1) and Position
  // Position: a second key that keeps the name of the chosen entry (the
  // entry's data, such as a file name), so that the same entry is chosen
  // again when others are added before it. A name the list has wins over
  // the position; the position is still written for older launchers.
  const char16_t *nameKey = nullptr;
  // What the start-up and the close do around this option.
  enum class Role {
    Plain,
    // The list of languages: it is listed before its remembered entry is
    // chosen, and the chosen language applied right after (before the lists
    // it fills get their positions).
    ChoosesLanguage,
    // A value the user may give that the file cannot hold (a folder name
    // with a line break): it alone is left out at the close, the rest is
    // written and the user is told.
    MayBeLeftOut,
    // The check box that says whether the close writes the run options.
    DecidesRunOptions,
  };
  Role role = Role::Plain;
};

// Every option the main window remembers, in the order the start-up sequence
// reads them and the close sequence writes them.
std::span<const RememberedOption> RememberedOptions();

// Shows the value settings has for option (or its default) in control, the
// control the option names. A position the list does not have selects
// nothing. Passwords are not in the file: see RememberedPasswords.
void ShowRemembered(const RememberedOption &option, QWidget *control, const SettingsStore &settings);

// Stages control's value of option for the close. False when the file
// cannot take it (a line break in a folder name). Not for passwords.
bool StageRemembered(const RememberedOption &option, const QWidget *control, SettingsStore &settings);

} // namespace velkrin

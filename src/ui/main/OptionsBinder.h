#pragma once

#include "launch/CommandLines.h"
#include "settings/LauncherOptions.h"

#include <utility>
#include <vector>

class QLineEdit;

namespace velkrin {

struct MainWindowControls;

// Between the main window's controls and the remembered options: which
// control shows which option, typed (a control that is not there, or of
// another kind, does not compile). The language list is LanguageChoice's;
// the passwords are put in by RememberedPasswords.
class OptionsBinder {
public:
  explicit OptionsBinder(const MainWindowControls &controls) : c_(controls) {}

  // The game folder and whether the run options are kept: what the start
  // shows before the language list is made.
  void showMain(const LauncherOptions &options) const;
  // The run options and the switches: after the language is applied (it
  // fills the server's weather list). A position a list does not have
  // selects nothing.
  void showRunOptions(const LauncherOptions &options) const;

  // Every option as the window shows it now, the language and the
  // passwords included.
  LauncherOptions shown() const;

  // The password edits and the rows of the options they show.
  std::vector<std::pair<const OptionRow *, QLineEdit *>> passwordFields() const;

  // What a start takes from the window: the server and client tabs' values
  // as their command lines take them (lists by their selected entry, never
  // typed text; the weather by its position).
  ServerValues serverValues() const;
  ClientValues clientValues() const;

private:
  const MainWindowControls &c_;
};

} // namespace velkrin

#pragma once

#include "settings/OptionsModel.h"
#include "ui/main/OptionsBinder.h"

#include <filesystem>
#include <functional>

class QLineEdit;
class QWidget;

namespace velkrin {

class LanguageChoice;
class MessageBoxes;
class RememberedPasswords;
class SecretStore;
struct MainWindowControls;

// The main window's remembered options over one run: Setting.ini read
// into the options model and shown by the start-up sequence, written back
// from what the window shows by the close sequence.
class SettingsSession {
public:
  // window owns the boxes and holds controls; languages fills and applies
  // the language list.
  SettingsSession(QWidget *window, const MainWindowControls &controls, LanguageChoice &languages,
                  const std::filesystem::path &settingsFile, SecretStore &secrets, MessageBoxes &boxes);
  ~SettingsSession();
  SettingsSession(const SettingsSession &) = delete;
  SettingsSession &operator=(const SettingsSession &) = delete;

  // The start-up: the file read, the game folder and the flag that keeps
  // the run options shown, the language list made and the remembered
  // language chosen and applied (it fills the server's weather list), then
  // the run options.
  void start();

  // The close: what the window shows into the file, once (see
  // OptionsModel), the passwords into the store. True when it is done now;
  // else it waits for the store's writes, and closedLater runs once it is
  // done.
  bool close(std::function<void()> closedLater);
  // The close does not wait for the store any longer: it is done now (the
  // passwords still being written are told as not remembered).
  void stopWaiting();

  // What the window shows, typed.
  const OptionsBinder &binder() const { return binder_; }

  // The passwords are read once the window has first been painted (the
  // store costs the start more than anything else).
  void readPasswordsSoon();
  // False when a run that needs password must wait for the store: it then
  // runs (retry) once the passwords are in.
  bool passwordsReadyFor(const QLineEdit *password, std::function<void()> retry);

private:
  void finishClose();

  QWidget *window_;
  LanguageChoice &languages_;
  MessageBoxes &boxes_;
  OptionsBinder binder_;
  OptionsModel model_;
  SecretStore &secrets_;
  RememberedPasswords *passwords_ = nullptr; // a child of the window, made by start()
  bool passwordsQueued_ = false;
  // The close: what the window showed when it began, and whether it is done.
  LauncherOptions closing_;
  bool closeDone_ = false;
  std::function<void()> closedLater_;
};

} // namespace velkrin

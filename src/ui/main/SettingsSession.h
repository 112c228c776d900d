#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

namespace velkrin {

class MessageBoxes;
class RememberedPasswords;
class SecretStore;
class SettingsStore;

// The main window's remembered options over one run: read into their
// controls by the start-up sequence, written back by the close sequence,
// each as its row in RememberedOptions() says. Owns the settings file and
// the remembered passwords; the window names no option.
class SettingsSession {
public:
  // window holds the controls the options name and owns the boxes.
  SettingsSession(QWidget *window, const std::filesystem::path &settingsFile, SecretStore &secrets,
                  MessageBoxes &boxes);
  ~SettingsSession();
  SettingsSession(const SettingsSession &) = delete;
  SettingsSession &operator=(const SettingsSession &) = delete;

  // The start-up: every option into its control, in order; the language
  // list is made (listLanguages) before the remembered language is chosen,
  // and the chosen one applied (applyLanguage) before the lists it fills.
  void start(const std::function<void()> &listLanguages, const std::function<void()> &applyLanguage);

  // The close: every option written, the file replaced once. When the
  // language list could not be read (languagesListed false), the positions
  // of the lists left empty keep what the file has.
  void close(bool languagesListed);

  // The passwords are read once the window has first been painted (the
  // store costs the start more than anything else).
  void readPasswordsSoon();
  // False when a run that needs password must wait for the store: it then
  // runs (retry) once the passwords are in.
  bool passwordsReadyFor(const QLineEdit *password, std::function<void()> retry);
  // False while the passwords are being read: the window's close (retry)
  // then waits until they are in, so that it never writes empty edits over
  // the stored passwords.
  bool readyToClose(std::function<void()> retry);

private:
  QWidget *window_;
  MessageBoxes &boxes_;
  std::unique_ptr<SettingsStore> settings_;
  RememberedPasswords *passwords_; // a child of the window
  bool passwordsQueued_ = false;
};

} // namespace velkrin

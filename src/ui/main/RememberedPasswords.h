#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace velkrin {

class MessageBoxes;
class SecretStore;
class SettingsStore;
struct RememberedOption;

// The two remembered passwords: kept in the user's secret store, never in
// Setting.ini, and read into their edits once, after the window's first
// paint or when first needed.
//
// The store costs the start more than everything else it reads (the first
// read loads the store's libraries and asks it over D-Bus), hence the late
// read. A password put into its edit before that is kept.
//
// The store's read waits in an event loop of its own, and what that loop
// delivers (a close from the window manager, a button pressed through the
// accessibility bus, and everything the player does while the store waits
// for them to unlock it) must not run in the middle of the read: a run would
// go without the stored password, a close would write the empty edits over
// the stored ones. Such a handler waits (readyFor), and runs once both
// passwords are in. The exception is a run whose password is already
// settled: read, or typed by the player meanwhile (a typed password is
// never replaced by the stored one), so the run goes at once instead of
// waiting for a prompt the player may be ignoring on purpose.
class RememberedPasswords : public QObject {
public:
  // window holds the password edits, named by the remembered options, and
  // owns the boxes the passwords show.
  RememberedPasswords(QWidget *window, SecretStore &store, MessageBoxes &boxes, const SettingsStore &settings);

  // Reads both passwords into their edits, once.
  void load();
  // True when a handler that needs the password of field may run now (the
  // passwords are read first if they were not, and it is true while they
  // are being read if that one is settled). False otherwise: then retry
  // runs once they are in.
  bool readyFor(const QLineEdit *field, std::function<void()> retry);
  // While the passwords are being read, the close waits: it runs once they
  // are in, after the handlers that waited.
  bool reading() const { return state_ == State::Reading; }
  void closeWhenRead(std::function<void()> close) { closeWaiting_ = std::move(close); }

  // At the close: the password of option into the store, and a clear-text
  // one an older launcher left in the file out of it. False when the file
  // refuses the change.
  bool stage(const RememberedOption &option, SettingsStore &settings);
  // Whether a typed password could not be remembered at the last stage of
  // this close (the store is unavailable); cleared by startClose().
  void startClose() { notRemembered_ = tooLong_ = false; }
  bool notRemembered() const { return notRemembered_; }
  // Whether that was because a password is longer than the store keeps.
  bool tooLong() const { return tooLong_; }
  // Whether that was because the player did not unlock the store.
  bool storeLeftLocked() const;

private:
  QLineEdit *edit(const RememberedOption &option) const;
  QString read(const char16_t *section);
  void runWhatWaited();

  QWidget *window_;
  SecretStore &store_;
  MessageBoxes &boxes_;
  const SettingsStore &settings_;
  enum class State { NotRead, Reading, Read };
  State state_ = State::NotRead;
  // What was asked for while the passwords were being read, in order.
  std::vector<std::function<void()>> waiting_;
  std::function<void()> closeWaiting_;
  // Sections whose password the store did not hold at start.
  std::set<std::u16string> nothingStored_;
  // The fields whose read has ended.
  std::set<const QLineEdit *> read_;
  bool storeDidNotAnswer_ = false;
  bool storeNotUnlocked_ = false;
  bool notRemembered_ = false;
  bool tooLong_ = false;
};

} // namespace velkrin

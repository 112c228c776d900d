#pragma once

#include "settings/OptionsModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;

namespace velkrin {

class MessageBoxes;
class SecretStore;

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
//
// At the close it is the keeper the options model hands the passwords to.
class RememberedPasswords : public QObject, public SecretKeeper {
public:
  // The password edits, each with the option it shows.
  using Fields = std::vector<std::pair<const OptionRow *, QLineEdit *>>;
  // window owns the boxes the passwords show; fields are the edits;
  // remembered holds the passwords an older launcher left in Setting.ini,
  // read when the store holds none.
  RememberedPasswords(QWidget *window, Fields fields, SecretStore &store, MessageBoxes &boxes,
                      const LauncherOptions &remembered);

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

  // At the close: the password of row into the store. A store that fails
  // (or throws) keeps nothing, and the failure is shown once.
  Kept keep(const OptionRow &row, const std::u16string &password) override;
  // Whether a typed password could not be remembered in this close (the
  // store is unavailable); cleared by startClose().
  void startClose() { notRemembered_ = tooLong_ = false; }
  bool notRemembered() const { return notRemembered_; }
  // Whether that was because a password is longer than the store keeps.
  bool tooLong() const { return tooLong_; }
  // Whether that was because the player did not unlock the store.
  bool storeLeftLocked() const;

private:
  QString read(const OptionRow &row);
  void runWhatWaited();

  QWidget *window_;
  Fields fields_;
  SecretStore &store_;
  MessageBoxes &boxes_;
  const LauncherOptions &remembered_;
  enum class State { NotRead, Reading, Read };
  State state_ = State::NotRead;
  // What was asked for while the passwords were being read, in order.
  std::vector<std::function<void()>> waiting_;
  std::function<void()> closeWaiting_;
  // The options whose password the store did not hold at start.
  std::set<const OptionRow *> nothingStored_;
  // The fields whose read has ended.
  std::set<const QLineEdit *> read_;
  bool storeDidNotAnswer_ = false;
  bool storeNotUnlocked_ = false;
  bool notRemembered_ = false;
  bool tooLong_ = false;
};

} // namespace velkrin

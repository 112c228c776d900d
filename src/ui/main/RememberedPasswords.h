#pragma once

#include "settings/OptionsModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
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
// read. Reads and writes are the store's jobs: nothing here waits, and the
// window takes the player's input meanwhile (the store may wait for them to
// unlock it). A password put into its edit before its read ends is kept.
//
// A run that needs a password still being read waits (readyFor) and goes
// once both are in, so that it never goes without the stored password;
// a run whose password is already settled (read, or typed meanwhile: a
// typed password is never replaced by the stored one) goes at once.
//
// At the close the passwords are written (startKeeping), and the options
// model is handed the outcome through keep(). An edit whose read never
// ended and that the player did not touch is left as the store has it: the
// close never writes an empty edit over a stored password.
class RememberedPasswords : public QObject, public SecretKeeper {
public:
  // The password edits, each with the option it shows.
  using Fields = std::vector<std::pair<const OptionRow *, QLineEdit *>>;
  // window owns the boxes the passwords show; fields are the edits;
  // remembered holds the passwords an older launcher left in Setting.ini,
  // read when the store holds none.
  RememberedPasswords(QWidget *window, Fields fields, SecretStore &store, MessageBoxes &boxes,
                      const LauncherOptions &remembered);

  // Starts reading both passwords into their edits, once.
  void load();
  // True when a handler that needs the password of field may run now (the
  // passwords are read first if they were not, and it is true while they
  // are being read if that one is settled). False otherwise: then retry
  // runs once they are in.
  bool readyFor(const QLineEdit *field, std::function<void()> retry);

  // The close: starts writing the passwords now holds into the store.
  // ended runs once every write has ended (the store's own limits end
  // each), or once stopKeeping() gives up on them; right away when there is
  // nothing to write.
  void startKeeping(const LauncherOptions &now, std::function<void()> ended);
  // The player will not wait: the writes still running count as not
  // stored, and ended runs now.
  void stopKeeping();
  // What became of the password of row in this close, for the options
  // model.
  Kept keep(const OptionRow &row, const std::u16string &password) override;
  // Whether a typed password could not be remembered in this close.
  bool notRemembered() const { return notRemembered_; }
  // Whether that was because a password is longer than the store keeps.
  bool tooLong() const { return tooLong_; }
  // Whether that was because the player did not unlock the store.
  bool storeLeftLocked() const;
  // Whether the application's main event loop has ended: no box may be
  // shown any more (nothing would answer it), and no run started.
  bool quitting() const { return quitting_; }

private:
  void readEnded(QLineEdit *field, const QString &stored);
  void loadEnded();
  void written(const OptionRow &row, Kept kept, bool tooLong);
  void keepingEnded();

  QWidget *window_;
  Fields fields_;
  SecretStore &store_;
  MessageBoxes &boxes_;
  const LauncherOptions &remembered_;
  enum class State { NotRead, Reading, Read };
  State state_ = State::NotRead;
  int readsRunning_ = 0;
  // The reads' reports go to reads_, which the close deletes to hear no
  // more of them.
  QPointer<QObject> reads_;
  // What was asked for while the passwords were being read, in order.
  std::vector<std::function<void()>> waiting_;
  // The options whose password the store did not hold at start.
  std::set<const OptionRow *> nothingStored_;
  // The fields whose read has ended, or which were typed in before it.
  std::set<const QLineEdit *> read_;
  bool storeDidNotAnswer_ = false;
  bool storeNotUnlocked_ = false;

  // The close's writes: their reports go to writes_, which stopKeeping()
  // deletes to hear no more of them.
  QPointer<QObject> writes_;
  std::map<const OptionRow *, Kept> kept_;
  // The rows whose write has not ended, with whether a password was typed.
  std::map<const OptionRow *, bool> writing_;
  std::function<void()> keepingEnded_;
  bool notRemembered_ = false;
  bool tooLong_ = false;
  bool quitting_ = false;
};

} // namespace velkrin

#include "ui/main/RememberedPasswords.h"

#include "platform/qt/Dialogs.h"
#include "platform/qt/SecretStore.h"
#include "ui/widgets/GuardedHandler.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace velkrin {

namespace {

// Where the store keeps the password of row.
QString KeyOf(const OptionRow &row) {
  return QString::fromUtf16(row.section) + QStringLiteral("/") + QString::fromUtf16(row.key);
}

// The player has not put anything into field: its read may fill it.
bool Untouched(const QLineEdit *field) { return field->text().isEmpty() && !field->isModified(); }

} // namespace

RememberedPasswords::RememberedPasswords(QWidget *window, Fields fields, SecretStore &store, MessageBoxes &boxes,
                                         const LauncherOptions &remembered)
    : QObject(window), window_(window), fields_(std::move(fields)), store_(store), boxes_(boxes),
      remembered_(remembered) {
  // Connected before any job starts, so before the jobs' own reports of
  // the quit: those may record what happened, but ask nobody.
  if (const QCoreApplication *app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] { quitting_ = true; });
}

void RememberedPasswords::load() {
  if (state_ != State::NotRead)
    return;
  state_ = State::Reading;
  for (const auto &[row, field] : fields_) {
    if (!Untouched(field)) {
      read_.insert(field);
      continue;
    }
    ++readsRunning_;
    if (reads_ == nullptr)
      reads_ = new QObject(this);
    store_.startRead(KeyOf(*row), reads_, [this, row = row, field = field](const SecretStore::Result &stored) {
      if (stored.status == SecretStore::Status::Found) {
        readEnded(field, stored.value);
        return;
      }
      // A store that gave up, or whose service went away under the read,
      // does not answer; one the player did not unlock is not open.
      if (stored.status == SecretStore::Status::NoAnswer || stored.status == SecretStore::Status::Failed)
        storeDidNotAnswer_ = true;
      if (stored.status == SecretStore::Status::Locked)
        storeNotUnlocked_ = true;
      nothingStored_.insert(row);
      // An older launcher kept the password in the settings file.
      readEnded(field, QString::fromStdU16String(remembered_.*row->text));
    });
  }
  if (readsRunning_ == 0)
    loadEnded();
}

void RememberedPasswords::readEnded(QLineEdit *field, const QString &stored) {
  // The player may have typed in the field meanwhile: what they typed stays.
  if (Untouched(field))
    field->setText(stored);
  read_.insert(field);
  if (--readsRunning_ == 0)
    RunGuarded(boxes_, window_, [this] { loadEnded(); });
}

void RememberedPasswords::loadEnded() {
  state_ = State::Read;
  if (quitting_)
    return;
  // The player refused to unlock the store, or the store gave up; the runs
  // go on with what the password fields hold. Said once: the store is not
  // asked again this run.
  if (storeNotUnlocked_) {
    boxes_.information(window_, QString::fromUtf8("Хранилище паролей не открыто: запомненные пароли не прочитаны. "
                                                  "Игра запускается с паролями, введёнными в окне."));
  } else if (storeDidNotAnswer_) {
    boxes_.information(window_, QString::fromUtf8("Защищённое хранилище паролей не отвечает: запомненные пароли не "
                                                  "прочитаны. Игра запускается с паролями, введёнными в окне."));
  }
  // Not from inside the call that started the reads: that may be a handler
  // still to finish.
  if (!waiting_.empty()) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          for (const auto &retry : std::exchange(waiting_, {}))
            retry();
        },
        Qt::QueuedConnection);
  }
}

bool RememberedPasswords::readyFor(const QLineEdit *field, std::function<void()> retry) {
  if (state_ == State::Read)
    return true;
  load();
  if (state_ == State::Read || field->isModified() || read_.count(field) != 0)
    return true;
  waiting_.push_back(std::move(retry));
  return false;
}

bool RememberedPasswords::storeLeftLocked() const { return store_.leftLocked(); }

void RememberedPasswords::startKeeping(const LauncherOptions &now, std::function<void()> ended) {
  keepingEnded_ = std::move(ended);
  notRemembered_ = tooLong_ = false;
  kept_.clear();
  writing_.clear();
  delete writes_;
  writes_ = new QObject(this);
  for (const auto &[row, field] : fields_) {
    const std::u16string &password = now.*row->text;
    // Not remembered in this close, or never read and never touched: the
    // store keeps what it holds.
    if (!RememberedAtClose(*row, now) || (read_.count(field) == 0 && Untouched(field))) {
      kept_[row] = Kept::LeftAsItWas;
      continue;
    }
    // No password, and none to replace: the store is left alone (a first
    // entry can make it ask the user to set up a keyring).
    if (password.empty() && nothingStored_.count(row) != 0) {
      kept_[row] = Kept::NothingToStore;
      continue;
    }
    kept_[row] = Kept::NotStored;
    writing_[row] = !password.empty();
    // A store whose library throws keeps nothing; the box for unforeseen
    // errors has said why.
    const bool started = RunGuarded(boxes_, window_, [&, row = row] {
      store_.startWrite(KeyOf(*row), QString::fromStdU16String(password), writes_,
                        [this, row](const SecretStore::Result &result) {
                          written(*row, result.status == SecretStore::Status::Stored ? Kept::Stored : Kept::NotStored,
                                  result.status == SecretStore::Status::TooLong);
                        });
    });
    if (!started)
      writing_.erase(row);
  }
  // A read that ends after this changes nothing, and says nothing: the
  // window is closing.
  delete reads_;
  waiting_.clear();
  if (writing_.empty())
    keepingEnded();
}

void RememberedPasswords::written(const OptionRow &row, Kept kept, bool tooLong) {
  const auto running = writing_.find(&row);
  if (running == writing_.end())
    return;
  kept_[&row] = kept;
  if (kept != Kept::Stored && running->second)
    notRemembered_ = true;
  // Longer than the store keeps: the store holds none under the key now,
  // so an older one cannot come back in its place.
  tooLong_ = tooLong_ || tooLong;
  writing_.erase(running);
  if (writing_.empty())
    keepingEnded();
}

void RememberedPasswords::stopKeeping() {
  if (!keepingEnded_)
    return;
  delete writes_; // their reports are not heard any more
  for (const auto &[row, typed] : writing_)
    notRemembered_ = notRemembered_ || typed;
  writing_.clear();
  keepingEnded();
}

void RememberedPasswords::keepingEnded() {
  if (const auto ended = std::exchange(keepingEnded_, nullptr))
    ended();
}

SecretKeeper::Kept RememberedPasswords::keep(const OptionRow &row, const std::u16string &) {
  const auto kept = kept_.find(&row);
  return kept == kept_.end() ? Kept::LeftAsItWas : kept->second;
}

} // namespace velkrin

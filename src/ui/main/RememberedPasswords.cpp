#include "ui/main/RememberedPasswords.h"

#include "platform/qt/Dialogs.h"
#include "platform/qt/SecretStore.h"
#include "ui/widgets/GuardedHandler.h"

#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace velkrin {

namespace {

// Where the store keeps the password of row.
QString KeyOf(const OptionRow &row) {
  return QString::fromUtf16(row.section) + QStringLiteral("/") + QString::fromUtf16(row.key);
}

} // namespace

RememberedPasswords::RememberedPasswords(QWidget *window, Fields fields, SecretStore &store, MessageBoxes &boxes,
                                         const LauncherOptions &remembered)
    : QObject(window), window_(window), fields_(std::move(fields)), store_(store), boxes_(boxes),
      remembered_(remembered) {}

QString RememberedPasswords::read(const OptionRow &row) {
  const auto stored = store_.read(KeyOf(row));
  if (stored.status == SecretStore::Status::Found)
    return stored.value;
  if (stored.status == SecretStore::Status::NoAnswer)
    storeDidNotAnswer_ = true;
  if (stored.status == SecretStore::Status::Locked)
    storeNotUnlocked_ = true;
  nothingStored_.insert(&row);
  // An older launcher kept the password in the settings file.
  return QString::fromStdU16String(remembered_.*row.text);
}

void RememberedPasswords::load() {
  if (state_ != State::NotRead)
    return;
  state_ = State::Reading;
  for (const auto &[row, field] : fields_) {
    // The read may wait for the player to unlock the store, and they may
    // type in the field meanwhile: what they typed stays.
    if (field->text().isEmpty() && !field->isModified()) {
      const QString stored = read(*row);
      if (field->text().isEmpty() && !field->isModified())
        field->setText(stored);
    }
    read_.insert(field);
  }
  state_ = State::Read;
  // The player refused to unlock the store, or the store gave up after a
  // few seconds; the runs go on with what the password fields hold. Said
  // once: the store is not asked again this run.
  if (storeNotUnlocked_) {
    boxes_.information(window_, QString::fromUtf8("Хранилище паролей не открыто: запомненные пароли не прочитаны. "
                                                  "Игра запускается с паролями, введёнными в окне."));
  } else if (storeDidNotAnswer_) {
    boxes_.information(window_, QString::fromUtf8("Защищённое хранилище паролей не отвечает: запомненные пароли не "
                                                  "прочитаны. Игра запускается с паролями, введёнными в окне."));
  }
  // Not from here: the read may itself run inside a handler that is still
  // to finish.
  if (!waiting_.empty() || closeWaiting_)
    QMetaObject::invokeMethod(this, &RememberedPasswords::runWhatWaited, Qt::QueuedConnection);
}

bool RememberedPasswords::readyFor(const QLineEdit *field, std::function<void()> retry) {
  if (state_ == State::Reading) {
    if (field->isModified() || read_.count(field) != 0)
      return true;
    waiting_.push_back(std::move(retry));
    return false;
  }
  load();
  return true;
}

bool RememberedPasswords::storeLeftLocked() const { return store_.leftLocked(); }

void RememberedPasswords::runWhatWaited() {
  for (const auto &retry : std::exchange(waiting_, {}))
    retry();
  if (const auto close = std::exchange(closeWaiting_, nullptr))
    close();
}

SecretKeeper::Kept RememberedPasswords::keep(const OptionRow &row, const std::u16string &password) {
  // No password, and none to replace: the store is left alone (a first
  // entry can make it ask the user to set up a keyring).
  if (password.empty() && nothingStored_.count(&row) != 0)
    return Kept::NothingToStore;
  SecretStore::WriteResult written = SecretStore::WriteResult::Failed;
  // A store whose library throws keeps nothing; the box for unforeseen
  // errors has said why.
  const bool answered = RunGuarded(boxes_, window_, [&] {
    QString error;
    written = store_.writeValue(KeyOf(row), QString::fromStdU16String(password), &error);
  });
  if (written == SecretStore::WriteResult::Written)
    return Kept::Stored;
  if (answered && !password.empty())
    notRemembered_ = true;
  // Longer than the store keeps: the store holds none under the key now,
  // so an older one cannot come back in its place.
  if (written == SecretStore::WriteResult::TooLong)
    tooLong_ = true;
  return Kept::NotStored;
}

} // namespace velkrin

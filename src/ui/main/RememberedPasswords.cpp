#include "ui/main/RememberedPasswords.h"

#include "platform/qt/Dialogs.h"
#include "platform/qt/SecretStore.h"
#include "settings/SettingsStore.h"
#include "ui/main/RememberedOptions.h"

#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace velkrin {

namespace {

constexpr const char16_t *kPassword = u"Password";

QString keyOf(const char16_t *section) {
  return QString::fromUtf16(section) + QStringLiteral("/") + QString::fromUtf16(kPassword);
}

QString clearText(const SettingsStore &settings, const char16_t *section) {
  return QString::fromStdU16String(settings.ReadString(section, kPassword, u""));
}

} // namespace

RememberedPasswords::RememberedPasswords(QWidget *window, SecretStore &store, MessageBoxes &boxes,
                                         const SettingsStore &settings)
    : QObject(window), window_(window), store_(store), boxes_(boxes), settings_(settings) {}

QLineEdit *RememberedPasswords::edit(const RememberedOption &option) const {
  return window_->findChild<QLineEdit *>(QLatin1String(option.control));
}

QString RememberedPasswords::read(const char16_t *section) {
  const auto stored = store_.read(keyOf(section));
  if (stored.status == SecretStore::Status::Found)
    return stored.value;
  if (stored.status == SecretStore::Status::NoAnswer)
    storeDidNotAnswer_ = true;
  if (stored.status == SecretStore::Status::Locked)
    storeNotUnlocked_ = true;
  nothingStored_.insert(section);
  // An older launcher kept the password in the settings file.
  return clearText(settings_, section);
}

void RememberedPasswords::load() {
  if (state_ != State::NotRead)
    return;
  state_ = State::Reading;
  for (const RememberedOption &option : RememberedOptions()) {
    if (option.kind != OptionKind::Password)
      continue;
    QLineEdit *field = edit(option);
    // The read may wait for the player to unlock the store, and they may
    // type in the field meanwhile: what they typed stays.
    if (field->text().isEmpty() && !field->isModified()) {
      const QString stored = read(option.section);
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

bool RememberedPasswords::stage(const RememberedOption &option, SettingsStore &settings) {
  const char16_t *section = option.section;
  const QString password = edit(option)->text();
  if (password.isEmpty() && nothingStored_.count(section) != 0) {
    // No password, and none to replace: the store is left alone (a first
    // entry can make it ask the user to set up a keyring). A clear-text
    // value of an older launcher goes, as the user emptied the field.
    return settings.StageDeleteKey(section, kPassword);
  }
  QString error;
  const SecretStore::WriteResult written = store_.writeValue(keyOf(section), password, &error);
  if (written != SecretStore::WriteResult::Written) {
    // Never into the file instead. A clear-text value left by an older
    // launcher stays until the store takes it, unless the user has typed
    // another: then it would come back at the next start in its place.
    if (!password.isEmpty())
      notRemembered_ = true;
    if (written == SecretStore::WriteResult::TooLong)
      tooLong_ = true;
    if (settings.HasKey(section, kPassword) && clearText(settings, section) != password)
      return settings.StageDeleteKey(section, kPassword);
    return true;
  }
  return settings.StageDeleteKey(section, kPassword);
}

} // namespace velkrin

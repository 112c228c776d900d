#include "ui/main/SettingsSession.h"

#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "ui/main/LanguageChoice.h"
#include "ui/main/RememberedPasswords.h"
#include "ui/widgets/GuardedHandler.h"

#include <QWidget>

#include <utility>

namespace velkrin {

SettingsSession::SettingsSession(QWidget *window, const MainWindowControls &controls, LanguageChoice &languages,
                                 const std::filesystem::path &settingsFile, SecretStore &secrets, MessageBoxes &boxes)
    : window_(window), languages_(languages), boxes_(boxes), binder_(controls), model_(settingsFile),
      secrets_(secrets) {}

SettingsSession::~SettingsSession() = default;

void SettingsSession::start() {
  const LauncherOptions &read = model_.open();
  passwords_ = new RememberedPasswords(window_, binder_.passwordFields(), secrets_, boxes_, model_.read());
  binder_.showMain(read);
  // The language list is made before its remembered entry is chosen, and
  // the language applied before the lists it fills get their positions.
  languages_.load();
  languages_.choose(read.language, read.languageFile);
  languages_.apply();
  binder_.showRunOptions(read);
  // What could not be shown as read (a position a list lacks, a language
  // file that is gone) is kept as read unless the player changes it.
  model_.startShown(binder_.shown());
}

void SettingsSession::readPasswordsSoon() {
  if (!passwords_ || std::exchange(passwordsQueued_, true))
    return;
  QMetaObject::invokeMethod(passwords_, &RememberedPasswords::load, Qt::QueuedConnection);
}

bool SettingsSession::passwordsReadyFor(const QLineEdit *password, std::function<void()> retry) {
  return !passwords_ || passwords_->readyFor(password, std::move(retry));
}

bool SettingsSession::close(std::function<void()> closedLater) {
  if (!passwords_)
    return true; // the start did not get as far as reading the file
  closing_ = binder_.shown();
  closeDone_ = false;
  closedLater_ = nullptr;
  passwords_->startKeeping(closing_, [this] {
    RunGuarded(boxes_, window_, [this] { finishClose(); });
    closeDone_ = true;
    if (const auto later = std::exchange(closedLater_, nullptr))
      later();
  });
  if (closeDone_)
    return true;
  closedLater_ = std::move(closedLater);
  return false;
}

void SettingsSession::stopWaiting() {
  closedLater_ = nullptr; // the caller closes
  if (passwords_)
    passwords_->stopKeeping();
}

void SettingsSession::finishClose() {
  const OptionsModel::CloseResult closed = model_.close(closing_, *passwords_);
  // The file is written all the same; nothing would answer a box.
  if (passwords_->quitting())
    return;

  if (!closed.written) {
    QString message = QStringLiteral("Unable to write to ") + TextFromPath(model_.path());
    if (!closed.failure.wording.empty())
      message += QStringLiteral(".\n") + QString::fromUtf8(closed.failure.wording.c_str());
    boxes_.unforeseenError(window_, message);
    return;
  }
  if (closed.folderLeftOut) {
    boxes_.information(window_,
                       QString::fromUtf8("Папка Velkrin не запомнена: путь с переводом строки нельзя записать в файл "
                                         "настроек. Остальные настройки сохранены."));
  }
  if (passwords_->notRemembered() && passwords_->tooLong()) {
    boxes_.information(window_, QString::fromUtf8("Пароль не запомнен: он длиннее, чем хранит диспетчер учётных данных "
                                                  "Windows (1280 знаков), а в файл настроек открытым текстом пароли "
                                                  "не записываются. Остальные настройки сохранены."));
  } else if (passwords_->notRemembered() && passwords_->storeLeftLocked()) {
    boxes_.information(window_,
                       QString::fromUtf8("Пароли не запомнены: хранилище паролей не открыто, а в файл настроек "
                                         "открытым текстом они не записываются. Остальные настройки сохранены."));
  } else if (passwords_->notRemembered()) {
    boxes_.information(window_,
                       QString::fromUtf8("Пароли не запомнены: защищённое хранилище паролей недоступно, а в файл "
                                         "настроек открытым текстом они не записываются. Остальные настройки "
                                         "сохранены."));
  }
}

} // namespace velkrin

#include "ui/main/SettingsSession.h"

#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"
#include "ui/main/RememberedOptions.h"
#include "ui/main/RememberedPasswords.h"
#include "ui/widgets/GuardedHandler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <exception>
#include <utility>

namespace velkrin {

namespace {

QWidget *control(const QWidget *window, const RememberedOption &option) {
  return window->findChild<QWidget *>(QLatin1String(option.control));
}

// The option that says whether the run options are written.
const RememberedOption *saveRunOptionsOption() {
  for (const RememberedOption &option : RememberedOptions()) {
    if (option.role == RememberedOption::Role::DecidesRunOptions)
      return &option;
  }
  return nullptr;
}

} // namespace

SettingsSession::SettingsSession(QWidget *window, const std::filesystem::path &settingsFile, SecretStore &secrets,
                                 MessageBoxes &boxes)
    : window_(window), boxes_(boxes), settings_(std::make_unique<SettingsStore>(settingsFile)),
      passwords_(new RememberedPasswords(window, secrets, boxes, *settings_)) {}

SettingsSession::~SettingsSession() = default;

void SettingsSession::start(const std::function<void()> &listLanguages, const std::function<void()> &applyLanguage) {
  settings_->Open();
  for (const RememberedOption &option : RememberedOptions()) {
    const bool language = option.role == RememberedOption::Role::ChoosesLanguage;
    if (language)
      listLanguages();
    ShowRemembered(option, control(window_, option), *settings_);
    if (language)
      applyLanguage();
  }
}

void SettingsSession::readPasswordsSoon() {
  if (std::exchange(passwordsQueued_, true))
    return;
  QMetaObject::invokeMethod(passwords_, &RememberedPasswords::load, Qt::QueuedConnection);
}

bool SettingsSession::passwordsReadyFor(const QLineEdit *password, std::function<void()> retry) {
  return passwords_->readyFor(password, std::move(retry));
}

bool SettingsSession::readyToClose(std::function<void()> retry) {
  if (!passwords_->reading())
    return true;
  passwords_->closeWhenRead(std::move(retry));
  return false;
}

void SettingsSession::close(bool languagesListed) {
  // Each step of the close is guarded on its own (see RunGuarded): an
  // exception in one is shown, and the close goes on with the others.
  RunGuarded(boxes_, window_, [this] { passwords_->load(); });
  SettingsStore &s = *settings_;
  s.Open();
  passwords_->startClose();
  const bool saveRunOptions = static_cast<QCheckBox *>(control(window_, *saveRunOptionsOption()))->isChecked();

  // The values go into the store in order, and the file is replaced once,
  // with all of them: either every value is written or, when the file cannot
  // be written, none is. A value that cannot stand in the file ends the
  // sequence there, and the values before it are written; the run options
  // are written only while the user wants them remembered.
  //
  // A folder name with a line break cannot stand in the file either. It is
  // the one value the user can give that the file cannot take, so it alone
  // is left out (the file keeps the folder it had), and the user is told.
  bool folderLeftOut = false;
  const bool staged = [&] {
    for (const RememberedOption &option : RememberedOptions()) {
      if (option.scope == OptionScope::RunOptions && !saveRunOptions)
        continue;
      if (!languagesListed && option.kind == OptionKind::Position &&
          static_cast<QComboBox *>(control(window_, option))->count() == 0) {
        // The language folder could not be read this time: the remembered
        // language, and the lists only a language fills (the server's
        // weathers), keep the positions the file has.
        continue;
      }
      bool stagedOne = true;
      // A value that failed so is left out: the file keeps what it had.
      const bool ran = RunGuarded(boxes_, window_, [&] {
        stagedOne = option.kind == OptionKind::Password ? passwords_->stage(option, s)
                                                        : StageRemembered(option, control(window_, option), s);
      });
      if (stagedOne || !ran)
        continue;
      if (option.role != RememberedOption::Role::MayBeLeftOut)
        return false;
      folderLeftOut = true;
    }
    return true;
  }();
  // The reason of a refused value, or of a failed commit.
  IoResult failure = s.lastWriteResult();
  bool committed = false;
  try {
    committed = s.Commit();
    if (!committed)
      failure = s.lastWriteResult();
  } catch (const std::exception &error) {
    failure = IoResult::failed(error.what());
  } catch (...) {
    failure = IoResult::failed("Unknown error");
  }

  if (!staged || !committed) {
    QString message = QStringLiteral("Unable to write to ") + TextFromPath(s.path());
    if (!failure.wording.empty())
      message += QStringLiteral(".\n") + QString::fromUtf8(failure.wording.c_str());
    boxes_.unforeseenError(window_, message);
    return;
  }
  if (folderLeftOut) {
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

#include "ui/main/TfrmMain.h"

#include "ui/LanguageLines.h"
#include "ui/main/RememberedOptions.h"
#include "ui/main/RememberedPasswords.h"

#include "language/LanguageFile.h"
#include "language/LanguageFolder.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/NativeLook.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"
#include "ui/ApplicationTitle.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"
#include "ui/widgets/EnterPressesButtons.h"
#include "ui/widgets/GuardedHandler.h"
#include "ui/widgets/OneLineField.h"
#include "unpack/UnpackCommand.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace velkrin {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// The entry a list box has selected; typed text is never a value.
std::u16string selectedEntry(const QComboBox *box) {
  return box->currentIndex() >= 0 ? box->itemText(box->currentIndex()).toStdU16String() : std::u16string();
}

std::u16string typed(const QLineEdit *edit) { return edit->text().toStdU16String(); }

} // namespace

TfrmMain::TfrmMain(MainWindowServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      settings_(std::make_unique<SettingsStore>(services_.locations.settings / "Setting.ini")) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  setFont(WindowFont());
  setFixedSize(685, 277);
  move(200, 11);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);

  c_.create(this);
  LetEnterPressButtons(this);
  passwords_ = new RememberedPasswords(this, services_.secrets, services_.boxes, *settings_);

  // No exception leaves a handler (see RunGuarded).
  const auto handle = [this](void (TfrmMain::*handler)()) {
    return [this, handler] { RunGuarded(services_.boxes, this, [this, handler] { (this->*handler)(); }); };
  };
  connect(c_.bRunServer, &QPushButton::clicked, this, handle(&TfrmMain::bRunServerClick));
  connect(c_.bRunClient, &QPushButton::clicked, this, handle(&TfrmMain::bRunClientClick));
  connect(c_.bRunSingle, &QPushButton::clicked, this, handle(&TfrmMain::bRunSingleClick));
  connect(c_.bUnpack, &QPushButton::clicked, this, handle(&TfrmMain::bUnpackClick));
  connect(c_.cbLanguage, &QComboBox::activated, this, handle(&TfrmMain::cbLanguageChange));
  connect(c_.bCreatLanguageFile, &QPushButton::clicked, this, handle(&TfrmMain::bCreatLanguageFileClick));
  connect(c_.bSpecify, &QPushButton::clicked, this, handle(&TfrmMain::bSpecifyClick));
  connect(c_.bSpecify1, &QPushButton::clicked, this, handle(&TfrmMain::bSpecify1Click));

  RunGuarded(services_.boxes, this, [this] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setLanguageEditor(QWidget *editor) { languageEditor_ = editor; }

// --- Starting the game ------------------------------------------------------

void TfrmMain::UpdateSwitches() {
  switches_ = velkrin::UpdateSwitches(c_.cbBuild->isChecked(), c_.cbNotCatch->isChecked(), c_.cbPrefetch->isChecked());
}

void TfrmMain::LaunchGame(const std::filesystem::path &file, const std::optional<AnsiString> &parameters,
                          const std::filesystem::path &folder) {
  const auto failure = services_.starter.open(file, parameters, folder, StartOwnerHandle(this));
  if (failure) {
    // What the Windows shell does when "open" fails: say which file could
    // not be started.
    services_.boxes.error(this, u("Не удалось запустить ") + TextFromPath(failure->file) + u("\n") +
                                    QString::fromUtf8(failure->reason.c_str()));
  }
}

void TfrmMain::bRunServerClick() {
  if (!passwordsReadFor(&TfrmMain::bRunServerClick, c_.ePasswordServer))
    return;
  UpdateSwitches();
  ServerValues v;
  v.playerName = typed(c_.ePlayerNameServer);
  v.serverName = typed(c_.eServerName);
  v.map = selectedEntry(c_.cbMapNameServer);
  v.gameMode = selectedEntry(c_.cbGameModeServer);
  v.weatherPosition = c_.cbWeatherServer->currentIndex();
  v.rotate = typed(c_.eRotateServer);
  v.playerCount = typed(c_.ePlayerCountServer);
  v.password = typed(c_.ePasswordServer);
  startGame(ServerCommandLine(switches_, v));
}

void TfrmMain::bRunClientClick() {
  if (!passwordsReadFor(&TfrmMain::bRunClientClick, c_.ePasswordClient))
    return;
  UpdateSwitches();
  ClientValues v;
  v.playerName = typed(c_.ePlayerNameClient);
  v.map = selectedEntry(c_.cbMapNameClient);
  v.gameMode = selectedEntry(c_.cbGameModeClient);
  v.weatherPosition = c_.cbWeatherClient->currentIndex();
  v.rotate = typed(c_.eRotateClient);
  v.serverAddress = typed(c_.eIP);
  v.password = typed(c_.ePasswordClient);
  startGame(ClientCommandLine(switches_, v));
}

void TfrmMain::bRunSingleClick() {
  UpdateSwitches();
  startGame(SingleCommandLine(switches_, typed(c_.eSingleRunOptions)));
}

// What the three run buttons share: the game, in the game folder, with the
// line composed for the button's mode.
void TfrmMain::startGame(const AnsiString &commandLine) {
  const std::filesystem::path folder = GameFolderPath(PathFromText(c_.ePath->text()));
  if (!gameFolderUsable(folder))
    return;
  LaunchGame(JoinGamePath(folder, kGameExecutable), commandLine, JoinGamePath(folder, ""));
}

bool TfrmMain::gameFolderUsable(const std::filesystem::path &folder) {
  switch (CheckGameFolder(folder)) {
  case GameFolderFault::None:
    return true;
  case GameFolderFault::HoldsNul:
    services_.boxes.error(this, u("Путь к папке Velkrin содержит символ с кодом 0, и игра не может быть запущена из "
                                  "этой папки"));
    return false;
  case GameFolderFault::NameWindowsCannotHold:
    services_.boxes.error(this, u("Путь к папке Velkrin содержит имя, недопустимое в Windows (знаки < > : \" | ? * "
                                  "\\, управляющие символы, точка или пробел в конце имени), и Wine не может открыть "
                                  "эту папку"));
    return false;
  }
  return false;
}

// --- Unpacking --------------------------------------------------------------

void TfrmMain::bUnpackClick() {
  if (c_.ePathExtract->text().isEmpty()) {
    services_.boxes.information(this, u("Укажите папку куда нужно распаковывать"));
    return;
  }
  // The folder as the system is to find it (a leading "~/" expanded on
  // Linux), in the batch line too: the command interpreter knows no "~".
  const std::filesystem::path folder = GameFolderPath(PathFromText(c_.ePath->text()));
  const std::u16string game = TextFromPath(folder).toStdU16String();
  const std::u16string out = c_.ePathExtract->text().toStdU16String();
  if (!FitsOnOneBatchLine(game, out)) {
    services_.boxes.error(this, u("Путь к папке содержит перевод строки или символ с кодом 0 или 26 и не может "
                                  "быть записан в файл Unpack.bat"));
    return;
  }
  if (!gameFolderUsable(folder))
    return;
  // The command interpreter reads the batch file in its own code page; a
  // folder it cannot carry would reach the tool as another folder.
  const std::optional<std::string> line = UnpackBatchLine(game, out);
  if (!line) {
    services_.boxes.error(this, u("Имя папки содержит знаки, которых нет в кодировке командной строки Windows "
                                  "(кодовая страница %1), и не может быть записано в файл Unpack.bat")
                                    .arg(UnpackBatchCodePage()));
    return;
  }
  const std::filesystem::path batch = JoinGamePath(folder, kUnpackBatchName);
  const IoResult written = WriteUnpackBatch(batch, *line);
  if (written.status == IoStatus::OpenFailed) {
    services_.boxes.error(this, u("Ошибка сохранения файла Unpack.bat"));
    return;
  }
  if (!written.ok()) {
    showUnforeseen(written);
    return;
  }
  LaunchGame(batch, std::nullopt, JoinGamePath(folder, ""));
}

// --- Folder pickers and the language editor ---------------------------------

void TfrmMain::bSpecifyClick() {
  if (const auto folder = services_.folders.pickFolder(this, u("Выберите папку Velkrin")))
    ShowAsFound(c_.ePath, *folder);
}

void TfrmMain::bSpecify1Click() {
  if (const auto folder = services_.folders.pickFolder(this, u("Укажите папку для извлечения")))
    ShowAsFound(c_.ePathExtract, *folder);
}

void TfrmMain::bCreatLanguageFileClick() {
  if (!languageEditor_)
    return;
  languageEditor_->show();
  languageEditor_->raise();
  languageEditor_->activateWindow();
}

// --- Languages --------------------------------------------------------------

std::filesystem::path TfrmMain::languageFolder() const { return services_.locations.languages; }

void TfrmMain::LoadLanguageList() {
  // The shipped languages, and where the launcher is installed the user's
  // own beside them.
  std::vector<std::filesystem::path> folders{languageFolder()};
  if (!services_.locations.userLanguages.empty())
    folders.push_back(services_.locations.userLanguages);
  const LanguageFileList list = ListLanguageFiles(folders);
  languageListRead_ = list.complete;
  for (const auto &file : list.files) {
    const std::filesystem::path name = file.filename();
    std::u16string languageName;
    const IoResult read = ReadLanguageName(file, languageName);
    if (read.status == IoStatus::OpenFailed) {
      services_.boxes.error(this, u("Ошибка загрузки языкового файла ") + TextFromPath(name));
      continue;
    }
    if (!read.ok()) {
      showUnforeseen(read);
      continue;
    }
    // The entry knows its file by name, which is how the language is
    // remembered.
    c_.cbLanguage->addItem(QString::fromStdU16String(languageName), TextFromPath(name));
    languageFiles_.push_back(file);
  }
}

void TfrmMain::ApplyLanguage() {
  const int position = c_.cbLanguage->currentIndex();
  // With no language selected the path names the folder itself, and opening
  // it fails with a message naming the folder.
  const std::filesystem::path file = position >= 0 && position < static_cast<int>(languageFiles_.size())
                                         ? languageFiles_[static_cast<std::size_t>(position)]
                                         : languageFolder() / "";
  const IoResult read = ReadLanguageLines(file, kLanguageLineCount, [this](int line, std::u16string &&text) {
    showLanguageLine(LanguageLines()[static_cast<std::size_t>(line - 1)], QString::fromStdU16String(text));
  });
  // The rotate fields are named after the weather labels, which may have
  // changed (also when the file failed after some lines).
  c_.nameRotateFields();
  if (read.status == IoStatus::OpenFailed) {
    services_.boxes.error(this, u("Ошибка открытия файла ") + TextFromPath(file));
    return;
  }
  if (!read.ok())
    showUnforeseen(read);
}

void TfrmMain::cbLanguageChange() { ApplyLanguage(); }

void TfrmMain::showLanguageLine(const LanguageLine &line, const QString &text) {
  for (const CaptionTarget &target : line.targets) {
    if (!target.control)
      break;
    auto *control = findChild<QWidget *>(QLatin1String(target.control));
    switch (target.kind) {
    case CaptionKind::Text:
      if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
        // Labels fit their text; a headline's size is fixed and stays.
        label->adjustSize();
      } else {
        static_cast<QAbstractButton *>(control)->setText(text);
      }
      break;
    case CaptionKind::GroupTitle:
      static_cast<QGroupBox *>(control)->setTitle(text);
      break;
    case CaptionKind::TabCaption:
      c_.pcMain->setTabText(c_.pcMain->indexOf(control), text);
      break;
    case CaptionKind::ListEntry:
      setListEntry(static_cast<QComboBox *>(control), target.entry, text);
      break;
    }
  }
}

// A language's word for one entry of a list. The list's selected position
// stays (shown in the new language); a list without a selection keeps the
// text shown in it.
void TfrmMain::setListEntry(QComboBox *list, int entry, const QString &text) {
  if (entry < list->count()) {
    list->setItemText(entry, text);
    return;
  }
  // A new entry: the lines come in order, so it is the next one.
  const int position = list->currentIndex();
  const QString shown = list->currentText();
  list->addItem(text);
  if (list->currentIndex() != position) {
    list->setCurrentIndex(position);
    if (position < 0)
      list->setEditText(shown);
  }
}

// --- Settings ---------------------------------------------------------------

bool TfrmMain::event(QEvent *event) {
  if (event->type() == QEvent::Paint && !passwordsQueued_) {
    passwordsQueued_ = true;
    QMetaObject::invokeMethod(passwords_, &RememberedPasswords::load, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

// False when a run is not to go now: the passwords are being read and the
// run goes once they are in, or the window has closed meanwhile (a press
// that waited for a read the close sequence started). A run whose own
// password is settled (read, or typed while the store waits for the player
// to unlock it) goes at once.
bool TfrmMain::passwordsReadFor(void (TfrmMain::*handler)(), const QLineEdit *password) {
  if (closed_)
    return false;
  return passwords_->readyFor(
      password, [this, handler] { RunGuarded(services_.boxes, this, [this, handler] { (this->*handler)(); }); });
}

bool TfrmMain::isControlOf(const RememberedOption &option, const QWidget *control) {
  return control->objectName() == QLatin1String(option.control);
}

QWidget *TfrmMain::optionControl(const RememberedOption &option) const {
  return findChild<QWidget *>(QLatin1String(option.control));
}

void TfrmMain::FormCreate() {
  settings_->Open();
  for (const RememberedOption &option : RememberedOptions()) {
    // The language list is there before its remembered position is chosen,
    // and the language is applied before the lists it fills (the server's
    // weathers) get their positions.
    const bool language = isControlOf(option, c_.cbLanguage);
    if (language)
      LoadLanguageList();
    ShowRemembered(option, optionControl(option), *settings_);
    if (language)
      ApplyLanguage();
  }
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    edit->setCursorPosition(0);
}

void TfrmMain::FormClose() {
  // Each step of the close is guarded on its own (see RunGuarded): an
  // exception in one is shown, and the close goes on with the others.
  RunGuarded(services_.boxes, this, [this] { passwords_->load(); });
  SettingsStore &s = *settings_;
  s.Open();
  const bool saveRunOptions = c_.cbSaveRunOptions->isChecked();
  passwords_->startClose();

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
      if (!languageListRead_ && option.kind == OptionKind::Position &&
          static_cast<QComboBox *>(optionControl(option))->count() == 0) {
        // The language folder could not be read this time: the remembered
        // language, and the lists only a language fills (the server's
        // weathers), keep the positions the file has.
        continue;
      }
      bool stagedOne = true;
      // A value that failed so is left out: the file keeps what it had.
      const bool ran = RunGuarded(services_.boxes, this, [&] {
        stagedOne = option.kind == OptionKind::Password ? passwords_->stage(option, s)
                                                        : StageRemembered(option, optionControl(option), s);
      });
      if (stagedOne || !ran)
        continue;
      if (!isControlOf(option, c_.ePath))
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
    services_.boxes.unforeseenError(this, message);
    return;
  }
  if (folderLeftOut) {
    services_.boxes.information(this, u("Папка Velkrin не запомнена: путь с переводом строки нельзя записать в файл "
                                        "настроек. Остальные настройки сохранены."));
  }
  if (passwords_->notRemembered() && passwords_->storeLeftLocked()) {
    services_.boxes.information(this, u("Пароли не запомнены: хранилище паролей не открыто, а в файл настроек "
                                        "открытым текстом они не записываются. Остальные настройки сохранены."));
  } else if (passwords_->notRemembered()) {
    services_.boxes.information(this, u("Пароли не запомнены: защищённое хранилище паролей недоступно, а в файл "
                                        "настроек открытым текстом они не записываются. Остальные настройки "
                                        "сохранены."));
  }
}

void TfrmMain::closeEvent(QCloseEvent *event) {
  if (passwords_->reading()) {
    // Closing now would write the edits before the stored passwords are in.
    passwords_->closeWhenRead([this] { close(); });
    event->ignore();
    return;
  }
  // The window closes even when the settings could not be written: the box
  // has said so, and a launcher that cannot be closed helps nobody.
  if (!closed_) {
    closed_ = true;
    RunGuarded(services_.boxes, this, [this] { FormClose(); });
  }
  event->accept();
}

void TfrmMain::showUnforeseen(const IoResult &result) {
  services_.boxes.unforeseenError(this, QString::fromUtf8(result.wording.c_str()));
}

} // namespace velkrin

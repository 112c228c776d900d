#include "ui/main/TfrmMain.h"

#include "ui/LanguageLines.h"
#include "ui/main/RememberedOptions.h"

#include "language/LanguageFile.h"
#include "language/LanguageFolder.h"
#include "platform/BatchCodePage.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/qt/SecretStore.h"
#include "settings/SettingsStore.h"
#include "ui/ApplicationTitle.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"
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

// A list position for a drop-down list: out of range selects nothing, and
// shows no text.
void selectPosition(QComboBox *box, int position) {
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
  if (box->currentIndex() < 0 && box->isEditable())
    box->setEditText(QString());
}

// Setting.ini's texts are UTF-8 on this side of SettingsStore.
QString fromSettings(const std::string &text) { return QString::fromStdString(text); }
std::string toSettings(const QLineEdit *edit) { return edit->text().toStdString(); }

// The entry a list box has selected; typed text is never a value.
std::u16string selectedEntry(const QComboBox *box) {
  return box->currentIndex() >= 0 ? box->itemText(box->currentIndex()).toStdU16String() : std::u16string();
}

std::u16string typed(const QLineEdit *edit) { return edit->text().toStdU16String(); }

constexpr const char *kPassword = "Password";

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

  connect(c_.bRunServer, &QPushButton::clicked, this, &TfrmMain::bRunServerClick);
  connect(c_.bRunClient, &QPushButton::clicked, this, &TfrmMain::bRunClientClick);
  connect(c_.bRunSingle, &QPushButton::clicked, this, &TfrmMain::bRunSingleClick);
  connect(c_.bUnpack, &QPushButton::clicked, this, &TfrmMain::bUnpackClick);
  connect(c_.cbLanguage, &QComboBox::activated, this, &TfrmMain::cbLanguageChange);
  connect(c_.bCreatLanguageFile, &QPushButton::clicked, this, &TfrmMain::bCreatLanguageFileClick);
  connect(c_.bSpecify, &QPushButton::clicked, this, &TfrmMain::bSpecifyClick);
  connect(c_.bSpecify1, &QPushButton::clicked, this, &TfrmMain::bSpecify1Click);

  FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setLanguageEditor(QWidget *editor) { languageEditor_ = editor; }

// --- Starting the game ------------------------------------------------------

void TfrmMain::UpdateSwitches() {
  switches_ = velkrin::UpdateSwitches(c_.cbBuild->isChecked(), c_.cbNotCatch->isChecked(), c_.cbPrefetch->isChecked());
}

void TfrmMain::LaunchGame(const std::filesystem::path &file, const std::optional<AnsiString> &parameters,
                          const std::filesystem::path &folder) {
  std::uintptr_t owner = 0;
#ifdef Q_OS_WIN
  owner = static_cast<std::uintptr_t>(winId());
#endif
  const auto failure = services_.starter.open(file, parameters, folder, owner);
  if (failure) {
    // What the Windows shell does when "open" fails: say which file could
    // not be started.
    services_.boxes.error(this, u("Не удалось запустить ") + TextFromPath(failure->file) + u("\n") +
                                    QString::fromUtf8(failure->reason.c_str()));
  }
}

void TfrmMain::bRunServerClick() {
  if (!passwordsReadFor(&TfrmMain::bRunServerClick))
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
  if (!passwordsReadFor(&TfrmMain::bRunClientClick))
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
  const std::filesystem::path folder = PathFromText(c_.ePath->text());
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
  const std::u16string game = c_.ePath->text().toStdU16String();
  const std::u16string out = c_.ePathExtract->text().toStdU16String();
  if (!FitsOnOneBatchLine(game, out)) {
    services_.boxes.error(this, u("Путь к папке содержит перевод строки или символ с кодом 0 или 26 и не может "
                                  "быть записан в файл Unpack.bat"));
    return;
  }
  const std::filesystem::path folder = PathFromText(c_.ePath->text());
  if (!gameFolderUsable(folder))
    return;
  // The command interpreter reads the batch file in its own code page; a
  // folder it cannot carry would reach the tool as another folder.
  const std::optional<std::string> line = EncodeForBatchFile(UnpackCommand(game, out));
  if (!line) {
    services_.boxes.error(this, u("Имя папки содержит знаки, которых нет в кодировке командной строки Windows "
                                  "(кодовая страница %1), и не может быть записано в файл Unpack.bat")
                                    .arg(BatchCodePage()));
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
  const auto names = ListLanguageFiles(languageFolder());
  languageListRead_ = names.has_value();
  if (!names)
    return;
  for (const auto &name : *names) {
    AnsiString languageName;
    const IoResult read = ReadLanguageName(languageFolder() / name, languageName);
    if (read.status == IoStatus::OpenFailed) {
      services_.boxes.error(this, u("Ошибка загрузки языкового файла ") + TextFromPath(name));
      continue;
    }
    if (!read.ok()) {
      showUnforeseen(read);
      continue;
    }
    c_.cbLanguage->addItem(FromAnsi(languageName));
    languageFiles_.push_back(name);
  }
}

void TfrmMain::ApplyLanguage() {
  const int position = c_.cbLanguage->currentIndex();
  const std::filesystem::path name =
      position >= 0 && position < static_cast<int>(languageFiles_.size()) ? languageFiles_[position] : "";
  // With no language selected the path names the folder itself, and opening
  // it fails with a message naming the folder.
  const std::filesystem::path file = name.empty() ? languageFolder() / "" : languageFolder() / name;
  const IoResult read = ReadLanguageLines(file, kLanguageLineCount, [this](int line, AnsiString &&text) {
    showLanguageLine(LanguageLines()[static_cast<std::size_t>(line - 1)], FromAnsi(text));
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

QString TfrmMain::readPassword(const char *section) {
  const auto stored = services_.secrets.read(QString::fromLatin1(section) + QStringLiteral("/") + kPassword);
  if (stored.status == SecretStore::Status::Found)
    return stored.value;
  if (stored.status == SecretStore::Status::NoAnswer)
    storeDidNotAnswer_ = true;
  nothingStored_.insert(section);
  // An older launcher kept the password in the settings file.
  return fromSettings(settings_->ReadString(section, kPassword, {}));
}

bool TfrmMain::writePassword(const char *section, const QString &password) {
  if (password.isEmpty() && nothingStored_.count(section) != 0) {
    // No password, and none to replace: the store is left alone (a first
    // entry can make it ask the user to set up a keyring). A clear-text
    // value of an older launcher goes, as the user emptied the field.
    return settings_->StageDeleteKey(section, kPassword);
  }
  QString error;
  if (!services_.secrets.write(QString::fromLatin1(section) + QStringLiteral("/") + kPassword, password, &error)) {
    // Never into the file instead. A clear-text value left by an older
    // launcher stays until the store takes it, unless the user has typed
    // another: then it would come back at the next start in its place.
    if (!password.isEmpty())
      passwordsNotRemembered_ = true;
    if (settings_->HasKey(section, kPassword) &&
        fromSettings(settings_->ReadString(section, kPassword, {})) != password)
      return settings_->StageDeleteKey(section, kPassword);
    return true;
  }
  return settings_->StageDeleteKey(section, kPassword);
}

// The secret store costs the start more than everything else it reads
// (the first read loads the store's libraries and asks it over D-Bus), so the
// two passwords are read just after the window's first paint, and at the
// latest when a run button or the close sequence needs them. A password
// put into its edit before that is kept.
//
// The store's read waits in an event loop of its own, and what that loop
// delivers (a close from the window manager, a button pressed through the
// accessibility bus) must not run in the middle of the read: a run would go
// without the stored password, a close would write the empty edits over the
// stored ones. Such a handler waits, and runs once both passwords are in.
void TfrmMain::loadPasswords() {
  if (passwordRead_ != PasswordRead::NotStarted)
    return;
  passwordRead_ = PasswordRead::Reading;
  for (const RememberedOption &option : RememberedOptions()) {
    if (option.kind != OptionKind::Password)
      continue;
    auto *edit = static_cast<QLineEdit *>(optionControl(option));
    if (edit->text().isEmpty() && !edit->isModified()) {
      const QString stored = readPassword(option.section);
      if (edit->text().isEmpty() && !edit->isModified())
        edit->setText(stored);
    }
  }
  passwordRead_ = PasswordRead::Done;
  // The store gave up after a few seconds; the runs go on with what the
  // password fields hold. Said once: the store is not asked again this run.
  if (storeDidNotAnswer_) {
    services_.boxes.information(this, u("Защищённое хранилище паролей не отвечает: запомненные пароли не прочитаны. "
                                        "Игра запускается с паролями, введёнными в окне."));
  }
  // Not from here: the read may itself run inside a handler that is still
  // to finish.
  if (!waitingHandlers_.empty() || closeWaiting_)
    QMetaObject::invokeMethod(this, &TfrmMain::runWhatWaited, Qt::QueuedConnection);
}

// False when the handler is not to run now: the passwords are being read and
// the handler runs once they are in, or the window has closed meanwhile (a
// press that waited for a read the close sequence started).
bool TfrmMain::passwordsReadFor(void (TfrmMain::*handler)()) {
  if (closed_)
    return false;
  if (passwordRead_ == PasswordRead::Reading) {
    waitingHandlers_.push_back(handler);
    return false;
  }
  loadPasswords();
  return true;
}

void TfrmMain::runWhatWaited() {
  for (const auto handler : std::exchange(waitingHandlers_, {}))
    (this->*handler)();
  if (std::exchange(closeWaiting_, false))
    close();
}

bool TfrmMain::event(QEvent *event) {
  if (event->type() == QEvent::Paint && !passwordsQueued_) {
    passwordsQueued_ = true;
    QMetaObject::invokeMethod(this, &TfrmMain::loadPasswords, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

bool TfrmMain::isControlOf(const RememberedOption &option, const QWidget *control) {
  return control->objectName() == QLatin1String(option.control);
}

QWidget *TfrmMain::optionControl(const RememberedOption &option) const {
  return findChild<QWidget *>(QLatin1String(option.control));
}

void TfrmMain::showRemembered(const RememberedOption &option) {
  QWidget *control = optionControl(option);
  const SettingsStore &s = *settings_;
  switch (option.kind) {
  case OptionKind::Text:
    static_cast<QLineEdit *>(control)->setText(
        fromSettings(s.ReadString(option.section, option.key, option.textDefault)));
    break;
  case OptionKind::Flag:
    static_cast<QCheckBox *>(control)->setChecked(s.ReadBool(option.section, option.key, option.numberDefault != 0));
    break;
  case OptionKind::Position:
    selectPosition(static_cast<QComboBox *>(control), s.ReadInteger(option.section, option.key, option.numberDefault));
    break;
  case OptionKind::Password:
    // From the secret store once the window has been painted (see
    // loadPasswords).
    break;
  }
}

bool TfrmMain::stageRemembered(const RememberedOption &option) {
  QWidget *control = optionControl(option);
  SettingsStore &s = *settings_;
  switch (option.kind) {
  case OptionKind::Text:
    return s.StageString(option.section, option.key, toSettings(static_cast<QLineEdit *>(control)));
  case OptionKind::Flag:
    return s.StageBool(option.section, option.key, static_cast<QCheckBox *>(control)->isChecked());
  case OptionKind::Position:
    return s.StageInteger(option.section, option.key, static_cast<QComboBox *>(control)->currentIndex());
  case OptionKind::Password:
    return writePassword(option.section, static_cast<QLineEdit *>(control)->text());
  }
  return false;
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
    showRemembered(option);
    if (language)
      ApplyLanguage();
  }
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    edit->setCursorPosition(0);
}

void TfrmMain::FormClose() {
  loadPasswords();
  SettingsStore &s = *settings_;
  s.Open();
  const bool saveRunOptions = c_.cbSaveRunOptions->isChecked();
  passwordsNotRemembered_ = false;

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
      if (stageRemembered(option))
        continue;
      if (!isControlOf(option, c_.ePath))
        return false;
      folderLeftOut = true;
    }
    return true;
  }();
  // The reason of a refused value, or of a failed commit.
  IoResult failure = s.lastWriteResult();
  const bool committed = s.Commit();
  if (!committed)
    failure = s.lastWriteResult();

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
  if (passwordsNotRemembered_) {
    services_.boxes.information(this, u("Пароли не запомнены: защищённое хранилище паролей недоступно, а в файл "
                                        "настроек открытым текстом они не записываются. Остальные настройки "
                                        "сохранены."));
  }
}

void TfrmMain::closeEvent(QCloseEvent *event) {
  if (passwordRead_ == PasswordRead::Reading) {
    // Closing now would write the edits before the stored passwords are in.
    closeWaiting_ = true;
    event->ignore();
    return;
  }
  // The window closes even when the settings could not be written: the box
  // has said so, and a launcher that cannot be closed helps nobody.
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  event->accept();
}

void TfrmMain::showUnforeseen(const IoResult &result) {
  services_.boxes.unforeseenError(this, QString::fromUtf8(result.wording.c_str()));
}

} // namespace velkrin

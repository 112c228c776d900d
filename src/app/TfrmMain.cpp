#include "app/TfrmMain.h"

#include "app/ApplicationTitle.h"
#include "app/CompletingComboBox.h"
#include "app/Fonts.h"
#include "language/LanguageFile.h"
#include "language/LanguageFolder.h"
#include "platform/BatchCodePage.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/QtText.h"
#include "platform/SecretStore.h"
#include "settings/SettingsStore.h"
#include "unpack/UnpackCommand.h"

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

// A list position for a drop-down list: out of range selects nothing.
void selectPosition(QComboBox *box, int position) {
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

// Setting.ini's texts are UTF-8 on this side of SettingsStore.
QString fromSettings(const std::string &text) { return QString::fromStdString(text); }
std::string toSettings(const QLineEdit *edit) { return edit->text().toStdString(); }

// The entry a list box has selected; typed text is never a value.
AnsiString selectedEntry(const QComboBox *box) {
  return box->currentIndex() >= 0 ? ToAnsi(box->itemText(box->currentIndex())) : AnsiString();
}

constexpr const char *kMain = "main";
constexpr const char *kServer = "ServerOptions";
constexpr const char *kClient = "ClientOptions";
constexpr const char *kSingle = "Single";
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
  v.playerName = ToAnsi(c_.ePlayerNameServer->text());
  v.serverName = ToAnsi(c_.eServerName->text());
  v.map = selectedEntry(c_.cbMapNameServer);
  v.gameMode = selectedEntry(c_.cbGameModeServer);
  v.weatherPosition = c_.cbWeatherServer->currentIndex();
  v.rotate = ToAnsi(c_.eRotateServer->text());
  v.playerCount = ToAnsi(c_.ePlayerCountServer->text());
  v.password = ToAnsi(c_.ePasswordServer->text());
  const std::filesystem::path folder = PathFromText(c_.ePath->text());
  LaunchGame(JoinGamePath(folder, kGameExecutable), ServerCommandLine(switches_, v), JoinGamePath(folder, ""));
}

void TfrmMain::bRunClientClick() {
  if (!passwordsReadFor(&TfrmMain::bRunClientClick))
    return;
  UpdateSwitches();
  ClientValues v;
  v.playerName = ToAnsi(c_.ePlayerNameClient->text());
  v.map = selectedEntry(c_.cbMapNameClient);
  v.gameMode = selectedEntry(c_.cbGameModeClient);
  v.weatherPosition = c_.cbWeatherClient->currentIndex();
  v.rotate = ToAnsi(c_.eRotateClient->text());
  v.serverAddress = ToAnsi(c_.eIP->text());
  v.password = ToAnsi(c_.ePasswordClient->text());
  const std::filesystem::path folder = PathFromText(c_.ePath->text());
  LaunchGame(JoinGamePath(folder, kGameExecutable), ClientCommandLine(switches_, v), JoinGamePath(folder, ""));
}

void TfrmMain::bRunSingleClick() {
  UpdateSwitches();
  const std::filesystem::path folder = PathFromText(c_.ePath->text());
  LaunchGame(JoinGamePath(folder, kGameExecutable), SingleCommandLine(switches_, ToAnsi(c_.eSingleRunOptions->text())),
             JoinGamePath(folder, ""));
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
  // The command interpreter reads the batch file in its own code page; a
  // folder it cannot carry would reach the tool as another folder.
  const std::optional<std::string> line = EncodeForBatchFile(UnpackCommand(game, out));
  if (!line) {
    services_.boxes.error(this, u("Имя папки содержит знаки, которых нет в кодировке командной строки Windows "
                                  "(кодовая страница %1), и не может быть записано в файл Unpack.bat")
                                    .arg(BatchCodePage()));
    return;
  }
  const std::filesystem::path folder = PathFromText(c_.ePath->text());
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
    c_.ePath->setText(*folder);
}

void TfrmMain::bSpecify1Click() {
  if (const auto folder = services_.folders.pickFolder(this, u("Укажите папку для извлечения")))
    c_.ePathExtract->setText(*folder);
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
  for (const auto &name : ListLanguageFiles(languageFolder())) {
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
  pendingWeathers_.clear();
  const IoResult read = ReadLanguageLines(file, kLanguageLineCount, [this](int line, AnsiString &&text) {
    if (line > 1)
      applyLanguageLine(line, FromAnsi(text));
  });
  if (read.status == IoStatus::OpenFailed) {
    services_.boxes.error(this, u("Ошибка открытия файла ") + TextFromPath(file));
    return;
  }
  if (!read.ok())
    showUnforeseen(read);
}

void TfrmMain::cbLanguageChange() { ApplyLanguage(); }

void TfrmMain::applyLanguageLine(int line, const QString &text) {
  const auto tab = [this, &text](QWidget *page) { c_.pcMain->setTabText(c_.pcMain->indexOf(page), text); };
  switch (line) {
  case 2:
    tab(c_.tsServer);
    break;
  case 3:
    c_.lBuildServer->setText(text);
    break;
  case 4:
    c_.lPlayerNameServer->setText(text);
    c_.lPlayerNameClient->setText(text);
    break;
  case 5:
    c_.lServerName->setText(text);
    break;
  case 6:
    c_.lMapNameServer->setText(text);
    c_.lMapNameClient->setText(text);
    break;
  case 7:
    c_.lWeatherServer->setText(text);
    c_.lWeatherClient->setText(text);
    c_.nameRotateFields();
    break;
  case 8:
  case 9:
  case 10:
    pendingWeathers_.append(text);
    break;
  case 11: {
    // The four weathers replace the server list's entries together; the
    // selected position stays.
    pendingWeathers_.append(text);
    CompletingComboBox *weather = c_.cbWeatherServer;
    const int position = weather->currentIndex();
    const QString typed = weather->currentText();
    weather->clear();
    weather->addItems(pendingWeathers_);
    pendingWeathers_.clear();
    weather->setCurrentIndex(position);
    if (position < 0)
      weather->setEditText(typed);
    break;
  }
  case 12:
    c_.lPlayerCountServer->setText(text);
    break;
  case 13:
    c_.lPasswordServer->setText(text);
    c_.lPasswordClient->setText(text);
    break;
  case 14:
    c_.lGameMode->setText(text);
    c_.lGameModeClient->setText(text);
    break;
  case 15:
    c_.bRunServer->setText(text);
    c_.bRunClient->setText(text);
    c_.bRunSingle->setText(text);
    break;
  case 16:
    c_.gbRunOptions->setTitle(text);
    break;
  case 17:
    c_.lDirectory->setText(text);
    break;
  case 18:
    c_.bSpecify->setText(text);
    c_.bSpecify1->setText(text);
    break;
  case 19:
    tab(c_.tsClient);
    break;
  case 20:
    c_.lConnectToServer->setText(text);
    break;
  case 21:
    c_.lIP->setText(text);
    break;
  case 22:
    tab(c_.tsSingle);
    break;
  case 23:
    c_.lRunSingle->setText(text);
    break;
  case 24:
    c_.lRunOptions->setText(text);
    break;
  case 25:
    tab(c_.tsSettings);
    break;
  case 26:
    c_.lAppSettings->setText(text);
    break;
  case 27:
    c_.cbSaveRunOptions->setText(text);
    break;
  case 28:
    c_.gbLanguageSetting->setTitle(text);
    break;
  case 29:
    c_.lSelectLanguage->setText(text);
    break;
  case 30:
    c_.bCreatLanguageFile->setText(text);
    break;
  case 31:
    tab(c_.tsExtract);
    break;
  case 32:
    c_.lExtractGamedata->setText(text);
    break;
  case 33:
    c_.lSelectFolderForExtract->setText(text);
    break;
  case 34:
    c_.bUnpack->setText(text);
    break;
  default:
    break;
  }
  // Labels keep fitting their text; headlines keep their fixed size.
  for (QLabel *label : {c_.lPlayerNameServer, c_.lServerName, c_.lMapNameServer, c_.lWeatherServer,
                        c_.lPlayerCountServer, c_.lPasswordServer, c_.lGameMode, c_.lPlayerNameClient,
                        c_.lMapNameClient, c_.lWeatherClient, c_.lIP, c_.lPasswordClient, c_.lGameModeClient,
                        c_.lRunOptions, c_.lSelectFolderForExtract, c_.lSelectLanguage, c_.lDirectory}) {
    label->adjustSize();
  }
}

// --- Settings ---------------------------------------------------------------

QString TfrmMain::readPassword(const char *section) {
  const auto stored = services_.secrets.read(QString::fromLatin1(section) + QStringLiteral("/") + kPassword);
  if (stored.status == SecretStore::Status::Found)
    return stored.value;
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
  for (auto [edit, section] : {std::pair{c_.ePasswordServer, kServer}, std::pair{c_.ePasswordClient, kClient}}) {
    if (edit->text().isEmpty() && !edit->isModified()) {
      const QString stored = readPassword(section);
      if (edit->text().isEmpty() && !edit->isModified())
        edit->setText(stored);
    }
  }
  passwordRead_ = PasswordRead::Done;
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

void TfrmMain::FormCreate() {
  settings_->Open();
  c_.ePath->setText(fromSettings(settings_->ReadString(kMain, "FolderPath", "C:\\games\\Velkrin")));
  c_.cbSaveRunOptions->setChecked(settings_->ReadBool(kMain, "SaveRunOptions", true));
  LoadLanguageList();
  selectPosition(c_.cbLanguage, settings_->ReadInteger(kMain, "Language", 0));
  ApplyLanguage();

  c_.ePlayerNameServer->setText(fromSettings(settings_->ReadString(kServer, "PlayerName", "You name")));
  c_.eServerName->setText(fromSettings(settings_->ReadString(kServer, "ServerName", "ferolt")));
  c_.cbMapNameServer->setPosition(settings_->ReadInteger(kServer, "MapName", 0));
  c_.cbWeatherServer->setPosition(settings_->ReadInteger(kServer, "Weather", 0));
  c_.eRotateServer->setText(fromSettings(settings_->ReadString(kServer, "Rotate", "1.0")));
  c_.ePlayerCountServer->setText(fromSettings(settings_->ReadString(kServer, "PlayerCount", "8")));
  // The passwords come from the secret store once the window has been
  // painted (see loadPasswords).
  c_.cbGameModeServer->setPosition(settings_->ReadInteger(kServer, "GameMode", 0));

  c_.ePlayerNameClient->setText(fromSettings(settings_->ReadString(kClient, "PlayerName", "You name")));
  c_.cbMapNameClient->setPosition(settings_->ReadInteger(kClient, "MapName", 0));
  c_.cbWeatherClient->setPosition(settings_->ReadInteger(kClient, "Weather", 0));
  c_.eRotateClient->setText(fromSettings(settings_->ReadString(kClient, "Rotate", "1.0")));
  c_.eIP->setText(fromSettings(settings_->ReadString(kClient, "IP", "127.0.0.1")));
  c_.cbGameModeClient->setPosition(settings_->ReadInteger(kClient, "GameMode", 0));

  c_.eSingleRunOptions->setText(fromSettings(settings_->ReadString(
      kSingle, "RunOptions",
      "-ltx user_net.ltx -external -nocache -start Server(testers_mp_railroad/single)client(localhost/name=player)")));

  c_.cbBuild->setChecked(settings_->ReadBool(kServer, "Build", false));
  c_.cbNotCatch->setChecked(settings_->ReadBool(kServer, "Input", false));
  c_.cbPrefetch->setChecked(settings_->ReadBool(kServer, "Prefetch", true));

  for (QLineEdit *edit : findChildren<QLineEdit *>())
    edit->setCursorPosition(0);
}

void TfrmMain::FormClose() {
  loadPasswords();
  SettingsStore &s = *settings_;
  s.Open();
  const auto text = toSettings;
  const bool saveRunOptions = c_.cbSaveRunOptions->isChecked();
  passwordsNotRemembered_ = false;

  // A folder name with a line break cannot stand in the file. It is the one
  // value the user can give that the file cannot take, so it alone is left
  // out (the file keeps the folder it had), and the user is told.
  const bool folderLeftOut = !s.StageString(kMain, "FolderPath", text(c_.ePath));

  // The values go into the store in order, and the file is replaced once,
  // with all of them: either every value is written or, when the file cannot
  // be written, none is. A value that cannot stand in the file ends the
  // sequence there, and the values before it are written.
  const bool staged = [&] {
    if (!s.StageBool(kMain, "SaveRunOptions", saveRunOptions) ||
        !s.StageInteger(kMain, "Language", c_.cbLanguage->currentIndex()))
      return false;
    if (!saveRunOptions)
      return true;
    return s.StageString(kServer, "PlayerName", text(c_.ePlayerNameServer)) &&
           s.StageString(kServer, "ServerName", text(c_.eServerName)) &&
           s.StageInteger(kServer, "MapName", c_.cbMapNameServer->currentIndex()) &&
           s.StageInteger(kServer, "Weather", c_.cbWeatherServer->currentIndex()) &&
           s.StageString(kServer, "Rotate", text(c_.eRotateServer)) &&
           s.StageString(kServer, "PlayerCount", text(c_.ePlayerCountServer)) &&
           writePassword(kServer, c_.ePasswordServer->text()) &&
           s.StageInteger(kServer, "GameMode", c_.cbGameModeServer->currentIndex()) &&
           s.StageString(kClient, "PlayerName", text(c_.ePlayerNameClient)) &&
           s.StageInteger(kClient, "MapName", c_.cbMapNameClient->currentIndex()) &&
           s.StageInteger(kClient, "Weather", c_.cbWeatherClient->currentIndex()) &&
           s.StageString(kClient, "Rotate", text(c_.eRotateClient)) && s.StageString(kClient, "IP", text(c_.eIP)) &&
           writePassword(kClient, c_.ePasswordClient->text()) &&
           s.StageInteger(kClient, "GameMode", c_.cbGameModeClient->currentIndex()) &&
           s.StageString(kSingle, "RunOptions", text(c_.eSingleRunOptions)) &&
           s.StageBool(kServer, "Build", c_.cbBuild->isChecked()) &&
           s.StageBool(kServer, "Input", c_.cbNotCatch->isChecked()) &&
           s.StageBool(kServer, "Prefetch", c_.cbPrefetch->isChecked());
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

#include "app/TfrmMain.h"

#include "app/ApplicationTitle.h"
#include "app/CompletingComboBox.h"
#include "app/Fonts.h"
#include "language/LanguageFile.h"
#include "language/LanguageFolder.h"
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

namespace velkrin {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

QString displayPath(const std::filesystem::path &path) { return QString::fromStdU16String(path.u16string()); }

// A list position for a drop-down list: out of range selects nothing.
void selectPosition(QComboBox *box, int position) {
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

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

void TfrmMain::LaunchGame(const AnsiString &file, const std::optional<AnsiString> &parameters,
                          const AnsiString &folder) {
  std::uintptr_t owner = 0;
#ifdef Q_OS_WIN
  owner = static_cast<std::uintptr_t>(winId());
#endif
  const auto failure = services_.starter.open(file, parameters, folder, owner);
  if (failure) {
    // What the Windows shell does when "open" fails: say which file could
    // not be started.
    services_.boxes.error(this, u("Не удалось запустить ") + FromAnsi(failure->file) + u("\n") +
                                    QString::fromUtf8(failure->reason.c_str()));
  }
}

void TfrmMain::bRunServerClick() {
  loadPasswords();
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
  const AnsiString folder = ToAnsi(c_.ePath->text());
  LaunchGame(JoinGamePath(folder, kGameExecutable), ServerCommandLine(switches_, v), JoinGamePath(folder, ""));
}

void TfrmMain::bRunClientClick() {
  loadPasswords();
  UpdateSwitches();
  ClientValues v;
  v.playerName = ToAnsi(c_.ePlayerNameClient->text());
  v.map = selectedEntry(c_.cbMapNameClient);
  v.gameMode = selectedEntry(c_.cbGameModeClient);
  v.weatherPosition = c_.cbWeatherClient->currentIndex();
  v.rotate = ToAnsi(c_.eRotateClient->text());
  v.serverAddress = ToAnsi(c_.eIP->text());
  v.password = ToAnsi(c_.ePasswordClient->text());
  const AnsiString folder = ToAnsi(c_.ePath->text());
  LaunchGame(JoinGamePath(folder, kGameExecutable), ClientCommandLine(switches_, v), JoinGamePath(folder, ""));
}

void TfrmMain::bRunSingleClick() {
  UpdateSwitches();
  const AnsiString folder = ToAnsi(c_.ePath->text());
  LaunchGame(JoinGamePath(folder, kGameExecutable), SingleCommandLine(switches_, ToAnsi(c_.eSingleRunOptions->text())),
             JoinGamePath(folder, ""));
}

// --- Unpacking --------------------------------------------------------------

void TfrmMain::bUnpackClick() {
  if (c_.ePathExtract->text().isEmpty()) {
    services_.boxes.information(this, u("Укажите папку куда нужно распаковывать"));
    return;
  }
  const AnsiString game = ToAnsi(c_.ePath->text());
  const AnsiString out = ToAnsi(c_.ePathExtract->text());
  if (!FitsOnOneBatchLine(game, out)) {
    services_.boxes.error(this, u("Путь к папке содержит перевод строки или символ с кодом 26 и не может быть "
                                  "записан в файл Unpack.bat"));
    return;
  }
  const AnsiString batch = JoinGamePath(game, kUnpackBatchName);
  const IoResult written = WriteUnpackBatch(PathFromAnsi(batch), UnpackCommand(game, out));
  if (written.status == IoStatus::OpenFailed) {
    services_.boxes.error(this, u("Ошибка сохранения файла Unpack.bat"));
    return;
  }
  if (!written.ok()) {
    showUnforeseen(written);
    return;
  }
  LaunchGame(batch, std::nullopt, JoinGamePath(game, ""));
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
      services_.boxes.error(this, u("Ошибка загрузки языкового файла ") + displayPath(name));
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
    services_.boxes.error(this, u("Ошибка открытия файла ") + displayPath(file));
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

AnsiString TfrmMain::readPassword(const char *section) {
  const auto stored = services_.secrets.read(QString::fromLatin1(section) + QStringLiteral("/") + kPassword);
  if (stored.status == SecretStore::Status::Found)
    return stored.value;
  nothingStored_.insert(section);
  // An older launcher kept the password in the settings file.
  return settings_->ReadString(section, kPassword, {});
}

bool TfrmMain::writePassword(const char *section, const QString &password) {
  if (password.isEmpty() && nothingStored_.count(section) != 0) {
    // No password, and none to replace: the store is left alone (a first
    // entry can make it ask the user to set up a keyring). A clear-text
    // value of an older launcher goes, as the user emptied the field.
    return settings_->DeleteKey(section, kPassword);
  }
  QString error;
  if (!services_.secrets.write(QString::fromLatin1(section) + QStringLiteral("/") + kPassword, ToAnsi(password),
                               &error)) {
    // Never into the file instead; a clear-text value left by an older
    // launcher stays until the store takes it.
    if (!password.isEmpty())
      passwordsNotRemembered_ = true;
    return true;
  }
  return settings_->DeleteKey(section, kPassword);
}

// The secret store costs the start more than everything else it reads
// (the first read loads the store's libraries and asks it over D-Bus), so the
// two passwords are read just after the window's first paint, and at the
// latest when a run button or the close sequence needs them. A password
// put into its edit before that is kept.
void TfrmMain::loadPasswords() {
  if (passwordsLoaded_)
    return;
  passwordsLoaded_ = true;
  for (auto [edit, section] : {std::pair{c_.ePasswordServer, kServer}, std::pair{c_.ePasswordClient, kClient}}) {
    if (edit->text().isEmpty() && !edit->isModified())
      edit->setText(FromAnsi(readPassword(section)));
  }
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
  c_.ePath->setText(FromAnsi(settings_->ReadString(kMain, "FolderPath", "C:\\games\\Velkrin")));
  c_.cbSaveRunOptions->setChecked(settings_->ReadBool(kMain, "SaveRunOptions", true));
  LoadLanguageList();
  selectPosition(c_.cbLanguage, settings_->ReadInteger(kMain, "Language", 0));
  ApplyLanguage();

  c_.ePlayerNameServer->setText(FromAnsi(settings_->ReadString(kServer, "PlayerName", "You name")));
  c_.eServerName->setText(FromAnsi(settings_->ReadString(kServer, "ServerName", "ferolt")));
  c_.cbMapNameServer->setPosition(settings_->ReadInteger(kServer, "MapName", 0));
  c_.cbWeatherServer->setPosition(settings_->ReadInteger(kServer, "Weather", 0));
  c_.eRotateServer->setText(FromAnsi(settings_->ReadString(kServer, "Rotate", "1.0")));
  c_.ePlayerCountServer->setText(FromAnsi(settings_->ReadString(kServer, "PlayerCount", "8")));
  // The passwords come from the secret store once the window has been
  // painted (see loadPasswords).
  c_.cbGameModeServer->setPosition(settings_->ReadInteger(kServer, "GameMode", 0));

  c_.ePlayerNameClient->setText(FromAnsi(settings_->ReadString(kClient, "PlayerName", "You name")));
  c_.cbMapNameClient->setPosition(settings_->ReadInteger(kClient, "MapName", 0));
  c_.cbWeatherClient->setPosition(settings_->ReadInteger(kClient, "Weather", 0));
  c_.eRotateClient->setText(FromAnsi(settings_->ReadString(kClient, "Rotate", "1.0")));
  c_.eIP->setText(FromAnsi(settings_->ReadString(kClient, "IP", "127.0.0.1")));
  c_.cbGameModeClient->setPosition(settings_->ReadInteger(kClient, "GameMode", 0));

  c_.eSingleRunOptions->setText(FromAnsi(settings_->ReadString(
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
  const auto text = [](const QLineEdit *edit) { return ToAnsi(edit->text()); };
  const bool saveRunOptions = c_.cbSaveRunOptions->isChecked();
  passwordsNotRemembered_ = false;

  // Each value is written at once; the first that cannot be written ends the
  // sequence.
  const bool written = [&] {
    if (!s.WriteString(kMain, "FolderPath", text(c_.ePath)) || !s.WriteBool(kMain, "SaveRunOptions", saveRunOptions) ||
        !s.WriteInteger(kMain, "Language", c_.cbLanguage->currentIndex()))
      return false;
    if (!saveRunOptions)
      return true;
    return s.WriteString(kServer, "PlayerName", text(c_.ePlayerNameServer)) &&
           s.WriteString(kServer, "ServerName", text(c_.eServerName)) &&
           s.WriteInteger(kServer, "MapName", c_.cbMapNameServer->currentIndex()) &&
           s.WriteInteger(kServer, "Weather", c_.cbWeatherServer->currentIndex()) &&
           s.WriteString(kServer, "Rotate", text(c_.eRotateServer)) &&
           s.WriteString(kServer, "PlayerCount", text(c_.ePlayerCountServer)) &&
           writePassword(kServer, c_.ePasswordServer->text()) &&
           s.WriteInteger(kServer, "GameMode", c_.cbGameModeServer->currentIndex()) &&
           s.WriteString(kClient, "PlayerName", text(c_.ePlayerNameClient)) &&
           s.WriteInteger(kClient, "MapName", c_.cbMapNameClient->currentIndex()) &&
           s.WriteInteger(kClient, "Weather", c_.cbWeatherClient->currentIndex()) &&
           s.WriteString(kClient, "Rotate", text(c_.eRotateClient)) && s.WriteString(kClient, "IP", text(c_.eIP)) &&
           writePassword(kClient, c_.ePasswordClient->text()) &&
           s.WriteInteger(kClient, "GameMode", c_.cbGameModeClient->currentIndex()) &&
           s.WriteString(kSingle, "RunOptions", text(c_.eSingleRunOptions)) &&
           s.WriteBool(kServer, "Build", c_.cbBuild->isChecked()) &&
           s.WriteBool(kServer, "Input", c_.cbNotCatch->isChecked()) &&
           s.WriteBool(kServer, "Prefetch", c_.cbPrefetch->isChecked());
  }();

  if (!written) {
    services_.boxes.unforeseenError(this, QStringLiteral("Unable to write to ") + displayPath(s.path()));
    return;
  }
  if (passwordsNotRemembered_) {
    services_.boxes.information(this, u("Пароли не запомнены: защищённое хранилище паролей недоступно, а в файл "
                                        "настроек открытым текстом они не записываются. Остальные настройки "
                                        "сохранены."));
  }
}

void TfrmMain::closeEvent(QCloseEvent *event) {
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

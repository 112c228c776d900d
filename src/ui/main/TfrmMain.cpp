#include "ui/main/TfrmMain.h"

#include "ui/LanguageLines.h"
#include "ui/main/LanguageCaptions.h"

#include "language/LanguageFile.h"
#include "language/LanguageFolder.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "ui/ApplicationTitle.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"
#include "ui/widgets/EnterPressesButtons.h"
#include "ui/widgets/GuardedHandler.h"
#include "ui/widgets/IoReport.h"
#include "ui/widgets/OneLineField.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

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
      services_(std::move(services)), launch_(this, services_.boxes, services_.starter),
      session_(this, services_.locations.settings / "Setting.ini", services_.secrets, services_.boxes) {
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
  launch_.startGame(c_.ePath->text(), ServerCommandLine(switches_, v));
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
  launch_.startGame(c_.ePath->text(), ClientCommandLine(switches_, v));
}

void TfrmMain::bRunSingleClick() {
  UpdateSwitches();
  launch_.startGame(c_.ePath->text(), SingleCommandLine(switches_, typed(c_.eSingleRunOptions)));
}

// --- Unpacking --------------------------------------------------------------

void TfrmMain::bUnpackClick() { launch_.unpack(c_.ePath->text(), c_.ePathExtract->text()); }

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
    if (!ReportIoResult(services_.boxes, this, ReadLanguageName(file, languageName),
                        u("Ошибка загрузки языкового файла ") + TextFromPath(name)))
      continue;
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
    ShowLanguageLine(this, LanguageLines()[static_cast<std::size_t>(line - 1)], QString::fromStdU16String(text));
  });
  // The rotate fields are named after the weather labels, which may have
  // changed (also when the file failed after some lines).
  c_.nameRotateFields();
  ReportIoResult(services_.boxes, this, read, u("Ошибка открытия файла ") + TextFromPath(file));
}

void TfrmMain::cbLanguageChange() { ApplyLanguage(); }

// --- Settings ---------------------------------------------------------------

bool TfrmMain::event(QEvent *event) {
  if (event->type() == QEvent::Paint)
    session_.readPasswordsSoon();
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
  return session_.passwordsReadyFor(
      password, [this, handler] { RunGuarded(services_.boxes, this, [this, handler] { (this->*handler)(); }); });
}

void TfrmMain::FormCreate() {
  session_.start([this] { LoadLanguageList(); }, [this] { ApplyLanguage(); });
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    edit->setCursorPosition(0);
}

void TfrmMain::FormClose() { session_.close(languageListRead_); }

void TfrmMain::closeEvent(QCloseEvent *event) {
  if (!session_.readyToClose([this] { close(); })) {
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

} // namespace velkrin

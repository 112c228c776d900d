#include "ui/main/TfrmMain.h"

#include "platform/qt/Dialogs.h"
#include "ui/ApplicationTitle.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/EnterPressesButtons.h"
#include "ui/widgets/GuardedHandler.h"
#include "ui/widgets/OneLineField.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace velkrin {

TfrmMain::TfrmMain(MainWindowServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)), launch_(this, services_.boxes, services_.starter),
      languages_(this, c_, services_.boxes, services_.locations),
      session_(this, c_, languages_, services_.locations.settings / "Setting.ini", services_.secrets, services_.boxes) {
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
  const LauncherOptions shown = session_.binder().shown();
  switches_ = velkrin::UpdateSwitches(shown.build, shown.notCatchInput, shown.prefetch);
}

void TfrmMain::bRunServerClick() {
  startGame(&TfrmMain::bRunServerClick, c_.ePasswordServer,
            [this] { return ServerCommandLine(switches_, session_.binder().serverValues()); });
}

void TfrmMain::bRunClientClick() {
  startGame(&TfrmMain::bRunClientClick, c_.ePasswordClient,
            [this] { return ClientCommandLine(switches_, session_.binder().clientValues()); });
}

void TfrmMain::bRunSingleClick() {
  startGame(&TfrmMain::bRunSingleClick, nullptr,
            [this] { return SingleCommandLine(switches_, c_.eSingleRunOptions->text().toStdU16String()); });
}

// A run with a password waits for the remembered passwords (see
// passwordsReadFor); the single player's goes at once.
void TfrmMain::startGame(void (TfrmMain::*handler)(), const QLineEdit *password,
                         const std::function<AnsiString()> &commandLine) {
  if (password && !passwordsReadFor(handler, password))
    return;
  UpdateSwitches();
  launch_.startGame(c_.ePath->text(), commandLine());
}

// --- Unpacking --------------------------------------------------------------

void TfrmMain::bUnpackClick() { launch_.unpack(c_.ePath->text(), c_.ePathExtract->text()); }

// --- Folder pickers and the language editor ---------------------------------

void TfrmMain::bSpecifyClick() {
  if (const auto folder = services_.folders.pickFolder(this, QString::fromUtf8("Выберите папку Velkrin")))
    ShowAsFound(c_.ePath, *folder);
}

void TfrmMain::bSpecify1Click() {
  if (const auto folder = services_.folders.pickFolder(this, QString::fromUtf8("Укажите папку для извлечения")))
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

void TfrmMain::cbLanguageChange() { languages_.apply(); }

// --- Settings ---------------------------------------------------------------

bool TfrmMain::event(QEvent *event) {
  if (event->type() == QEvent::Paint)
    session_.readPasswordsSoon();
  return QWidget::event(event);
}

// False when a run is not to go now: the passwords are being read and the
// run goes once they are in, or the close has begun meanwhile. A run whose own
// password is settled (read, or typed while the store waits for the player
// to unlock it) goes at once.
bool TfrmMain::passwordsReadFor(void (TfrmMain::*handler)(), const QLineEdit *password) {
  if (closing_)
    return false;
  return session_.passwordsReadyFor(
      password, [this, handler] { RunGuarded(services_.boxes, this, [this, handler] { (this->*handler)(); }); });
}

void TfrmMain::FormCreate() {
  session_.start();
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    edit->setCursorPosition(0);
}

// The close sequence. It may wait for the secret store to take the
// passwords (the store may ask the player to unlock it first); the window
// then stays, without taking input, and closes once they are in.
void TfrmMain::FormClose() {
  closing_ = true;
  closed_ = session_.close([this] {
    closed_ = true;
    close();
  });
}

void TfrmMain::closeEvent(QCloseEvent *event) {
  if (!closing_) {
    // The window closes even when the settings could not be written: the
    // box has said so, and a launcher that cannot be closed helps nobody.
    if (!RunGuarded(services_.boxes, this, [this] { FormClose(); }))
      closed_ = true;
  } else if (!closed_) {
    // Closed again while the store is being waited for: the player waits no
    // longer, and is told what was not remembered.
    RunGuarded(services_.boxes, this, [this] { session_.stopWaiting(); });
    closed_ = true;
  }
  if (!closed_) {
    // Not the window itself: the boxes the close may still show are its
    // children, and would be disabled with it.
    for (QWidget *part : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (!part->isWindow())
        part->setEnabled(false);
    event->ignore();
    return;
  }
  event->accept();
}

} // namespace velkrin

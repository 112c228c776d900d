#pragma once

#include "launch/CommandLines.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"
#include "ui/main/GameLaunch.h"
#include "ui/main/LanguageChoice.h"
#include "ui/main/MainWindowControls.h"
#include "ui/main/SettingsSession.h"

#include <QWidget>

#include <functional>

namespace velkrin {

class FolderPicker;
class MessageBoxes;
class ProgramStarter;
class SecretStore;

// What the main window reaches the outside through.
struct MainWindowServices {
  MessageBoxes &boxes;
  FolderPicker &folders;
  ProgramStarter &starter;
  SecretStore &secrets;
  LauncherFolders locations; // where Setting.ini and the language files are
};

// The launcher's main window: five tabs and the panel of launch switches.
// Creating it runs the start-up sequence (settings, language list, language);
// closing it runs the close sequence.
class TfrmMain : public QWidget {
  Q_OBJECT
public:
  explicit TfrmMain(MainWindowServices services, QWidget *parent = nullptr);
  ~TfrmMain() override;

  // The window bCreatLanguageFile shows.
  void setLanguageEditor(QWidget *editor);

public slots:
  void FormCreate();
  void FormClose();
  void bRunServerClick();
  void bRunClientClick();
  void bRunSingleClick();
  void bUnpackClick();
  void cbLanguageChange();
  void bCreatLanguageFileClick();
  void bSpecifyClick();
  void bSpecify1Click();

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void UpdateSwitches();
  void startGame(void (TfrmMain::*handler)(), const QLineEdit *password,
                 const std::function<AnsiString()> &commandLine);
  bool passwordsReadFor(void (TfrmMain::*handler)(), const QLineEdit *password);

  MainWindowServices services_;
  // Starting the game and unpacking, which the run and unpack buttons
  // trigger.
  GameLaunch launch_;
  MainWindowControls c_;
  // The language list and the language shown.
  LanguageChoice languages_;
  // The remembered options: read at start-up, written at the close.
  SettingsSession session_;
  QWidget *languageEditor_ = nullptr;
  // The close sequence has begun; it is done.
  bool closing_ = false;
  bool closed_ = false;
  // The launch switches, refreshed before every start.
  Switches switches_;
};

} // namespace velkrin

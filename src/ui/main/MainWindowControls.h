#pragma once

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace velkrin {

class CompletingComboBox;

// Every control of the main window, made and laid out as MainWindowLayout()
// gives them. Each control's objectName is the name used here.
struct MainWindowControls {
  QTabWidget *pcMain = nullptr;

  QWidget *tsServer = nullptr;
  QLabel *lBuildServer = nullptr;
  QLabel *lPlayerNameServer = nullptr;
  QLineEdit *ePlayerNameServer = nullptr;
  QLabel *lServerName = nullptr;
  QLineEdit *eServerName = nullptr;
  QLabel *lMapNameServer = nullptr;
  CompletingComboBox *cbMapNameServer = nullptr;
  QLabel *lWeatherServer = nullptr;
  CompletingComboBox *cbWeatherServer = nullptr;
  QLineEdit *eRotateServer = nullptr;
  QLabel *lPlayerCountServer = nullptr;
  QLineEdit *ePlayerCountServer = nullptr;
  QLabel *lPasswordServer = nullptr;
  QLineEdit *ePasswordServer = nullptr;
  QLabel *lGameMode = nullptr;
  CompletingComboBox *cbGameModeServer = nullptr;
  QPushButton *bRunServer = nullptr;

  QWidget *tsClient = nullptr;
  QLabel *lConnectToServer = nullptr;
  QLabel *lPlayerNameClient = nullptr;
  QLineEdit *ePlayerNameClient = nullptr;
  QLabel *lMapNameClient = nullptr;
  CompletingComboBox *cbMapNameClient = nullptr;
  QLabel *lWeatherClient = nullptr;
  CompletingComboBox *cbWeatherClient = nullptr;
  QLineEdit *eRotateClient = nullptr;
  QLabel *lIP = nullptr;
  QLineEdit *eIP = nullptr;
  QLabel *lPasswordClient = nullptr;
  QLineEdit *ePasswordClient = nullptr;
  QLabel *lGameModeClient = nullptr;
  CompletingComboBox *cbGameModeClient = nullptr;
  QPushButton *bRunClient = nullptr;

  QWidget *tsSingle = nullptr;
  QLabel *lRunSingle = nullptr;
  QLabel *lRunOptions = nullptr;
  QLineEdit *eSingleRunOptions = nullptr;
  QPushButton *bRunSingle = nullptr;

  QWidget *tsExtract = nullptr;
  QLabel *lExtractGamedata = nullptr;
  QLabel *lSelectFolderForExtract = nullptr;
  QLineEdit *ePathExtract = nullptr;
  QPushButton *bSpecify1 = nullptr;
  QPushButton *bUnpack = nullptr;

  QWidget *tsSettings = nullptr;
  QLabel *lAppSettings = nullptr;
  QCheckBox *cbSaveRunOptions = nullptr;
  QGroupBox *gbLanguageSetting = nullptr;
  QLabel *lSelectLanguage = nullptr;
  QComboBox *cbLanguage = nullptr;
  QPushButton *bCreatLanguageFile = nullptr;

  QGroupBox *gbRunOptions = nullptr;
  QCheckBox *cbBuild = nullptr;
  QCheckBox *cbNotCatch = nullptr;
  QCheckBox *cbPrefetch = nullptr;
  QLabel *lDirectory = nullptr;
  QLineEdit *ePath = nullptr;
  QPushButton *bSpecify = nullptr;
  QLabel *Label1 = nullptr;

  // Creates the controls inside window (whose client area is 685 x 277), in
  // the keyboard order of the layout, and binds the members above to them.
  void create(QWidget *window);

  // The two rotate fields have no label of their own; assistive tools call
  // them by the weather label beside them. Called again whenever those
  // labels change. (Every other input is its label's buddy, whose text
  // assistive tools read as the input's name.)
  void nameRotateFields();

private:
  // Inputs that share their label with another one, which is its buddy: the
  // rotate fields beside the weather lists.
  std::vector<std::pair<QLabel *, QWidget *>> namedByText_;
};

} // namespace velkrin

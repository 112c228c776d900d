#pragma once

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace velkrin {

class CompletingComboBox;

// The controls of the main window, made and laid out as MainWindowLayout()
// gives them. The members are the controls the window's code reads or
// connects, each bound by its objectName; the labels, headlines, pages and
// group boxes are reached by objectName (the language lines name them).
struct MainWindowControls {
  QTabWidget *pcMain = nullptr;

  QLineEdit *ePlayerNameServer = nullptr;
  QLineEdit *eServerName = nullptr;
  CompletingComboBox *cbMapNameServer = nullptr;
  CompletingComboBox *cbWeatherServer = nullptr;
  QLineEdit *eRotateServer = nullptr;
  QLineEdit *ePlayerCountServer = nullptr;
  QLineEdit *ePasswordServer = nullptr;
  CompletingComboBox *cbGameModeServer = nullptr;
  QPushButton *bRunServer = nullptr;

  QLineEdit *ePlayerNameClient = nullptr;
  CompletingComboBox *cbMapNameClient = nullptr;
  CompletingComboBox *cbWeatherClient = nullptr;
  QLineEdit *eRotateClient = nullptr;
  QLineEdit *eIP = nullptr;
  QLineEdit *ePasswordClient = nullptr;
  CompletingComboBox *cbGameModeClient = nullptr;
  QPushButton *bRunClient = nullptr;

  QLineEdit *eSingleRunOptions = nullptr;
  QPushButton *bRunSingle = nullptr;

  QLineEdit *ePathExtract = nullptr;
  QPushButton *bSpecify1 = nullptr;
  QPushButton *bUnpack = nullptr;

  QCheckBox *cbSaveRunOptions = nullptr;
  QComboBox *cbLanguage = nullptr;
  QPushButton *bCreatLanguageFile = nullptr;

  QCheckBox *cbBuild = nullptr;
  QCheckBox *cbNotCatch = nullptr;
  QCheckBox *cbPrefetch = nullptr;
  QLineEdit *ePath = nullptr;
  QPushButton *bSpecify = nullptr;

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

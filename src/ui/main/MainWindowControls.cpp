/*
 * Builds the main window's controls from the layout table and fills the struct's pointers to them
 * by name. The label and input pairs that the builder reports are kept after the build, so the
 * accessible names can be set again from the labels' current texts without another search.
 */
#include "ui/main/MainWindowControls.h"

#include "ui/main/MainWindowLayout.h"
#include "ui/widgets/CompletingComboBox.h"
#include "ui/widgets/ControlBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velkrin {

void MainWindowControls::create(QWidget *window) {
  const BuiltControls made = BuildControls(MainWindowLayout(), window);
  // A rotate field shares the weather label beside it.
  namedByText_ = made.sharingLabels;
  nameRotateFields();

// The member's own spelling becomes the lookup name, so bRunServer is bound under "bRunServer";
// renaming a member means renaming its layout row too.
#define VELKRIN_BIND(member) made.bind(member, #member)
  VELKRIN_BIND(pcMain);
  VELKRIN_BIND(ePlayerNameServer);
  VELKRIN_BIND(eServerName);
  VELKRIN_BIND(cbMapNameServer);
  VELKRIN_BIND(cbWeatherServer);
  VELKRIN_BIND(eRotateServer);
  VELKRIN_BIND(ePlayerCountServer);
  VELKRIN_BIND(ePasswordServer);
  VELKRIN_BIND(cbGameModeServer);
  VELKRIN_BIND(bRunServer);
  VELKRIN_BIND(ePlayerNameClient);
  VELKRIN_BIND(cbMapNameClient);
  VELKRIN_BIND(cbWeatherClient);
  VELKRIN_BIND(eRotateClient);
  VELKRIN_BIND(eIP);
  VELKRIN_BIND(ePasswordClient);
  VELKRIN_BIND(cbGameModeClient);
  VELKRIN_BIND(bRunClient);
  VELKRIN_BIND(eSingleRunOptions);
  VELKRIN_BIND(bRunSingle);
  VELKRIN_BIND(ePathExtract);
  VELKRIN_BIND(bSpecify1);
  VELKRIN_BIND(bUnpack);
  VELKRIN_BIND(cbSaveRunOptions);
  VELKRIN_BIND(cbLanguage);
  VELKRIN_BIND(bCreatLanguageFile);
  VELKRIN_BIND(cbBuild);
  VELKRIN_BIND(cbNotCatch);
  VELKRIN_BIND(cbPrefetch);
  VELKRIN_BIND(ePath);
  VELKRIN_BIND(bSpecify);
#undef VELKRIN_BIND

  // The first page (the server's) shows.
  pcMain->setCurrentIndex(0);
}

// Copies each label's text as it is now, so a later change reaches the input only through another
// call; before create() the list is empty and nothing happens.
void MainWindowControls::nameRotateFields() {
  for (const auto &[label, input] : namedByText_)
    input->setAccessibleName(label->text());
}

} // namespace velkrin

#include "app/LauncherStartup.h"

#include "platform/ProgramStarter.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/SecretStore.h"
#include "platform/qt/SystemLanguage.h"
#include "ui/ApplicationTitle.h"
#include "ui/languageeditor/TfrmLanguageEditor.h"
#include "ui/main/TfrmMain.h"
#include "ui/style/Appearance.h"

#include <QApplication>

namespace velkrin {

int RunLauncher(int &argc, char **argv, const LauncherFolders &locations) {
  // 1. The window framework.
  QApplication application(argc, argv);
  // Qt's own texts (the file dialogs, Cancel) in the system's language.
  InstallQtTranslations(application, QtTranslationFolders());
  ApplyLauncherAppearance(QString::fromStdU16String(locations.fonts.u16string()));

  // 2. The application title.
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  // The desktop entry an installed launcher comes with, so that the desktop
  // shows its name and icon for the window.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));

  QtMessageBoxes boxes;
  SystemFolderPicker folders;
  QtFileDialogs fileDialogs;
  const auto starter = CreateSystemProgramStarter();
  const auto secrets = CreateSystemSecretStore();

  // 3. The main window; creating it runs the start-up sequence.
  TfrmMain frmMain(MainWindowServices{boxes, folders, *starter, *secrets, locations});

  // 4. The language editor, hidden until asked for. Closing it only hides
  // it; closing the main window ends the program, editor and all (the
  // editor's own attributes see to both).
  TfrmLanguageEditor frmLanguageEditor(boxes, fileDialogs, locations.userLanguages);
  frmMain.setLanguageEditor(&frmLanguageEditor);

  // 5. The message loop.
  frmMain.show();
  return application.exec();
}

} // namespace velkrin

#include "app/Appearance.h"
#include "app/ApplicationTitle.h"
#include "app/TfrmMain.h"
#include "language/TfrmLanguageEditor.h"
#include "platform/KeychainSecretStore.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/QtDialogs.h"
#include "platform/QtFileDialogs.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  using namespace velkrin;

  // 1. The window framework.
  QApplication application(argc, argv);
  const std::filesystem::path exeFolder = ExecutableFolder();
  ApplyLauncherAppearance(QString::fromStdU16String(exeFolder.u16string()));

  // 2. The application title.
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));

  QtMessageBoxes boxes;
  SystemFolderPicker folders;
  QtFileDialogs fileDialogs;
  const auto starter = CreateSystemProgramStarter();
  const auto secrets = CreateSystemSecretStore();

  // 3. The main window; creating it runs the start-up sequence.
  TfrmMain frmMain(MainWindowServices{boxes, folders, *starter, *secrets, exeFolder});

  // 4. The language editor, hidden until asked for. Closing it only hides
  // it; closing the main window ends the program, editor and all.
  TfrmLanguageEditor frmLanguageEditor(boxes, fileDialogs);
  frmLanguageEditor.setAttribute(Qt::WA_QuitOnClose, false);
  frmMain.setLanguageEditor(&frmLanguageEditor);

  // 5. The message loop.
  frmMain.show();
  return application.exec();
}

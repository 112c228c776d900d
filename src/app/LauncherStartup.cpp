#include "app/LauncherStartup.h"

#include "platform/ProgramStarter.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/SecretStore.h"
#include "platform/qt/SystemFolderPicker.h"
#include "platform/qt/SystemLanguage.h"
#include "ui/ApplicationTitle.h"
#include "ui/languageeditor/TfrmLanguageEditor.h"
#include "ui/main/TfrmMain.h"
#include "ui/style/Appearance.h"
#include "ui/widgets/GuardedHandler.h"

#include <QApplication>

namespace velkrin {

namespace {

// The last guard: an exception that leaves the handling of any event (one
// that no handler's own guard caught) is shown in the box for unforeseen
// errors, and the program goes on, as the windows' handlers do.
class LauncherApplication final : public QApplication {
public:
  LauncherApplication(int &argc, char **argv) : QApplication(argc, argv) {}
  MessageBoxes *boxes = nullptr;

  bool notify(QObject *receiver, QEvent *event) override {
    if (!boxes)
      return QApplication::notify(receiver, event);
    bool handled = false;
    const bool ran = RunGuarded(*boxes, activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return ran && handled;
  }
};

} // namespace

int RunLauncher(int &argc, char **argv, const LauncherFolders &locations) {
  // 1. The window framework.
  LauncherApplication application(argc, argv);
  // Qt's own texts (the file dialogs, Cancel) in the system's language.
  InstallQtTranslations(application, QtTranslationFolders());
  ApplyLauncherAppearance(QString::fromStdU16String(locations.fonts.u16string()));

  // 2. The application title.
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  // The desktop entry an installed launcher comes with, so that the desktop
  // shows its name and icon for the window.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));

  QtMessageBoxes boxes;
  application.boxes = &boxes;
  SystemFolderPicker folders;
  QtFileDialogs fileDialogs;
  const auto starter = CreateSystemProgramStarter();
  const auto secrets = CreateSystemSecretStore();

  // 3. The main window; creating it runs the start-up sequence.
  TfrmMain frmMain(MainWindowServices{boxes, folders, *starter, *secrets, locations});

  // 4. The language editor, hidden until asked for. Closing it only hides
  // it; closing the main window ends the program, editor and all (the
  // editor's own attributes see to both).
  TfrmLanguageEditor frmLanguageEditor(boxes, fileDialogs, locations.userLanguages, locations.languages);
  frmMain.setLanguageEditor(&frmLanguageEditor);

  // 5. The message loop.
  frmMain.show();
  const int code = application.exec();
  application.boxes = nullptr;
  return code;
}

} // namespace velkrin

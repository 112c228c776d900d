// The launcher as its program entry starts it (app/main.cpp), with the
// executable folder given on the command line, ending at the first paint of
// the main window. Started by bench_startup:
//
//   bench_startup_launcher EXEFOLDER            one timed start
//   bench_startup_launcher --prepare EXEFOLDER  writes Setting.ini and the two
//                                               passwords through the main
//                                               window's close sequence
//   bench_startup_launcher --profile EXEFOLDER  times the parts of the start
//   bench_startup_launcher --passwords EXEFOLDER
//                                               one timed start that ends
//                                               once both passwords are in
//                                               their fields
//
// The timed start is the program entry itself (RunLauncher); only the folder
// and the end at the first paint differ. The program is watched from
// outside: an event filter on the application, put there as it is made.

#include "FirstPaint.h"

#include "app/LauncherStartup.h"
#include "language/LanguageFile.h"
#include "language/LanguageFolder.h"
#include "platform/ProgramStarter.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/SecretStore.h"
#include "platform/qt/SystemFolderPicker.h"
#include "settings/LauncherOptions.h"
#include "settings/SettingsStore.h"
#include "ui/ApplicationTitle.h"
#include "ui/languageeditor/TfrmLanguageEditor.h"
#include "ui/main/MainWindowControls.h"
#include "ui/main/TfrmMain.h"
#include "ui/style/Appearance.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace velkrin;
using startup_bench::Marks;
using startup_bench::Now;

QString folderText(const std::filesystem::path &folder) { return QString::fromStdU16String(folder.u16string()); }

// The kind of a widget the launcher made itself, as the plain Qt class the
// bare program makes in its place; empty for the parts that Qt's compound
// widgets make for themselves (a tab bar, a combo box's edit, scroll bars).
std::string kindOf(const QWidget *widget) {
  const QString name = widget->objectName();
  if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) ||
      qobject_cast<const QTabBar *>(widget->parentWidget()) || qobject_cast<const QComboBox *>(widget->parentWidget()))
    return {};
  if (qobject_cast<const QTabWidget *>(widget))
    return "tabwidget";
  if (qobject_cast<const QToolBar *>(widget))
    return "toolbar";
  if (qobject_cast<const QScrollArea *>(widget))
    return "scrollarea";
  if (qobject_cast<const QGroupBox *>(widget))
    return "groupbox";
  if (qobject_cast<const QCheckBox *>(widget))
    return "checkbox";
  if (qobject_cast<const QPushButton *>(widget))
    return "button";
  if (qobject_cast<const QToolButton *>(widget))
    return "toolbutton";
  if (const auto *box = qobject_cast<const QComboBox *>(widget))
    return box->isEditable() ? "editcombo" : "listcombo";
  if (qobject_cast<const QLineEdit *>(widget))
    return "edit";
  if (qobject_cast<const QLabel *>(widget))
    return "label";
  return "widget";
}

[[noreturn]] void fail(const std::string &what) {
  (void)std::fprintf(stderr, "bench_startup_launcher: %s\n", what.c_str()); // nowhere to say it failed
  std::exit(1);
}

// Every widget at first paint ("widgets ALL SHOWN"), and the launcher's own
// by kind ("kind NAME COUNT"): what the bare program is built to match.
void countKinds(Marks &marks, const std::vector<const QWidget *> &windows) {
  startup_bench::CountWidgets(marks);
  std::map<std::string, int> kinds;
  for (const QWidget *window : windows) {
    ++kinds[kindOf(window)];
    for (const QWidget *child : window->findChildren<QWidget *>())
      ++kinds[kindOf(child)];
  }
  kinds.erase(std::string());
  for (const auto &[kind, count] : kinds)
    marks.line("kind " + kind + " " + std::to_string(count));
}

// What a timed start waits for before it ends.
enum class Until { FirstPaint, Passwords };

// Watches the start from outside the program entry, through an event filter
// on the application: "mainwindow" when the language editor (made right
// after the main window) gets its first event, "show" at the main window's
// show event, "paint" once its first paint is done; then, for
// Until::Passwords, "passwords" once both password fields hold their text.
class StartWatch final : public QObject {
public:
  StartWatch(Marks &marks, Until until) : marks_(marks), until_(until) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!watched->isWidgetType())
      return false;
    if (!editorSeen_ && qobject_cast<TfrmLanguageEditor *>(watched)) {
      editorSeen_ = true;
      marks_.mark("mainwindow");
    }
    auto *frmMain = qobject_cast<TfrmMain *>(watched);
    if (!frmMain)
      return false;
    if (event->type() == QEvent::Show && !shown_) {
      shown_ = true;
      marks_.mark("show");
    } else if (event->type() == QEvent::Paint && !painted_) {
      // Marked by a queued call, which runs after the whole repaint, the
      // children's paint and the flush to the screen.
      painted_ = true;
      QMetaObject::invokeMethod(
          this, [this, frmMain] { atFirstPaint(*frmMain); }, Qt::QueuedConnection);
    }
    return false;
  }

private:
  void atFirstPaint(TfrmMain &frmMain) {
    marks_.mark("paint");
    std::vector<const QWidget *> windows;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
      if (qobject_cast<const TfrmMain *>(window) || qobject_cast<const TfrmLanguageEditor *>(window))
        windows.push_back(window);
    }
    countKinds(marks_, windows);
    if (until_ == Until::FirstPaint) {
      // exit() rather than quit(): quit() closes the windows first, and the
      // main window would run its close sequence.
      QApplication::exit(0);
      return;
    }
    server_ = frmMain.findChild<QLineEdit *>(QStringLiteral("ePasswordServer"));
    client_ = frmMain.findChild<QLineEdit *>(QStringLiteral("ePasswordClient"));
    if (!server_ || !client_)
      fail("the main window has no ePasswordServer or ePasswordClient");
    for (QLineEdit *field : {server_, client_})
      connect(field, &QLineEdit::textChanged, this, &StartWatch::checkPasswords);
    checkPasswords();
  }

  void checkPasswords() {
    if (passwordsIn_ || server_->text().isEmpty() || client_->text().isEmpty())
      return;
    passwordsIn_ = true;
    marks_.mark("passwords");
    QApplication::exit(0);
  }

  Marks &marks_;
  Until until_;
  bool editorSeen_ = false;
  bool shown_ = false;
  bool painted_ = false;
  bool passwordsIn_ = false;
  QLineEdit *server_ = nullptr;
  QLineEdit *client_ = nullptr;
};

int timedStart(int argc, char *argv[], const std::filesystem::path &exeFolder, Marks &marks, Until until) {
  // The program entry itself; only the folder and the end at the first
  // paint (or once the passwords are in) differ from a real start.
  static std::unique_ptr<StartWatch> watch;
  watch = std::make_unique<StartWatch>(marks, until);
  startup_bench::MarkAtApplication(marks, [] { QCoreApplication::instance()->installEventFilter(watch.get()); });
  const int status = RunLauncher(argc, argv, exeFolder);
  watch.reset();
  return status;
}

// What --prepare gives the main window's inputs: every edit a value other
// than its default (each password one of its own), every list its last entry
// (or its first where the last is the default), every check box checked (the
// one that saves the run options among them, so that the close writes them).
void fillEveryInput(QWidget &window, std::set<QString> &passwordsTyped) {
  for (auto *edit : window.findChildren<QLineEdit *>()) {
    if (edit->echoMode() == QLineEdit::Password) {
      edit->setText(edit->objectName() + QStringLiteral("-2215"));
      passwordsTyped.insert(edit->text());
    } else if (!qobject_cast<QComboBox *>(edit->parentWidget())) {
      edit->setText(edit->text() + QStringLiteral(" 2215"));
    }
  }
  for (auto *box : window.findChildren<QCheckBox *>())
    box->setChecked(true);
  for (auto *list : window.findChildren<QComboBox *>()) {
    // cbLanguage among them: the language folder needs two languages.
    if (list->count() < 2)
      fail(list->objectName().toStdString() + " has fewer than two entries");
    list->setCurrentIndex(list->currentIndex() == list->count() - 1 ? 0 : list->count() - 1);
  }
}

// Runs the application's events until done() says so; false after
// limitMs (longer than any limit of the secret store).
template <typename Done> bool RunEventsUntil(Done done, qint64 limitMs = 240000) {
  QElapsedTimer clock;
  clock.start();
  QTimer tick; // wakes the wait below at least this often
  tick.start(50);
  while (!done()) {
    if (clock.elapsed() > limitMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Fills every input and runs the main window's close sequence, which writes
// the keys of Setting.ini and puts the two passwords into the secret store;
// then checks both.
int prepare(int argc, char *argv[], const std::filesystem::path &exeFolder) {
  QApplication application(argc, argv);
  ApplyLauncherAppearance(folderText(exeFolder / "fonts"));
  QtMessageBoxes boxes;
  SystemFolderPicker folders;
  const auto starter = CreateSystemProgramStarter();
  const auto secrets = CreateSystemSecretStore();
  TfrmMain frmMain(MainWindowServices{boxes, folders, *starter, *secrets, exeFolder});
  frmMain.show();
  std::set<QString> passwordsTyped;
  fillEveryInput(frmMain, passwordsTyped);
  frmMain.close();
  // The close ends once the store has taken the passwords.
  if (!RunEventsUntil([&] { return !frmMain.isVisible(); }))
    fail("the close did not end");

  SettingsStore settings(exeFolder / "Setting.ini");
  settings.open();
  std::size_t keys = 0;
  std::set<QString> passwordsStored;
  for (const OptionRow &option : OptionRows()) {
    const std::string name =
        (QString::fromUtf16(option.section) + QStringLiteral("/") + QString::fromUtf16(option.key)).toStdString();
    if (option.type != OptionType::Secret) {
      if (!settings.hasKey(option.section, option.key))
        fail("Setting.ini has no " + name);
      ++keys;
      continue;
    }
    if (settings.hasKey(option.section, option.key))
      fail("a password went into Setting.ini: " + name);
    // The store keeps each password under its section and key.
    std::optional<SecretStore::Result> read;
    secrets->startRead(QString::fromStdString(name), nullptr, [&read](const SecretStore::Result &r) { read = r; });
    if (!RunEventsUntil([&read] { return read.has_value(); }))
      fail("the secret store did not answer for " + name);
    const SecretStore::Result &stored = *read;
    if (stored.status != SecretStore::Status::Found || passwordsTyped.count(stored.value) == 0)
      fail("the secret store does not hold " + name + " (" + stored.error.toStdString() + ")");
    passwordsStored.insert(stored.value);
  }
  const std::size_t passwords = passwordsStored.size();
  if (passwords != passwordsTyped.size())
    fail("the secret store holds the same password for two options");
  std::printf("prepared %zu keys in Setting.ini and %zu passwords in the secret store \"%s\"\n", keys, passwords,
              kLauncherSecretService);
  return 0;
}

// The real secret store, each read timed.
class TimedSecretStore final : public SecretStore {
public:
  TimedSecretStore(SecretStore &store, Marks &marks) : store_(store), marks_(marks) {}

  void startRead(const QString &key, QObject *context, Report done) override {
    const auto start = Now();
    const long long before = marks_.withMemory() ? startup_bench::ResidentKiB() : 0;
    const int read = ++reads_;
    store_.startRead(key, context, [this, key, start, before, read, done = std::move(done)](const Result &result) {
      marks_.part("secret-read-" + std::to_string(read), Now() - start,
                  marks_.withMemory() ? startup_bench::ResidentKiB() - before : -1);
      if (result.status != Status::Found)
        fail("the secret store did not give " + key.toStdString() + " (" + result.error.toStdString() + ")");
      done(result);
    });
  }
  void startWrite(const QString &key, const QString &value, QObject *context, Report done) override {
    store_.startWrite(key, value, context, std::move(done));
  }

private:
  SecretStore &store_;
  Marks &marks_;
  int reads_ = 0;
};

// The start taken apart: the steps of main.cpp one by one, the appearance
// split into its style, its font file and its font, the main window's
// controls built once on their own before the window, the start-up
// sequence's file work repeated on its own afterwards.
int profile(int argc, char *argv[], const std::filesystem::path &exeFolder, Marks &marks) {
  const auto timed = [&marks](const char *name, auto &&step) {
    const auto start = Now();
    const long long before = marks.withMemory() ? startup_bench::ResidentKiB() : 0;
    step();
    const auto end = Now();
    marks.part(name, end - start, marks.withMemory() ? startup_bench::ResidentKiB() - before : -1);
  };
  QApplication application(argc, argv);
  marks.mark("qapp");
  timed("style", [] { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows"))); });
  timed("font-database", [] { (void)QFontDatabase::families(); });
  timed("font-file", [&] { LoadBundledFonts(folderText(exeFolder / "fonts")); });
  timed("window-font", [] { QApplication::setFont(WindowFont()); });
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));

  QtMessageBoxes boxes;
  SystemFolderPicker folders;
  QtFileDialogs fileDialogs;
  std::unique_ptr<ProgramStarter> starter;
  std::unique_ptr<SecretStore> secrets;
  timed("services", [&] {
    starter = CreateSystemProgramStarter();
    secrets = CreateSystemSecretStore();
  });
  TimedSecretStore timedSecrets(*secrets, marks);

  // Each root named as the window is: the builder finds its controls'
  // parents by name, the window's own among them.
  QWidget first;
  first.setObjectName(QStringLiteral("frmMain"));
  QWidget second;
  second.setObjectName(QStringLiteral("frmMain"));
  MainWindowControls controls;
  timed("controls-first", [&] { controls.create(&first); });
  timed("controls-again", [&] { controls.create(&second); });

  std::unique_ptr<TfrmMain> frmMain;
  timed("main-window", [&] {
    frmMain = std::make_unique<TfrmMain>(MainWindowServices{boxes, folders, *starter, timedSecrets, exeFolder});
  });

  // The start-up sequence's reading, without the window.
  timed("settings-file", [&] {
    SettingsStore settings(exeFolder / "Setting.ini");
    settings.open();
    for (const OptionRow &option : OptionRows())
      (void)settings.readString(option.section, option.key, u"");
  });
  std::vector<std::filesystem::path> languages;
  timed("language-list", [&] {
    languages = ListLanguageFiles(exeFolder / "Language").value_or(std::vector<std::filesystem::path>{});
    for (const auto &name : languages) {
      std::u16string languageName;
      (void)ReadLanguageName(exeFolder / "Language" / name, languageName);
    }
  });
  timed("language-file", [&] {
    std::size_t bytes = 0;
    (void)ReadLanguageLines(exeFolder / "Language" / languages.at(1), kLanguageLineCount,
                            [&bytes](int, std::u16string &&text) { bytes += text.size(); });
  });

  timed("editor-icons", [] {
    (void)QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton).pixmap(16, 16);
    (void)QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16);
  });
  std::unique_ptr<TfrmLanguageEditor> editor;
  timed("editor", [&] { editor = std::make_unique<TfrmLanguageEditor>(boxes, fileDialogs); });
  return 0;
}

} // namespace

int main(int argc, char *argv[]) {
  Marks marks;
  marks.mark("main");
  if (argc == 3 && std::strcmp(argv[1], "--prepare") == 0)
    return prepare(argc, argv, argv[2]);
  int status = 0;
  if (argc == 3 && std::strcmp(argv[1], "--profile") == 0)
    status = profile(argc, argv, argv[2], marks);
  else if (argc == 3 && std::strcmp(argv[1], "--passwords") == 0)
    status = timedStart(argc, argv, argv[2], marks, Until::Passwords);
  else if (argc == 2 && argv[1][0] != '-')
    status = timedStart(argc, argv, argv[1], marks, Until::FirstPaint);
  else
    fail("usage: bench_startup_launcher [--prepare | --profile | --passwords] EXEFOLDER");
  marks.print();
  return status;
}

#include "ui/LanguageLines.h"
#include "ui/languageeditor/TfrmLanguageEditor.h"

#include "ui/style/Fonts.h"
#include "ui/widgets/AccessibleWindows.h"

#include "platform/CodePage.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtText.h"

#include "support/Fakes.h"
#include "support/SmallDisk.h"
#include "support/TestSystem.h"
#include "support/Utf8.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace velkrin {
namespace {

using velkrin::testing::u;

// The order in which the Tab key visits the fields.
const char *const kTabOrder[] = {
    // gbLabel
    "ePlayerName", "ePlayerCount", "eServerName", "ePassword", "eMap", "eGameMode", "eIP", "eWeather", "eCreateServer",
    "eParam", "eRunSingle", "eConnectToServer", "eSetting", "ePath", "eDopRunOptions", "eSaveRunOptions", "eLanguage",
    "eSelectLanguage", "eExtractGamedata", "ePathExtract",
    // gbTabs
    "eServer", "eClient", "eSingle", "eSettings", "eExtract",
    // gbServiceInfo
    "eLanguageName",
    // GroupBox1
    "eRun", "eBrowse", "eCreateLanguageFile", "eUnpack",
    // GroupBox2
    "eClear", "eNight", "eRain", "eCloud"};

QByteArray readBytes(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray("<cannot open>");
  return f.readAll();
}

bool writeBytes(const QString &file, const QByteArray &bytes) {
  QFile f(file);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A language file's bytes: the lines in the program's code page, CR LF after
// each.
QByteArray languageFile(const QStringList &lines) {
  QByteArray bytes;
  for (const QString &line : lines) {
    const std::string ansi = AnsiFromUtf16(line.toStdU16String()).bytes();
    bytes.append(ansi.data(), static_cast<qsizetype>(ansi.size()));
    bytes.append("\r\n");
  }
  return bytes;
}

} // namespace

class LanguageEditorTest : public QObject {
  Q_OBJECT

private slots:
  // The launcher presents its windows as windows (ApplyLauncherAppearance).
  void initTestCase() { InstallAccessibleWindows(); }
  void init();
  void cleanup();

  void windowIsCreatedHiddenWithItsFrame();
  void toolBarHoldsTheTwoButtons();
  void scrollBoxScrollsVerticallyToTheLowestGroup();
  void groupBoxes_data();
  void groupBoxes();
  void fieldsAndLabels_data();
  void fieldsAndLabels();
  void tabOrderFollowsTheGroups();
  void everyFieldIsCalledByItsLabel();
  void tabKeyWalksTheFieldsAndScrollsThemIntoView();
  void toolButtonsAreNamedAndWorkFromTheKeyboard();
  void enterPressesTheFocusedToolButtonOnly();

  void eachLineGoesIntoItsField();
  void editedFieldIsSavedByteExactToTheOpenedFile();
  void savingEmptyFieldsWritesThirtyFourEmptyLines();
  void lettersOutsideTheCodePageAreKeptInUtf8AndToldOnce();
  void utf8FileIsOpenedAndSavedBackInUtf8();
  void utf8FileOfCodePageLettersIsSavedWithoutAWord();
  void savingOverAFileAsksFirst_data();
  void savingOverAFileAsksFirst();
  void savingOverAShippedFileInTheTranslatorsFolderAsksFirst_data();
  void savingOverAShippedFileInTheTranslatorsFolderAsksFirst();
  void pastedLineBreaksNeverAddALine();
  void shortFileEmptiesTheMissingFields();
  void cancelledDialogsChangeNothing();
  void anExceptionInAHandlerIsShownAndTheWindowStaysUsable();
  void openAndCreateFailuresShowTheirMessage_data();
  void openAndCreateFailuresShowTheirMessage();
  void failuresAfterOpeningAreUnforeseenErrors_data();
  void failuresAfterOpeningAreUnforeseenErrors();
  void savingOnAFullDiskKeepsTheOldFile();
  void filesThatAreNoLanguageFilesAreNotOpened_data();
  void filesThatAreNoLanguageFilesAreNotOpened();
  void dialogsAreAskedForLanguageFilesAndRememberTheirOwnFile();
  void closingHidesAndShowingAgainKeepsTheFields();
  void dialogsStartInTheTranslatorsFolderMadeWhenFirstNeeded();

  void qtFileDialogsPassAnyNameWithoutQuestions_data();
  void qtFileDialogsPassAnyNameWithoutQuestions();

private:
  template <typename T = QWidget> T *child(const char *name) const {
    T *found = editor_->findChild<T *>(QString::fromLatin1(name));
    if (!found)
      qWarning("no child %s", name);
    return found;
  }
  QLineEdit *field(const char *name) const { return child<QLineEdit>(name); }
  QStringList allFieldTexts() const;
  QString path(const QString &name) const { return dir_->filePath(name); }
  QString path(const char *name) const { return path(QString::fromUtf8(name)); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<testing::RecordingMessageBoxes> boxes_;
  std::unique_ptr<testing::ScriptedFileDialogs> dialogs_;
  std::unique_ptr<TfrmLanguageEditor> editor_;
};

void LanguageEditorTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  boxes_ = std::make_unique<testing::RecordingMessageBoxes>();
  dialogs_ = std::make_unique<testing::ScriptedFileDialogs>();
  editor_ = std::make_unique<TfrmLanguageEditor>(*boxes_, *dialogs_);
}

void LanguageEditorTest::cleanup() {
  editor_.reset();
  dialogs_.reset();
  boxes_.reset();
  dir_.reset();
}

QStringList LanguageEditorTest::allFieldTexts() const {
  QStringList texts;
  for (const LanguageLine &line : LanguageLines())
    texts << field(line.editorField)->text();
  return texts;
}

void LanguageEditorTest::windowIsCreatedHiddenWithItsFrame() {
  QVERIFY(editor_->isWindow());
  QVERIFY(editor_->isHidden());
  QCOMPARE(editor_->objectName(), u("frmLanguageEditor"));
  QCOMPARE(editor_->windowTitle(), u("frmLanguageEditor"));
  // A screen reader says "window" and the title when it opens.
  QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor_.get());
  QVERIFY(accessible);
  QCOMPARE(accessible->role(), QAccessible::Window);
  QCOMPARE(accessible->text(QAccessible::Name), u("frmLanguageEditor"));
  QCOMPARE(editor_->font(), WindowFont());
  QCOMPARE(editor_->font().pixelSize(), 11);
  QVERIFY(!editor_->testAttribute(Qt::WA_DeleteOnClose));
  // An ordinary, resizable window.
  QVERIFY(editor_->minimumSize().width() < 421 && editor_->maximumSize().width() > 421);
  QVERIFY(editor_->windowFlags() & Qt::WindowMaximizeButtonHint);

  editor_->show();
  QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
  QCOMPARE(editor_->frameGeometry(), QRect(320, 7, 421, 760));
}

void LanguageEditorTest::toolBarHoldsTheTwoButtons() {
  auto *bar = child<QToolBar>("tbEditor");
  QVERIFY(bar);
  editor_->show();
  QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
  QCOMPARE(bar->geometry(), QRect(0, 0, editor_->width(), 29));
  QCOMPARE(child<QScrollArea>("sbMain")->geometry(), QRect(0, 29, editor_->width(), editor_->height() - 29));

  const struct {
    const char *name;
    const char *hint;
  } buttons[] = {{"ToolButton1", "Открыть файл для редактирования"}, {"ToolButton2", "Сохранить файл"}};
  int left = -1;
  for (const auto &expected : buttons) {
    auto *button = child<QToolButton>(expected.name);
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), bar);
    QCOMPARE(button->toolTip(), u(expected.hint));
    QVERIFY(button->autoRaise());
    QVERIFY(!button->icon().isNull());
    QVERIFY(button->isVisible());
    QVERIFY2(button->x() > left, "ToolButton1 stands left of ToolButton2");
    left = button->x();
  }

  // The buttons run the handlers: a click asks the matching dialog.
  QTest::mouseClick(child<QToolButton>("ToolButton1"), Qt::LeftButton);
  QCOMPARE(dialogs_->openRequests.size(), std::size_t{1});
  QCOMPARE(dialogs_->saveRequests.size(), std::size_t{0});
  QTest::mouseClick(child<QToolButton>("ToolButton2"), Qt::LeftButton);
  QCOMPARE(dialogs_->openRequests.size(), std::size_t{1});
  QCOMPARE(dialogs_->saveRequests.size(), std::size_t{1});
}

void LanguageEditorTest::scrollBoxScrollsVerticallyToTheLowestGroup() {
  auto *box = child<QScrollArea>("sbMain");
  QVERIFY(box);
  editor_->show();
  QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));

  QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QVERIFY(box->verticalScrollBar()->isVisible());
  QVERIFY(box->viewport()->width() >= 393);
  QVERIFY(box->widget()->width() >= 393);
  // The lowest group box is below the visible area, reached by scrolling to
  // the end.
  auto *lowest = child<QGroupBox>("GroupBox2");
  QVERIFY(lowest->geometry().bottom() >= box->viewport()->height());
  box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
  const QPoint bottomInViewport = lowest->mapTo(box->viewport(), QPoint(0, lowest->height()));
  QVERIFY2(bottomInViewport.y() <= box->viewport()->height(), "GroupBox2 ends inside the scrolled view");
  QVERIFY(box->widget()->height() >= 905 + 130);
}

void LanguageEditorTest::groupBoxes_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  QTest::newRow("gbServiceInfo") << u("gbServiceInfo") << QRect(6, 3, 385, 70) << u("Служебная инфа");
  QTest::newRow("gbTabs") << u("gbTabs") << QRect(6, 83, 385, 150) << u("Вкладки");
  QTest::newRow("gbLabel") << u("gbLabel") << QRect(7, 241, 385, 510) << u("Надписи");
  QTest::newRow("GroupBox1") << u("GroupBox1") << QRect(8, 752, 385, 150) << u("Кнопки");
  QTest::newRow("GroupBox2") << u("GroupBox2") << QRect(8, 905, 385, 130) << u("Погода");
}

void LanguageEditorTest::groupBoxes() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  auto *box = editor_->findChild<QGroupBox *>(name);
  QVERIFY(box);
  QCOMPARE(box->parentWidget(), child<QScrollArea>("sbMain")->widget());
  QCOMPARE(box->geometry(), geometry);
  QCOMPARE(box->title(), caption);
}

void LanguageEditorTest::fieldsAndLabels_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("initialText");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QPoint>("labelPosition");
  QTest::addColumn<QString>("caption");
  // One or more from each group, with every way the labels stand.
  QTest::newRow("eLanguageName") << u("eLanguageName") << u("gbServiceInfo") << QRect(8, 40, 121, 21) << u("Русский")
                                 << u("lLanguageName") << QPoint(8, 24)
                                 << u("Название языка(отображается в диалоге выбора языка)");
  QTest::newRow("eServer") << u("eServer") << u("gbTabs") << QRect(80, 16, 121, 21) << u("Сервер") << u("lServer")
                           << QPoint(8, 24) << u("Сервер");
  QTest::newRow("eExtract") << u("eExtract") << u("gbTabs") << QRect(80, 88, 121, 21) << u("Распаковка")
                            << u("lExtract") << QPoint(8, 96) << u("Распаковка");
  QTest::newRow("eSettings") << u("eSettings") << u("gbTabs") << QRect(80, 112, 121, 21) << u("Настройки")
                             << u("lSetting") << QPoint(8, 120) << u("Настройки");
  QTest::newRow("ePlayerName") << u("ePlayerName") << u("gbLabel") << QRect(8, 48, 97, 21) << QString()
                               << u("lPlaerNameServer") << QPoint(8, 32) << u("Имя игрока");
  QTest::newRow("eParam") << u("eParam") << u("gbLabel") << QRect(8, 240, 97, 21) << QString() << u("Label1")
                          << QPoint(8, 224) << u("Параметры");
  QTest::newRow("eExtractGamedata") << u("eExtractGamedata") << u("gbLabel") << QRect(8, 480, 97, 21) << QString()
                                    << u("Label16") << QPoint(8, 464) << u("Распакова архива gamedata");
  QTest::newRow("eIP") << u("eIP") << u("gbLabel") << QRect(224, 192, 97, 21) << QString() << u("lIP")
                       << QPoint(224, 176) << u("IP адрес сервера");
  QTest::newRow("eLanguage") << u("eLanguage") << u("gbLabel") << QRect(224, 383, 97, 21) << QString() << u("Label8")
                             << QPoint(224, 368) << u("Язык инерфейса");
  QTest::newRow("ePathExtract") << u("ePathExtract") << u("gbLabel") << QRect(224, 479, 97, 21) << QString()
                                << u("Label17") << QPoint(224, 464) << u("Укажите папку для извлечения");
  QTest::newRow("eRun") << u("eRun") << u("GroupBox1") << QRect(8, 41, 97, 21) << QString() << u("Label9")
                        << QPoint(8, 24) << u("Запустить");
  QTest::newRow("eBrowse") << u("eBrowse") << u("GroupBox1") << QRect(224, 41, 97, 21) << QString() << u("Label10")
                           << QPoint(232, 24) << u("Указать");
  QTest::newRow("eUnpack") << u("eUnpack") << u("GroupBox1") << QRect(224, 89, 97, 21) << QString() << u("Label18")
                           << QPoint(224, 72) << u("Распаковать");
  QTest::newRow("eNight") << u("eNight") << u("GroupBox2") << QRect(8, 97, 97, 21) << QString() << u("Label15")
                          << QPoint(8, 81) << u("Ночь");
  QTest::newRow("eRain") << u("eRain") << u("GroupBox2") << QRect(232, 41, 97, 21) << QString() << u("Label13")
                         << QPoint(232, 25) << u("Дождь");
}

void LanguageEditorTest::fieldsAndLabels() {
  QFETCH(QString, name);
  QFETCH(QString, group);
  QFETCH(QRect, geometry);
  QFETCH(QString, initialText);
  QFETCH(QString, label);
  QFETCH(QPoint, labelPosition);
  QFETCH(QString, caption);

  auto *edit = editor_->findChild<QLineEdit *>(name);
  QVERIFY(edit);
  QCOMPARE(edit->parentWidget()->objectName(), group);
  QCOMPARE(edit->geometry(), geometry);
  QCOMPARE(edit->text(), initialText);

  auto *text = editor_->findChild<QLabel *>(label);
  QVERIFY(text);
  QCOMPARE(text->parentWidget(), edit->parentWidget());
  QCOMPARE(text->pos(), labelPosition);
  QCOMPARE(text->text(), caption);
  QCOMPARE(text->size(), text->sizeHint());
}

void LanguageEditorTest::tabOrderFollowsTheGroups() {
  // The focus chain from the window, as QWidget::focusNextPrevChild walks it.
  QStringList visited;
  QWidget *w = editor_.get();
  do {
    w = w->nextInFocusChain();
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
      visited << w->objectName();
  } while (w != editor_.get());

  // The tool bar's two buttons, then the fields.
  QStringList expected{u("ToolButton1"), u("ToolButton2")};
  for (const char *name : kTabOrder)
    expected << QString::fromLatin1(name);
  QCOMPARE(visited, expected);

  // The tool bar comes before the scroll box, and neither takes the focus
  // itself.
  const QWidget *bar = child("tbEditor");
  const QWidget *box = child("sbMain");
  bool barSeen = false;
  for (w = editor_->nextInFocusChain(); w != editor_.get(); w = w->nextInFocusChain()) {
    barSeen = barSeen || w == bar;
    if (w == box)
      break;
  }
  QVERIFY(barSeen);
  QCOMPARE(w, box);
}

void LanguageEditorTest::everyFieldIsCalledByItsLabel() {
  // What a screen reader says for each field: the caption above or beside it.
  QStringList wrong;
  for (const LanguageLine &line : LanguageLines()) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field(line.editorField));
    const QString said = accessible ? accessible->text(QAccessible::Name) : QString();
    if (said != u(line.editorCaption))
      wrong << QStringLiteral("%1: \"%2\"").arg(QString::fromLatin1(line.editorField), said);
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void LanguageEditorTest::tabKeyWalksTheFieldsAndScrollsThemIntoView() {
  editor_->show();
  QApplication::setActiveWindow(editor_.get());
  QVERIFY(QTest::qWaitForWindowActive(editor_.get()));
  auto *box = child<QScrollArea>("sbMain");
  field("ePlayerName")->setFocus();
  QCOMPARE(QApplication::focusWidget(), field("ePlayerName"));

  QStringList visited{QApplication::focusWidget()->objectName()};
  for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
    // The field the focus went to is in the visible part of the scroll box.
    const QWidget *focused = QApplication::focusWidget();
    const QRect inViewport(focused->mapTo(box->viewport(), QPoint(0, 0)), focused->size());
    QVERIFY2(box->viewport()->rect().contains(inViewport),
             qPrintable(focused->objectName() + QStringLiteral(" at %1,%2 in %3x%4, scrolled %5")
                                                    .arg(inViewport.x())
                                                    .arg(inViewport.y())
                                                    .arg(box->viewport()->width())
                                                    .arg(box->viewport()->height())
                                                    .arg(box->verticalScrollBar()->value())));
  }
  QStringList expected;
  for (const char *name : kTabOrder)
    expected << QString::fromLatin1(name);
  QCOMPARE(visited, expected);

  // From the last field, Tab goes round through the tool bar's buttons to
  // the first field; Shift+Tab from the first field goes back to the save
  // button.
  for (const char *next : {"ToolButton1", "ToolButton2", "ePlayerName"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child(next));
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), child("ToolButton2"));
}

// Return and the keypad's Enter press the tool button the Tab key reached,
// as on Windows; in a field they do what they did (nothing is asked).
void LanguageEditorTest::enterPressesTheFocusedToolButtonOnly() {
  editor_->show();
  QApplication::setActiveWindow(editor_.get());
  QVERIFY(QTest::qWaitForWindowActive(editor_.get()));
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto &key : keys) {
    QTest::keyClick(field("ePlayerName"), key.key, key.modifiers);
    QVERIFY(dialogs_->openRequests.empty() && dialogs_->saveRequests.empty());
  }
  std::size_t opened = 0;
  std::size_t saved = 0;
  for (const auto &key : keys) {
    child("ToolButton1")->setFocus();
    QTest::keyClick(child("ToolButton1"), key.key, key.modifiers);
    QCOMPARE(dialogs_->openRequests.size(), ++opened);
    child("ToolButton2")->setFocus();
    QTest::keyClick(child("ToolButton2"), key.key, key.modifiers);
    QCOMPARE(dialogs_->saveRequests.size(), ++saved);
  }
  QVERIFY(boxes_->boxes.empty());
}

void LanguageEditorTest::toolButtonsAreNamedAndWorkFromTheKeyboard() {
  // What a screen reader says for each button: its hint, and its key.
  const struct {
    const char *name;
    const char *hint;
    QKeySequence::StandardKey key;
  } buttons[] = {{"ToolButton1", "Открыть файл для редактирования", QKeySequence::Open},
                 {"ToolButton2", "Сохранить файл", QKeySequence::Save}};
  for (const auto &expected : buttons) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child(expected.name));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), u(expected.hint));
    QVERIFY(accessible->actionInterface());
    QCOMPARE(accessible->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{QKeySequence(expected.key).toString()});
  }

  // The window opens with the first field ready for typing.
  editor_->show();
  QApplication::setActiveWindow(editor_.get());
  QVERIFY(QTest::qWaitForWindowActive(editor_.get()));
  QCOMPARE(QApplication::focusWidget(), field("ePlayerName"));

  // The platform's key for saving saves from inside a field; the key for
  // opening opens into the fields. Neither moves the focus.
  const QString file = path("Keys.lng");
  field("ePlayerName")->setText(u("Игрок"));
  dialogs_->saveAnswers.push_back(file);
  QTest::keySequence(field("ePlayerName"), QKeySequence(QKeySequence::Save));
  QTRY_COMPARE(dialogs_->saveRequests.size(), std::size_t{1});
  QVERIFY(dialogs_->openRequests.empty());
  QCOMPARE(readBytes(file).split('\n').value(3), AnsiFromUtf16(u"Игрок\r").bytes().c_str());
  QCOMPARE(QApplication::focusWidget(), field("ePlayerName"));

  field("ePlayerName")->clear();
  dialogs_->openAnswers.push_back(file);
  QTest::keySequence(field("eCloud"), QKeySequence(QKeySequence::Open));
  QTRY_COMPARE(dialogs_->openRequests.size(), std::size_t{1});
  QCOMPARE(field("ePlayerName")->text(), u("Игрок"));
  QCOMPARE(dialogs_->saveRequests.size(), std::size_t{1});

  // Reached with Shift+Tab from the first field, each button is pressed with
  // the space bar.
  field("ePlayerName")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), child("ToolButton2"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QCOMPARE(dialogs_->saveRequests.size(), std::size_t{2});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), child("ToolButton1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QCOMPARE(dialogs_->openRequests.size(), std::size_t{2});
  QVERIFY(boxes_->boxes.empty());
}

void LanguageEditorTest::eachLineGoesIntoItsField() {
  QStringList lines;
  for (int n = 1; n <= kLanguageLineCount; ++n)
    lines << QStringLiteral("line %1").arg(n);
  const QString file = path("Lines.lng");
  QVERIFY(writeBytes(file, languageFile(lines)));

  dialogs_->openAnswers.push_back(file);
  editor_->ToolButton1Click();

  QVERIFY(boxes_->boxes.empty());
  for (const LanguageLine &line : LanguageLines())
    QCOMPARE(field(line.editorField)->text(), QStringLiteral("line %1").arg(line.line));
}

void LanguageEditorTest::editedFieldIsSavedByteExactToTheOpenedFile() {
  // Russian texts in Windows-1251, spaces at the ends, and a line longer
  // than an edit takes by default.
  QStringList lines;
  for (int n = 1; n <= kLanguageLineCount; ++n)
    lines << QStringLiteral("text %1").arg(n);
  lines[0] = u("Русский");
  lines[1] = u("  Сервер ё№ ");
  lines[23] = QString(40000, QLatin1Char('x'));
  const QString file = path("Russian.lng");
  QVERIFY(writeBytes(file, languageFile(lines)));
  const QByteArray original = readBytes(file);
  QCOMPARE(original.left(9), QByteArray("\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n"));

  dialogs_->openAnswers.push_back(file);
  editor_->ToolButton1Click();
  QCOMPARE(field("eServer")->text(), lines[1]);
  QCOMPARE(field("eParam")->text(), lines[23]);

  // Rain is line 10.
  field("eRain")->setText(u("Ливень"));
  dialogs_->saveAnswers.push_back(file);
  boxes_->answers.push_back(true);
  editor_->ToolButton2Click();

  QCOMPARE(boxes_->boxes.size(), std::size_t{1});
  QCOMPARE(boxes_->boxes[0].kind, u("confirm save"));
  lines[9] = u("Ливень");
  QCOMPARE(readBytes(file), languageFile(lines));
}

// What a translator pastes is saved as typed: a file that needs letters the
// code page lacks goes out in UTF-8 after a byte order mark, and the
// translator hears of it once, not at every save.
void LanguageEditorTest::lettersOutsideTheCodePageAreKeptInUtf8AndToldOnce() {
  QApplication::clipboard()->setText(u("Deutsch – Sprache wählen ✓"));
  field("eLanguageName")->selectAll();
  field("eLanguageName")->paste();
  field("eServer")->setText(u("Ελ"));
  const QString file = path("Deutsch.lng");
  dialogs_->saveAnswers.push_back(file);
  editor_->ToolButton2Click();

  const QByteArray bytes = readBytes(file);
  QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"
                            "Deutsch \xE2\x80\x93 Sprache w\xC3\xA4hlen \xE2\x9C\x93\r\n\xCE\x95\xCE\xBB\r\n"),
           bytes.left(64).toHex(' ').constData());
  QVERIFY(!bytes.contains('?'));
  QCOMPARE(bytes.count("\r\n"), kLanguageLineCount);
  QCOMPARE(boxes_->boxes.size(), std::size_t{1});
  QCOMPARE(boxes_->boxes[0].kind, QStringLiteral("information"));
  QVERIFY(boxes_->boxes[0].text.contains(QStringLiteral("UTF-8")));

  // Saved again: still every letter, and no second word about it (only
  // the question before the file is replaced).
  dialogs_->saveAnswers.push_back(file);
  boxes_->answers.push_back(true);
  editor_->ToolButton2Click();
  QCOMPARE(readBytes(file), bytes);
  QCOMPARE(boxes_->boxes.size(), std::size_t{2});
  QCOMPARE(boxes_->boxes[1].kind, u("confirm save"));

  // And what was saved opens into the fields as it was typed.
  field("eLanguageName")->clear();
  dialogs_->openAnswers.push_back(file);
  editor_->ToolButton1Click();
  QCOMPARE(field("eLanguageName")->text(), u("Deutsch – Sprache wählen ✓"));
  QCOMPARE(field("eServer")->text(), u("Ελ"));
}

// A file that came in UTF-8 goes back in UTF-8, even when its letters would
// all fit the code page: the translator chose that encoding.
void LanguageEditorTest::utf8FileIsOpenedAndSavedBackInUtf8() {
  const QString file = path("Russian.lng");
  QVERIFY(writeBytes(file, "\xEF\xBB\xBF\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\r\n"
                           "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB5\xD1\x80\r\n"));
  dialogs_->openAnswers.push_back(file);
  editor_->ToolButton1Click();
  QCOMPARE(field("eLanguageName")->text(), u("Русский"));
  QCOMPARE(field("eServer")->text(), u("Сервер"));

  field("eClient")->setText(u("Клиент"));
  dialogs_->saveAnswers.push_back(file);
  boxes_->answers.push_back(true);
  editor_->ToolButton2Click();
  const QByteArray bytes = readBytes(file);
  QVERIFY(bytes.startsWith("\xEF\xBB\xBF\xD0\xA0\xD1\x83"));
  QVERIFY(bytes.contains("\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xB5\xD0\xBD\xD1\x82"));
}

// How a translator starts: the shipped Russian file (UTF-8 after the mark,
// every letter in the code page) saved unchanged under a new name. It goes
// out in UTF-8 as it came, and nothing is said about missing letters: none
// is missing. A letter the code page lacks, typed afterwards, is told.
void LanguageEditorTest::utf8FileOfCodePageLettersIsSavedWithoutAWord() {
  const QString shipped = path("Russian.lng");
  QStringList lines;
  for (int n = 1; n <= kLanguageLineCount; ++n)
    lines << u("Строка №%1 «ё»").arg(n);
  QVERIFY(writeBytes(shipped, "\xEF\xBB\xBF" + lines.join(u("\r\n")).toUtf8() + "\r\n"));
  dialogs_->openAnswers.push_back(shipped);
  editor_->ToolButton1Click();

  const QString copy = path("Ru2.lng");
  dialogs_->saveAnswers.push_back(copy);
  editor_->ToolButton2Click();
  QCOMPARE(readBytes(copy), readBytes(shipped));
  QVERIFY2(boxes_->boxes.empty(), boxes_->boxes.empty() ? "" : qPrintable(boxes_->boxes[0].text));

  field("eRain")->setText(u("Βροχή"));
  dialogs_->saveAnswers.push_back(path("Ru3.lng"));
  editor_->ToolButton2Click();
  QCOMPARE(boxes_->boxes.size(), std::size_t{1});
  QCOMPARE(boxes_->boxes[0].kind, u("information"));
  QVERIFY(boxes_->boxes[0].text.contains(QStringLiteral("UTF-8")));
}

// A file that is there is replaced only when the translator says Yes;
// No (what Enter answers) leaves it as it was. The shipped Russian.lng of a
// portable launcher is such a file.
void LanguageEditorTest::savingOverAFileAsksFirst_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("there");    // a file of that name is there
  QTest::addColumn<bool>("viaLink");  // the name is a link to it
  QTest::addColumn<bool>("answer");   // Yes or No
  QTest::addColumn<bool>("replaced"); // the file holds the fields afterwards
  QTest::newRow("there, No") << u("Russian.lng") << true << false << false << false;
  QTest::newRow("there, Yes") << u("Russian.lng") << true << false << true << true;
  QTest::newRow("link to a file, No") << u("Link.lng") << true << true << false << false;
  QTest::newRow("new file, no question") << u("Новый.lng") << false << false << false << true;
}

void LanguageEditorTest::savingOverAFileAsksFirst() {
  QFETCH(QString, name);
  QFETCH(bool, there);
  QFETCH(bool, viaLink);
  QFETCH(bool, answer);
  QFETCH(bool, replaced);
  if (viaLink && !test::HasPosixFiles())
    QSKIP("needs symbolic links");
  const QString file = path(name);
  const QString holder = viaLink ? path("Target.lng") : file;
  const QByteArray old = languageFile({u("Русский"), u("Сервер")});
  if (there)
    QVERIFY(writeBytes(holder, old));
  if (viaLink)
    QVERIFY(QFile::link(holder, file));
  const QStringList fields = allFieldTexts();

  dialogs_->saveAnswers.push_back(file);
  boxes_->answers.push_back(answer);
  editor_->ToolButton2Click();

  if (there) {
    QCOMPARE(boxes_->boxes.size(), std::size_t{1});
    QCOMPARE(boxes_->boxes[0].kind, u("confirm save"));
    QCOMPARE(boxes_->boxes[0].text, u("Файл ") + file + u(" уже существует.\nЗаменить его?"));
  } else {
    QVERIFY(boxes_->boxes.empty());
  }
  QCOMPARE(readBytes(holder), replaced ? languageFile(fields) : old);
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::System).size(), viaLink ? 2 : 1);
}

// An installed launcher lists a file of the translator's folder in place of
// a shipped one of the same name: a new file that would hide a shipped one
// from the list is saved only after a Yes. One that hides nothing, or is
// there already (the question is then the usual one), asks nothing more.
void LanguageEditorTest::savingOverAShippedFileInTheTranslatorsFolderAsksFirst_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("saved");
  QTest::newRow("hides the shipped one, No") << u("Russian.lng") << false << true << false;
  QTest::newRow("hides the shipped one, Yes") << u("Russian.lng") << true << true << true;
  QTest::newRow("not listed at all") << u("Russian.lng.txt") << false << false << true;
  QTest::newRow("a name of its own") << u("Deutsch.lng") << false << false << true;
}

void LanguageEditorTest::savingOverAShippedFileInTheTranslatorsFolderAsksFirst() {
  QFETCH(QString, name);
  QFETCH(bool, answer);
  QFETCH(bool, asked);
  QFETCH(bool, saved);
  const QString own = QDir::toNativeSeparators(path("home/Language"));
  const QString shipped = QDir::toNativeSeparators(path("share/Language"));
  QVERIFY(QDir().mkpath(shipped));
  const QByteArray russian = languageFile({u("Русский"), u("Сервер")});
  QVERIFY(writeBytes(shipped + u("/Russian.lng"), russian));
  QVERIFY(writeBytes(shipped + u("/Russian.lng.txt"), russian));
  TfrmLanguageEditor editor(*boxes_, *dialogs_, PathFromText(own), PathFromText(shipped));

  const QString file = QDir::toNativeSeparators(own + u("/") + name);
  dialogs_->saveAnswers.push_back(file);
  boxes_->answers.push_back(answer);
  editor.ToolButton2Click();

  if (asked) {
    QCOMPARE(boxes_->boxes.size(), std::size_t{1});
    QCOMPARE(boxes_->boxes[0].kind, u("confirm save"));
    QCOMPARE(boxes_->boxes[0].text, u("Файл ") + file + u(" займёт в списке языков место файла ") +
                                        QDir::toNativeSeparators(shipped + u("/Russian.lng")) +
                                        u(", поставляемого с программой.\nСохранить его?"));
  } else {
    QVERIFY(boxes_->boxes.empty());
  }
  QCOMPARE(QFileInfo::exists(file), saved);
  QCOMPARE(readBytes(shipped + u("/Russian.lng")), russian);
}

// Each field is one line of the file: what is pasted into any of them never
// moves the lines after it.
void LanguageEditorTest::pastedLineBreaksNeverAddALine() {
  QStringList lines;
  for (const LanguageLine &line : LanguageLines()) {
    QApplication::clipboard()->setText(QStringLiteral("first\nsecond %1\r\n").arg(line.line));
    field(line.editorField)->selectAll();
    field(line.editorField)->paste();
    lines << QStringLiteral("first second %1").arg(line.line);
  }
  const QString file = path("Pasted.lng");
  dialogs_->saveAnswers.push_back(file);
  editor_->ToolButton2Click();

  QVERIFY(boxes_->boxes.empty());
  QCOMPARE(lines.size(), kLanguageLineCount);
  QCOMPARE(readBytes(file), languageFile(lines));
}

void LanguageEditorTest::savingEmptyFieldsWritesThirtyFourEmptyLines() {
  for (auto *edit : editor_->findChildren<QLineEdit *>())
    edit->clear();
  const QString file = path("Empty.lng");
  dialogs_->saveAnswers.push_back(file);
  editor_->ToolButton2Click();

  QVERIFY(boxes_->boxes.empty());
  const QByteArray bytes = readBytes(file);
  QCOMPARE(bytes, QByteArray("\r\n").repeated(kLanguageLineCount));
}

void LanguageEditorTest::shortFileEmptiesTheMissingFields() {
  for (const LanguageLine &line : LanguageLines())
    field(line.editorField)->setText(QStringLiteral("old"));
  const QString file = path("Short.lng");
  QVERIFY(writeBytes(file, "Deutsch\r\nServer\n"));

  dialogs_->openAnswers.push_back(file);
  editor_->ToolButton1Click();

  QVERIFY(boxes_->boxes.empty());
  QCOMPARE(field("eLanguageName")->text(), u("Deutsch"));
  QCOMPARE(field("eServer")->text(), u("Server"));
  for (const LanguageLine &line : LanguageLines()) {
    if (line.line > 2)
      QVERIFY2(field(line.editorField)->text().isEmpty(), line.editorField);
  }
}

void LanguageEditorTest::cancelledDialogsChangeNothing() {
  const QStringList before = allFieldTexts();
  editor_->ToolButton1Click();
  editor_->ToolButton2Click();
  QCOMPARE(dialogs_->openRequests.size(), std::size_t{1});
  QCOMPARE(dialogs_->saveRequests.size(), std::size_t{1});
  QVERIFY(boxes_->boxes.empty());
  QCOMPARE(allFieldTexts(), before);
  QVERIFY(QDir(dir_->path()).isEmpty());
}

// An exception that leaves a handler (here the file dialog's) ends the
// press, not the program: the box for unforeseen errors gives its wording,
// and the buttons work again.
void LanguageEditorTest::anExceptionInAHandlerIsShownAndTheWindowStaysUsable() {
  class ThrowingDialogs final : public FileDialogs {
  public:
    std::optional<QString> openFile(QWidget *, const FileDialogRequest &) override {
      ++calls;
      throw std::runtime_error("the open dialog threw");
    }
    std::optional<QString> saveFile(QWidget *, const FileDialogRequest &) override {
      ++calls;
      throw std::runtime_error("the save dialog threw");
    }
    int calls = 0;
  } throwing;
  TfrmLanguageEditor editor(*boxes_, throwing);
  editor.show();
  for (int round = 0; round < 2; ++round) {
    for (const char *button : {"ToolButton1", "ToolButton2"})
      QTest::mouseClick(editor.findChild<QToolButton *>(QString::fromLatin1(button)), Qt::LeftButton);
  }
  QCOMPARE(throwing.calls, 4);
  QCOMPARE(boxes_->boxes.size(), std::size_t{4});
  for (std::size_t i = 0; i < boxes_->boxes.size(); ++i) {
    QCOMPARE(boxes_->boxes[i].kind, QStringLiteral("unforeseen"));
    QCOMPARE(boxes_->boxes[i].text, i % 2 ? u("the save dialog threw") : u("the open dialog threw"));
  }
  QVERIFY(editor.isVisible());
}

void LanguageEditorTest::openAndCreateFailuresShowTheirMessage_data() {
  QTest::addColumn<bool>("saving");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("message");
  QTest::newRow("open a missing file") << false << u("Нет такого.lng") << u("Ошибка открытия файла ");
  QTest::newRow("open a folder") << false << u("folder.lng") << u("Ошибка открытия файла ");
  QTest::newRow("save into a missing folder") << true << u("missing/Russian.lng") << u("Ошибка сохранения файла ");
  QTest::newRow("save onto a folder") << true << u("folder.lng") << u("Ошибка сохранения файла ");
}

void LanguageEditorTest::openAndCreateFailuresShowTheirMessage() {
  QFETCH(bool, saving);
  QFETCH(QString, file);
  QFETCH(QString, message);
  QVERIFY(QDir(dir_->path()).mkdir(u("folder.lng")));
  const QString full = dir_->filePath(file);
  field("eMap")->setText(u("Карта"));
  const QStringList before = allFieldTexts();

  if (saving) {
    dialogs_->saveAnswers.push_back(full);
    editor_->ToolButton2Click();
  } else {
    dialogs_->openAnswers.push_back(full);
    editor_->ToolButton1Click();
  }

  QCOMPARE(boxes_->boxes.size(), std::size_t{1});
  QCOMPARE(boxes_->boxes[0].kind, u("error"));
  QCOMPARE(boxes_->boxes[0].text, message + full);
  QCOMPARE(allFieldTexts(), before);
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u("folder.lng")});
  QVERIFY(QDir(dir_->filePath(u("folder.lng"))).isEmpty());
}

void LanguageEditorTest::failuresAfterOpeningAreUnforeseenErrors_data() {
  QTest::addColumn<bool>("saving");
  QTest::addColumn<QString>("target");
  // Reading /proc/self/mem from its start fails once the file is open.
  // (A save onto a device is no save into a file: it is refused as a file
  // that cannot be created; a full disk is savingOnAFullDiskKeepsTheOldFile.)
  QTest::newRow("read fails") << false << u("/proc/self/mem");
}

void LanguageEditorTest::failuresAfterOpeningAreUnforeseenErrors() {
  if (!test::HasPosixFiles())
    QSKIP("needs /proc and /dev/full");
  QFETCH(bool, saving);
  QFETCH(QString, target);
  const QString link = path("Broken.lng");
  QVERIFY(QFile::link(target, link));
  const QStringList before = allFieldTexts();

  if (saving) {
    dialogs_->saveAnswers.push_back(link);
    editor_->ToolButton2Click();
  } else {
    dialogs_->openAnswers.push_back(link);
    editor_->ToolButton1Click();
  }

  QCOMPARE(boxes_->boxes.size(), std::size_t{1});
  QCOMPARE(boxes_->boxes[0].kind, u("unforeseen"));
  QVERIFY(!boxes_->boxes[0].text.isEmpty());
  QCOMPARE(allFieldTexts(), before);
}

// A full disk: the old file stays whole, and the box for unforeseen
// errors gives the system's reason.
void LanguageEditorTest::savingOnAFullDiskKeepsTheOldFile() {
  const test::SmallDisk disk;
  if (!disk.mounted())
    QSKIP(disk.whyNot().c_str());
  const QString file = QString::fromStdString((disk.folder() / "English.lng").string());
  const QByteArray old = "English\r\nServer\r\n";
  QVERIFY(writeBytes(file, old));
  QVERIFY(disk.Fill());
  for (QLineEdit *edit : editor_->findChildren<QLineEdit *>())
    edit->setText(QString(300, u'x'));

  dialogs_->saveAnswers.push_back(file);
  boxes_->answers.push_back(true);
  editor_->ToolButton2Click();

  QCOMPARE(boxes_->boxes.size(), std::size_t{2});
  QCOMPARE(boxes_->boxes[0].kind, u("confirm save"));
  QCOMPARE(boxes_->boxes[1].kind, u("unforeseen"));
  QVERIFY2(boxes_->boxes[1].text.startsWith(QString::fromStdString(std::generic_category().message(ENOSPC))),
           qPrintable(boxes_->boxes[1].text));
  QCOMPARE(readBytes(file), old);
}

void LanguageEditorTest::filesThatAreNoLanguageFilesAreNotOpened_data() {
  QTest::addColumn<QString>("kind");
  // A pipe would block the window until someone writes into it, /dev/zero
  // never ends, and a file of megabytes is no language file.
  QTest::newRow("pipe") << u("pipe");
  QTest::newRow("endless device") << u("/dev/zero");
  QTest::newRow("two megabytes") << u("big");
}

void LanguageEditorTest::filesThatAreNoLanguageFilesAreNotOpened() {
  if (!test::HasPosixFiles())
    QSKIP("needs pipes and /dev/zero");
  QFETCH(QString, kind);
  const QString file = path("Hostile.lng");
  if (kind == u("pipe"))
    QVERIFY(test::MakePipe(PathFromText(file)));
  else if (kind == u("big"))
    QVERIFY(writeBytes(file, QByteArray(qsizetype{2} * 1024 * 1024, 'x') + "\r\n"));
  else
    QVERIFY(QFile::link(kind, file));
  field("eMap")->setText(u("Карта"));
  const QStringList before = allFieldTexts();

  dialogs_->openAnswers.push_back(file);
  editor_->ToolButton1Click();

  QCOMPARE(boxes_->boxes.size(), std::size_t{1});
  QCOMPARE(boxes_->boxes[0].kind, u("error"));
  QCOMPARE(boxes_->boxes[0].text, u("Ошибка открытия файла ") + file);
  QCOMPARE(allFieldTexts(), before);
}

void LanguageEditorTest::dialogsAreAskedForLanguageFilesAndRememberTheirOwnFile() {
  const QString opened = path("Opened.lng");
  const QString saved = path("Saved.lng");
  QVERIFY(writeBytes(opened, "English\r\n"));

  dialogs_->openAnswers = {opened, std::nullopt, path("Missing.lng"), std::nullopt};
  dialogs_->saveAnswers = {saved, std::nullopt, std::nullopt};
  editor_->ToolButton1Click(); // opens Opened.lng
  editor_->ToolButton2Click(); // saves Saved.lng
  editor_->ToolButton1Click(); // cancelled
  editor_->ToolButton2Click(); // cancelled
  editor_->ToolButton1Click(); // fails to open Missing.lng
  editor_->ToolButton1Click(); // cancelled
  editor_->ToolButton2Click(); // cancelled

  const auto &open = dialogs_->openRequests;
  const auto &save = dialogs_->saveRequests;
  QCOMPARE(open.size(), std::size_t{4});
  QCOMPARE(save.size(), std::size_t{3});
  for (const auto *requests : {&open, &save}) {
    for (const FileDialogRequest &request : *requests) {
      QCOMPARE(request.filterDescription, u("Языковые файлы"));
      QCOMPARE(request.filterPattern, u("*.lng"));
    }
  }
  for (const FileDialogRequest &request : open)
    QCOMPARE(request.defaultSuffix, u("lng"));
  for (const FileDialogRequest &request : save)
    QCOMPARE(request.defaultSuffix, QString());

  // Each dialog proposes the file last chosen in it, whether or not that
  // file could be used; a cancel keeps the proposal.
  QCOMPARE(open[0].proposedFile, QString());
  QCOMPARE(open[1].proposedFile, opened);
  QCOMPARE(open[2].proposedFile, opened);
  QCOMPARE(open[3].proposedFile, path("Missing.lng"));
  // First a new file's name, never one a launcher ships.
  QCOMPARE(save[0].proposedFile, u("Новый язык.lng"));
  QCOMPARE(save[1].proposedFile, saved);
  QCOMPARE(save[2].proposedFile, saved);
}

void LanguageEditorTest::closingHidesAndShowingAgainKeepsTheFields() {
  QPointer<TfrmLanguageEditor> editor = editor_.get();
  QPointer<QLineEdit> cloud = field("eCloud");
  editor_->show();
  QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
  cloud->setText(u("Туман"));
  editor_->resize(500, 600);

  QVERIFY(editor_->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(editor);
  QVERIFY(cloud);
  QVERIFY(editor_->isHidden());

  editor_->show();
  editor_->raise();
  editor_->activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
  QCOMPARE(field("eCloud"), cloud.data());
  QCOMPARE(cloud->text(), u("Туман"));
  QCOMPARE(field("eLanguageName")->text(), u("Русский"));
  // Showing again keeps the size the user gave the window.
  QCOMPARE(editor_->size(), QSize(500, 600));
}

// The real dialogs: a name typed without extension, of a file that does not
// exist, passes the open dialog with ".lng" added; the save dialog takes a
// name as typed and replaces an existing file without asking.
// An installed launcher lists the user's own language files from a folder
// of the user's: the dialogs start there, and it is made when a dialog
// first needs it, private to the user.
void LanguageEditorTest::dialogsStartInTheTranslatorsFolderMadeWhenFirstNeeded() {
  // As the system names it (backslashes on Windows).
  const QString own = QDir::toNativeSeparators(path("home/.local/share/velkrin-launcher/Language"));
  TfrmLanguageEditor editor(*boxes_, *dialogs_, PathFromText(own));
  QVERIFY(!QFileInfo::exists(own));
  editor.ToolButton2Click(); // cancelled
  QVERIFY(QFileInfo(own).isDir());
  if (const std::optional<unsigned> mode = test::FileMode(PathFromText(own)))
    QCOMPARE(*mode, 0700u);
  editor.ToolButton1Click(); // cancelled
  QCOMPARE(dialogs_->saveRequests.at(0).folder, own);
  QCOMPARE(dialogs_->saveRequests.at(0).proposedFile, u("Новый язык.lng"));
  QCOMPARE(dialogs_->openRequests.at(0).folder, own);

  // A portable launcher's editor names no folder, as before.
  editor_->ToolButton2Click();
  QCOMPARE(dialogs_->saveRequests.at(1).folder, QString());
}

void LanguageEditorTest::qtFileDialogsPassAnyNameWithoutQuestions_data() {
  QTest::addColumn<bool>("saving");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("startFolder"); // none: a full path is proposed
  QTest::newRow("open, new name without extension") << false << u("Новый") << u("Новый.lng") << QString();
  QTest::newRow("open, name with extension") << false << u("Other.txt") << u("Other.txt") << QString();
  QTest::newRow("save, name without extension") << true << u("Plain") << u("Plain") << QString();
  QTest::newRow("save, existing file") << true << u("Existing.lng") << u("Existing.lng") << QString();
  // The translator's folder of an installed launcher, with a bare name
  // proposed: a typed name lands there, not in the working folder.
  QTest::newRow("save, bare name in the start folder") << true << u("Mine.lng") << u("own/Mine.lng") << u("own");
  QTest::newRow("open, bare name in the start folder") << false << u("Mine") << u("own/Mine.lng") << u("own");
}

void LanguageEditorTest::qtFileDialogsPassAnyNameWithoutQuestions() {
  if (test::FileDialogsAreTheSystems())
    QSKIP("the dialogs are the system's own, which this test cannot type into");
  QFETCH(bool, saving);
  QFETCH(QString, typed);
  QFETCH(QString, chosen);
  QFETCH(QString, startFolder);
  QVERIFY(writeBytes(path("Existing.lng"), "x\r\n"));
  if (!startFolder.isEmpty())
    QVERIFY(QDir().mkpath(path(startFolder)));

  QString problem;
  int extraModals = 0;
  auto *timer = new QTimer(editor_.get());
  timer->setInterval(20);
  bool typedIn = false;
  connect(timer, &QTimer::timeout, this, [&] {
    QWidget *modal = QApplication::activeModalWidget();
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (modal && !dialog) {
      // A question box: the dialog should never ask one.
      ++extraModals;
      modal->close();
      return;
    }
    if (!dialog || typedIn)
      return;
    typedIn = true;
    if (dialog->acceptMode() != (saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen))
      problem = u("accept mode");
    else if (dialog->fileMode() != QFileDialog::AnyFile)
      problem = u("file mode");
    else if (dialog->nameFilters() != QStringList{u("Языковые файлы (*.lng)")})
      problem = u("filter ") + dialog->nameFilters().join(u("|"));
    else if (dialog->defaultSuffix() != (saving ? QString() : u("lng")))
      problem = u("suffix ") + dialog->defaultSuffix();
    else if (!dialog->testOption(QFileDialog::DontConfirmOverwrite))
      problem = u("confirms overwriting");
    if (!problem.isEmpty()) {
      dialog->reject();
      return;
    }
    auto *name = dialog->findChild<QLineEdit *>(u("fileNameEdit"));
    if (!name) {
      problem = u("no name field");
      dialog->reject();
      return;
    }
    name->setText(typed);
    QMetaObject::invokeMethod(dialog, "accept");
    if (dialog->isVisible()) // still there: it refused the name
      QTimer::singleShot(200, dialog, &QFileDialog::reject);
  });
  timer->start();

  QtFileDialogs dialogs;
  const FileDialogRequest request{u("Языковые файлы"), u("*.lng"),
                                  startFolder.isEmpty() ? path("Proposed.lng") : u("Russian.lng"),
                                  saving ? QString() : u("lng"), startFolder.isEmpty() ? QString() : path(startFolder)};
  const std::optional<QString> result =
      saving ? dialogs.saveFile(editor_.get(), request) : dialogs.openFile(editor_.get(), request);
  timer->stop();

  QVERIFY2(problem.isEmpty(), qPrintable(problem));
  QCOMPARE(extraModals, 0);
  QVERIFY(result.has_value());
  QCOMPARE(*result, QDir::toNativeSeparators(path(chosen)));
  QCOMPARE(readBytes(path("Existing.lng")), QByteArray("x\r\n"));
}

} // namespace velkrin

QTEST_MAIN(velkrin::LanguageEditorTest)
#include "LanguageEditorTest.moc"

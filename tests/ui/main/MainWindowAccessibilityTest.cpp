// What a screen reader hears: every input of the main window is called by
// the label beside it (the two rotate fields by the weather label), in the
// built-in texts, in each shipped language and after a language change;
// drop-down boxes keep their value and their list.

#include "support/MainWindowHarness.h"
#include "support/Utf8.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <tuple>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

using Labels = QHash<QString, QString>;

// Each input with the label that names it.
const std::pair<const char *, const char *> kNamedBy[] = {
    {"ePlayerNameServer", "lPlayerNameServer"},
    {"eServerName", "lServerName"},
    {"cbMapNameServer", "lMapNameServer"},
    {"cbWeatherServer", "lWeatherServer"},
    {"eRotateServer", "lWeatherServer"},
    {"ePlayerCountServer", "lPlayerCountServer"},
    {"ePasswordServer", "lPasswordServer"},
    {"cbGameModeServer", "lGameMode"},
    {"ePlayerNameClient", "lPlayerNameClient"},
    {"cbMapNameClient", "lMapNameClient"},
    {"cbWeatherClient", "lWeatherClient"},
    {"eRotateClient", "lWeatherClient"},
    {"eIP", "lIP"},
    {"ePasswordClient", "lPasswordClient"},
    {"cbGameModeClient", "lGameModeClient"},
    {"eSingleRunOptions", "lRunOptions"},
    {"ePathExtract", "lSelectFolderForExtract"},
    {"cbLanguage", "lSelectLanguage"},
    {"ePath", "lDirectory"},
};

QString accessibleName(QWidget *widget) {
  QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The inputs whose accessible name is not the text their label shows now;
// also checks that each such text is the one the language gives (expected,
// by label name).
QStringList misnamed(const MainWindowHarness &h, const QHash<QString, QString> &expected) {
  QStringList wrong;
  for (const auto &[input, labelName] : kNamedBy) {
    QWidget *widget = h.find<QWidget>(input);
    const QString label = h.find<QLabel>(labelName)->text();
    const QString name = accessibleName(widget);
    if (name != label || name != expected.value(QString::fromLatin1(labelName)))
      wrong << QStringLiteral("%1: \"%2\", its label \"%3\"").arg(QString::fromLatin1(input), name, label);
  }
  return wrong;
}

QHash<QString, QString> russianLabels() {
  return {{"lPlayerNameServer", u("Имя игрока")},
          {"lServerName", u("Имя сервера")},
          {"lMapNameServer", u("Карта")},
          {"lWeatherServer", u("Погода")},
          {"lPlayerCountServer", u("Макс. игроков")},
          {"lPasswordServer", u("Пароль")},
          {"lGameMode", u("Тип игры")},
          {"lPlayerNameClient", u("Имя игрока")},
          {"lMapNameClient", u("Карта")},
          {"lWeatherClient", u("Погода")},
          {"lIP", u("IP адрес сервера")},
          {"lPasswordClient", u("Пароль")},
          {"lGameModeClient", u("Тип игры")},
          {"lRunOptions", u("Параметры")},
          {"lSelectFolderForExtract", u("Укажите папку для извлечения")},
          {"lSelectLanguage", u("Выберите язык")},
          {"lDirectory", u("Укажите папку Velkrin")}};
}

QHash<QString, QString> englishLabels() {
  return {{"lPlayerNameServer", "Player name"},
          {"lServerName", "Server name"},
          {"lMapNameServer", "Map"},
          {"lWeatherServer", "Weather"},
          {"lPlayerCountServer", "Max. players"},
          {"lPasswordServer", "Password"},
          {"lGameMode", "Game mode"},
          {"lPlayerNameClient", "Player name"},
          {"lMapNameClient", "Map"},
          {"lWeatherClient", "Weather"},
          {"lIP", "Server IP address"},
          {"lPasswordClient", "Password"},
          {"lGameModeClient", "Game mode"},
          {"lRunOptions", "Options"},
          {"lSelectFolderForExtract", "Folder to extract to"},
          {"lSelectLanguage", "Select a language"},
          {"lDirectory", "Specify the Velkrin folder"}};
}

} // namespace

class MainWindowAccessibilityTest : public QObject {
  Q_OBJECT

private slots:
  void inputsAreCalledByTheirLabels_data() {
    QTest::addColumn<QString>("language"); // the language file the settings choose; empty: none
    QTest::addColumn<Labels>("labels");
    QTest::newRow("built-in") << QString() << russianLabels();
    QTest::newRow("English") << QStringLiteral("0") << englishLabels();
    QTest::newRow("Russian") << QStringLiteral("1") << russianLabels();
  }

  void inputsAreCalledByTheirLabels() {
    QFETCH(QString, language);
    QFETCH(Labels, labels);
    MainWindowHarness h;
    if (!language.isEmpty()) {
      h.copyShippedLanguages();
      h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=" + language.toLatin1() + "\r\n");
    }
    h.start();
    const QStringList wrong = misnamed(h, labels);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
  }

  void namesFollowALanguageChange() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=0\r\n");
    h.start();
    auto *list = h.find<QComboBox>("cbLanguage");
    for (const auto &[position, labels] : {std::pair{1, russianLabels()}, std::pair{0, englishLabels()}}) {
      list->setCurrentIndex(position);
      emit list->activated(position); // as a choice by the user
      const QStringList wrong = misnamed(h, labels);
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }
  }

  void dropDownBoxesKeepTheirValueAndList() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=0\r\n");
    h.start();
    for (const char *name : {"cbMapNameServer", "cbWeatherServer", "cbGameModeClient", "cbLanguage"}) {
      auto *box = h.find<QComboBox>(name);
      QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
      QVERIFY(accessible);
      QCOMPARE(accessible->role(), QAccessible::ComboBox);
      QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
      QVERIFY(!box->currentText().isEmpty());
      QCOMPARE(accessible->state().editable, box->isEditable());
      // The list first, then the line edit of a box that takes typing.
      QCOMPARE(accessible->childCount(), box->isEditable() ? 2 : 1);
      QCOMPARE(accessible->child(0)->object(), box->view());
      QCOMPARE(accessible->indexOfChild(accessible->child(0)), 0);
      if (box->isEditable())
        QCOMPARE(accessible->child(1)->object(), box->lineEdit());
      // The label is also given as a label relation of the box (beside the
      // group box it stands in, if any).
      bool labelled = false;
      for (const auto &[label, relation] : accessible->relations(QAccessible::Label))
        labelled = labelled || (qobject_cast<QLabel *>(label->object()) &&
                                label->text(QAccessible::Name) == accessible->text(QAccessible::Name));
      QVERIFY2(labelled, name);
      QVERIFY(accessible->actionInterface());
      QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }
    // A password is read out as its mask, never as typed.
    auto *password = h.find<QLineEdit>("ePasswordServer");
    password->setText(QStringLiteral("secret"));
    QCOMPARE(QAccessible::queryAccessibleInterface(password)->text(QAccessible::Value), QStringLiteral("******"));
  }

  void languageListTellsTheChosenLanguage() {
    MainWindowHarness h;
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=0\r\n");
    h.start();
    auto *list = h.find<QComboBox>("cbLanguage");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
    QVERIFY(accessible);
    // The list takes no typing, so it has no line edit to tell its value:
    // it gives the chosen language as its own text and as the selected item
    // of its list, and keeps its label as its name.
    for (const auto &[position, language, label] :
         {std::tuple{0, "English", "Select a language"}, std::tuple{1, "Русский", "Выберите язык"},
          std::tuple{0, "English", "Select a language"}}) {
      if (list->currentIndex() != position) {
        list->setCurrentIndex(position);
        emit list->activated(position); // as a choice by the user
      }
      QCOMPARE(accessible->text(QAccessible::Name), u(label));
      QAccessibleTextInterface *text = accessible->textInterface();
      QVERIFY(text);
      QCOMPARE(text->text(0, text->characterCount()), u(language));
      QAccessibleInterface *items = accessible->child(0);
      QStringList selected;
      for (int i = 0; i < items->childCount(); ++i) {
        if (items->child(i)->state().selected)
          selected << items->child(i)->text(QAccessible::Name);
      }
      QCOMPARE(selected, QStringList{u(language)});
    }
    // The boxes that take typing tell their value through their line edit.
    QVERIFY(!QAccessible::queryAccessibleInterface(h.find<QComboBox>("cbMapNameServer"))->textInterface());
  }

  void windowIsAWindowCalledByItsTitle() {
    MainWindowHarness h;
    h.start();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(h.window.get());
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Launcher Velkrin Build 2215"));
    // Its parts are not windows.
    QCOMPARE(QAccessible::queryAccessibleInterface(h.find<QWidget>("tsServer"))->role(), QAccessible::Client);
  }
};

QTEST_MAIN(MainWindowAccessibilityTest)
#include "MainWindowAccessibilityTest.moc"

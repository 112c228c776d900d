// The main window as laid out: every control's kind, place, size and initial
// text, the window's frame, the keyboard order, and captions that fit.

#include "support/MainWindowHarness.h"

#include "ui/widgets/CompletingComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

using namespace velkrin;
using namespace velkrin::testing;

namespace {
QString u(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

class MainWindowLayoutTest : public QObject {
  Q_OBJECT

  // A window with no settings file and no languages: the built-in texts.
  MainWindowHarness h;

private slots:
  void initTestCase() { h.start(); }

  void window() {
    TfrmMain &w = *h.window;
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Launcher Velkrin Build 2215"));
    QCOMPARE(w.size(), QSize(685, 277));
    QCOMPARE(w.minimumSize(), QSize(685, 277));
    QCOMPARE(w.maximumSize(), QSize(685, 277));
    QCOMPARE(w.pos(), QPoint(200, 11));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowSystemMenuHint);
    QCOMPARE(w.font().pixelSize(), 11);
    auto *pages = h.find<QTabWidget>("pcMain");
    QCOMPARE(pages->geometry(), QRect(3, 0, 441, 273));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsServer"));
    const QStringList tabs = {u("Сервер"), u("Клиент"), u("Сингл"), u("Распаковка"), u("Настройки")};
    const QStringList names = {"tsServer", "tsClient", "tsSingle", "tsExtract", "tsSettings"};
    QCOMPARE(pages->count(), 5);
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(pages->widget(i)->objectName(), names[i]);
      QCOMPARE(pages->tabText(i), tabs[i]);
    }
  }

  void control_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // width and height -1: sized to the text
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, const char *kind, const char *parent, QRect geometry, const char *text) {
      QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(parent) << geometry << u(text);
    };
    const auto at = [](int x, int y) { return QRect(x, y, -1, -1); };
    row("lBuildServer", "headline", "tsServer", QRect(0, 0, 162, 24), "Создать сервер");
    row("lPlayerNameServer", "label", "tsServer", at(8, 32), "Имя игрока");
    row("ePlayerNameServer", "edit", "tsServer", QRect(8, 48, 121, 21), "You name");
    row("lServerName", "label", "tsServer", at(8, 80), "Имя сервера");
    row("eServerName", "edit", "tsServer", QRect(8, 96, 121, 21), "ferolt");
    row("lMapNameServer", "label", "tsServer", at(8, 128), "Карта");
    row("cbMapNameServer", "combo", "tsServer", QRect(8, 144, 121, 21), "mp_exp_bath");
    row("lWeatherServer", "label", "tsServer", at(8, 176), "Погода");
    row("cbWeatherServer", "combo", "tsServer", QRect(8, 192, 81, 21), "");
    row("eRotateServer", "edit", "tsServer", QRect(96, 192, 33, 21), "1.0");
    row("lPlayerCountServer", "label", "tsServer", at(224, 32), "Макс. игроков");
    row("ePlayerCountServer", "edit", "tsServer", QRect(224, 48, 121, 21), "8");
    row("lPasswordServer", "label", "tsServer", at(224, 80), "Пароль");
    row("ePasswordServer", "password", "tsServer", QRect(224, 96, 121, 21), "");
    row("lGameMode", "label", "tsServer", at(224, 128), "Тип игры");
    row("cbGameModeServer", "combo", "tsServer", QRect(224, 144, 121, 21), "Deathmatch");
    row("bRunServer", "button", "tsServer", QRect(224, 192, 121, 25), "Запустить");

    row("lConnectToServer", "headline", "tsClient", QRect(0, 0, 235, 24), "Подключится к серверу");
    row("lPlayerNameClient", "label", "tsClient", at(8, 32), "Имя игрока");
    row("ePlayerNameClient", "edit", "tsClient", QRect(8, 48, 121, 21), "You name");
    row("lMapNameClient", "label", "tsClient", at(8, 80), "Карта");
    row("cbMapNameClient", "combo", "tsClient", QRect(8, 96, 121, 21), "mp_exp_bath");
    row("lWeatherClient", "label", "tsClient", at(8, 128), "Погода");
    row("cbWeatherClient", "combo", "tsClient", QRect(8, 144, 81, 21), "Чисто");
    row("eRotateClient", "edit", "tsClient", QRect(96, 144, 33, 21), "1.0");
    row("lIP", "label", "tsClient", at(224, 32), "IP адрес сервера");
    row("eIP", "edit", "tsClient", QRect(224, 48, 121, 21), "127.0.0.1");
    row("lPasswordClient", "label", "tsClient", at(224, 80), "Пароль");
    row("ePasswordClient", "password", "tsClient", QRect(224, 96, 121, 21), "");
    row("lGameModeClient", "label", "tsClient", at(224, 128), "Тип игры");
    row("cbGameModeClient", "combo", "tsClient", QRect(224, 144, 121, 21), "Deathmatch");
    row("bRunClient", "button", "tsClient", QRect(224, 192, 121, 25), "Запустить");

    row("lRunSingle", "headline", "tsSingle", QRect(0, 0, 167, 24), "Запустить сингл");
    row("lRunOptions", "label", "tsSingle", at(0, 40), "Параметры");
    row("eSingleRunOptions", "edit", "tsSingle", QRect(0, 56, 433, 21),
        "-ltx user_net.ltx -external -nocache -start "
        "Server(testers_mp_railroad/single)client(localhost/name=player)");
    row("bRunSingle", "button", "tsSingle", QRect(352, 88, 75, 25), "Запустить");

    row("lExtractGamedata", "headline", "tsExtract", QRect(0, 0, 286, 24), "Распаковка архива gamedata");
    row("lSelectFolderForExtract", "label", "tsExtract", at(0, 40), "Укажите папку для извлечения");
    row("ePathExtract", "edit", "tsExtract", QRect(0, 56, 337, 21), "");
    row("bSpecify1", "button", "tsExtract", QRect(352, 54, 75, 25), "Указать");
    row("bUnpack", "button", "tsExtract", QRect(160, 160, 121, 25), "Распаковать");

    row("lAppSettings", "headline", "tsSettings", QRect(0, 0, 223, 24), "Настройки программы");
    row("cbSaveRunOptions", "check", "tsSettings", QRect(0, 32, 209, 17), "Сохранять параметры запуска игры");
    row("gbLanguageSetting", "group", "tsSettings", QRect(0, 56, 425, 89), "Язык инерфейса");
    row("lSelectLanguage", "label", "gbLanguageSetting", at(8, 32), "Выберите язык");
    row("cbLanguage", "list", "gbLanguageSetting", QRect(8, 48, 145, 21), "");
    row("bCreatLanguageFile", "button", "gbLanguageSetting", QRect(168, 48, 201, 25), "Создать файл языка");

    row("gbRunOptions", "group", "frmMain", QRect(448, 0, 233, 273), "Дополнительные параметры запуска");
    row("cbBuild", "check", "gbRunOptions", QRect(8, 24, 97, 17), "build");
    row("cbNotCatch", "check", "gbRunOptions", QRect(8, 40, 97, 17), "don't catch input");
    row("cbPrefetch", "check", "gbRunOptions", QRect(8, 56, 97, 17), "no prefetch");
    row("lDirectory", "label", "gbRunOptions", at(8, 96), "Укажите папку Velkrin");
    row("ePath", "edit", "gbRunOptions", QRect(8, 112, 217, 21), "C:\\games\\Velkrin");
    row("bSpecify", "button", "gbRunOptions", QRect(72, 144, 75, 25), "Указать");
  }

  void control() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const QByteArray name = QTest::currentDataTag();
    QWidget *widget = h.window->findChild<QWidget *>(QString::fromLatin1(name));
    QVERIFY2(widget, name);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    if (geometry.width() < 0) {
      QCOMPARE(widget->pos(), geometry.topLeft());
    } else {
      QCOMPARE(widget->geometry(), geometry);
    }
    if (kind == "label" || kind == "headline") {
      auto *label = qobject_cast<QLabel *>(widget);
      QVERIFY(label);
      QCOMPARE(label->text(), text);
      if (kind == "headline") {
        QCOMPARE(label->font().pixelSize(), 19);
        QVERIFY(label->font().bold());
      } else {
        QVERIFY(label->width() >= label->sizeHint().width());
      }
    } else if (kind == "edit" || kind == "password") {
      auto *edit = qobject_cast<QLineEdit *>(widget);
      QVERIFY(edit);
      QCOMPARE(edit->text(), text);
      QCOMPARE(edit->echoMode(), kind == "password" ? QLineEdit::Password : QLineEdit::Normal);
    } else if (kind == "combo") {
      auto *combo = qobject_cast<CompletingComboBox *>(widget);
      QVERIFY(combo);
      QVERIFY(combo->isEditable());
      QCOMPARE(combo->currentText(), text);
    } else if (kind == "list") {
      auto *combo = qobject_cast<QComboBox *>(widget);
      QVERIFY(combo);
      QVERIFY(!combo->isEditable());
    } else if (kind == "button") {
      auto *button = qobject_cast<QPushButton *>(widget);
      QVERIFY(button);
      QCOMPARE(button->text(), text);
    } else if (kind == "check") {
      auto *check = qobject_cast<QCheckBox *>(widget);
      QVERIFY(check);
      QCOMPARE(check->text(), text);
    } else if (kind == "group") {
      auto *group = qobject_cast<QGroupBox *>(widget);
      QVERIFY(group);
      QCOMPARE(group->title(), text);
    }
  }

  void listEntries() {
    const auto entries = [this](const char *name) {
      QStringList list;
      auto *combo = h.find<QComboBox>(name);
      for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
      return list;
    };
    const QStringList maps = {"mp_exp_bath", "testers_mp_factory", "testers_mp_pool", "testers_mp_railroad"};
    const QStringList modes = {"Deathmatch", "TeamDeathmatch", "ArtefactHunt"};
    QCOMPARE(entries("cbMapNameServer"), maps);
    QCOMPARE(entries("cbMapNameClient"), maps);
    QCOMPARE(entries("cbGameModeServer"), modes);
    QCOMPARE(entries("cbGameModeClient"), modes);
    QCOMPARE(entries("cbWeatherClient"), QStringList({u("Чисто"), u("Ночь"), u("Дождь"), u("Облака")}));
    // No language applied: the server weather list is empty and selects
    // nothing, so the start time stays empty.
    QCOMPARE(entries("cbWeatherServer"), QStringList());
    QCOMPARE(h.find<QComboBox>("cbWeatherServer")->currentIndex(), -1);
    QCOMPARE(entries("cbLanguage"), QStringList());
  }

  void initialStates() {
    // First run without a settings file: remember run options and no prefetch.
    QVERIFY(h.find<QCheckBox>("cbSaveRunOptions")->isChecked());
    QVERIFY(!h.find<QCheckBox>("cbBuild")->isChecked());
    QVERIFY(!h.find<QCheckBox>("cbNotCatch")->isChecked());
    QVERIFY(h.find<QCheckBox>("cbPrefetch")->isChecked());
    QCOMPARE(h.find<QLabel>("lDirectory")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(!h.find<QLabel>("Label1")->text().isEmpty());
  }

  void tabOrder() {
    const QStringList expected = {"pcMain",
                                  "ePlayerNameServer",
                                  "eServerName",
                                  "cbMapNameServer",
                                  "cbWeatherServer",
                                  "eRotateServer",
                                  "bRunServer",
                                  "ePlayerCountServer",
                                  "ePasswordServer",
                                  "cbGameModeServer",
                                  "eIP",
                                  "cbMapNameClient",
                                  "cbWeatherClient",
                                  "eRotateClient",
                                  "ePasswordClient",
                                  "cbGameModeClient",
                                  "bRunClient",
                                  "ePlayerNameClient",
                                  "eSingleRunOptions",
                                  "bRunSingle",
                                  "ePathExtract",
                                  "bSpecify1",
                                  "bUnpack",
                                  "cbSaveRunOptions",
                                  "cbLanguage",
                                  "bCreatLanguageFile",
                                  "cbBuild",
                                  "cbNotCatch",
                                  "cbPrefetch",
                                  "ePath",
                                  "bSpecify"};
    // Follow the focus chain from the page control and keep the named
    // controls in the order it visits them.
    QStringList visited;
    QWidget *start = h.find<QWidget>("pcMain");
    QWidget *widget = start;
    do {
      if (expected.contains(widget->objectName()) && !visited.contains(widget->objectName()))
        visited << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(visited, expected);
  }

  // Every caption fits its control in the font it is drawn with, in the
  // built-in texts and in each shipped language.
  void captionsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("built-in") << QString();
    QTest::newRow("English") << QStringLiteral("English.lng");
    QTest::newRow("Russian") << QStringLiteral("Russian.lng");
  }

  void captionsFit() {
    QFETCH(QString, language);
    MainWindowHarness local;
    if (!language.isEmpty()) {
      local.copyShippedLanguages();
      local.writeFile(QStringLiteral("Setting.ini"), QByteArray("[main]\r\nLanguage=") +
                                                         (language == QStringLiteral("English.lng") ? "0" : "1") +
                                                         "\r\n");
    }
    TfrmMain &w = local.start();
    QStringList clipped;
    for (auto *label : w.findChildren<QLabel *>()) {
      const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
      if (needed > label->width())
        clipped << QStringLiteral("%1: %2 > %3").arg(label->objectName()).arg(needed).arg(label->width());
      if (label->y() + label->height() > label->parentWidget()->height() ||
          label->x() + needed > label->parentWidget()->width())
        clipped << label->objectName() + QStringLiteral(" leaves its parent");
    }
    for (auto *check : w.findChildren<QCheckBox *>()) {
      QStyleOptionButton option;
      option.initFrom(check);
      option.text = check->text();
      const QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
      const int needed = QFontMetrics(check->font()).horizontalAdvance(check->text());
      if (needed > room.width())
        clipped << QStringLiteral("%1: %2 > %3").arg(check->objectName()).arg(needed).arg(room.width());
    }
    for (auto *button : w.findChildren<QPushButton *>()) {
      const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8;
      if (needed > button->width())
        clipped << QStringLiteral("%1: %2 > %3").arg(button->objectName()).arg(needed).arg(button->width());
    }
    for (auto *group : w.findChildren<QGroupBox *>()) {
      const int needed = QFontMetrics(group->font()).horizontalAdvance(group->title()) + 16;
      if (needed > group->width())
        clipped << QStringLiteral("%1: %2 > %3").arg(group->objectName()).arg(needed).arg(group->width());
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
  }

  void fontsAreMsSansSerifOrAClose() {
    // The window font is MS Sans Serif where it can be had in its size, and
    // never a face wider than the layout allows (checked above).
    const QFontInfo window(h.window->font());
    const QFontInfo headline(h.find<QLabel>("lBuildServer")->font());
    QVERIFY2(window.pixelSize() <= 13, qPrintable(window.family()));
    QVERIFY2(headline.pixelSize() >= 17 && headline.pixelSize() <= 24, qPrintable(headline.family()));
    QVERIFY(headline.bold());
  }
};

QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"

#include "ui/main/MainWindowControls.h"

#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace velkrin {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

template <typename W> W *named(W *widget, const char *name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Labels size themselves to their text.
QLabel *label(QWidget *parent, const char *name, int x, int y, const char *text) {
  auto *l = named(new QLabel(u(text), parent), name);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// Headlines keep their size whatever their text (other labels are sized to
// theirs).
QLabel *headline(QWidget *parent, const char *name, int width, const char *text) {
  auto *l = named(new QLabel(u(text), parent), name);
  l->setFont(HeadlineFont());
  l->move(0, 0);
  l->setFixedSize(width, 24);
  return l;
}

QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int width, const char *text) {
  auto *e = named(new QLineEdit(u(text), parent), name);
  e->setGeometry(x, y, width, 21);
  e->setCursorPosition(0);
  return e;
}

QLineEdit *passwordEdit(QWidget *parent, const char *name, int x, int y) {
  auto *e = edit(parent, name, x, y, 121, "");
  e->setEchoMode(QLineEdit::Password);
  return e;
}

QPushButton *button(QWidget *parent, const char *name, int x, int y, int width, const char *text) {
  auto *b = named(new QPushButton(u(text), parent), name);
  b->setGeometry(x, y, width, 25);
  b->setAutoDefault(false);
  return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name, int x, int y, int width, const char *text, bool checked) {
  auto *c = named(new QCheckBox(u(text), parent), name);
  c->setGeometry(x, y, width, 17);
  c->setChecked(checked);
  return c;
}

CompletingComboBox *comboBox(QWidget *parent, const char *name, int x, int y, int width,
                             std::initializer_list<const char *> entries) {
  auto *c = named(new CompletingComboBox(parent), name);
  c->setGeometry(x, y, width, 21);
  for (const char *entry : entries)
    c->addItem(u(entry));
  c->setCurrentIndex(entries.size() > 0 ? 0 : -1);
  return c;
}

const std::initializer_list<const char *> kMaps = {"mp_exp_bath", "testers_mp_factory", "testers_mp_pool",
                                                   "testers_mp_railroad"};
const std::initializer_list<const char *> kModes = {"Deathmatch", "TeamDeathmatch", "ArtefactHunt"};
const std::initializer_list<const char *> kWeathers = {"Чисто", "Ночь", "Дождь", "Облака"};

void chain(std::initializer_list<QWidget *> widgets) {
  QWidget *previous = nullptr;
  for (QWidget *widget : widgets) {
    if (previous)
      QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

QWidget *page(QTabWidget *tabs, const char *name, const char *caption) {
  auto *p = named(new QWidget, name);
  tabs->addTab(p, u(caption));
  return p;
}

} // namespace

void MainWindowControls::create(QWidget *window) {
  pcMain = named(new QTabWidget(window), "pcMain");
  pcMain->setGeometry(3, 0, 441, 273);
  pcMain->setUsesScrollButtons(false);

  tsServer = page(pcMain, "tsServer", "Сервер");
  lBuildServer = headline(tsServer, "lBuildServer", 162, "Создать сервер");
  lPlayerNameServer = label(tsServer, "lPlayerNameServer", 8, 32, "Имя игрока");
  ePlayerNameServer = edit(tsServer, "ePlayerNameServer", 8, 48, 121, "You name");
  lServerName = label(tsServer, "lServerName", 8, 80, "Имя сервера");
  eServerName = edit(tsServer, "eServerName", 8, 96, 121, "ferolt");
  lMapNameServer = label(tsServer, "lMapNameServer", 8, 128, "Карта");
  cbMapNameServer = comboBox(tsServer, "cbMapNameServer", 8, 144, 121, kMaps);
  lWeatherServer = label(tsServer, "lWeatherServer", 8, 176, "Погода");
  cbWeatherServer = comboBox(tsServer, "cbWeatherServer", 8, 192, 81, {});
  cbWeatherServer->setEditText(u("Чисто"));
  eRotateServer = edit(tsServer, "eRotateServer", 96, 192, 33, "1.0");
  lPlayerCountServer = label(tsServer, "lPlayerCountServer", 224, 32, "Макс. игроков");
  ePlayerCountServer = edit(tsServer, "ePlayerCountServer", 224, 48, 121, "8");
  lPasswordServer = label(tsServer, "lPasswordServer", 224, 80, "Пароль");
  ePasswordServer = passwordEdit(tsServer, "ePasswordServer", 224, 96);
  lGameMode = label(tsServer, "lGameMode", 224, 128, "Тип игры");
  cbGameModeServer = comboBox(tsServer, "cbGameModeServer", 224, 144, 121, kModes);
  bRunServer = button(tsServer, "bRunServer", 224, 192, 121, "Запустить");

  tsClient = page(pcMain, "tsClient", "Клиент");
  lConnectToServer = headline(tsClient, "lConnectToServer", 235, "Подключится к серверу");
  lPlayerNameClient = label(tsClient, "lPlayerNameClient", 8, 32, "Имя игрока");
  ePlayerNameClient = edit(tsClient, "ePlayerNameClient", 8, 48, 121, "You name");
  lMapNameClient = label(tsClient, "lMapNameClient", 8, 80, "Карта");
  cbMapNameClient = comboBox(tsClient, "cbMapNameClient", 8, 96, 121, kMaps);
  lWeatherClient = label(tsClient, "lWeatherClient", 8, 128, "Погода");
  cbWeatherClient = comboBox(tsClient, "cbWeatherClient", 8, 144, 81, kWeathers);
  eRotateClient = edit(tsClient, "eRotateClient", 96, 144, 33, "1.0");
  lIP = label(tsClient, "lIP", 224, 32, "IP адрес сервера");
  eIP = edit(tsClient, "eIP", 224, 48, 121, "127.0.0.1");
  lPasswordClient = label(tsClient, "lPasswordClient", 224, 80, "Пароль");
  ePasswordClient = passwordEdit(tsClient, "ePasswordClient", 224, 96);
  lGameModeClient = label(tsClient, "lGameModeClient", 224, 128, "Тип игры");
  cbGameModeClient = comboBox(tsClient, "cbGameModeClient", 224, 144, 121, kModes);
  bRunClient = button(tsClient, "bRunClient", 224, 192, 121, "Запустить");

  tsSingle = page(pcMain, "tsSingle", "Сингл");
  lRunSingle = headline(tsSingle, "lRunSingle", 167, "Запустить сингл");
  lRunOptions = label(tsSingle, "lRunOptions", 0, 40, "Параметры");
  eSingleRunOptions = edit(tsSingle, "eSingleRunOptions", 0, 56, 433,
                           "-ltx user_net.ltx -external -nocache -start "
                           "Server(testers_mp_railroad/single)client(localhost/name=player)");
  bRunSingle = button(tsSingle, "bRunSingle", 352, 88, 75, "Запустить");

  tsExtract = page(pcMain, "tsExtract", "Распаковка");
  lExtractGamedata = headline(tsExtract, "lExtractGamedata", 286, "Распаковка архива gamedata");
  lSelectFolderForExtract = label(tsExtract, "lSelectFolderForExtract", 0, 40, "Укажите папку для извлечения");
  ePathExtract = edit(tsExtract, "ePathExtract", 0, 56, 337, "");
  bSpecify1 = button(tsExtract, "bSpecify1", 352, 54, 75, "Указать");
  bUnpack = button(tsExtract, "bUnpack", 160, 160, 121, "Распаковать");

  tsSettings = page(pcMain, "tsSettings", "Настройки");
  lAppSettings = headline(tsSettings, "lAppSettings", 223, "Настройки программы");
  cbSaveRunOptions = checkBox(tsSettings, "cbSaveRunOptions", 0, 32, 209, "Сохранять параметры запуска игры", false);
  gbLanguageSetting = named(new QGroupBox(u("Язык инерфейса"), tsSettings), "gbLanguageSetting");
  gbLanguageSetting->setGeometry(0, 56, 425, 89);
  lSelectLanguage = label(gbLanguageSetting, "lSelectLanguage", 8, 32, "Выберите язык");
  cbLanguage = named(new QComboBox(gbLanguageSetting), "cbLanguage");
  cbLanguage->setGeometry(8, 48, 145, 21);
  bCreatLanguageFile = button(gbLanguageSetting, "bCreatLanguageFile", 168, 48, 201, "Создать файл языка");

  gbRunOptions = named(new QGroupBox(u("Дополнительные параметры запуска"), window), "gbRunOptions");
  gbRunOptions->setGeometry(448, 0, 233, 273);
  cbBuild = checkBox(gbRunOptions, "cbBuild", 8, 24, 97, "build", false);
  cbNotCatch = checkBox(gbRunOptions, "cbNotCatch", 8, 40, 97, "don't catch input", false);
  cbPrefetch = checkBox(gbRunOptions, "cbPrefetch", 8, 56, 97, "no prefetch", true);
  lDirectory = label(gbRunOptions, "lDirectory", 8, 96, "Укажите папку Velkrin");
  QPalette red = lDirectory->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lDirectory->setPalette(red);
  ePath = edit(gbRunOptions, "ePath", 8, 112, 217, "C:\\games\\Velkrin");
  bSpecify = button(gbRunOptions, "bSpecify", 72, 144, 75, "Указать");
  Label1 = label(gbRunOptions, "Label1", 8, 256, "Velkrin Launcher for build 2215");

  pcMain->setCurrentWidget(tsServer);

  // Each label names the input beside it for screen readers (AT-SPI, UI
  // Automation); the name follows the label's text through language changes.
  const std::pair<QLabel *, QWidget *> labelled[] = {
      {lPlayerNameServer, ePlayerNameServer},
      {lServerName, eServerName},
      {lMapNameServer, cbMapNameServer},
      {lWeatherServer, cbWeatherServer},
      {lPlayerCountServer, ePlayerCountServer},
      {lPasswordServer, ePasswordServer},
      {lGameMode, cbGameModeServer},
      {lPlayerNameClient, ePlayerNameClient},
      {lMapNameClient, cbMapNameClient},
      {lWeatherClient, cbWeatherClient},
      {lIP, eIP},
      {lPasswordClient, ePasswordClient},
      {lGameModeClient, cbGameModeClient},
      {lRunOptions, eSingleRunOptions},
      {lSelectFolderForExtract, ePathExtract},
      {lSelectLanguage, cbLanguage},
      {lDirectory, ePath},
  };
  for (const auto &[label, input] : labelled)
    label->setBuddy(input);
  nameRotateFields();

  // Keyboard order: the pages, then the panel beside them.
  chain({pcMain,
         ePlayerNameServer,
         eServerName,
         cbMapNameServer,
         cbWeatherServer,
         eRotateServer,
         bRunServer,
         ePlayerCountServer,
         ePasswordServer,
         cbGameModeServer,
         eIP,
         cbMapNameClient,
         cbWeatherClient,
         eRotateClient,
         ePasswordClient,
         cbGameModeClient,
         bRunClient,
         ePlayerNameClient,
         eSingleRunOptions,
         bRunSingle,
         ePathExtract,
         bSpecify1,
         bUnpack,
         cbSaveRunOptions,
         cbLanguage,
         bCreatLanguageFile,
         cbBuild,
         cbNotCatch,
         cbPrefetch,
         ePath,
         bSpecify});
}

void MainWindowControls::nameRotateFields() {
  eRotateServer->setAccessibleName(lWeatherServer->text());
  eRotateClient->setAccessibleName(lWeatherClient->text());
}

} // namespace velkrin

#include "language/TfrmLanguageEditor.h"

#include "app/Fonts.h"
#include "platform/Dialogs.h"
#include "platform/IoResult.h"
#include "platform/QtText.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <limits>
#include <span>
#include <vector>

namespace velkrin {

namespace {

// The window's outer size and screen position, and the client size used
// until the window system tells the size of its frame.
constexpr QPoint kWindowPosition(320, 7);
constexpr QSize kOuterSize(421, 760);
constexpr QSize kAssumedFrame(8, 34);

constexpr int kToolBarHeight = 29;
constexpr int kFieldHeight = 21;

// One edit field with its label; positions are inside the group box.
struct FieldLayout {
  const char *name;
  int left;
  int top;
  const char *labelName;
  int labelLeft;
  int labelTop;
  const char *caption;
  const char *initialText;
  int line; // the field's line in a language file
};

struct GroupLayout {
  const char *name;
  QRect geometry; // inside the scroll box
  const char *caption;
  int fieldWidth;
  std::span<const FieldLayout> fields; // in tab order
};

const FieldLayout kGbLabelFields[] = {
    {"ePlayerName", 8, 48, "lPlaerNameServer", 8, 32, "Имя игрока", "", 4},
    {"ePlayerCount", 224, 48, "lPlayerCountServer", 224, 32, "Макс. игроков", "", 12},
    {"eServerName", 8, 96, "lServerName", 8, 80, "Имя сервера", "", 5},
    {"ePassword", 224, 96, "lPasswordServer", 224, 80, "Пароль", "", 13},
    {"eMap", 8, 144, "lMapNameServer", 8, 128, "Карта", "", 6},
    {"eGameMode", 224, 144, "lGameMode", 224, 128, "Тип игры", "", 14},
    {"eIP", 224, 192, "lIP", 224, 176, "IP адрес сервера", "", 21},
    {"eWeather", 8, 192, "lWeatherServer", 8, 176, "Погода", "", 7},
    {"eCreateServer", 224, 240, "Label2", 224, 224, "Создать сервер", "", 3},
    {"eParam", 8, 240, "Label1", 8, 224, "Параметры", "", 24},
    {"eRunSingle", 224, 288, "Label4", 224, 272, "Запустить сингл", "", 23},
    {"eConnectToServer", 8, 288, "Label3", 8, 272, "Подключится к серверу", "", 20},
    {"eSetting", 8, 336, "Label5", 8, 320, "Настройки программы", "", 26},
    {"ePath", 224, 336, "lDirectory", 224, 320, "Укажите папку Velkrin", "", 17},
    {"eDopRunOptions", 8, 432, "Label6", 8, 416, "Дополнительные параметры запуска", "", 16},
    {"eSaveRunOptions", 8, 384, "Label7", 8, 368, "Сохранять параметры запуска игры", "", 27},
    {"eLanguage", 224, 383, "Label8", 224, 368, "Язык инерфейса", "", 28},
    {"eSelectLanguage", 224, 431, "lSelectLanguage", 224, 416, "Выберите язык", "", 29},
    {"eExtractGamedata", 8, 480, "Label16", 8, 464, "Распакова архива gamedata", "", 32},
    {"ePathExtract", 224, 479, "Label17", 224, 464, "Укажите папку для извлечения", "", 33},
};

const FieldLayout kGbTabsFields[] = {
    {"eServer", 80, 16, "lServer", 8, 24, "Сервер", "Сервер", 2},
    {"eClient", 80, 40, "lClient", 8, 48, "Клиент", "Клиент", 19},
    {"eSingle", 80, 64, "lSingle", 8, 72, "Сингл", "Сингл", 22},
    {"eSettings", 80, 112, "lSetting", 8, 120, "Настройки", "Настройки", 25},
    {"eExtract", 80, 88, "lExtract", 8, 96, "Распаковка", "Распаковка", 31},
};

const FieldLayout kGbServiceInfoFields[] = {
    {"eLanguageName", 8, 40, "lLanguageName", 8, 24, "Название языка(отображается в диалоге выбора языка)", "Русский",
     1},
};

const FieldLayout kGroupBox1Fields[] = {
    {"eRun", 8, 41, "Label9", 8, 24, "Запустить", "", 15},
    {"eBrowse", 224, 41, "Label10", 232, 24, "Указать", "", 18},
    {"eCreateLanguageFile", 8, 89, "Label11", 8, 72, "Создать файл языка", "", 30},
    {"eUnpack", 224, 89, "Label18", 224, 72, "Распаковать", "", 34},
};

const FieldLayout kGroupBox2Fields[] = {
    {"eClear", 8, 41, "Label12", 8, 25, "Чисто", "", 8},
    {"eNight", 8, 97, "Label15", 8, 81, "Ночь", "", 9},
    {"eRain", 232, 41, "Label13", 232, 25, "Дождь", "", 10},
    {"eCloud", 232, 97, "Label14", 232, 81, "Облака", "", 11},
};

// The group boxes in their tab order inside the scroll box (top to bottom
// they are gbServiceInfo, gbTabs, gbLabel, GroupBox1, GroupBox2).
const GroupLayout kGroups[] = {
    {"gbLabel", QRect(7, 241, 385, 510), "Надписи", 97, kGbLabelFields},
    {"gbTabs", QRect(6, 83, 385, 150), "Вкладки", 121, kGbTabsFields},
    {"gbServiceInfo", QRect(6, 3, 385, 70), "Служебная инфа", 121, kGbServiceInfoFields},
    {"GroupBox1", QRect(8, 752, 385, 150), "Кнопки", 97, kGroupBox1Fields},
    {"GroupBox2", QRect(8, 905, 385, 130), "Погода", 97, kGroupBox2Fields},
};

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

const char *const kFilterDescription = "Языковые файлы";
const char *const kFilterPattern = "*.lng";
const char *const kOpenFailedText = "Ошибка открытия файла ";
const char *const kSaveFailedText = "Ошибка сохранения файла ";
const char *const kFirstSaveFile = "Russian.lng";

} // namespace

TfrmLanguageEditor::TfrmLanguageEditor(MessageBoxes &boxes, FileDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_boxes(boxes), m_dialogs(dialogs) {
  setObjectName(QStringLiteral("frmLanguageEditor"));
  setWindowTitle(QStringLiteral("frmLanguageEditor"));
  // Closing only hides the window, and an open editor does not keep the
  // program running once the main window is closed.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAttribute(Qt::WA_QuitOnClose, false);

  // The main window's font, scalable on a scaled screen.
  setFont(WindowFont());

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  createToolBar();
  layout->addWidget(m_tbEditor);

  m_sbMain = new QScrollArea(this);
  m_sbMain->setObjectName(QStringLiteral("sbMain"));
  m_sbMain->setFocusPolicy(Qt::NoFocus);
  m_sbMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_sbMain->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_sbMain->setWidgetResizable(true);
  layout->addWidget(m_sbMain, 1);
  createFields();

  m_saveDialogFile = text(kFirstSaveFile);

  move(kWindowPosition);
  resize(kOuterSize - kAssumedFrame);
}

void TfrmLanguageEditor::createToolBar() {
  m_tbEditor = new QToolBar(this);
  m_tbEditor->setObjectName(QStringLiteral("tbEditor"));
  m_tbEditor->setFixedHeight(kToolBarHeight);
  m_tbEditor->setMovable(false);
  m_tbEditor->setFloatable(false);
  m_tbEditor->setIconSize(QSize(16, 16));
  m_tbEditor->setToolButtonStyle(Qt::ToolButtonIconOnly);

  // The pictures come at the first show (see showEvent): looking them up in
  // the icon theme costs the launcher's start more than the rest of this
  // window.
  const auto addButton = [this](const char *name, const char *hint) {
    auto *button = new QToolButton(m_tbEditor);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(text(hint));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    m_tbEditor->addWidget(button);
    return button;
  };
  m_ToolButton1 = addButton("ToolButton1", "Открыть файл для редактирования");
  m_ToolButton2 = addButton("ToolButton2", "Сохранить файл");
  connect(m_ToolButton1, &QToolButton::clicked, this, &TfrmLanguageEditor::ToolButton1Click);
  connect(m_ToolButton2, &QToolButton::clicked, this, &TfrmLanguageEditor::ToolButton2Click);
}

void TfrmLanguageEditor::createFields() {
  // Made inside the scroll box, so that the labels are sized in the
  // window's font.
  auto *content = new QWidget(m_sbMain);
  content->setObjectName(QStringLiteral("sbMainContent"));
  // Scrolled far enough to reach the bottom of the lowest group box.
  QRect extent;
  std::vector<QWidget *> tabOrder;
  for (const GroupLayout &group : kGroups) {
    auto *box = new QGroupBox(text(group.caption), content);
    box->setObjectName(QString::fromLatin1(group.name));
    box->setGeometry(group.geometry);
    extent |= group.geometry;
    for (const FieldLayout &field : group.fields) {
      auto *label = new QLabel(text(field.caption), box);
      label->setObjectName(QString::fromLatin1(field.labelName));
      label->move(field.labelLeft, field.labelTop);
      label->adjustSize();

      auto *edit = new QLineEdit(text(field.initialText), box);
      edit->setObjectName(QString::fromLatin1(field.name));
      edit->setGeometry(field.left, field.top, group.fieldWidth, kFieldHeight);
      // A line of a language file may be of any length.
      edit->setMaxLength(std::numeric_limits<int>::max());
      edit->installEventFilter(this);
      // The label names its field for screen readers.
      label->setBuddy(edit);
      m_lineFields[static_cast<std::size_t>(field.line - 1)] = edit;
      tabOrder.push_back(edit);
    }
  }
  content->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
  m_sbMain->setWidget(content);
  // The tool bar (created first) comes before the scroll box; inside it the
  // fields go group by group, each group in its own order.
  for (std::size_t i = 1; i < tabOrder.size(); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TfrmLanguageEditor::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (m_shownBefore || event->spontaneous())
    return;
  m_shownBefore = true;
  m_ToolButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton, nullptr, m_ToolButton1));
  m_ToolButton2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton, nullptr, m_ToolButton2));
  // The Windows style lets the tool bar's own layout take back its minimum
  // height when it is first laid out; its height is fixed again here.
  m_tbEditor->setFixedHeight(kToolBarHeight);
  // The outer size counts the frame; once the window system reports the
  // frame, the client area is fitted to it.
  const QSize frame = frameGeometry().size() - size();
  if (!frame.isNull()) {
    resize(kOuterSize - frame);
    move(kWindowPosition);
  }
}

bool TfrmLanguageEditor::eventFilter(QObject *watched, QEvent *event) {
  // A field that takes the focus, by the Tab key or a click, is scrolled
  // wholly into view.
  if (event->type() == QEvent::FocusIn) {
    if (auto *field = qobject_cast<QLineEdit *>(watched)) {
      const QRect inContent(field->mapTo(m_sbMain->widget(), QPoint(0, 0)), field->size());
      m_sbMain->ensureVisible(inContent.center().x(), inContent.center().y(), (inContent.width() + 1) / 2,
                              (inContent.height() + 1) / 2);
    }
  }
  return QWidget::eventFilter(watched, event);
}

LanguageTexts TfrmLanguageEditor::fieldTexts() const {
  LanguageTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = ToAnsi(m_lineFields[i]->text());
  return texts;
}

void TfrmLanguageEditor::ToolButton1Click() {
  const std::optional<QString> file = m_dialogs.openFile(
      this, FileDialogRequest{text(kFilterDescription), text(kFilterPattern), m_openDialogFile, QStringLiteral("lng")});
  if (!file)
    return;
  m_openDialogFile = *file;

  const IoResult result =
      ReadLanguageLines(PathFromText(*file), kLanguageLineCount, [this](int line, AnsiString &&lineText) {
        if (line >= 1 && line <= kLanguageLineCount)
          m_lineFields[static_cast<std::size_t>(line - 1)]->setText(FromAnsi(lineText));
      });
  if (result.status == IoStatus::OpenFailed)
    m_boxes.error(this, text(kOpenFailedText) + *file);
  else if (result.status == IoStatus::Failed)
    m_boxes.unforeseenError(this, QString::fromStdString(result.wording));
}

void TfrmLanguageEditor::ToolButton2Click() {
  const std::optional<QString> file = m_dialogs.saveFile(
      this, FileDialogRequest{text(kFilterDescription), text(kFilterPattern), m_saveDialogFile, QString()});
  if (!file)
    return;
  m_saveDialogFile = *file;

  const IoResult result = WriteLanguageFile(PathFromText(*file), fieldTexts());
  if (result.status == IoStatus::OpenFailed)
    m_boxes.error(this, text(kSaveFailedText) + *file);
  else if (result.status == IoStatus::Failed)
    m_boxes.unforeseenError(this, QString::fromStdString(result.wording));
}

} // namespace velkrin

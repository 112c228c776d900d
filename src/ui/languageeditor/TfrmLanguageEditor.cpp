#include "ui/languageeditor/TfrmLanguageEditor.h"

#include "platform/IoResult.h"
#include "platform/Paths.h"
#include "platform/qt/QtText.h"
#include "ui/LanguageLines.h"
#include "ui/languageeditor/LanguageEditorLayout.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/ControlBuilder.h"
#include "ui/widgets/EnterPressesButtons.h"
#include "ui/widgets/GuardedHandler.h"
#include "ui/widgets/IoReport.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

namespace velkrin {

namespace {

// The window's outer size and screen position, and the client size used
// until the window system tells the size of its frame.
constexpr QPoint kWindowPosition(320, 7);
constexpr QSize kOuterSize(421, 760);
constexpr QSize kAssumedFrame(8, 34);

constexpr int kToolBarHeight = 29;
const char *const kFilterDescription = "Языковые файлы";
const char *const kFilterPattern = "*.lng";
const char *const kOpenFailedText = "Ошибка открытия файла ";
const char *const kSaveFailedText = "Ошибка сохранения файла ";
// A new language's file: never one that is there already, such as the
// shipped Russian.lng.
const char *const kFirstSaveFile = "Новый язык.lng";
const char *const kReplaceQuestion = "Файл %1 уже существует.\nЗаменить его?";
const char *const kHideShippedQuestion =
    "Файл %1 займёт в списке языков место файла %2, поставляемого с программой.\nСохранить его?";
const char *const kSavedInUtf8Text =
    "Файл сохранён в кодировке UTF-8, чтобы в нём остались все буквы: в кодовой странице Windows их нет. "
    "Другие программы запуска, которые читают языковые файлы только в кодовой странице, могут показать его "
    "текст искажённым.";

} // namespace

TfrmLanguageEditor::TfrmLanguageEditor(MessageBoxes &boxes, FileDialogs &dialogs,
                                       std::filesystem::path translatorFolder, std::filesystem::path shippedFolder,
                                       QWidget *parent)
    : QWidget(parent, Qt::Window), boxes_(boxes), dialogs_(dialogs), translatorFolder_(std::move(translatorFolder)),
      shippedFolder_(std::move(shippedFolder)) {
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
  layout->addWidget(tbEditor_);

  sbMain_ = new QScrollArea(this);
  sbMain_->setObjectName(QStringLiteral("sbMain"));
  sbMain_->setFocusPolicy(Qt::NoFocus);
  sbMain_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbMain_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  sbMain_->setWidgetResizable(true);
  layout->addWidget(sbMain_, 1);
  createFields();
  LetEnterPressButtons(this);

  saveDialogFile_ = QString::fromUtf8(kFirstSaveFile);

  move(kWindowPosition);
  resize(kOuterSize - kAssumedFrame);
}

void TfrmLanguageEditor::createToolBar() {
  tbEditor_ = new QToolBar(this);
  tbEditor_->setObjectName(QStringLiteral("tbEditor"));
  tbEditor_->setFixedHeight(kToolBarHeight);
  tbEditor_->setMovable(false);
  tbEditor_->setFloatable(false);
  tbEditor_->setIconSize(QSize(16, 16));
  tbEditor_->setToolButtonStyle(Qt::ToolButtonIconOnly);

  // The pictures come at the first show (see showEvent): looking them up in
  // the icon theme costs the launcher's start more than the rest of this
  // window.
  // The hint is also the button's text, which only a screen reader shows
  // (the button shows its picture): it names the button. The keyboard
  // reaches the buttons with the Tab key (they come before the fields, as
  // the tool bar stands above them; a click leaves the focus where it was)
  // and with the platform's keys for opening and saving a document.
  const auto addButton = [this](const char *name, const char *hint, QKeySequence::StandardKey key) {
    auto *button = new QToolButton(tbEditor_);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setText(QString::fromUtf8(hint));
    button->setShortcut(QKeySequence(key));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    tbEditor_->addWidget(button);
    return button;
  };
  toolButton1_ = addButton("ToolButton1", "Открыть файл для редактирования", QKeySequence::Open);
  toolButton2_ = addButton("ToolButton2", "Сохранить файл", QKeySequence::Save);
  // No exception leaves a handler (see RunGuarded).
  connect(toolButton1_, &QToolButton::clicked, this,
          [this] { RunGuarded(boxes_, this, [this] { ToolButton1Click(); }); });
  connect(toolButton2_, &QToolButton::clicked, this,
          [this] { RunGuarded(boxes_, this, [this] { ToolButton2Click(); }); });
}

void TfrmLanguageEditor::createFields() {
  // Made inside the scroll box, so that the labels are sized in the
  // window's font.
  auto *content = new QWidget(sbMain_);
  content->setObjectName(QStringLiteral("sbMainContent"));
  const BuiltControls made = BuildControls(LanguageEditorLayout(), content);
  for (const LanguageLine &line : LanguageLines()) {
    auto *field = made.get<QLineEdit>(line.editorField);
    field->installEventFilter(this);
    lineFields_[static_cast<std::size_t>(line.line - 1)] = field;
  }
  // Scrolled far enough to reach the bottom of the lowest group box.
  QRect extent;
  for (const ControlLayout &row : LanguageEditorLayout())
    if (row.kind == ControlKind::GroupBox)
      extent |= made.get(row.name)->geometry();
  content->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
  sbMain_->setWidget(content);
  // The tool bar's buttons (created first) come before the scroll box;
  // inside it the fields go group by group, each group in its own order.
  QWidget::setTabOrder(toolButton1_, toolButton2_);
  QWidget::setTabOrder(toolButton2_, made.keyboardStops.front());
  // The window opens with the first field ready for typing.
  made.keyboardStops.front()->setFocus();
}

void TfrmLanguageEditor::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (shownBefore_ || event->spontaneous())
    return;
  shownBefore_ = true;
  toolButton1_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton, nullptr, toolButton1_));
  toolButton2_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton, nullptr, toolButton2_));
  // The Windows style lets the tool bar's own layout take back its minimum
  // height when it is first laid out; its height is fixed again here.
  tbEditor_->setFixedHeight(kToolBarHeight);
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
      const QRect inContent(field->mapTo(sbMain_->widget(), QPoint(0, 0)), field->size());
      sbMain_->ensureVisible(inContent.center().x(), inContent.center().y(), (inContent.width() + 1) / 2,
                             (inContent.height() + 1) / 2);
    }
  }
  return QWidget::eventFilter(watched, event);
}

LanguageTexts TfrmLanguageEditor::fieldTexts() const {
  LanguageTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = lineFields_[i]->text().toStdU16String();
  return texts;
}

FileDialogRequest TfrmLanguageEditor::dialogRequest(const QString &proposedFile, const QString &defaultSuffix) const {
  FileDialogRequest request{
      QString::fromUtf8(kFilterDescription), QString::fromUtf8(kFilterPattern), proposedFile, defaultSuffix, {}};
  // The translator's folder is made when a dialog first needs it; where it
  // cannot be made the dialog starts where it would anyway.
  if (!translatorFolder_.empty() && MakePrivateFolder(translatorFolder_))
    request.folder = TextFromPath(translatorFolder_);
  return request;
}

void TfrmLanguageEditor::ToolButton1Click() {
  const std::optional<QString> file = dialogs_.openFile(this, dialogRequest(openDialogFile_, QStringLiteral("lng")));
  if (!file)
    return;
  openDialogFile_ = *file;

  LanguageEncoding encoding = LanguageEncoding::CodePage;
  const IoResult result = ReadLanguageLines(
      PathFromText(*file), kLanguageLineCount,
      [this](int line, std::u16string &&lineText) {
        if (line >= 1 && line <= kLanguageLineCount)
          lineFields_[static_cast<std::size_t>(line - 1)]->setText(QString::fromStdU16String(lineText));
      },
      &encoding);
  if (result.ok())
    openedEncoding_ = encoding;
  ReportIoResult(boxes_, this, result, QString::fromUtf8(kOpenFailedText) + *file);
}

// A save never takes a file's place unasked: a file that is there already
// (also the one a link leads to), or, for a new file in the translator's
// folder, a shipped language file that the language list would no longer
// show.
bool TfrmLanguageEditor::maySaveAs(const QString &file) {
  namespace fs = std::filesystem;
  const fs::path path = PathFromText(file);
  std::error_code error;
  if (fs::is_regular_file(path, error))
    return boxes_.confirmSave(this, QString::fromUtf8(kReplaceQuestion).arg(file));
  if (translatorFolder_.empty() || shippedFolder_.empty() ||
      !fs::equivalent(path.parent_path(), translatorFolder_, error))
    return true;
  // The language list lists the files ending in ".lng", letter case aside.
  const QString name = TextFromPath(path.filename());
  const fs::path shipped = shippedFolder_ / path.filename();
  if (!name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive) || !fs::is_regular_file(shipped, error))
    return true;
  return boxes_.confirmSave(this, QString::fromUtf8(kHideShippedQuestion).arg(file, TextFromPath(shipped)));
}

void TfrmLanguageEditor::ToolButton2Click() {
  const std::optional<QString> file = dialogs_.saveFile(this, dialogRequest(saveDialogFile_, QString()));
  if (!file)
    return;
  saveDialogFile_ = *file;
  if (!maySaveAs(*file))
    return;

  const LanguageTexts texts = fieldTexts();
  LanguageEncoding written = LanguageEncoding::CodePage;
  const IoResult result = WriteLanguageFile(PathFromText(*file), texts, openedEncoding_, &written);
  // A file opened in UTF-8 goes back in UTF-8 without a word; the word is
  // only for letters that the code page lacks.
  if (ReportIoResult(boxes_, this, result, QString::fromUtf8(kSaveFailedText) + *file) &&
      written == LanguageEncoding::Utf8 && !FitsCodePage(texts) && !std::exchange(toldOfUtf8_, true))
    boxes_.information(this, QString::fromUtf8(kSavedInUtf8Text));
}

} // namespace velkrin

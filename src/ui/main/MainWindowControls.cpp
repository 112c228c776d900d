#include "ui/main/MainWindowControls.h"

#include "ui/main/MainWindowLayout.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"
#include "ui/widgets/OneLineField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velkrin {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

QRect rectOf(const ControlGeometry &g) { return QRect(g.x, g.y, g.width, g.height); }

template <typename W> W *named(W *widget, const ControlLayout &row) {
  widget->setObjectName(QString::fromLatin1(row.name));
  return widget;
}

QWidget *make(const ControlLayout &row, QWidget *parent) {
  const QString text = u(row.text);
  const QRect geometry = rectOf(row.geometry);
  switch (row.kind) {
  case ControlKind::PageControl: {
    auto *pages = named(new QTabWidget(parent), row);
    pages->setGeometry(geometry);
    pages->setUsesScrollButtons(false);
    return pages;
  }
  case ControlKind::Page: {
    auto *page = named(new QWidget, row);
    qobject_cast<QTabWidget *>(parent)->addTab(page, text);
    return page;
  }
  case ControlKind::Headline: {
    // Headlines keep their size whatever their text.
    auto *headline = named(new QLabel(text, parent), row);
    headline->setFont(HeadlineFont());
    headline->move(geometry.topLeft());
    headline->setFixedSize(geometry.size());
    return headline;
  }
  case ControlKind::Label:
  case ControlKind::RedLabel: {
    // Labels size themselves to their text.
    auto *label = named(new QLabel(text, parent), row);
    label->move(geometry.topLeft());
    label->adjustSize();
    if (row.kind == ControlKind::RedLabel) {
      QPalette red = label->palette();
      red.setColor(QPalette::WindowText, Qt::red);
      label->setPalette(red);
    }
    return label;
  }
  case ControlKind::Edit:
  case ControlKind::PasswordEdit: {
    auto *edit = named(new QLineEdit(text, parent), row);
    edit->setGeometry(geometry);
    KeepOnOneLine(edit);
    edit->setCursorPosition(0);
    if (row.kind == ControlKind::PasswordEdit)
      edit->setEchoMode(QLineEdit::Password);
    return edit;
  }
  case ControlKind::ComboBox: {
    auto *box = named(new CompletingComboBox(parent), row);
    box->setGeometry(geometry);
    KeepOnOneLine(box->lineEdit());
    for (const char *entry : row.entries)
      box->addItem(u(entry));
    box->setCurrentIndex(row.entries.empty() ? -1 : 0);
    if (!text.isEmpty())
      box->setEditText(text);
    return box;
  }
  case ControlKind::DropDownList: {
    auto *list = named(new QComboBox(parent), row);
    list->setGeometry(geometry);
    for (const char *entry : row.entries)
      list->addItem(u(entry));
    return list;
  }
  case ControlKind::Button: {
    auto *button = named(new QPushButton(text, parent), row);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
  }
  case ControlKind::CheckBox: {
    auto *check = named(new QCheckBox(text, parent), row);
    check->setGeometry(geometry);
    check->setChecked(row.checked);
    return check;
  }
  case ControlKind::GroupBox: {
    auto *group = named(new QGroupBox(text, parent), row);
    group->setGeometry(geometry);
    return group;
  }
  }
  qFatal("main window layout: %s has no kind", row.name);
}

// The controls made so far, by objectName.
class Made {
public:
  explicit Made(QWidget *window) { widgets_.insert(QStringLiteral("frmMain"), window); }

  void add(const char *name, QWidget *widget) { widgets_.insert(QString::fromLatin1(name), widget); }

  template <typename W = QWidget> W *get(const char *name) const {
    auto *widget = qobject_cast<W *>(widgets_.value(QString::fromLatin1(name)));
    if (!widget)
      qFatal("main window layout: no control %s of the expected kind", name);
    return widget;
  }

  template <typename W> void bind(W *&member, const char *name) const { member = get<W>(name); }

private:
  QHash<QString, QWidget *> widgets_;
};

} // namespace

void MainWindowControls::create(QWidget *window) {
  Made made(window);
  std::vector<QWidget *> stops;
  for (const ControlLayout &row : MainWindowLayout()) {
    QWidget *widget = make(row, made.get(row.parent));
    made.add(row.name, widget);
    if (TakesKeyboardFocus(row.kind))
      stops.push_back(widget);
  }

  // Keyboard order: the order of the layout.
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(stops[i - 1], stops[i]);

  // Each label names the input beside it for screen readers (AT-SPI, UI
  // Automation) as its buddy; the name follows the label's text through
  // language changes. A label has one buddy: an input that shares it with
  // another takes its text as the accessible name instead.
  for (const ControlLayout &row : MainWindowLayout()) {
    if (!row.label)
      continue;
    auto *label = made.get<QLabel>(row.label);
    QWidget *input = made.get(row.name);
    if (!label->buddy())
      label->setBuddy(input);
    else
      namedByText_.emplace_back(label, input);
  }
  nameRotateFields();

#define VELKRIN_BIND(member) made.bind(member, #member)
  VELKRIN_BIND(pcMain);
  VELKRIN_BIND(ePlayerNameServer);
  VELKRIN_BIND(eServerName);
  VELKRIN_BIND(cbMapNameServer);
  VELKRIN_BIND(cbWeatherServer);
  VELKRIN_BIND(eRotateServer);
  VELKRIN_BIND(ePlayerCountServer);
  VELKRIN_BIND(ePasswordServer);
  VELKRIN_BIND(cbGameModeServer);
  VELKRIN_BIND(bRunServer);
  VELKRIN_BIND(ePlayerNameClient);
  VELKRIN_BIND(cbMapNameClient);
  VELKRIN_BIND(cbWeatherClient);
  VELKRIN_BIND(eRotateClient);
  VELKRIN_BIND(eIP);
  VELKRIN_BIND(ePasswordClient);
  VELKRIN_BIND(cbGameModeClient);
  VELKRIN_BIND(bRunClient);
  VELKRIN_BIND(eSingleRunOptions);
  VELKRIN_BIND(bRunSingle);
  VELKRIN_BIND(ePathExtract);
  VELKRIN_BIND(bSpecify1);
  VELKRIN_BIND(bUnpack);
  VELKRIN_BIND(cbSaveRunOptions);
  VELKRIN_BIND(cbLanguage);
  VELKRIN_BIND(bCreatLanguageFile);
  VELKRIN_BIND(cbBuild);
  VELKRIN_BIND(cbNotCatch);
  VELKRIN_BIND(cbPrefetch);
  VELKRIN_BIND(ePath);
  VELKRIN_BIND(bSpecify);
#undef VELKRIN_BIND

  // The first page (the server's) shows.
  pcMain->setCurrentIndex(0);
}

void MainWindowControls::nameRotateFields() {
  for (const auto &[label, input] : namedByText_)
    input->setAccessibleName(label->text());
}

} // namespace velkrin

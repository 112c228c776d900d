/*
 * Turns a table of layout rows into live Qt widgets under a root. A first pass makes each row's
 * widget inside the parent it names, records it by name and collects those that take keyboard
 * focus. The tab order is then chained from that collection, and a second pass ties labels to
 * their inputs. Because parents are looked up by name as rows are read, a parent's row must come
 * before its children's.
 */
#include "ui/widgets/ControlBuilder.h"

#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"
#include "ui/widgets/OneLineField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <limits>

namespace velkrin {

namespace {

QRect RectOf(const ControlGeometry &g) { return QRect(g.x, g.y, g.width, g.height); }

template <typename W> W *named(W *widget, const ControlLayout &row) {
  widget->setObjectName(QString::fromLatin1(row.name));
  return widget;
}

QWidget *MakeControl(const ControlLayout &row, QWidget *parent) {
  const QString text = QString::fromUtf8(row.text);
  const QRect geometry = RectOf(row.geometry);
  switch (row.kind) {
  case ControlKind::PageControl: {
    auto *pages = named(new QTabWidget(parent), row);
    pages->setGeometry(geometry);
    pages->setUsesScrollButtons(false);
    return pages;
  }
  case ControlKind::Page: {
    // Made without a parent because addTab adopts it. That happens before its children's rows are
    // read, so they inherit the window's font. The row's parent must be a page control.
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
    // Measures with the font inherited at this moment, so the window's font has to be set before
    // the controls are built.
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
  case ControlKind::FileLineEdit: {
    auto *edit = named(new QLineEdit(text, parent), row);
    edit->setGeometry(geometry);
    // A line of a file may be of any length, and is one line.
    edit->setMaxLength(std::numeric_limits<int>::max());
    KeepOnOneLine(edit);
    return edit;
  }
  case ControlKind::ComboBox: {
    auto *box = named(new CompletingComboBox(parent), row);
    box->setGeometry(geometry);
    KeepOnOneLine(box->lineEdit());
    for (const char *entry : row.entries)
      box->addItem(QString::fromUtf8(entry));
    box->setCurrentIndex(row.entries.empty() ? -1 : 0);
    // Changes the shown text only; the selected index stays as set above, since textEdited is
    // emitted for user edits alone.
    if (!text.isEmpty())
      box->setEditText(text);
    return box;
  }
  case ControlKind::DropDownList: {
    auto *list = named(new QComboBox(parent), row);
    list->setGeometry(geometry);
    // A list that cannot be edited selects its first entry by itself when that is added.
    for (const char *entry : row.entries)
      list->addItem(QString::fromUtf8(entry));
    return list;
  }
  case ControlKind::Button: {
    auto *button = named(new QPushButton(text, parent), row);
    button->setGeometry(geometry);
    // Inside a QDialog buttons are auto-default unless told otherwise, and Enter could then press
    // one.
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
  qFatal("layout: %s has no kind", row.name);
}

} // namespace

// The root is entered under its object name, so that name must be set beforehand for rows to use
// it as their parent.
BuiltControls::BuiltControls(QWidget *root) { widgets_.insert(root->objectName(), root); }

void BuiltControls::add(const char *name, QWidget *widget) { widgets_.insert(QString::fromLatin1(name), widget); }

void BuiltControls::failMissing(const char *name) { qFatal("layout: no control %s of the expected kind", name); }

BuiltControls BuildControls(std::span<const ControlLayout> rows, QWidget *root) {
  BuiltControls made(root);
  for (const ControlLayout &row : rows) {
    QWidget *widget = MakeControl(row, made.get(row.parent));
    made.add(row.name, widget);
    if (TakesKeyboardFocus(row.kind))
      made.keyboardStops.push_back(widget);
  }

  const std::vector<QWidget *> &stops = made.keyboardStops;
  // Links neighbours in row order: stops A, B, C give A to B, then B to C. With fewer than two
  // stops nothing is linked.
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(stops[i - 1], stops[i]);

  // Needs its own pass, as a label's row may come after that of its input.
  for (const ControlLayout &row : rows) {
    if (!row.label)
      continue;
    auto *label = made.get<QLabel>(row.label);
    QWidget *input = made.get(row.name);
    // A QLabel has one buddy. If two inputs name the same label, the earlier row gets it and the
    // later pair goes into sharingLabels.
    if (!label->buddy())
      label->setBuddy(input);
    else
      made.sharingLabels.emplace_back(label, input);
  }
  return made;
}

} // namespace velkrin

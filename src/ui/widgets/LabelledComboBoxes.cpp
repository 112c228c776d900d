#include "ui/widgets/LabelledComboBoxes.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace velkrin {

namespace {

bool HasLabel(const QComboBox *box) {
  if (!box->accessibleName().isEmpty())
    return true;
  const QWidget *parent = box->parentWidget();
  if (!parent)
    return false;
  for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
    if (label->buddy() == box)
      return true;
  }
  return false;
}

// The drop-down list (no typing) tells its value through its list too:
// the chosen entry is the list's selected item, kept so from the first time
// a screen reader asks for the box (Qt selects it only while the list is
// open).
void SelectChosenEntry(QComboBox *box) {
  QItemSelectionModel *selection = box->view()->selectionModel();
  if (!selection)
    return;
  const QModelIndex chosen = box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex());
  if (chosen.isValid())
    selection->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
  else
    selection->clear();
}

// A drop-down box named by its label: the name comes from QAccessibleWidget
// (accessible name, else the buddy label's text), the rest as Qt's own
// drop-down box interface gives it: the value is the shown text, the
// accelerator the key that opens the list, the children are the list and,
// when typing is allowed, the line edit. A box that takes typing tells its
// value through that line edit; a drop-down list has no line edit, so it
// gives its shown text as its own text, and its chosen entry as the list's
// selected item. Whether the box has a label is asked each time: Qt makes
// the interface while the box is being built, before a label can name it.
class LabelledComboBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit LabelledComboBoxAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {
    if (!box->isEditable()) {
      SelectChosenEntry(box);
      QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] { SelectChosenEntry(box); });
    }
  }

  QComboBox *comboBox() const { return static_cast<QComboBox *>(object()); }

  void *interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && !comboBox()->isEditable())
      return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString value() const {
    return comboBox()->isEditable() ? comboBox()->lineEdit()->text() : comboBox()->currentText();
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return value();
    // A box without a label is called by its value, as Qt does on Linux.
    if (t == QAccessible::Name && !HasLabel(comboBox()))
      return value();
    if (t == QAccessible::Accelerator)
      return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return comboBox()->isEditable() && comboBox()->lineEdit() ? 2 : 1; }

  QAccessibleInterface *child(int index) const override {
    if (index == 0)
      return QAccessible::queryAccessibleInterface(comboBox()->view());
    if (index == 1 && comboBox()->isEditable())
      return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
    return nullptr;
  }

  int indexOfChild(const QAccessibleInterface *child) const override {
    if (!child)
      return -1;
    if (child->object() == comboBox()->view())
      return 0;
    if (comboBox()->isEditable() && child->object() == comboBox()->lineEdit())
      return 1;
    return -1;
  }

  QAccessibleInterface *childAt(int x, int y) const override {
    if (comboBox()->isEditable() &&
        comboBox()->lineEdit()->rect().contains(comboBox()->lineEdit()->mapFromGlobal(QPoint(x, y))))
      return child(1);
    return nullptr;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = comboBox()->view()->isVisible();
    s.editable = comboBox()->isEditable();
    return s;
  }

  // Opening the list, and (as for any widget that takes the focus) moving
  // the focus into the box, which a screen reader asks for as AT-SPI's
  // GrabFocus.
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }

  QString localizedActionDescription(const QString &actionName) const override {
    if (actionName == showMenuAction() || actionName == pressAction())
      return QComboBox::tr("Open the combo box selection popup");
    return QAccessibleWidget::localizedActionDescription(actionName);
  }

  void doAction(const QString &actionName) override {
    if (actionName != showMenuAction() && actionName != pressAction()) {
      QAccessibleWidget::doAction(actionName);
      return;
    }
    if (comboBox()->view()->isVisible())
      comboBox()->hidePopup();
    else
      comboBox()->showPopup();
  }

  QStringList keyBindingsForAction(const QString &) const override { return {}; }

  // The shown text, read only: no caret, no selection.
  QString text(int startOffset, int endOffset) const override {
    const QString shown = value();
    startOffset = std::clamp(startOffset, 0, int(shown.size()));
    endOffset = endOffset < 0 ? int(shown.size()) : std::clamp(endOffset, startOffset, int(shown.size()));
    return shown.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return int(value().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint &) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int *startOffset, int *endOffset) const override {
    *startOffset = *endOffset = offset;
    return QString();
  }
};

QAccessibleInterface *LabelledComboBoxFactory(const QString &className, QObject *object) {
  if (className != QLatin1String("QComboBox"))
    return nullptr;
  auto *box = qobject_cast<QComboBox *>(object);
  return box ? new LabelledComboBoxAccessible(box) : nullptr;
}

} // namespace

void InstallLabelledComboBoxes() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  // The factory installed last is asked first.
  QAccessible::installFactory(LabelledComboBoxFactory);
}

} // namespace velkrin

#include "ui/widgets/LabelledComboBoxes.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace velkrin {

namespace {

bool hasLabel(const QComboBox *box) {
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

// A drop-down box named by its label: the name comes from QAccessibleWidget
// (accessible name, else the buddy label's text), the rest as Qt's own
// drop-down box interface gives it: the value is the shown text, the
// children are the list and, when typing is allowed, the line edit. Whether
// the box has a label is asked each time: Qt makes the interface while the
// box is being built, before a label can name it.
class LabelledComboBoxAccessible final : public QAccessibleWidget {
public:
  explicit LabelledComboBoxAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QComboBox *comboBox() const { return static_cast<QComboBox *>(object()); }

  QString text(QAccessible::Text t) const override {
    const QString value = comboBox()->isEditable() ? comboBox()->lineEdit()->text() : comboBox()->currentText();
    if (t == QAccessible::Value)
      return value;
    // A box without a label is called by its value, as Qt does on Linux.
    if (t == QAccessible::Name && !hasLabel(comboBox()))
      return value;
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

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

  QString localizedActionDescription(const QString &actionName) const override {
    if (actionName == showMenuAction() || actionName == pressAction())
      return QComboBox::tr("Open the combo box selection popup");
    return QString();
  }

  void doAction(const QString &actionName) override {
    if (actionName != showMenuAction() && actionName != pressAction())
      return;
    if (comboBox()->view()->isVisible())
      comboBox()->hidePopup();
    else
      comboBox()->showPopup();
  }

  QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *labelledComboBoxFactory(const QString &className, QObject *object) {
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
  QAccessible::installFactory(labelledComboBoxFactory);
}

} // namespace velkrin

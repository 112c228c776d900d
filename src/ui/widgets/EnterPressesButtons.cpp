/*
 * One event filter, shared by a window's push and tool buttons, turns a plain Return or Enter
 * press into a click before the button sees the key.
 */
#include "ui/widgets/EnterPressesButtons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace velkrin {

namespace {

class EnterPresses final : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
      return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
      return false;
    // With Alt, Ctrl or Shift it is some other command; the keypad's Enter
    // comes with the keypad's modifier.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    // The cast holds because LetEnterPressButtons installs the filter on buttons only.
    auto *button = static_cast<QAbstractButton *>(watched);
    if (!button->isEnabled() || !button->hasFocus())
      return false;
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
      button->click();
    // Repeats and the release are swallowed too, so a dialog's push button cannot click again by
    // itself.
    return true;
  }
};

} // namespace

void LetEnterPressButtons(QWidget *window) {
  auto *filter = new EnterPresses(window);
  for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
    // Check boxes and radio buttons are QAbstractButtons too; they keep their own keys.
    if (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button))
      button->installEventFilter(filter);
  }
}

} // namespace velkrin

#pragma once

#include "ui/widgets/ControlLayout.h"

#include <QHash>
#include <QString>

#include <span>
#include <utility>
#include <vector>

class QLabel;
class QWidget;

namespace velkrin {

// The controls a layout table made, by objectName.
class BuiltControls {
public:
  explicit BuiltControls(QWidget *root);

  void add(const char *name, QWidget *widget);

  // The control of that name and kind; a table that lacks it is a fault of
  // the program, which stops it.
  QWidget *get(const char *name) const { return get<QWidget>(name); }
  template <typename W> W *get(const char *name) const {
    auto *widget = qobject_cast<W *>(widgets_.value(QString::fromLatin1(name)));
    if (!widget)
      failMissing(name);
    return widget;
  }
  template <typename W> void bind(W *&member, const char *name) const { member = get<W>(name); }

  // The controls the Tab key stops at, in the table's order.
  std::vector<QWidget *> keyboardStops;
  // Inputs whose label already names another input (a label has one
  // buddy): they take the label's text as their accessible name instead.
  std::vector<std::pair<QLabel *, QWidget *>> sharingLabels;

private:
  [[noreturn]] static void failMissing(const char *name);

  QHash<QString, QWidget *> widgets_;
};

// Makes the controls of rows inside root (the parent a row names by root's
// objectName), each of its kind at its place. The Tab key visits them in the
// order of the rows, and each label names the input that gives it as its
// label for screen readers (AT-SPI, UI Automation) as its buddy, so the name
// follows the label's text through language changes.
BuiltControls BuildControls(std::span<const ControlLayout> rows, QWidget *root);

} // namespace velkrin

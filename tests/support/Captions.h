#pragma once

// Captions that do not fit their controls, for the tests of both windows'
// layout.

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>

namespace velkrin::testing {

// A caption that needs more room than it has.
inline QString describeClipped(const QWidget *widget, int needed, int room) {
  return QStringLiteral("%1 \"%2\": %3 > %4")
      .arg(widget->objectName(), widget->property("caption").toString())
      .arg(needed)
      .arg(room);
}

// The captions of window that do not fit: texts wider than their control,
// labels that run out of their parent or into a neighbouring control, tabs
// squeezed together.
inline QStringList clippedCaptions(const QWidget &window) {
  QStringList clipped;
  for (auto *label : window.findChildren<QLabel *>()) {
    const QFontMetrics metrics(label->font());
    const QRect needed(label->pos(), QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
    label->setProperty("caption", label->text());
    if (needed.width() > label->width())
      clipped << describeClipped(label, needed.width(), label->width());
    if (!label->parentWidget()->rect().contains(needed))
      clipped << label->objectName() + QStringLiteral(" leaves its parent");
    for (auto *sibling : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      if (sibling != label && !sibling->isHidden() && sibling->geometry().intersects(needed))
        clipped << label->objectName() + QStringLiteral(" runs into ") + sibling->objectName();
    }
  }
  for (auto *check : window.findChildren<QCheckBox *>()) {
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = check->text();
    const QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    const int needed = QFontMetrics(check->font()).horizontalAdvance(check->text());
    check->setProperty("caption", check->text());
    if (needed > room.width())
      clipped << describeClipped(check, needed, room.width());
  }
  for (auto *button : window.findChildren<QPushButton *>()) {
    const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8;
    button->setProperty("caption", button->text());
    if (needed > button->width())
      clipped << describeClipped(button, needed, button->width());
  }
  for (auto *group : window.findChildren<QGroupBox *>()) {
    const int needed = QFontMetrics(group->font()).horizontalAdvance(group->title()) + 16;
    group->setProperty("caption", group->title());
    if (needed > group->width())
      clipped << describeClipped(group, needed, group->width());
  }
  for (auto *pages : window.findChildren<QTabWidget *>()) {
    // Tabs that do not fit side by side are squeezed and their texts cut.
    const QTabBar *tabs = pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
      const int needed = QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i));
      if (needed >= tabs->tabRect(i).width())
        clipped
            << QStringLiteral("tab \"%1\": %2 >= %3").arg(tabs->tabText(i)).arg(needed).arg(tabs->tabRect(i).width());
    }
    const int right = tabs->tabRect(tabs->count() - 1).right();
    if (right >= pages->width())
      clipped << QStringLiteral("the tabs of %1 end at %2").arg(pages->objectName()).arg(right);
  }
  return clipped;
}

} // namespace velkrin::testing

#pragma once

// What the two Qt programs timed by bench_startup share: the marks they
// print for the driver (Marks.h), the quit at the window's first paint.

#include "Marks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace startup_bench {

// Ends the event loop once the window has been painted for the first time.
// The paint event of the window comes first in its repaint; the mark is set
// by a queued call, which runs after the whole repaint, the children's paint
// and the flush to the screen. exit() rather than quit(): quit() closes the
// windows first, and the launcher's window would run its close sequence.
class QuitAtFirstPaint final : public QObject {
public:
  QuitAtFirstPaint(QWidget &window, Marks &marks, std::function<void()> atPaint = {})
      : window_(window), marks_(marks), atPaint_(std::move(atPaint)) {
    window_.installEventFilter(this);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            marks_.mark("paint");
            if (atPaint_)
              atPaint_();
            QApplication::exit(0);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

private:
  QWidget &window_;
  Marks &marks_;
  std::function<void()> atPaint_;
  bool painted_ = false;
};

// Marks "qapp" while the application object is being made (in its
// pre-routines, the moment a program that makes it elsewhere can first
// watch it), then calls then(). Both programs mark it so, so that their
// steps are cut alike.
inline void MarkAtApplication(Marks &marks, std::function<void()> then = {}) {
  static Marks *target = nullptr;
  static std::function<void()> next;
  target = &marks;
  next = std::move(then);
  qAddPreRoutine([] {
    target->mark("qapp");
    if (next)
      next();
  });
}

// The widgets of the program at this moment: all of them, and those shown.
inline void CountWidgets(Marks &marks) {
  const QWidgetList all = QApplication::allWidgets();
  qsizetype visible = 0;
  for (const QWidget *widget : all)
    visible += widget->isVisible() ? 1 : 0;
  marks.line("widgets " + std::to_string(all.size()) + " " + std::to_string(visible));
}

} // namespace startup_bench

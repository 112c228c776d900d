#pragma once

// What the two programs timed by bench_startup share: the clock, the marks
// they print for the driver, and the quit at the window's first paint.
//
// Every time is Now() (BenchClock.h), the clock the driver reads just before
// it spawns the program, so "mark paint" minus the spawn time is the time
// from process start to the first painted frame of the window.

#include "BenchClock.h"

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

// Points in time of one run, printed once the window is painted, so that
// printing costs the run nothing: "mark NAME NS KIB", the resident set in
// KiB only when VELKRIN_BENCH_MEMORY=1 (reading it takes time), else -1;
// last "peak KIB", the peak resident set of the run (which ends at the first
// paint), for the platforms where the driver cannot read it itself.
class Marks {
public:
  Marks() {
    const char *memory = std::getenv("VELKRIN_BENCH_MEMORY");
    withMemory_ = memory != nullptr && std::string(memory) == "1";
  }

  void mark(const char *name) {
    const std::int64_t now = Now();
    marks_.push_back({name, now, withMemory_ ? ResidentKiB() : -1});
  }
  // A step measured inside the program: "part NAME NS KIB", its time and how
  // much the resident set grew during it.
  void part(std::string name, std::int64_t ns, long long kib) { parts_.push_back({std::move(name), ns, kib}); }
  void line(std::string text) { lines_.push_back(std::move(text)); }
  bool withMemory() const { return withMemory_; }

  void print() const {
    for (const auto &m : marks_)
      std::printf("mark %s %lld %lld\n", m.name.c_str(), static_cast<long long>(m.ns), m.kib);
    for (const auto &p : parts_)
      std::printf("part %s %lld %lld\n", p.name.c_str(), static_cast<long long>(p.ns), p.kib);
    for (const auto &text : lines_)
      std::printf("%s\n", text.c_str());
    std::printf("peak %lld\n", PeakKiB());
    std::fflush(stdout);
  }

private:
  struct Entry {
    std::string name;
    std::int64_t ns;
    long long kib;
  };
  std::vector<Entry> marks_;
  std::vector<Entry> parts_;
  std::vector<std::string> lines_;
  bool withMemory_ = false;
};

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

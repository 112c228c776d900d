#pragma once

// Answers a modal window (a message box, a dialog) from the test once it is
// up.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace velkrin::testing {

// Runs answer on the modal window as soon as it is up.
inline void WhenModal(std::function<void(QWidget *)> answer) {
  auto *timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(modal);
    }
  });
  timer->start();
}

} // namespace velkrin::testing

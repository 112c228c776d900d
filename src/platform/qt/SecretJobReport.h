#pragma once

#include "platform/qt/SecretStore.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace velkrin {

// How one job of a secret store reports its end, the way SecretStore.h
// promises: once, from the event loop of the thread that made it, to done
// while context lives (a null context: always); and, if the job has not
// ended when the application's main event loop ends, as Failed at once.
// Made with new on the application's thread; deletes itself once it has
// reported and its job has ended, so the job may keep a plain pointer to it
// until it calls end(), which every job does exactly once.
class SecretJobReport final : public QObject {
public:
  SecretJobReport(QObject *context, SecretStore::Report done);

  // Ends the job with result, to be reported from the event loop, unless
  // the quit has reported it Failed already. Called once; the report may be
  // gone after it.
  void end(SecretStore::Result result);

private:
  void deliver();
  void quitting();

  bool guarded_;
  QPointer<QObject> context_;
  SecretStore::Report done_;
  std::optional<SecretStore::Result> result_;
  bool delivered_ = false;
  bool jobEnded_ = false;
};

// A job that ends as soon as it starts (a store that answers at once, or
// refuses at once): result, reported from the event loop all the same.
void ReportLater(QObject *context, SecretStore::Report done, SecretStore::Result result);

} // namespace velkrin

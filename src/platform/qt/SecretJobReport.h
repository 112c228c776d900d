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
// reported.
class SecretJobReport final : public QObject {
public:
  SecretJobReport(QObject *context, SecretStore::Report done);

  // Ends the job with result, to be reported from the event loop. The first
  // end counts; later ones are ignored.
  void end(SecretStore::Result result);
  bool ended() const { return result_.has_value(); }

private:
  void deliver();
  void quitting();

  bool guarded_;
  QPointer<QObject> context_;
  SecretStore::Report done_;
  std::optional<SecretStore::Result> result_;
  bool delivered_ = false;
};

// A job that ends as soon as it starts (a store that answers at once, or
// refuses at once): result, reported from the event loop all the same.
void ReportLater(QObject *context, SecretStore::Report done, SecretStore::Result result);

} // namespace velkrin

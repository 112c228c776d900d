#include "platform/qt/SecretJobReport.h"

#include <QCoreApplication>

#include <utility>

namespace velkrin {

SecretJobReport::SecretJobReport(QObject *context, SecretStore::Report done)
    : guarded_(context != nullptr), context_(context), done_(std::move(done)) {
  if (const QCoreApplication *app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, &SecretJobReport::quitting);
}

void SecretJobReport::end(SecretStore::Result result) {
  jobEnded_ = true;
  if (delivered_) {
    deleteLater();
    return;
  }
  result_ = std::move(result);
  // Never from inside the call that ended it: that may be the caller's own
  // start of the job.
  QMetaObject::invokeMethod(this, &SecretJobReport::deliver, Qt::QueuedConnection);
}

// No event loop runs after this: what has not been reported is reported
// now, and a job still running has not succeeded.
void SecretJobReport::quitting() {
  if (!result_)
    result_ = SecretStore::Result{
        SecretStore::Status::Failed, {}, QStringLiteral("The application quit before the secret store answered")};
  deliver();
}

void SecretJobReport::deliver() {
  if (delivered_)
    return;
  delivered_ = true;
  if (jobEnded_)
    deleteLater();
  SecretStore::Report done = std::move(done_);
  if (done && (!guarded_ || context_ != nullptr))
    done(*result_);
}

void ReportLater(QObject *context, SecretStore::Report done, SecretStore::Result result) {
  (new SecretJobReport(context, std::move(done)))->end(std::move(result));
}

} // namespace velkrin

#pragma once

// A QtKeychain job the store does not make (deleting an entry, reading what
// the store itself holds) run to its end in a test on Linux.

#include "platform/qt/GlibMainContext.h"

#include <QTest>
#include <qt6keychain/keychain.h>

namespace velkrin::testing {

// Starts job and waits in Qt's event loop until it has finished, running
// GLib's main context where Qt's event dispatcher does not (QT_NO_GLIB):
// libsecret answers through it. False when it did not finish within limitMs;
// the job is then left to delete itself once it ends, so it must have been
// made with new.
inline bool RunKeychainJob(QKeychain::Job &job, int limitMs = 60000) {
  bool finished = false;
  job.setAutoDelete(false);
  const QMetaObject::Connection connection =
      QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
  job.start();
  const GlibIteration iteration = GlibIterationIfNeeded();
  (void)QTest::qWaitFor(
      [&] {
        if (iteration != nullptr)
          while (iteration(nullptr, 0) != 0) {
          }
        return finished;
      },
      limitMs);
  QObject::disconnect(connection);
  if (!finished)
    job.setAutoDelete(true);
  return finished;
}

} // namespace velkrin::testing

#pragma once

// The locked gnome-keyring and GNOME's unlock prompt (gcr-prompter) as the
// keyring tests see them from outside: through the Secret Service's D-Bus
// interface and the prompt's X window (xdotool). They run under
// scripts/with-keyring-prompt.sh.

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

namespace velkrin::testing {

inline const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
inline const QString kDefaultCollection = QStringLiteral("/org/freedesktop/secrets/aliases/default");

// Runs a program to its end (15 s at most); its output.
inline QByteArray RunToItsEnd(const QString &program, const QStringList &arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(15000)) {
    qWarning("%s did not finish", qPrintable(program));
    process.kill();
    process.waitForFinished();
  }
  return process.readAllStandardOutput();
}

// The prompt's X window while it shows; empty when none does.
inline QString PromptWindow() {
  const QByteArray found =
      RunToItsEnd(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--class"), QStringLiteral("gcr-prompter")});
  return QString::fromLatin1(found).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
}

inline QDBusMessage CallSecrets(const QString &path, const QString &interface, const QString &method,
                                const QVariantList &arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(kSecrets, path, interface, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

inline bool KeyringLocked() {
  const QDBusMessage reply =
      CallSecrets(kDefaultCollection, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                  {QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
  return reply.type() == QDBusMessage::ReplyMessage &&
         reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// Locks the login keyring the way the desktop does at a screen lock or an
// automatic login: the Secret Service's own Lock. Whether it is locked now.
inline bool LockTheKeyring() {
  const QDBusMessage reply = CallSecrets(
      QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
      QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kDefaultCollection)})});
  if (reply.type() != QDBusMessage::ReplyMessage)
    qWarning("Lock: %s", qPrintable(reply.errorMessage()));
  return KeyringLocked();
}

} // namespace velkrin::testing

#pragma once

#include <QString>

#include <memory>

namespace velkrin {

// The user's protected store for secrets (the Secret Service on Linux, the
// Windows credential store on Windows). Keys are "Section/Key".
class SecretStore {
public:
  enum class Status {
    Found,
    Missing,     // the store works but holds nothing for the key
    Unavailable, // there is no usable store
    NoAnswer,    // the store did not answer in time (it may hang for good)
  };
  struct ReadResult {
    Status status = Status::Missing;
    QString value;
    QString error; // the store's wording when Unavailable
  };

  virtual ~SecretStore() = default;
  virtual ReadResult read(const QString &key) = 0;
  // True once the store holds value under key.
  virtual bool write(const QString &key, const QString &value, QString *error) = 0;
};

// The service name under which the launcher keeps its secrets.
inline const char kLauncherSecretService[] = "Velkrin Launcher";

// The user's protected store under the launcher's service name: the Secret
// Service (through QtKeychain) on Linux, the Credential Manager on Windows.
std::unique_ptr<SecretStore> CreateSystemSecretStore();

} // namespace velkrin

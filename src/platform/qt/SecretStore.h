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
    Locked,      // the store asked the user to unlock it, and they did not
  };
  struct ReadResult {
    Status status = Status::Missing;
    QString value;
    QString error; // the store's wording when Unavailable, NoAnswer or Locked
  };

  virtual ~SecretStore() = default;
  virtual ReadResult read(const QString &key) = 0;
  // True once the store holds value under key.
  virtual bool write(const QString &key, const QString &value, QString *error) = 0;

  enum class WriteResult {
    Written,
    Failed,  // the store did not take it (unavailable, locked, no answer)
    TooLong, // longer than the store keeps; the store was not given it
  };
  // write, telling a value the store cannot keep for its length from the
  // store's other failures. After TooLong the store holds no value under
  // key, so an older one cannot come back in its place. A store without a
  // limit answers as write does.
  virtual WriteResult writeValue(const QString &key, const QString &value, QString *error) {
    return write(key, value, error) ? WriteResult::Written : WriteResult::Failed;
  }
  // True once the user has refused to unlock the store (or dismissed its
  // prompt): a store left locked is not asked again, reads say Locked and
  // writes fail. A store that never asks (Windows) is never left locked.
  virtual bool leftLocked() const { return false; }
};

// The service name under which the launcher keeps its secrets.
inline const char kLauncherSecretService[] = "Velkrin Launcher";

// The user's protected store under the launcher's service name: the Secret
// Service (through QtKeychain) on Linux, the Credential Manager on Windows.
std::unique_ptr<SecretStore> CreateSystemSecretStore();

} // namespace velkrin

/*
 * Turns a store status into a fixed word, so that a failed comparison shows a name instead of a
 * number.
 */
#pragma once

#include "platform/qt/SecretStore.h"

namespace velkrin::testing {

// A store status as a word, for test messages.
inline const char *StatusName(SecretStore::Status status) {
  switch (status) {
  case SecretStore::Status::Found:
    return "Found";
  case SecretStore::Status::Missing:
    return "Missing";
  case SecretStore::Status::Unavailable:
    return "Unavailable";
  case SecretStore::Status::NoAnswer:
    return "NoAnswer";
  case SecretStore::Status::Locked:
    return "Locked";
  case SecretStore::Status::Stored:
    return "Stored";
  case SecretStore::Status::TooLong:
    return "TooLong";
  case SecretStore::Status::Failed:
    return "Failed";
  }
  // Reached only by a value that matches no case; callers still get a printable string, never
  // null.
  return "?";
}

} // namespace velkrin::testing

#pragma once

#include <string>

namespace velkrin {

// The outcome of one file operation (open, use, close).
enum class IoStatus {
  Ok,
  OpenFailed, // the file could not be opened or created: the caller shows its own message
  Failed,     // an unforeseen failure after the file was opened
};

struct IoResult {
  IoStatus status = IoStatus::Ok;
  std::string wording; // the system's wording of the failure (UTF-8), empty when Ok

  bool ok() const { return status == IoStatus::Ok; }
  static IoResult success() { return {}; }
  static IoResult openFailed(std::string why) { return {IoStatus::OpenFailed, std::move(why)}; }
  static IoResult failed(std::string why) { return {IoStatus::Failed, std::move(why)}; }
};

// The text of the box for unforeseen failures: the wording with a full stop
// added unless it already ends in one.
std::string UnforeseenErrorText(std::string wording);

} // namespace velkrin

#pragma once

// A stand-in program (a game, a wine) that records how it was started, and
// the wait for what a started program writes.

#include "support/FileBytes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace velkrin::test {

// Writes `text` to `file` and lets its owner run it.
inline void WriteScript(const std::filesystem::path &file, const std::string &text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  namespace fs = std::filesystem;
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// A text as one word of the shell, in single quotes.
inline std::string ShellQuoted(const std::string &text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Makes `file` a shell script that writes its working folder and then its
// arguments, one a line, to `record`. The record is written beside it and
// then renamed into place, so a reader never sees half of it. `before` runs
// first (a "sleep 3\n", or a "set -- ..." that adds to the arguments).
inline void WriteRecorder(const std::filesystem::path &file, const std::filesystem::path &record,
                          const std::string &before = "") {
  const std::string finished = ShellQuoted(record.string());
  const std::string partial = ShellQuoted(record.string() + ".tmp");
  WriteScript(file, "#!/bin/sh\n" + before + "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > " + partial +
                        "\n/bin/mv " + partial + " " + finished + "\n");
}

// Waits up to `timeout` for `file` to appear and returns its bytes, or
// nothing when it did not. The programs these tests start never leave an
// empty file, so an empty or failed read is taken as not there yet: under
// Wine a file just renamed into place can still be held open for a moment,
// and a reader is refused. `pause` waits between looks (a Qt test passes one
// that keeps its events going).
inline std::optional<std::string> WaitForFile(
    const std::filesystem::path &file, std::chrono::milliseconds timeout,
    const std::function<void(std::chrono::milliseconds)> &pause = [](std::chrono::milliseconds time) {
      std::this_thread::sleep_for(time);
    }) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (std::filesystem::exists(file)) {
      std::string bytes = ReadBytes(file);
      if (!bytes.empty())
        return bytes;
    }
    if (std::chrono::steady_clock::now() >= deadline)
      return std::nullopt;
    pause(std::chrono::milliseconds(20));
  }
}

} // namespace velkrin::test

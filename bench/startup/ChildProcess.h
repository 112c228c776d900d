#pragma once

// What bench_startup needs from the system to start the programs it times,
// and what differs in how their figures are taken on each platform. One
// file per platform (ChildProcess_posix.cpp, ChildProcess_win.cpp).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace startup_bench {

// How one child process ended.
struct ChildExit {
  std::int64_t spawned = 0; // Now() just before the start
  std::int64_t exited = 0;  // Now() once it has ended
  // The child's peak resident set as the system kept it, in KiB; -1 where
  // the system does not keep it past the child's end (the child then says
  // it itself: FirstPaint.h).
  long long peakKiB = -1;
  std::string output;     // its standard output
  bool started = false;   // false: could not be started (problem says why)
  bool inTime = false;    // ended within the limit (else it was killed)
  bool succeeded = false; // ended with status 0
  std::string problem;    // what went wrong, when something did
};

// Starts program with arguments and with extraEnvironment ("NAME=VALUE")
// on top of this process's environment, collects its standard output and
// waits for its end, at most seconds.
ChildExit RunChild(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                   const std::vector<std::string> &extraEnvironment, int seconds);

// The folder of this program's executable.
std::filesystem::path ThisProgramFolder();

// A fresh, empty folder among the temporary files.
std::filesystem::path MakeRunFolder();

// Empty when the launcher's secret store is the one the benchmark means;
// else what is wrong.
std::string SecretStoreProblem();

// How this platform's figures are taken and what they are held to.
struct PlatformFacts {
  const char *executableSuffix; // of the programs beside this one
  const char *qtPlatform;       // Qt's platform plugin unless QT_QPA_PLATFORM says
  const char *ratioLabel;       // the last line: "LABEL: time T, memory M"
  double timeTarget;
  double memoryTarget;
  const char *secretStore;  // which store holds the passwords
  const char *clock;        // what Now() reads
  const char *memory;       // where the peak resident set comes from
  const char *floorProgram; // the plain native window below both, or null
};
const PlatformFacts &Facts();

} // namespace startup_bench

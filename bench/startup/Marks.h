#pragma once

// The marks the programs timed by bench_startup print for the driver (the two
// Qt programs and, on Windows, the plain Win32 window), without Qt.
//
// Every time is Now() (BenchClock.h), the clock the driver reads just before
// it spawns the program, so "mark paint" minus the spawn time is the time
// from process start to the first painted frame of the window.

#include "BenchClock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace startup_bench {

// Points in time of one run, printed once the window is painted, so that
// printing costs the run nothing: "mark NAME NS KIB", the resident set in
// KiB only when VELKRIN_BENCH_MEMORY=1 (reading it takes time), else -1;
// last "peak KIB", the peak resident set of the run (which ends at the first
// paint), for the platforms where the driver cannot read it itself.
class Marks {
public:
  Marks() {
    const char *memory = std::getenv("VELKRIN_BENCH_MEMORY");
    withMemory_ = memory != nullptr && std::string(memory) == "1";
  }

  void mark(const char *name) {
    const std::int64_t now = Now();
    marks_.push_back({name, now, withMemory_ ? ResidentKiB() : -1});
  }
  // A step measured inside the program: "part NAME NS KIB", its time and how
  // much the resident set grew during it.
  void part(std::string name, std::int64_t ns, long long kib) { parts_.push_back({std::move(name), ns, kib}); }
  void line(std::string text) { lines_.push_back(std::move(text)); }
  bool withMemory() const { return withMemory_; }

  void print() const {
    for (const auto &m : marks_)
      std::printf("mark %s %lld %lld\n", m.name.c_str(), static_cast<long long>(m.ns), m.kib);
    for (const auto &p : parts_)
      std::printf("part %s %lld %lld\n", p.name.c_str(), static_cast<long long>(p.ns), p.kib);
    for (const auto &text : lines_)
      std::printf("%s\n", text.c_str());
    std::printf("peak %lld\n", PeakKiB());
    std::fflush(stdout);
  }

private:
  struct Entry {
    std::string name;
    std::int64_t ns;
    long long kib;
  };
  std::vector<Entry> marks_;
  std::vector<Entry> parts_;
  std::vector<std::string> lines_;
  bool withMemory_ = false;
};

} // namespace startup_bench

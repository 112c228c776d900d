/*
 * Turns the performance counter into nanoseconds and reads this process's working set through one
 * shared query, whose failure becomes -1.
 */
#include "BenchClock.h"

#include <windows.h>

#include <psapi.h>

namespace startup_bench {

std::int64_t Now() {
  // Fixed at boot, so one query serves all later calls.
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return std::int64_t{f.QuadPart};
  }();
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // In two steps, as counter * 1e9 overflows after a few hours of uptime.
  const std::int64_t ticks = counter.QuadPart;
  // At 10,000,000 ticks a second, 25,000,003 ticks give 2 s plus 5,000,003 ticks, so 2,500,000,300
  // ns.
  return ticks / frequency * 1'000'000'000 + ticks % frequency * 1'000'000'000 / frequency;
}

namespace {

bool memoryOf(PROCESS_MEMORY_COUNTERS &counters) {
  // The structure's size must be set before the call.
  counters.cb = sizeof counters;
  return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != 0;
}

} // namespace

long long ResidentKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  return memoryOf(counters) ? static_cast<long long>(counters.WorkingSetSize / 1024) : -1;
}

long long PeakKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  return memoryOf(counters) ? static_cast<long long>(counters.PeakWorkingSetSize / 1024) : -1;
}

} // namespace startup_bench

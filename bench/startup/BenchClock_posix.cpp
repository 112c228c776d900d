#include "BenchClock.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace startup_bench {

std::int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

long long ResidentKiB() {
  std::FILE *statm = std::fopen("/proc/self/statm", "r");
  long long size = 0;
  long long resident = -1;
  if (statm) {
    // The kernel's own numbers; what does not read as two is unknown (-1).
    if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2) // NOLINT(cert-err34-c)
      resident = -1;
    (void)std::fclose(statm); // only read
  }
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long long PeakKiB() {
  std::FILE *status = std::fopen("/proc/self/status", "r");
  if (!status)
    return -1;
  long long peak = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    // The kernel's own number; what does not read as one is unknown (-1).
    if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%lld", &peak) == 1) // NOLINT(cert-err34-c)
      break;
  }
  (void)std::fclose(status); // only read
  return peak;
}

} // namespace startup_bench

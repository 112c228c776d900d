// Times the close sequence's writes to a big hand-made Setting.ini (100 MB
// of a section the launcher does not know, none of its own keys: every key
// of the close is missing) beside copying that file, and ends with
// "close ratio: R", the close's time over the copy's. No player has such a
// file; the close must stay linear in its size and hold the window for a
// few seconds at most.
//
// The close is SettingsStore as the main window's close uses it: open (read
// the file), stage every remembered option in the window's order (the two
// passwords as deletions of their clear-text keys), commit (one replacement
// of the file, flushed to the disk). The copy is `cp` followed by flushing
// the copy to the disk, since the close's replacement is flushed too; `cp`
// alone is printed as well.
//
// The files each run starts from are on the disk before it is timed (a
// Setting.ini has been for long when the launcher closes): without that,
// the close's flush would also wait for the 100 MB its preparation had
// just copied.
//
//   bench_close [--brief]    --brief: a file of 1 MB, one run, to see that
//                            it still runs

#include "platform/Unicode.h"
#include "settings/LauncherOptions.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The file's size and the count of runs; smaller with --brief.
struct Scale {
  std::size_t fileBytes = std::size_t{100} * 1000 * 1000;
  int runs = 7;
};
Scale scale;

[[noreturn]] void fail(const std::string &what) {
  (void)std::fprintf(stderr, "bench_close: %s\n", what.c_str()); // nowhere to say it failed
  std::exit(1);
}

void copyFile(const fs::path &from, const fs::path &to) {
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error)
    fail("cannot copy " + from.string() + ": " + error.message());
}

void runCp(const fs::path &from, const fs::path &to) {
  std::string program = "cp", source = from.string(), target = to.string();
  char *argv[] = {program.data(), source.data(), target.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ);
  if (error != 0)
    fail("cannot start cp: " + std::generic_category().message(error));
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fail("cp failed");
}

void flushToDisk(const fs::path &file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0)
    fail("cannot flush " + file.string());
  ::close(fd);
}

void closeSequence(const fs::path &file) {
  velkrin::SettingsStore store(file);
  store.open();
  for (const velkrin::OptionRow &option : velkrin::OptionRows()) {
    const bool staged = option.type == velkrin::OptionType::Secret ? store.stageDeleteKey(option.section, option.key)
                        : option.type == velkrin::OptionType::Text
                            ? store.stageString(option.section, option.key, option.textDefault)
                            : store.stageInteger(option.section, option.key, option.numberDefault);
    if (!staged)
      fail("cannot stage " + velkrin::Utf8FromUtf16(option.section) + "/" + velkrin::Utf8FromUtf16(option.key));
  }
  if (!store.commit())
    fail("cannot write " + file.string() + ": " + store.lastWriteResult().wording);
}

// The median of scale.runs runs after one warm-up run; prepare() runs untimed
// before each.
double medianMilliseconds(const std::function<void()> &prepare, const std::function<void()> &run) {
  std::vector<double> times;
  for (int i = 0; i <= scale.runs; ++i) {
    prepare();
    const auto start = Clock::now();
    run();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (i > 0)
      times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc == 2 && std::string(argv[1]) == "--brief")
    scale = Scale{std::size_t{1} << 20, 1};
  else if (argc != 1)
    fail("usage: bench_close [--brief]");
  const fs::path folder = fs::temp_directory_path() / ("velkrin-bench-close-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path original = folder / "original.ini";
  const fs::path settings = folder / "Setting.ini";
  const fs::path copy = folder / "copy.ini";
  {
    std::string bytes = "; a hand-made file\r\n[Mods]\r\n";
    for (int i = 0; bytes.size() < scale.fileBytes; ++i)
      bytes += "Mod" + std::to_string(i) + "=enabled, with a note of a few dozen bytes\r\n";
    std::FILE *out = std::fopen(original.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
      fail("cannot write " + original.string());
    flushToDisk(original);
  }
  const auto removeCopy = [&] {
    std::error_code ignored;
    fs::remove(copy, ignored);
  };
  const double cpMs = medianMilliseconds(removeCopy, [&] { runCp(original, copy); });
  const double copyMs = medianMilliseconds(removeCopy, [&] {
    runCp(original, copy);
    flushToDisk(copy);
  });
  const double closeMs = medianMilliseconds(
      [&] {
        copyFile(original, settings);
        flushToDisk(settings);
      },
      [&] { closeSequence(settings); });

  std::printf("Setting.ini of %ju bytes, none of the launcher's keys; median of %d runs, milliseconds\n",
              static_cast<std::uintmax_t>(fs::file_size(original)), scale.runs);
  std::printf("%-34s %10.1f\n", "close (read, 22 keys, replace)", closeMs);
  std::printf("%-34s %10.1f\n", "cp, then flush the copy", copyMs);
  std::printf("%-34s %10.1f\n", "cp alone", cpMs);

  std::error_code ignored;
  fs::remove_all(folder, ignored);
  std::printf("close ratio: %.2f\n", closeMs / copyMs);
  return 0;
}

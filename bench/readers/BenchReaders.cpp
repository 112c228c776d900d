// Times reading a language file (the whole file, then the line splitter
// over it, as ReadLanguageLines does) on two large files beside `wc -l` on
// the same files and ends with "reader ratio: R", the reader's time over
// wc's on the 100 MB single-line file (the reader has to look at every byte
// of it, as wc does; the million-line file it leaves after a language
// file's last line). The launcher itself refuses language files this big;
// the benchmark measures the reading and splitting, with the size limit
// lifted.
//
//   bench_readers [--brief]    --brief: files of 1 MB and 10000 lines, one
//                              run each, to see that it still runs

#include "language/LanguageFile.h"
#include "language/LanguageLineSplitter.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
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

// The sizes and the count of runs; smaller with --brief.
struct Scale {
  std::size_t lineBytes = std::size_t{100} * 1024 * 1024;
  int manyLines = 1'000'000;
  int runs = 11;
};
Scale scale;

[[noreturn]] void fail(const std::string &what) {
  (void)std::fprintf(stderr, "bench_readers: %s\n", what.c_str()); // nowhere to say it failed
  std::exit(1);
}

void writeFile(const fs::path &file, const std::function<void(std::string &)> &fill) {
  std::string bytes;
  fill(bytes);
  std::FILE *out = std::fopen(file.c_str(), "wb");
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
    fail("cannot write " + file.string());
}

// One line of letters, digits, spaces and Windows-1251 letters, then CR LF.
void fillOneLine(std::string &bytes) {
  // The same bytes every run, so that runs compare.
  std::mt19937 random(26); // NOLINT(cert-msc32-c,cert-msc51-cpp)
  bytes.resize(scale.lineBytes);
  for (auto &byte : bytes) {
    const auto value = static_cast<unsigned>(random() % 100);
    byte = static_cast<char>(value < 10 ? ' ' : value < 60 ? 'a' + value % 26 : 0xc0 + value % 64);
  }
  bytes += "\r\n";
}

void fillManyLines(std::string &bytes) {
  for (int i = 1; i <= scale.manyLines; ++i) {
    // "Строка " in Windows-1251, the number and some words.
    bytes += "\xd1\xf2\xf0\xee\xea\xe0 ";
    bytes += std::to_string(i);
    bytes += " of a long language file\r\n";
  }
}

double medianMilliseconds(const std::function<void()> &run) {
  run(); // warm the page cache and the allocator
  std::vector<double> times;
  for (int i = 0; i < scale.runs; ++i) {
    const auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void readFile(const fs::path &file, std::size_t firstLineBytes) {
  const velkrin::WholeFile read = velkrin::ReadWholeFile(file, std::uint64_t{1} << 30);
  if (!read.result.ok())
    fail("cannot read " + file.string() + ": " + read.result.wording);
  // The texts are views of the bytes read, as the reader hands them on to
  // the conversion to Unicode; their lengths show the split was right.
  std::array<std::size_t, velkrin::kLanguageLineCount> lengths{};
  velkrin::LanguageLineSplitter splitter(velkrin::kLanguageLineCount, [&lengths](int line, std::string_view text) {
    lengths[static_cast<std::size_t>(line - 1)] = text.size();
  });
  splitter.feedLast(read.bytes.data(), read.bytes.size());
  if (lengths[0] != firstLineBytes)
    fail("wrong first line in " + file.string());
}

void runWc(const fs::path &file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "wc", option = "-l", name = file.string();
  char *argv[] = {program.data(), option.data(), name.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, "wc", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0)
    fail("cannot start wc: " + std::generic_category().message(error));
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fail("wc -l failed on " + name);
}

struct Row {
  const char *name;
  fs::path file;
  std::size_t firstLineBytes;
  double readerMs = 0;
  double wcMs = 0;
};

} // namespace

int main(int argc, char *argv[]) {
  if (argc == 2 && std::string(argv[1]) == "--brief")
    scale = Scale{std::size_t{1} << 20, 10'000, 1};
  else if (argc != 1)
    fail("usage: bench_readers [--brief]");
  const fs::path folder = fs::temp_directory_path() / ("velkrin-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);

  std::vector<Row> rows = {
      {"single line", folder / "line.lng", scale.lineBytes},
      {"many lines", folder / "lines.lng", std::string("\xd1\xf2\xf0\xee\xea\xe0 1 of a long language file").size()},
  };
  writeFile(rows[0].file, fillOneLine);
  writeFile(rows[1].file, fillManyLines);

  for (auto &row : rows) {
    row.readerMs = medianMilliseconds([&] { readFile(row.file, row.firstLineBytes); });
    row.wcMs = medianMilliseconds([&] { runWc(row.file); });
  }

  std::printf("median of %d runs, milliseconds\n", scale.runs);
  std::printf("%-20s %12s %12s %12s\n", "file", "bytes", "reader", "wc -l");
  for (const auto &row : rows)
    std::printf("%-20s %12ju %12.2f %12.2f\n", row.name, static_cast<std::uintmax_t>(fs::file_size(row.file)),
                row.readerMs, row.wcMs);

  std::error_code ignored;
  fs::remove_all(folder, ignored);

  std::printf("reader ratio: %.2f\n", rows[0].readerMs / rows[0].wcMs);
  return 0;
}

/*
 * Starts a child process on Linux and reports its times, output, exit and peak memory, next to a
 * few facts about the platform. RunChild spawns the child with a pipe on its standard output,
 * reads until end of file or the deadline, then reaps it with wait4, which also yields the memory
 * figure. A failed pipe or spawn returns early, with started still false and problem filled.
 */
#include "ChildProcess.h"

#include "BenchClock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace startup_bench {

ChildExit RunChild(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                   const std::vector<std::string> &extraEnvironment, int seconds) {
  // argv only points into these strings, so words must not change once the pointers are taken; the
  // same holds for environment and envp.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  argv.reserve(words.size() + 1);
  for (auto &word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  // The extra entries come first, so that a lookup which stops at the first match finds them
  // before an inherited entry of the same name.
  std::vector<std::string> environment = extraEnvironment;
  for (char **e = environ; *e; ++e)
    environment.emplace_back(*e);
  std::vector<char *> envp;
  envp.reserve(environment.size() + 1);
  for (auto &entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  ChildExit child;
  int out[2];
  // Both ends close on exec; the copy that dup2 puts on standard output does not carry the flag
  // and stays open in the child.
  if (pipe2(out, O_CLOEXEC) != 0) {
    child.problem = "pipe: " + std::string(std::strerror(errno));
    return child;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

  pid_t pid = 0;
  child.spawned = Now();
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With this write end still open here, read would never report end of file.
  close(out[1]);
  if (error != 0) {
    close(out[0]);
    child.problem = std::strerror(error);
    return child;
  }
  child.started = true;

  const std::int64_t deadline = child.spawned + std::int64_t{seconds} * 1'000'000'000;
  char buffer[4096];
  child.inTime = true;
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    // Nanoseconds become poll's milliseconds: 2'500'000'000 left gives 2500. Past the deadline the
    // value is held at 0, because a negative timeout would wait without limit.
    const int left = static_cast<int>(std::max<std::int64_t>(0, (deadline - Now()) / 1'000'000));
    const int ready = poll(&p, 1, left);
    if (ready == 0) {
      kill(pid, SIGKILL);
      child.inTime = false;
      break;
    }
    if (ready < 0 && errno == EINTR)
      continue;
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    child.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      child.problem = "wait4: " + std::string(std::strerror(errno));
      return child;
    }
  }
  child.exited = Now();
  child.peakKiB = usage.ru_maxrss;
  child.succeeded = child.inTime && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // This is the raw wait status, not the exit code: exit code 3 shows as 768.
  if (child.inTime && !child.succeeded)
    child.problem = "status " + std::to_string(status);
  return child;
}

std::filesystem::path ThisProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::filesystem::path MakeRunFolder() {
  // mkdtemp writes the final name over the Xs, so this has to be a writable array.
  char pattern[] = "/tmp/velkrin-startup.XXXXXX";
  if (!mkdtemp(pattern))
    return {};
  return pattern;
}

std::string SecretStoreProblem() {
  const char *secretService = std::getenv("VELKRIN_SECRET_SERVICE");
  if (!secretService || std::string(secretService) != "1")
    return "run me inside scripts/with-secret-service.sh, so that the passwords are in a real secret store";
  return {};
}

const PlatformFacts &Facts() {
  static const PlatformFacts facts{
      "",
      "xcb",
      "startup ratio",
      1.15,
      1.10,
      "the Secret Service of scripts/with-secret-service.sh",
      "the child's CLOCK_MONOTONIC at its first paint minus the parent's just before the spawn",
      "the child's peak resident set (ru_maxrss from wait4)",
      nullptr,
  };
  return facts;
}

} // namespace startup_bench

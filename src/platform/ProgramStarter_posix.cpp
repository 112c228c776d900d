#include "platform/PosixProgramStarter.h"

#include "platform/CodePage.h"
#include "platform/Unicode.h"
#include "platform/WindowsCommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkrin {

namespace {

bool HasExtension(const std::string &file, const char *extension) {
  const std::size_t length = std::strlen(extension);
  if (file.size() < length)
    return false;
  return std::equal(file.end() - static_cast<std::ptrdiff_t>(length), file.end(), extension, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

std::string SystemWording(int error) { return std::strerror(error); }

bool IsRunnableFile(const std::string &file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0;
}

// file taken from the launcher's current folder when it is relative: the
// start changes into the game's folder before it runs anything.
std::string AbsoluteFile(const std::string &file) {
  if (file.empty() || file.front() == '/')
    return file;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return error ? file : absolute.lexically_normal().string();
}

// Starts argv detached from the launcher: the program runs in its own session
// and is never waited for. Returns 0 or the errno of the failed step.
int SpawnDetached(const std::vector<std::string> &argv, const std::string &folder) {
  std::vector<char *> pointers;
  pointers.reserve(argv.size() + 1);
  for (const auto &argument : argv)
    pointers.push_back(const_cast<char *>(argument.c_str()));
  pointers.push_back(nullptr);

  // pipe2 is POSIX since its 2024 edition (Linux and the BSDs had it long
  // before): the pipe is never open without close-on-exec, even for a moment.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    return errno;
  const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    if (devNull >= 0)
      close(devNull);
    return error;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    close(report[0]);
    setsid();
    const pid_t grandchild = fork();
    if (grandchild < 0) {
      const int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(1);
    }
    if (grandchild > 0)
      _exit(0);
    if (devNull >= 0)
      dup2(devNull, STDIN_FILENO);
    if (chdir(folder.c_str()) != 0) {
      const int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(127);
    }
    execv(pointers[0], pointers.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }

  close(report[1]);
  if (devNull >= 0)
    close(devNull);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

} // namespace

StartKind ClassifyForStart(const std::string &fileUtf8) {
  if (HasExtension(fileUtf8, ".bat") || HasExtension(fileUtf8, ".cmd"))
    return StartKind::Batch;
  char head[4] = {};
  // Without waiting: a pipe or a device put in the program's place must not
  // hold up the launcher, and only a regular file's first bytes say anything.
  const int fd = ::open(fileUtf8.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return StartKind::Windows;
  struct stat info {};
  ssize_t got = 0;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    got = read(fd, head, sizeof head);
  close(fd);
  if (got == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
    return StartKind::Native;
  if (got >= 2 && head[0] == '#' && head[1] == '!' && access(fileUtf8.c_str(), X_OK) == 0)
    return StartKind::Native;
  return StartKind::Windows;
}

std::vector<std::string> BuildStartArguments(StartKind kind, const std::string &fileUtf8,
                                             const std::vector<std::string> &arguments, const std::string &wine) {
  std::vector<std::string> argv;
  switch (kind) {
  case StartKind::Native:
    argv.push_back(fileUtf8);
    break;
  case StartKind::Windows:
    argv = {wine, fileUtf8};
    break;
  case StartKind::Batch:
    argv = {wine, "cmd", "/c", fileUtf8};
    break;
  }
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

std::string FindOnPath(const std::string &name, const std::string &path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos)
      end = path.size();
    std::string candidate = path.substr(start, end - start);
    if (candidate.empty())
      candidate = ".";
    candidate += '/';
    candidate += name;
    if (IsRunnableFile(candidate))
      return AbsoluteFile(candidate);
    start = end + 1;
  }
  return {};
}

std::string FindWine(const char *wineVariable, const char *pathVariable) {
  const std::string wine = wineVariable && *wineVariable ? wineVariable : "wine";
  if (wine.find('/') == std::string::npos)
    return FindOnPath(wine, pathVariable ? pathVariable : "");
  return IsRunnableFile(wine) ? AbsoluteFile(wine) : std::string();
}

std::optional<StartFailure> PosixProgramStarter::open(const std::filesystem::path &file,
                                                      const std::optional<AnsiString> &parameters,
                                                      const std::filesystem::path &workingFolder, std::uintptr_t) {
  const std::string fileUtf8 = AbsoluteFile(file.native());
  // Only a regular file is started: a folder, a pipe or a device in its
  // place fails as a missing file does, and is never opened.
  struct stat info {};
  if (stat(fileUtf8.c_str(), &info) != 0)
    return StartFailure{file, SystemWording(errno)};
  if (S_ISDIR(info.st_mode))
    return StartFailure{file, SystemWording(EISDIR)};
  if (!S_ISREG(info.st_mode))
    return StartFailure{file, "Not a regular file"};

  std::vector<std::string> arguments;
  if (parameters) {
    // Linux takes the arguments in UTF-8.
    for (const auto &argument : SplitWindowsParameters(parameters->bytes()))
      arguments.push_back(Utf8FromUtf16(Utf16FromAnsiBytes(argument)));
  }

  const StartKind kind = ClassifyForStart(fileUtf8);
  std::string wine;
  if (kind != StartKind::Native) {
    const char *wineVariable = std::getenv("WINE");
    wine = FindWine(wineVariable, std::getenv("PATH"));
    if (wine.empty() && wineVariable && *wineVariable)
      return StartFailure{file, std::string("the Wine program named by WINE (") + wineVariable +
                                    ") was not found or cannot be run; it is needed to start Windows programs"};
    if (wine.empty())
      return StartFailure{file, "wine was not found on PATH; it is needed to start Windows programs"};
  }

  // The command interpreter takes what follows /c as a command line of its
  // own: it would split a path at & and expand %...% in it. A batch file in
  // the working folder (Unpack.bat in the game folder) is therefore named
  // by its name alone.
  std::string started = fileUtf8;
  if (kind == StartKind::Batch) {
    std::error_code error;
    if (std::filesystem::equivalent(file.parent_path(), workingFolder, error))
      started = file.filename().string();
  }

  const int error = SpawnDetached(BuildStartArguments(kind, started, arguments, wine), workingFolder.native());
  if (error != 0)
    return StartFailure{file, SystemWording(error)};
  return std::nullopt;
}

// Wine gives a path outside its drives as drive Z: (the root), the
// longest of the names it may give: a drive of its own for a folder on
// the way only shortens it.
std::u16string StartedProgramName(const std::filesystem::path &file) {
  std::u16string name = u"Z:" + Utf16FromUtf8(AbsoluteFile(file.native()));
  for (char16_t &c : name)
    if (c == u'/')
      c = u'\\';
  return name;
}

std::unique_ptr<ProgramStarter> CreateSystemProgramStarter() { return std::make_unique<PosixProgramStarter>(); }

} // namespace velkrin

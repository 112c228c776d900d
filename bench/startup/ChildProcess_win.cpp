/*
 * Starts a child process on Windows and reports its times, output and exit, next to a few facts
 * about the platform. RunChild joins the words into one command line, lends the child the extra
 * variables through this process's own environment, and lets a second thread drain the output
 * while it waits for the process itself. The peak memory is left at -1 here. A failed pipe or
 * start returns early, with started still false and problem filled.
 */
#include "ChildProcess.h"

#include "BenchClock.h"

#include <windows.h>

#include <string>
#include <thread>

namespace startup_bench {

namespace {

std::wstring wide(const std::string &text) {
  // A length of 0 is an error to MultiByteToWideChar, so empty text is answered here. The first
  // call below only measures, the second converts; as the length is passed, no terminator is
  // counted.
  if (text.empty())
    return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

// One word of a command line, quoted when it holds a space. The words here
// are program paths, folders and KIND=COUNT: none holds a quote.
std::wstring word(const std::wstring &text) {
  // An empty word becomes a pair of quotes, since it would otherwise vanish from the command line.
  return text.find_first_of(L" \t") == std::wstring::npos && !text.empty() ? text : L"\"" + text + L"\"";
}

std::string systemWording(DWORD error) {
  char *text = nullptr;
  // With ALLOCATE_BUFFER the system stores the address of its own buffer in text, hence the cast;
  // LocalFree gives it back. Where no wording exists text stays null and the number is used.
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<char *>(&text), 0, nullptr);
  std::string result = text ? text : "error " + std::to_string(error);
  LocalFree(text);
  return result;
}

// Sets the extra variables in this process's environment for the time of
// one start (the child inherits them), then takes them away again.
class ExtraEnvironment {
public:
  explicit ExtraEnvironment(const std::vector<std::string> &entries) {
    for (const auto &entry : entries) {
      // Each entry needs its '=': for "A=1" the name is "A" and the value starts at offset 2. The
      // environment belongs to the whole process, so starts must not overlap.
      const auto equals = entry.find('=');
      names_.push_back(entry.substr(0, equals));
      SetEnvironmentVariableA(names_.back().c_str(), entry.c_str() + equals + 1);
    }
  }
  ~ExtraEnvironment() {
    for (const auto &name : names_)
      SetEnvironmentVariableA(name.c_str(), nullptr);
  }
  ExtraEnvironment(const ExtraEnvironment &) = delete;
  ExtraEnvironment &operator=(const ExtraEnvironment &) = delete;

private:
  std::vector<std::string> names_;
};

} // namespace

ChildExit RunChild(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                   const std::vector<std::string> &extraEnvironment, int seconds) {
  ChildExit child;
  std::wstring line = word(program.wstring());
  for (const auto &argument : arguments)
    line += L" " + word(wide(argument));

  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
    child.problem = "CreatePipe: " + systemWording(GetLastError());
    return child;
  }
  // Only the write end is meant for the child; the pipe was created with both ends inheritable.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};

  BOOL created = FALSE;
  {
    const ExtraEnvironment extra(extraEnvironment);
    child.spawned = Now();
    // CreateProcessW may write into the command line, so it gets line's own buffer. The null
    // environment makes the child inherit this process's, with the extra variables still set.
    created = CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &process);
  }
  const DWORD createError = GetLastError();
  // The reader's loop ends only when no write handle is left, so this process must drop its own.
  CloseHandle(writeEnd);
  if (!created) {
    CloseHandle(readEnd);
    child.problem = systemWording(createError);
    return child;
  }
  child.started = true;

  // Reading has to run beside the wait: a child that fills the pipe would block and never end.
  // Until the join, output belongs to this thread alone.
  std::thread reader([&child, readEnd] {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
      child.output.append(buffer, got);
  });
  child.inTime = WaitForSingleObject(process.hProcess, static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0;
  if (!child.inTime) {
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess only starts the ending, so wait for it before taking the time and the
    // status.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  // Taken before the join, so that draining the remaining output does not count as the child's
  // time.
  child.exited = Now();
  reader.join();
  CloseHandle(readEnd);

  // Starts as a failure, so a status that cannot be read does not pass as success.
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  child.succeeded = child.inTime && status == 0;
  if (child.inTime && !child.succeeded)
    child.problem = "status " + std::to_string(status);
  return child;
}

std::filesystem::path ThisProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A cut-off path returns the full buffer size, so only a smaller length is complete; otherwise
    // the buffer doubles, from 260 to 520 and on. A failed call returns 0 and ends in an empty
    // path.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path).parent_path();
}

std::filesystem::path MakeRunFolder() {
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder =
        temporary / ("velkrin-startup." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(attempt));
    std::error_code error;
    // False for a folder that already exists, so a leftover with the same process id moves on to
    // the next number; after 100 tries the result is an empty path.
    if (std::filesystem::create_directory(folder, error))
      return folder;
  }
  return {};
}

// The passwords go to the Credential Manager, which every logged-on user
// has: nothing to check.
std::string SecretStoreProblem() { return {}; }

const PlatformFacts &Facts() {
  static const PlatformFacts facts{
      ".exe",
      "windows",
      "windows startup ratio",
      1.10,
      1.10,
      "the Credential Manager",
      "the child's performance counter at its first paint minus the parent's just before CreateProcess",
      "the child's peak working set, which it reads itself once its window is painted (GetProcessMemoryInfo)",
      "bench_startup_win32",
  };
  return facts;
}

} // namespace startup_bench

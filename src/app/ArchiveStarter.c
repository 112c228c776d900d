/* What the player starts in the portable Linux archive: velkrin-launcher,
 * linked statically with musl (so that it runs on any x86-64 Linux, whatever
 * its C library). It asks the system's dynamic loader whether the launcher
 * beside it (velkrin-launcher.bin) and the libraries it carries can be
 * loaded here, and starts it in its own place when they can. When the
 * system's C library is older than they need, the loader would stop with a
 * line on a terminal the player who double-clicked the program never sees;
 * instead the player is told what is needed, in a dialog where the desktop
 * has a program to show one (zenity, kdialog, xmessage), and on the
 * terminal. scripts/package-linux-archive.sh builds it. */

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

#define LAUNCHER_NAME "velkrin-launcher.bin"
#define OUTPUT_SIZE 65536

/* Runs file with argv (and the environment plus extra, a NAME=VALUE, when
 * not null); its output and error output go to output (cut at size - 1
 * bytes, ended by a NUL). Returns 0 when it ran, -1 when it could not be
 * started. */
static int output_of(const char *file, char *const argv[], const char *extra, char *output, size_t size) {
  int ends[2];
  size_t count = 0, used = 0;
  char **envp;
  pid_t pid;
  int status = 0;
  output[0] = '\0';
  while (environ[count])
    ++count;
  envp = calloc(count + 2, sizeof *envp);
  if (!envp || pipe(ends) != 0) {
    free(envp);
    return -1;
  }
  memcpy(envp, environ, count * sizeof *envp);
  envp[count] = (char *)extra;
  pid = fork();
  if (pid == 0) {
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[0]);
    close(ends[1]);
    execve(file, argv, envp);
    _exit(127);
  }
  free(envp);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return -1;
  }
  for (;;) {
    char buffer[4096];
    ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    if (used + 1 < size) {
      size_t take = (size_t)got < size - 1 - used ? (size_t)got : size - 1 - used;
      memcpy(output + used, buffer, take);
      used += take;
    }
  }
  output[used] = '\0';
  close(ends[0]);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? -1 : 0;
}

/* Whether version a ("2.31") is older than b ("2.36"), number by number. */
static int older(const char *a, const char *b) {
  while (*a || *b) {
    unsigned long x = strtoul(a, (char **)&a, 10), y = strtoul(b, (char **)&b, 10);
    if (x != y)
      return x < y;
    if (*a == '.')
      ++a;
    if (*b == '.')
      ++b;
    if (!isdigit((unsigned char)*a) && !isdigit((unsigned char)*b))
      return 0;
  }
  return 0;
}

/* Copies the version number ("2.34") at text into version. */
static void take_version(const char *text, char *version, size_t size) {
  size_t n = 0;
  while (n + 1 < size && (isdigit((unsigned char)text[n]) || text[n] == '.'))
    ++n;
  while (n > 0 && text[n - 1] == '.')
    --n;
  memcpy(version, text, n);
  version[n] = '\0';
}

/* The newest C library version the loader reports missing ("version
 * `GLIBC_2.34' not found") into newest; empty when there is none. */
static void newest_missing_glibc(const char *trace, char *newest, size_t size) {
  static const char marker[] = "version `GLIBC_";
  const char *at = trace;
  newest[0] = '\0';
  while ((at = strstr(at, marker)) != NULL) {
    char version[32];
    at += sizeof marker - 1;
    take_version(at, version, sizeof version);
    if (strncmp(at + strlen(version), "' not found", 11) == 0 && (!newest[0] || older(newest, version)))
      snprintf(newest, size, "%s", version);
  }
}

/* The system's C library version as the C library states it when run as a
 * program ("... release version 2.31."), found where the loader's trace
 * says it is ("libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x...)");
 * empty when it does not say. */
static void system_glibc(const char *trace, char *version, size_t size) {
  static char output[OUTPUT_SIZE];
  static const char marker[] = "libc.so.6 => ";
  const char *at = strstr(trace, marker), *end;
  char library[4096];
  version[0] = '\0';
  if (!at)
    return;
  at += sizeof marker - 1;
  end = strchr(at, ' ');
  if (!end || *at != '/' || (size_t)(end - at) >= sizeof library)
    return;
  memcpy(library, at, (size_t)(end - at));
  library[end - at] = '\0';
  {
    char *const argv[] = {library, NULL};
    if (output_of(library, argv, NULL, output, sizeof output) == 0 && (at = strstr(output, "release version ")) != NULL)
      take_version(at + 16, version, size);
  }
}

/* The executable file name in a folder of PATH, into file; 0 when found. */
static int find_on_path(const char *name, char *file, size_t size) {
  const char *path = getenv("PATH");
  const char *start = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const char *end = strchr(start, ':');
    size_t length = end ? (size_t)(end - start) : strlen(start);
    struct stat status;
    snprintf(file, size, "%.*s/%s", length ? (int)length : 1, length ? start : ".", name);
    if (stat(file, &status) == 0 && S_ISREG(status.st_mode) && access(file, X_OK) == 0)
      return 0;
    if (!end)
      return -1;
    start = end + 1;
  }
}

/* Shows text in a dialog through the first of the desktop's dialog programs
 * found; 0 when one was started. */
static int show_dialog(const char *title, const char *text) {
  static char output[OUTPUT_SIZE];
  const char *x = getenv("DISPLAY"), *wayland = getenv("WAYLAND_DISPLAY");
  char file[4096], title_option[256], text_option[4096];
  if (!(x && *x) && !(wayland && *wayland))
    return -1;
  snprintf(title_option, sizeof title_option, "--title=%s", title);
  snprintf(text_option, sizeof text_option, "--text=%s", text);
  if (find_on_path("zenity", file, sizeof file) == 0) {
    char *const argv[] = {file, "--error", "--no-markup", title_option, text_option, NULL};
    if (output_of(file, argv, NULL, output, sizeof output) == 0)
      return 0;
  }
  if (find_on_path("kdialog", file, sizeof file) == 0) {
    char *const argv[] = {file, "--title", (char *)title, "--error", (char *)text, NULL};
    if (output_of(file, argv, NULL, output, sizeof output) == 0)
      return 0;
  }
  if (find_on_path("xmessage", file, sizeof file) == 0) {
    char *const argv[] = {file, "-center", (char *)text, NULL};
    if (output_of(file, argv, NULL, output, sizeof output) == 0)
      return 0;
  }
  return -1;
}

int main(int argc, char **argv) {
  static char launcher[4096], trace[OUTPUT_SIZE];
  char needed[32], has[32], text[2048];
  ssize_t length = readlink("/proc/self/exe", launcher, sizeof launcher - sizeof LAUNCHER_NAME - 1);
  char *slash;
  (void)argc;
  if (length <= 0)
    length = 0;
  launcher[length] = '\0';
  slash = strrchr(launcher, '/');
  snprintf(slash ? slash + 1 : launcher, sizeof launcher - (size_t)(slash ? slash + 1 - launcher : 0), "%s",
           LAUNCHER_NAME);

  /* The loader lists what the launcher would load, and what of the C
   * library it lacks, without starting it (as ldd asks it). */
  {
    char *const trace_argv[] = {launcher, NULL};
    if (output_of(launcher, trace_argv, "LD_TRACE_LOADED_OBJECTS=1", trace, sizeof trace) != 0)
      trace[0] = '\0';
  }
  newest_missing_glibc(trace, needed, sizeof needed);
  if (needed[0]) {
    system_glibc(trace, has, sizeof has);
    snprintf(text, sizeof text,
             "Программа запуска Velkrin не может работать в этой системе: ей нужна библиотека GNU C (glibc) "
             "версии %s или новее%s%s.\n"
             "Обновите систему или запустите версию программы для Windows через Wine.\n\n"
             "The Velkrin launcher cannot run on this system: it needs the GNU C Library (glibc) %s or later%s%s.\n"
             "Update the system, or run the Windows version of the launcher through Wine.",
             needed, has[0] ? ", а в системе версия " : "", has, needed, has[0] ? ", and this system has " : "", has);
    fprintf(stderr, "%s\n", text);
    show_dialog("Velkrin", text);
    return 1;
  }
  argv[0] = launcher;
  execv(launcher, argv);
  fprintf(stderr, "velkrin-launcher: cannot start %s: %s\n", launcher, strerror(errno));
  return 127;
}

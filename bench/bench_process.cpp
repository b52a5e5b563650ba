// Runs a program on a pseudo-terminal (so that its standard output is line
// buffered, as in a shell) and measures it from outside:
//   --wait TEXT       the time from the start of the process to the first
//                     output line containing TEXT (repeatable)
//   --cpu WARMUP SECS the CPU time (user + system, all threads) that the
//                     process uses from WARMUP seconds after its start for
//                     SECS seconds of wall time, read from /proc/PID/stat
//                     (clock ticks) and /proc/PID/task/*/schedstat
//                     (nanoseconds)
// Then it ends the program with SIGTERM (SIGKILL after 5 s). Other options:
// --dir DIR (working directory), --preload LIB (LD_PRELOAD), --timeout SECS
// (for the waits, default 60), --log FILE (the program's output).
// Usage: bench_process [options] -- PROGRAM ARGS...
// Prints one line per result: "wait MS TEXT" and "cpu STAT_MS SCHED_MS WALL_MS".
// Exits with 1 when a wait timed out or the program ended early.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

static double BENCH_nowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// utime + stime of the whole process in milliseconds, or -1.
static double BENCH_statCpuMs(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE *file = fopen(path, "r");
  if (!file) return -1;
  char buffer[2048];
  size_t length = fread(buffer, 1, sizeof buffer - 1, file);
  fclose(file);
  buffer[length] = 0;
  // Fields after the command name, which may hold spaces: state is field 3,
  // utime field 14 and stime field 15.
  char *p = strrchr(buffer, ')');
  if (!p) return -1;
  unsigned long long utime = 0, stime = 0;
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
    return -1;
  return (double)(utime + stime) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

// Run time of the process's live threads in milliseconds, or -1.
static double BENCH_schedCpuMs(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR *dir = opendir(path);
  if (!dir) return -1;
  double total = 0;
  while (struct dirent *entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    char file[400];
    snprintf(file, sizeof file, "%s/%s/schedstat", path, entry->d_name);
    FILE *stat = fopen(file, "r");
    if (!stat) continue;
    unsigned long long ns = 0;
    if (fscanf(stat, "%llu", &ns) == 1) total += (double)ns / 1e6;
    fclose(stat);
  }
  closedir(dir);
  return total;
}

struct BENCH_Wait {
  std::string text;
  double ms;
};

static int BENCH_master = -1;
static std::string BENCH_line;
static std::vector<BENCH_Wait> BENCH_waits;
static FILE *BENCH_log = nullptr;
static int BENCH_outputEnded = 0;

// Reads what the program wrote within timeoutMs and checks finished lines.
static void BENCH_drain(int timeoutMs, double start) {
  struct pollfd pfd = {BENCH_master, POLLIN, 0};
  if (BENCH_outputEnded) {
    if (timeoutMs > 0) usleep(timeoutMs * 1000);
    return;
  }
  if (poll(&pfd, 1, timeoutMs) <= 0) return;
  char buffer[4096];
  ssize_t n = read(BENCH_master, buffer, sizeof buffer);
  double now = BENCH_nowMs();
  if (n <= 0) {
    BENCH_outputEnded = 1;
    return;
  }
  if (BENCH_log) fwrite(buffer, 1, (size_t)n, BENCH_log);
  for (ssize_t i = 0; i < n; i++) {
    if (buffer[i] == '\r') continue;
    if (buffer[i] != '\n') {
      BENCH_line += buffer[i];
      continue;
    }
    for (BENCH_Wait &wait : BENCH_waits)
      if (wait.ms < 0 && BENCH_line.find(wait.text) != std::string::npos) wait.ms = now - start;
    BENCH_line.clear();
  }
}

static int BENCH_pendingWaits(void) {
  int pending = 0;
  for (const BENCH_Wait &wait : BENCH_waits) pending += wait.ms < 0;
  return pending;
}

int main(int argc, char **argv) {
  const char *dir = nullptr;
  const char *preload = nullptr;
  const char *logPath = nullptr;
  double timeoutS = 60, cpuWarmupS = -1, cpuSeconds = 0;
  int i = 1;
  for (; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--") {
      i++;
      break;
    }
    if (i + 1 >= argc) break;
    if (arg == "--dir")
      dir = argv[++i];
    else if (arg == "--preload")
      preload = argv[++i];
    else if (arg == "--log")
      logPath = argv[++i];
    else if (arg == "--timeout")
      timeoutS = atof(argv[++i]);
    else if (arg == "--wait")
      BENCH_waits.push_back({argv[++i], -1});
    else if (arg == "--cpu" && i + 2 < argc) {
      cpuWarmupS = atof(argv[++i]);
      cpuSeconds = atof(argv[++i]);
    } else
      break;
  }
  if (i >= argc) {
    fprintf(stderr,
            "usage: %s [--dir D] [--preload LIB] [--wait TEXT]... [--cpu WARMUP SECS] "
            "[--timeout SECS] [--log FILE] -- PROGRAM ARGS...\n",
            argv[0]);
    return 2;
  }
  char **command = argv + i;

  BENCH_master = posix_openpt(O_RDWR | O_NOCTTY);
  if (BENCH_master < 0 || grantpt(BENCH_master) || unlockpt(BENCH_master)) {
    perror("pseudo-terminal");
    return 2;
  }
  const char *slaveName = ptsname(BENCH_master);
  if (logPath) BENCH_log = fopen(logPath, "w");

  double start = BENCH_nowMs();
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int slave = open(slaveName, O_RDWR);
    if (slave < 0) _exit(127);
    struct termios mode;
    if (tcgetattr(slave, &mode) == 0) {
      cfmakeraw(&mode);
      tcsetattr(slave, TCSANOW, &mode);
    }
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(BENCH_master);
    if (dir && chdir(dir) != 0) _exit(127);
    if (preload) setenv("LD_PRELOAD", preload, 1);
    execvp(command[0], command);
    _exit(127);
  }

  int failed = 0;
  double deadline = start + timeoutS * 1000;
  while (BENCH_pendingWaits() && !BENCH_outputEnded && BENCH_nowMs() < deadline)
    BENCH_drain((int)(deadline - BENCH_nowMs()) + 1, start);
  for (const BENCH_Wait &wait : BENCH_waits) {
    if (wait.ms < 0) {
      printf("wait timeout %s\n", wait.text.c_str());
      failed = 1;
    } else {
      printf("wait %.1f %s\n", wait.ms, wait.text.c_str());
    }
  }

  if (cpuWarmupS >= 0 && !failed) {
    double from = start + cpuWarmupS * 1000;
    while (BENCH_nowMs() < from) BENCH_drain((int)(from - BENCH_nowMs()) + 1, start);
    double wall0 = BENCH_nowMs(), stat0 = BENCH_statCpuMs(pid), sched0 = BENCH_schedCpuMs(pid);
    double until = wall0 + cpuSeconds * 1000;
    while (BENCH_nowMs() < until) BENCH_drain((int)(until - BENCH_nowMs()) + 1, start);
    double wall1 = BENCH_nowMs(), stat1 = BENCH_statCpuMs(pid), sched1 = BENCH_schedCpuMs(pid);
    int status;
    if (stat0 < 0 || stat1 < 0 || waitpid(pid, &status, WNOHANG) != 0) {
      printf("cpu failed: the program ended early\n");
      failed = 1;
    } else {
      printf("cpu %.0f %.1f %.0f\n", stat1 - stat0, sched1 - sched0, wall1 - wall0);
    }
  }

  kill(pid, SIGTERM);
  double killAt = BENCH_nowMs() + 5000;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (BENCH_nowMs() > killAt) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    BENCH_drain(10, start);
  }
  if (BENCH_log) fclose(BENCH_log);
  return failed;
}

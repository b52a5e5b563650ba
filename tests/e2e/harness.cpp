// End-to-end test harness (see harness.h), and the main of every
// end-to-end test binary: it stops the private display at the end.
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "e2e_client.h"

// Runs a program under test on a private X display and lets tests steer and watch it. The first
// use of the display starts Xvfb; a launch then connects the program's output to a pipe, finds its
// window and gives it the focus, keys go in through xdotool, and window grabs come back as 64 by
// 64 colour indices from which counters and save bytes are decoded. The display, the X connection,
// the helper processes and the list of temporary directories belong to the whole process, so the
// tests of one binary share them until main shuts them down. The screen size can be chosen only
// before that first use.
extern char **environ;

namespace {

// A pid of zero or less means that no such helper runs; TEST_killAndReap relies on this and puts
// -1 back.
pid_t TEST_xvfbPid = -1;
pid_t TEST_wmPid = -1;
// Empty until Xvfb has reported its number. A name here also means that the screen geometry can no
// longer change.
std::string TEST_displayName;
std::string TEST_screenGeometry = "1024x768x24";
Display *TEST_x = nullptr;
// Holds the directories made by mkdtemp, not the "run" directories inside them. Taking an entry
// out keeps that directory after shutdown.
std::vector<std::string> TEST_dirsToRemove;
// Numbers the standard error files, so that two launches from one working directory do not
// overwrite each other's.
int TEST_stderrCount = 0;

// Seconds on the monotonic clock: a change of the system time can neither shorten nor stretch a
// deadline.
double TEST_now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// A short pause between two looks at something we are waiting for.
void TEST_pollPause(void) {
  struct timespec t = {0, 10 * 1000 * 1000};
  nanosleep(&t, nullptr);
}

// Starts a helper process that dies with this one (PR_SET_PDEATHSIG), so
// that a test killed by its timeout leaves no display behind.
pid_t TEST_spawnHelper(const std::vector<std::string> &args, int keepFd,
                       const std::vector<std::string> &env) {
  // Taken before the fork, so that the child has a parent pid to compare with.
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died between fork and prctl, no death signal will come any more. The changed
  // parent pid shows it, and the child ends by itself.
  if (getppid() != parent) _exit(127);
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  dup2(null, 2);
  // Drops inherited pipes and the X connection, since a copy left open here could keep a pipe from
  // reaching its end. keepFd survives for Xvfb to write to; -1 keeps none.
  for (int fd = 3; fd < 1024; fd++)
    if (fd != keepFd) close(fd);
  // putenv stores the pointer it is given instead of copying the text, hence the strdup.
  for (const std::string &e : env) putenv(strdup(e.c_str()));
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Waits without a limit, so sig must be one that really ends the process. A second call does
// nothing, as the pid is -1 by then.
void TEST_killAndReap(pid_t *pid, int sig) {
  if (*pid <= 0) return;
  kill(*pid, sig);
  waitpid(*pid, nullptr, 0);
  *pid = -1;
}

// Xlib's default handler ends the process on an error, and a window of the tested program can
// vanish between two requests. With errors swallowed here, callers must look at the return values
// of their Xlib calls.
int TEST_ignoreXErrors(Display *, XErrorEvent *) {
  return 0;
}

// Opens the one shared connection on first use, which also starts Xvfb. Returns null when that
// fails, and the next call tries again.
Display *TEST_xDisplay(void) {
  if (!TEST_x) {
    TEST_x = XOpenDisplay(TEST_display());
    if (TEST_x) {
      XSetErrorHandler(TEST_ignoreXErrors);
      // Held keys must stay plain presses: no repeated press/release pairs.
      XAutoRepeatOff(TEST_x);
      // xdotool talks to the server over its own connection, so the auto-repeat request must have
      // been handled before a key is sent.
      XSync(TEST_x, False);
    }
  }
  return TEST_x;
}

// The environment of a child: ours without the variables the harness sets.
std::vector<std::string> TEST_childEnv(const std::vector<std::string> &extra, bool display) {
  static const char *const owned[] = {
      "DISPLAY=",         "SDL_AUDIODRIVER=",   "SDL_DISKAUDIOFILE=",
      "SDL_VIDEODRIVER=", "SDL_RENDER_DRIVER=", "LSAN_OPTIONS="};
  std::vector<std::string> env;
  std::string lsan;
  for (char **e = environ; *e; e++) {
    std::string entry = *e;
    // The caller's value is saved before the entry is dropped, so that the suppressions can be
    // added to it below; 13 is the length of "LSAN_OPTIONS=".
    if (entry.rfind("LSAN_OPTIONS=", 0) == 0) lsan = entry.substr(13);
    bool skip = false;
    for (const char *o : owned) skip = skip || entry.rfind(o, 0) == 0;
    if (!skip) env.push_back(entry);
  }
  if (display) env.push_back(std::string("DISPLAY=") + TEST_display());
  bool audio = false;
  // The dummy driver is added only if the test names no driver itself, otherwise the environment
  // would hold two entries of that name.
  for (const std::string &e : extra) audio = audio || e.rfind("SDL_AUDIODRIVER=", 0) == 0;
  if (!audio) env.push_back("SDL_AUDIODRIVER=dummy");
  // Under AddressSanitizer the system libraries' own leaks are suppressed.
  std::string supp = std::string(TEST_SOURCE_DIR) + "/tests/lsan.supp";
  // Options are joined by a colon: "a=1" becomes "a=1:suppressions=PATH", while an empty value
  // gets no leading colon.
  if (access(supp.c_str(), R_OK) == 0) lsan += (lsan.empty() ? "" : ":") + ("suppressions=" + supp);
  if (!lsan.empty()) env.push_back("LSAN_OPTIONS=" + lsan);
  for (const std::string &e : extra) env.push_back(e);
  return env;
}

// Runs a tool (xdotool) to its end with the display set; its output goes to
// *out. False when it fails or outlives the deadline.
bool TEST_runTool(const std::vector<std::string> &args, std::string *out,
                  double seconds = TEST_DEADLINE) {
  int fds[2];
  // Both ends close on exec. The tool keeps only the copy made by dup2 on descriptor 1, which does
  // not inherit that flag.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  std::vector<std::string> env = TEST_childEnv({}, true);
  std::vector<char *> envp, argv;
  // These arrays point into the strings of env and args, which must stay unchanged until the spawn
  // has returned.
  for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, read would never report the end of the output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  std::string text;
  double end = TEST_now() + seconds;
  bool timedOut = false;
  for (;;) {
    struct pollfd pfd = {fds[0], POLLIN, 0};
    // Worked out anew in each round, so that output arriving in small pieces cannot extend the
    // deadline. Less than a millisecond left counts as timed out.
    int left = (int)((end - TEST_now()) * 1000);
    if (left <= 0) {
      timedOut = true;
      break;
    }
    if (poll(&pfd, 1, left) <= 0) continue;
    char buf[512];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, (size_t)n);
  }
  close(fds[0]);
  // Must come before waitpid, which would otherwise wait for a tool that hangs.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Handed over after a failure too, so *out may hold partial output; only the return value tells
  // success.
  if (out) *out = text;
  return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Returning 0 keeps nftw going even when one entry could not be removed.
int TEST_removeEntry(const char *path, const struct stat *, int, struct FTW *) {
  remove(path);
  return 0;
}

// The connection closes first, because Xlib ends the process when it finds its server gone. The
// window manager, itself a client of the display, is stopped before Xvfb.
void TEST_shutdown(void) {
  if (TEST_x) {
    XCloseDisplay(TEST_x);
    TEST_x = nullptr;
  }
  TEST_killAndReap(&TEST_wmPid, SIGTERM);
  TEST_killAndReap(&TEST_xvfbPid, SIGTERM);
  // FTW_DEPTH visits the contents before their directory, as remove needs an empty one; FTW_PHYS
  // keeps the walk from following symbolic links.
  for (const std::string &d : TEST_dirsToRemove)
    nftw(d.c_str(), TEST_removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  TEST_dirsToRemove.clear();
}

}  // namespace

// Starts Xvfb on the first call and afterwards returns the stored name. A failed start is reported
// as a test failure and gives "".
const char *TEST_display(void) {
  if (!TEST_displayName.empty()) return TEST_displayName.c_str();
  int fds[2];
  // Without O_CLOEXEC, unlike the other pipes here: Xvfb must inherit the write end across exec
  // under the same number it is told on its command line.
  if (pipe(fds) != 0) return "";
  // -displayfd makes Xvfb take the first free display and tell us which.
  TEST_xvfbPid = TEST_spawnHelper({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                   TEST_screenGeometry, "-nolisten", "tcp", "-noreset"},
                                  fds[1], {});
  // With our copy closed, an Xvfb that dies early ends the pipe, and the loop below stops at once
  // instead of using up the deadline.
  close(fds[1]);
  std::string number;
  double end = TEST_now() + TEST_DEADLINE;
  // Collects the digits up to the newline: the bytes "99\n" give the display name ":99". The poll
  // of 100 ms only sets how often the deadline is looked at.
  while (TEST_now() < end) {
    struct pollfd pfd = {fds[0], POLLIN, 0};
    if (poll(&pfd, 1, 100) <= 0) continue;
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    ADD_FAILURE() << "Xvfb did not start";
    return "";
  }
  TEST_displayName = ":" + number;
  return TEST_displayName.c_str();
}

// Takes effect only if no display has been started yet; afterwards it changes nothing and returns
// false.
bool TEST_setScreenSize(int width, int height) {
  if (!TEST_displayName.empty()) return false;
  TEST_screenGeometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
  return true;
}

void TEST_screenSize(int *width, int *height) {
  Display *x = TEST_xDisplay();
  *width = x ? DisplayWidth(x, DefaultScreen(x)) : 0;
  *height = x ? DisplayHeight(x, DefaultScreen(x)) : 0;
}

// Later calls return at once, so the window manager stays for the remaining tests of the binary.
void TEST_startWindowManager(void) {
  if (TEST_wmPid > 0) return;
  Display *x = TEST_xDisplay();
  TEST_wmPid = TEST_spawnHelper({"openbox"}, -1, {std::string("DISPLAY=") + TEST_display()});
  // The window manager is ready once it manages a window of ours: early in
  // its start it owns WM_S0 and redirects map requests, but a window mapped
  // then can stay unmapped for good. A probe window that is not taken into a
  // frame within a second is replaced by a new one.
  Window root = DefaultRootWindow(x);
  bool managed = false;
  double end = TEST_now() + TEST_DEADLINE;
  while (!managed && TEST_now() < end) {
    Window probe = XCreateSimpleWindow(x, root, 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(x, probe);
    XSync(x, False);
    double tryEnd = TEST_now() + 1.0;
    while (!managed && TEST_now() < tryEnd) {
      Window r, parent, *children = nullptr;
      unsigned count = 0;
      XWindowAttributes a;
      // A window put into a frame gets the frame as its parent instead of the root. It must also
      // be viewable, which requires its ancestors to be mapped too.
      if (XQueryTree(x, probe, &r, &parent, &children, &count)) {
        if (children) XFree(children);
        managed = parent != root && XGetWindowAttributes(x, probe, &a) && a.map_state == IsViewable;
      }
      if (!managed) TEST_pollPause();
    }
    // The probe goes away after each try, successful or not, so that no window of the harness
    // remains on the screen.
    XDestroyWindow(x, probe);
    XSync(x, False);
  }
  EXPECT_TRUE(managed) << "openbox did not start";
}

// Makes a fresh directory with "run" inside it and returns the inner one, leaving the outer one
// free for files beside it. Returns "" when mkdtemp fails.
std::string TEST_makeDir(void) {
  const char *tmp = getenv("TMPDIR");
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tgl-e2e-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a zero
  // byte.
  std::vector<char> name(base.begin(), base.end());
  name.push_back(0);
  if (!mkdtemp(name.data())) return "";
  std::string dir = name.data();
  TEST_dirsToRemove.push_back(dir);
  mkdir((dir + "/run").c_str(), 0700);
  return dir + "/run";
}

// Starts exe in launch.dir with its standard output on a pipe that p then owns. False leaves
// p->pid at -1 and no pipe open. In the fork branch a failed exec does not show here but later, as
// exit status 127.
bool TEST_start(TEST_Program *p, const std::string &exe, const std::vector<std::string> &args,
                const TEST_Launch &launch) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // Standard error goes beside the working directory, for reading after a
  // failure; the working directory holds only what the program writes.
  std::string errFile = launch.dir + "/../stderr-" + std::to_string(++TEST_stderrCount) + ".txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // The actions run in the order they were added. The error file is opened before the change of
  // directory, so a relative launch.dir means the same place for both.
  posix_spawn_file_actions_addchdir_np(&actions, launch.dir.c_str());
  std::vector<std::string> env = TEST_childEnv(launch.env, launch.display);
  // The program sees "ramplet" as its argv[0], whatever the path in exe is.
  std::vector<std::string> all = {"ramplet"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char *> envp, argv;
  for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);
  for (const std::string &a : all) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  int rc = 0;
  // A negative limit means none; 0 is a real limit, under which a file cannot grow at all.
  if (launch.fileSizeLimit < 0) {
    rc = posix_spawn(&p->pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  } else {
    // posix_spawn sets no resource limit: the child sets it before exec.
    p->pid = fork();
    if (p->pid == 0) {
      int in = open("/dev/null", O_RDONLY);
      int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      struct rlimit limit = {(rlim_t)launch.fileSizeLimit, (rlim_t)launch.fileSizeLimit};
      if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(fds[1], 1) < 0 || dup2(err, 2) < 0 ||
          chdir(launch.dir.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(127);
      // As a shell's ulimit -f leaves it: a write past the limit raises
      // SIGXFSZ, which kills a program that does not ignore it.
      signal(SIGXFSZ, SIG_DFL);
      execve(exe.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    if (p->pid < 0) rc = errno;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The program must hold the only write end, so that its exit ends the pipe for TEST_readOutput.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    p->pid = -1;
    return false;
  }
  p->outFd = fds[0];
  return true;
}

// Reads what output is there, waiting at most ms; false once it is closed.
static bool TEST_readOutput(TEST_Program *p, int ms) {
  if (p->outFd < 0) return false;
  struct pollfd pfd = {p->outFd, POLLIN, 0};
  // Silence within ms is not the end of the output, hence true; callers keep their own deadlines.
  if (poll(&pfd, 1, ms) <= 0) return true;
  char buf[4096];
  ssize_t n = read(p->outFd, buf, sizeof buf);
  // Closing sets outFd to -1, so every later call returns false without waiting.
  if (n <= 0) {
    close(p->outFd);
    p->outFd = -1;
    return false;
  }
  p->pending.append(buf, (size_t)n);
  size_t nl;
  // Moves complete lines out of pending: after "ab\ncd" the line "ab" is stored and "cd" waits for
  // its newline. A last piece without a newline never becomes a line.
  while ((nl = p->pending.find('\n')) != std::string::npos) {
    p->lines.push_back(p->pending.substr(0, nl));
    p->pending.erase(0, nl + 1);
  }
  return true;
}

// Hands out each line once by advancing p->nextLine. The lines themselves stay in p->lines, so
// that TearDown can print all of them. A line already read is returned even if no time is left.
bool TEST_nextLine(TEST_Program *p, std::string *line, double seconds) {
  double end = TEST_now() + seconds;
  while (p->nextLine >= p->lines.size()) {
    int left = (int)((end - TEST_now()) * 1000);
    if (left <= 0 || !TEST_readOutput(p, left)) break;
  }
  if (p->nextLine >= p->lines.size()) return false;
  *line = p->lines[p->nextLine++];
  return true;
}

::testing::AssertionResult TEST_expectLines(TEST_Program *p,
                                            const std::vector<std::string> &expected) {
  // Stops at the first difference. The line that did not match has been consumed, and a later call
  // goes on behind it.
  for (const std::string &want : expected) {
    std::string got;
    if (!TEST_nextLine(p, &got))
      return ::testing::AssertionFailure() << "no line \"" << want << "\" in the output";
    if (got != want)
      return ::testing::AssertionFailure()
             << "output line \"" << got << "\" where \"" << want << "\" was expected";
  }
  return ::testing::AssertionSuccess();
}

// Returns the exit code, or 128 plus the signal number if a signal ended the program, so 137 after
// SIGKILL. Once reaped, the stored status is returned again. At the deadline the program is killed
// and the result is -1.
int TEST_waitExit(TEST_Program *p, double seconds) {
  if (p->pid <= 0) return p->status;
  double end = TEST_now() + seconds;
  while (TEST_now() < end) {
    int status;
    pid_t r = waitpid(p->pid, &status, WNOHANG);
    if (r == p->pid) {
      p->pid = -1;
      p->status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return p->status;
    }
    // Keep the pipe drained while waiting, so the program never blocks.
    if (!TEST_readOutput(p, 5)) TEST_pollPause();
  }
  TEST_stop(p);
  return -1;
}

// Reads until the pipe closes or a wait for the next line runs out. That wait is the full deadline
// while the program has not been reaped and one second afterwards.
std::vector<std::string> TEST_remainingLines(TEST_Program *p) {
  std::vector<std::string> rest;
  std::string line;
  while (TEST_nextLine(p, &line, p->pid > 0 ? TEST_DEADLINE : 1.0)) rest.push_back(line);
  return rest;
}

// Kills, reaps and closes, and may be called again at no cost. Lines read before stay available,
// but output still in the pipe is lost.
void TEST_stop(TEST_Program *p) {
  if (p->pid > 0) {
    kill(p->pid, SIGKILL);
    waitpid(p->pid, nullptr, 0);
    p->pid = -1;
  }
  if (p->outFd >= 0) {
    close(p->outFd);
    p->outFd = -1;
  }
}

bool TEST_findWindow(TEST_Program *p) {
  Display *x = TEST_xDisplay();
  if (!x) return false;
  std::string out;
  // By process as well as name: two copies may run at once. xdotool fails
  // when a window (another run's, just closed) goes away while it walks the
  // window tree, and SDL2 may replace its first window by a new one (for
  // the renderer's visual) while it starts: the search is made again until
  // a window that exists is mapped, or the deadline.
  double end = TEST_now() + TEST_DEADLINE;
  XWindowAttributes a;
  bool viewable = false;
  while (!viewable && TEST_now() < end) {
    if (!TEST_runTool({"xdotool", "search", "--sync", "--all", "--pid", std::to_string(p->pid),
                       "--name", "^" + p->game + "( \\(paused\\))?$"},
                      &out, end - TEST_now())) {
      TEST_pollPause();
      continue;
    }
    // The output may list several windows, one per line; strtoul stops at the first newline and so
    // takes the first.
    p->window = strtoul(out.c_str(), nullptr, 10);
    // Keys reach the window only while it is mapped and has the focus.
    while (p->window && !viewable && TEST_now() < end) {
      // The window went away after the search. Leaving only the inner loop makes the outer one
      // search again.
      if (!XGetWindowAttributes(x, p->window, &a)) break;
      viewable = a.map_state == IsViewable;
      if (!viewable) TEST_pollPause();
    }
  }
  if (!p->window) {
    ADD_FAILURE() << "no window named " << p->game << " appeared";
    return false;
  }
  if (!viewable) {
    Status got = XGetWindowAttributes(x, p->window, &a);
    ADD_FAILURE() << "the window " << out << " was never mapped (attributes " << got << ", state "
                  << a.map_state << ", window manager "
                  << (TEST_wmPid > 0
                          ? (waitpid(TEST_wmPid, nullptr, WNOHANG) == 0 ? "running" : "gone")
                          : "none")
                  << ")";
    return false;
  }
  return TEST_focusWindow(p->window);
}

// Asks for the focus and reads it back until both agree: the server refuses the request for a
// window that is not viewable, the error is swallowed, and a window manager may move the focus
// itself.
bool TEST_focusWindow(unsigned long window) {
  Display *x = TEST_xDisplay();
  double end = TEST_now() + TEST_DEADLINE;
  while (x && TEST_now() < end) {
    XSetInputFocus(x, window, RevertToParent, CurrentTime);
    XSync(x, False);
    Window focus;
    int revert;
    XGetInputFocus(x, &focus, &revert);
    if (focus == window) return true;
    TEST_pollPause();
  }
  ADD_FAILURE() << "the window did not take the keyboard focus";
  return false;
}

bool TEST_windowSize(unsigned long window, int *width, int *height) {
  Display *x = TEST_xDisplay();
  XWindowAttributes a;
  if (!x || !XGetWindowAttributes(x, window, &a)) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

bool TEST_windowIcon(unsigned long window, int *width, int *height, std::vector<uint8_t> *icon) {
  Display *x = TEST_xDisplay();
  if (!x) return false;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = nullptr;
  // The length limit counts 32-bit units, so up to 4 MiB are read, starting at the beginning of
  // the property.
  if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      !data)
    return false;
  // Xlib hands 32-bit items out as longs: the width, the height, then one
  // ARGB value per pixel.
  const unsigned long *items = (const unsigned long *)data;
  bool ok = type == XA_CARDINAL && format == 32 && count >= 2;
  if (ok) {
    *width = (int)(items[0] & 0xFFFFFFFFul);
    *height = (int)(items[1] & 0xFFFFFFFFul);
    // The property must hold exactly one image: for 24 by 24 pixels that is 2 + 576 = 578 items. A
    // second size behind it makes this false.
    ok = count == 2 + (unsigned long)*width * (unsigned long)*height;
  }
  icon->clear();
  for (unsigned long i = 2; ok && i < count; i++) {
    unsigned long argb = items[i] & 0xFFFFFFFFul;
    // One pixel that is not fully opaque makes the result false, although its colour is still
    // stored.
    ok = (argb >> 24) == 0xFF;
    icon->push_back(TEST_indexFromRgb((uint8_t)(argb >> 16), (uint8_t)(argb >> 8), (uint8_t)argb));
  }
  XFree(data);
  return ok;
}

// The key stays down after xdotool has ended, until TEST_keyUp releases it; the display is shared,
// so a forgotten key reaches the next test.
bool TEST_keyDown(const std::string &key) {
  return TEST_runTool({"xdotool", "keydown", key}, nullptr);
}
bool TEST_keyUp(const std::string &key) {
  return TEST_runTool({"xdotool", "keyup", key}, nullptr);
}
bool TEST_tapKey(const std::string &key) {
  return TEST_runTool({"xdotool", "keydown", key, "keyup", key}, nullptr);
}

// Sends the request that a window manager sends for its close button, so the program ends by its
// own code. True means that the event was sent, not that the program reacted.
bool TEST_closeWindow(unsigned long window) {
  Display *x = TEST_xDisplay();
  if (!x) return false;
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(x, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  Status ok = XSendEvent(x, window, False, NoEventMask, &e);
  XSync(x, False);
  return ok != 0;
}

// Position of the lowest set bit of a channel mask.
static int TEST_maskShift(unsigned long mask) {
  // 0xFF0000 gives 16 and 0xFF gives 0. An empty mask also gives 0, as the loop would otherwise
  // never find a set bit.
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return shift;
}

// Reads the bar in the bottom rows and returns its white part in thousandths, or -1 if the picture
// shows no such bar. In a picture 512 pixels wide, 128 white pixels in every row of the bar give
// 250.
int TEST_loadingBarShare(const TEST_Picture &p) {
  if (p.width <= 0 || p.height <= 0) return -1;
  auto pixel = [&](int x, int y) { return &p.rgb[((size_t)y * (size_t)p.width + (size_t)x) * 3]; };
  auto is = [&](int x, int y, uint8_t v) {
    const uint8_t *c = pixel(x, y);
    return c[0] == v && c[1] == v && c[2] == v;
  };
  // A sixteenth of the height but at least 2 rows: 32 rows at a height of 512, 2 rows at a height
  // of 20.
  int bar = p.height / 16 > 2 ? p.height / 16 : 2;
  int split = -1;
  for (int y = p.height - bar; y < p.height; y++) {
    int white = 0;
    while (white < p.width && is(white, y, 255)) white++;
    // One pixel of another colour is allowed where white meets grey; from there on every pixel
    // must be 36, 36, 36.
    int grey = white < p.width && !is(white, y, 36) ? white + 1 : white;
    for (int x = grey; x < p.width; x++)
      if (!is(x, y, 36)) return -1;
    if (split >= 0 && split != white) return -1;
    split = white;
  }
  // A full bar has no grey left to tell it from a white picture, so a white centre rules it out.
  if (split == p.width && is(p.width / 2, p.height / 2, 255)) return -1;
  return (int)((long)split * 1000 / p.width);
}

bool TEST_grabWindow(unsigned long window, TEST_Picture *picture) {
  Display *x = TEST_xDisplay();
  int w, h;
  if (!x || !TEST_windowSize(window, &w, &h)) return false;
  // The server refuses this for a window that is unmapped or partly off the screen. The result is
  // then null, and *picture keeps its old contents.
  XImage *image = XGetImage(x, window, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return false;
  int rs = TEST_maskShift(image->red_mask), gs = TEST_maskShift(image->green_mask),
      bs = TEST_maskShift(image->blue_mask);
  picture->width = w;
  picture->height = h;
  picture->rgb.resize((size_t)w * (size_t)h * 3);
  // For 32-bit pixels in little-endian order the bytes can be read straight from the row; other
  // layouts take the slower XGetPixel.
  bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int yy = 0; yy < h; yy++) {
    const uint8_t *row = (const uint8_t *)image->data + (size_t)yy * (size_t)image->bytes_per_line;
    for (int xx = 0; xx < w; xx++) {
      unsigned long px;
      if (direct) {
        const uint8_t *b = row + 4 * (size_t)xx;
        px = (unsigned long)b[0] | ((unsigned long)b[1] << 8) | ((unsigned long)b[2] << 16) |
             ((unsigned long)b[3] << 24);
      } else {
        px = XGetPixel(image, xx, yy);
      }
      uint8_t *o = &picture->rgb[((size_t)yy * (size_t)w + (size_t)xx) * 3];
      o[0] = (uint8_t)((px & image->red_mask) >> rs);
      o[1] = (uint8_t)((px & image->green_mask) >> gs);
      o[2] = (uint8_t)((px & image->blue_mask) >> bs);
    }
  }
  XDestroyImage(image);
  return true;
}

// Packs the top 3 bits of red, 3 of green and 2 of blue into one byte: (255, 128, 64) gives 0xE0 +
// 0x10 + 0x01 = 0xF1.
uint8_t TEST_indexFromRgb(uint8_t r, uint8_t g, uint8_t b) {
  return (uint8_t)((r & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6));
}

std::vector<uint8_t> TEST_consoleScreen(const TEST_Picture &picture) {
  std::vector<uint8_t> screen(64 * 64, 0);
  if (picture.width <= 0 || picture.height <= 0) return screen;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      // Samples the middle of each of the 64 by 64 squares, away from edges that scaling may
      // alter. At a width of 512, x = 0 reads column 4 and x = 63 reads column 508; the result
      // stays below the width for any size.
      int px = (2 * x + 1) * picture.width / 128, py = (2 * y + 1) * picture.height / 128;
      const uint8_t *c = &picture.rgb[((size_t)py * (size_t)picture.width + (size_t)px) * 3];
      screen[(size_t)(y * 64 + x)] = TEST_indexFromRgb(c[0], c[1], c[2]);
    }
  return screen;
}

std::vector<uint8_t> TEST_topRows(const std::vector<uint8_t> &screen, int rows) {
  size_t n = (size_t)rows * 64;
  // More rows than the screen has are cut to the whole screen, so an empty screen gives an empty
  // result.
  return std::vector<uint8_t>(screen.begin(), screen.begin() + (long)std::min(n, screen.size()));
}

bool TEST_waitUntil(const std::function<bool()> &check, double seconds) {
  double end = TEST_now() + seconds;
  for (;;) {
    // Checked before the clock, so the condition is tried at least once even with zero seconds.
    if (check()) return true;
    if (TEST_now() >= end) return false;
    TEST_pollPause();
  }
}

bool TEST_waitScreen(unsigned long window,
                     const std::function<bool(const std::vector<uint8_t> &)> &check,
                     std::vector<uint8_t> *screen, double seconds) {
  double end = TEST_now() + seconds;
  std::vector<uint8_t> s;
  do {
    TEST_Picture picture;
    // A failed grab is simply tried again, since the window may be changing its state just then.
    if (TEST_grabWindow(window, &picture)) {
      s = TEST_consoleScreen(picture);
      if (check(s)) {
        if (screen) *screen = s;
        return true;
      }
    }
    TEST_pollPause();
  } while (TEST_now() < end);
  // After a timeout the caller gets the last screen seen, which is empty if no grab succeeded; the
  // decoders below need all 4096 entries.
  if (screen) *screen = s;
  return false;
}

// Set bits count only in the exact colour of the counter: white at x = 0 and x = 2 alone gives 5.
// The screen must show the test client's picture.
uint32_t TEST_e2eFrame(const std::vector<uint8_t> &screen) {
  uint32_t frame = 0;
  for (int i = 0; i < TEST_E2E_FRAME_BITS; i++)
    if (screen[(size_t)(TEST_E2E_FRAME_ROW * 64 + i)] == TEST_E2E_FRAME_COLOR) frame |= 1u << i;
  return frame;
}

uint8_t TEST_e2eButton(const std::vector<uint8_t> &screen, uint8_t button) {
  uint8_t value = 0;
  for (int i = 0; i < 8; i++)
    if (screen[(size_t)((TEST_E2E_BUTTON_ROW + button) * 64 + i)] == TEST_E2E_BUTTON_COLOR)
      value = (uint8_t)(value | (1 << i));
  return value;
}

// Save bytes stand upright: index picks the column and bit j is j rows below the first save row.
uint8_t TEST_e2eSaveByte(const std::vector<uint8_t> &screen, uint8_t index) {
  uint8_t value = 0;
  for (int j = 0; j < 8; j++)
    if (screen[(size_t)((TEST_E2E_SAVE_ROW + j) * 64 + index)] == TEST_E2E_SAVE_COLOR)
      value = (uint8_t)(value | (1 << j));
  return value;
}

bool TEST_waitFramesPass(unsigned long window, uint32_t frames) {
  std::vector<uint8_t> first;
  // The first screen that can be grabbed is accepted as it is and only supplies the starting frame
  // number.
  if (!TEST_waitScreen(
          window, [](const std::vector<uint8_t> &) { return true; }, &first))
    return false;
  uint32_t start = TEST_e2eFrame(first);
  return TEST_waitScreen(
      window, [&](const std::vector<uint8_t> &s) { return TEST_e2eFrame(s) >= start + frames; });
}

// A missing and an empty file both give ""; only *exists tells them apart.
std::string TEST_readFile(const std::string &path, bool *exists) {
  FILE *f = fopen(path.c_str(), "rb");
  if (exists) *exists = f != nullptr;
  if (!f) return "";
  std::string bytes;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  fclose(f);
  return bytes;
}

void TEST_writeFile(const std::string &path, const std::string &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  // The assertion leaves this function only, and the caller goes on unless it checks for the fatal
  // failure itself.
  ASSERT_NE(f, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

bool TEST_fileExists(const std::string &path) {
  return access(path.c_str(), F_OK) == 0;
}

// Waits for the name to appear, not for the contents: the program may still be writing when this
// returns true.
bool TEST_waitFile(const std::string &path, double seconds) {
  double end = TEST_now() + seconds;
  while (!TEST_fileExists(path)) {
    if (TEST_now() >= end) return false;
    TEST_pollPause();
  }
  return true;
}

std::vector<std::string> TEST_listDir(const std::string &dir, const std::string &prefix) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  if (!d) return names;
  while (struct dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != ".." && name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  closedir(d);
  // readdir gives no particular order; sorted names can be compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Accepts just the plain form: P6, three numbers, 255 as the largest value, no comment lines.
// *picture changes only on success.
bool TEST_readPpm(const std::string &path, TEST_Picture *picture) {
  bool exists;
  std::string bytes = TEST_readFile(path, &exists);
  if (!exists || bytes.compare(0, 2, "P6") != 0) return false;
  size_t at = 2;
  int fields[3];
  for (int &field : fields) {
    while (at < bytes.size() && isspace((unsigned char)bytes[at])) at++;
    size_t start = at;
    while (at < bytes.size() && isdigit((unsigned char)bytes[at])) at++;
    if (at == start) return false;
    field = atoi(bytes.substr(start, at - start).c_str());
  }
  // Exactly one whitespace byte separates the header from the pixels.
  if (at >= bytes.size() || !isspace((unsigned char)bytes[at]) || fields[2] != 255) return false;
  at++;
  size_t size = (size_t)fields[0] * (size_t)fields[1] * 3;
  // Bytes missing or left over both fail: a picture of 64 by 64 needs exactly 12288.
  if (bytes.size() - at != size) return false;
  picture->width = fields[0];
  picture->height = fields[1];
  picture->rgb.assign(bytes.begin() + (long)at, bytes.end());
  return true;
}

std::string TEST_screenshotName(uint32_t frame) {
  char name[32];
  // Only the low 16 bits of the frame enter the name, so frame 0x12345 gives ramplet_2345.ppm and
  // names repeat after 65536 frames.
  snprintf(name, sizeof name, "ramplet_%04x.ppm", (unsigned)(frame & 0xFFFF));
  return name;
}

std::string TEST_demoLine(uint32_t frame, uint8_t buttons) {
  char line[16];
  // Frame 255 with buttons 3 gives "000000ff 03" and a newline. That is 12 characters and the
  // ending zero at most, which fits into line.
  snprintf(line, sizeof line, "%08x %02x\n", (unsigned)frame, (unsigned)buttons);
  return line;
}

void TEST_E2E::SetUp() {
  dir = TEST_makeDir();
  ASSERT_FALSE(dir.empty());
}

// Escape stays down until the program has ended and is released afterwards, so that the next
// program on this display does not find it held. With onlyLine the ending line must be the only
// unread one, otherwise just the last.
void TEST_E2E::quit(bool onlyLine) {
  ASSERT_TRUE(TEST_keyDown("Escape"));
  EXPECT_EQ(TEST_waitExit(&program), 0);
  TEST_keyUp("Escape");
  std::vector<std::string> rest = TEST_remainingLines(&program);
  if (onlyLine) {
    EXPECT_EQ(rest, std::vector<std::string>{"ending " + game});
  } else {
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), "ending " + game);
  }
}

// Lets one test launch again in the same directory; the fresh TEST_Program also forgets the old
// lines and status.
void TEST_E2E::reset() {
  TEST_stop(&program);
  program = TEST_Program();
}

void TEST_E2E::TearDown() {
  if (HasFailure()) {
    // Besides telling whether the program had ended, this wait collects its pending output for the
    // listing below.
    int status = TEST_waitExit(&program, 0.5);
    printf("the program %s; its output:\n", status < 0 ? "was still running" : "had ended");
    for (const std::string &line : program.lines) printf("  %s\n", line.c_str());
  }
  TEST_stop(&program);
  if (HasFailure()) {
    printf("kept the working directory %s (standard error beside it)\n", dir.c_str());
    // Cuts the 4 characters of "/run" to get the directory on the removal list, and takes it off
    // so that shutdown leaves the files in place.
    std::string parent = dir.substr(0, dir.size() - 4);
    TEST_dirsToRemove.erase(std::remove(TEST_dirsToRemove.begin(), TEST_dirsToRemove.end(), parent),
                            TEST_dirsToRemove.end());
  }
}

bool TEST_E2E::launch(const std::string &exe, const std::vector<std::string> &args,
                      const std::vector<std::string> &env, bool window, long fileSizeLimit) {
  TEST_Launch settings;
  settings.dir = dir;
  settings.env = env;
  settings.fileSizeLimit = fileSizeLimit;
  if (!TEST_start(&program, exe, args, settings)) return false;
  // Must be set before TEST_findWindow, which searches for the window by this name.
  program.game = game;
  return !window || TEST_findWindow(&program);
}

int main(int argc, char **argv) {
  // Writing to a pipe or connection whose other end has gone then returns an error instead of
  // ending the whole test run.
  signal(SIGPIPE, SIG_IGN);
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  TEST_shutdown();
  return result;
}

// Uses a volume key as a round trip: once its line has arrived, the program is known to have
// handled input up to that key. The direction alternates, so the volume goes back and forth
// instead of drifting to one end.
void TEST_E2E_Game::pass() {
  const char *key = up ? "i" : "u";
  ASSERT_TRUE(TEST_keyDown(key));
  ASSERT_TRUE(TEST_expectLines(&program, {up ? "volume +" : "volume -"}));
  ASSERT_TRUE(TEST_keyUp(key));
  up = !up;
}

void TEST_E2E_Game::press(const char *key) {
  ASSERT_TRUE(TEST_keyDown(key));
  // The round trip while the key is down makes sure the program was still reading input before the
  // release; the one after the release does the same for that.
  pass();
  ASSERT_TRUE(TEST_keyUp(key));
  pass();
}

void TEST_E2E_Game::pause(const char *message) {
  ASSERT_TRUE(TEST_keyDown("p"));
  // The key is released only after the program has printed the message, so the press cannot be too
  // short to be noticed.
  ASSERT_TRUE(TEST_expectLines(&program, {message}));
  ASSERT_TRUE(TEST_keyUp("p"));
}

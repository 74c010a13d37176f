// Another program run to its end: started from an argument vector, its standard streams redirected,
// in the foreground of the user's terminal, and waited for.
//
// The child gets a process group of its own and, when this program has a controlling terminal, that
// group becomes the terminal's foreground group until the child ends: the terminal's Ctrl-C then
// ends the child only. SIGTTOU is ignored while this program takes the foreground back.
//
// The wait for the child also watches for an end signal and for the terminal hanging up (which
// in its own process group the child may never notice): either ends the wait at once, the child's
// group gets the signal (SIGHUP for the hang-up), and this program ends as the signal says.
#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/crash.h"

extern char** environ;

namespace wrf {
namespace {

// The redirections' files, opened before the child starts so that a failure is known here.
struct OpenedRedirect {
  int stream;
  int fd;
};

class OpenedRedirects {
 public:
  ~OpenedRedirects() {
    for (const OpenedRedirect& r : opened_) ::close(r.fd);
  }
  // The errno of the first file that cannot be opened; 0 when all opened.
  int Open(const std::vector<StreamRedirect>& redirects) {
    for (const StreamRedirect& r : redirects) {
      int flags = r.stream == 0 ? O_RDONLY : O_WRONLY | O_CREAT | (r.append ? O_APPEND : O_TRUNC);
      int fd = ::open(r.path.c_str(), flags | O_CLOEXEC, 0666);
      if (fd < 0) return errno;
      opened_.push_back({r.stream, fd});
    }
    return 0;
  }
  const std::vector<OpenedRedirect>& opened() const { return opened_; }

 private:
  std::vector<OpenedRedirect> opened_;
};

// Only async-signal-safe calls between fork and exec.
// A failed exec reports its errno through `report`, which closes by itself when the exec works.
[[noreturn]] void StartChild(const std::vector<char*>& argv, const std::string& path,
                             const std::vector<OpenedRedirect>& redirects, int report) {
  ::setpgid(0, 0);
  for (int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGHUP, SIGTERM, SIGWINCH})
    ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const OpenedRedirect& r : redirects) ::dup2(r.fd, r.stream);
  ::execve(path.c_str(), argv.data(), environ);
  int error = errno;
  [[maybe_unused]] ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// Hands the terminal's foreground to `group`; gives back what held it before, -1 without a terminal.
pid_t GiveForeground(int tty, pid_t group) {
  if (tty < 0) return -1;
  pid_t before = ::tcgetpgrp(tty);
  if (before < 0) return -1;
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGTTOU, &ignore, &previous);
  ::tcsetpgrp(tty, group);
  ::sigaction(SIGTTOU, &previous, nullptr);
  return before;
}

// Waits until the child ends; the signal that ends the wait first (an end signal, or SIGHUP when
// the terminal hangs up) is given to the child's group and returned; 0 when the child ended.
int WaitForChild(pid_t child, int tty, int& status) {
  const int childFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  for (;;) {
    pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR)) break;
    // Without a pidfd (an old kernel) the child is looked at every 50 ms.
    pollfd fds[3] = {{EndSignalFd(), POLLIN, 0}, {tty, 0, 0}, {childFd, POLLIN, 0}};
    ::poll(fds, 3, childFd >= 0 ? -1 : 50);
    int signal = PendingEndSignal();
    if (signal == 0 && (fds[1].revents & (POLLHUP | POLLERR))) signal = SIGHUP;
    if (signal != 0) {
      ::kill(-child, signal);
      if (childFd >= 0) ::close(childFd);
      return signal;
    }
  }
  if (childFd >= 0) ::close(childFd);
  return 0;
}

bool IsRegularAnd(const std::string& path, int mode) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), mode) == 0;
}

}  // namespace

ChildResult RunChild(const ChildProgram& program) {
  OpenedRedirects redirects;
  if (int error = redirects.Open(program.redirects)) return {ChildResult::Kind::kRedirectFailed, error};
  if (!IsExecutableFile(program.path)) return {ChildResult::Kind::kNotStarted, ENOENT};

  std::vector<std::string> arguments = program.arguments;
  if (arguments.empty()) arguments.push_back(program.path);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {ChildResult::Kind::kNotStarted, errno};
  int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0) ::tcflush(tty, TCIFLUSH);  // keys typed before it starts are not the child's
  pid_t child = ::fork();
  if (child < 0) {
    int error = errno;
    for (int fd : {report[0], report[1], tty})
      if (fd >= 0) ::close(fd);
    return {ChildResult::Kind::kNotStarted, error};
  }
  if (child == 0) StartChild(argv, program.path, redirects.opened(), report[1]);
  ::close(report[1]);

  ::setpgid(child, child);  // also here, so the group exists before the terminal is given to it
  pid_t foreground = GiveForeground(tty, child);
  int status = 0;
  const int endedBy = WaitForChild(child, tty, status);
  if (foreground >= 0) GiveForeground(tty, foreground);
  if (tty >= 0) ::close(tty);
  if (endedBy != 0) {
    ::close(report[0]);
    RaiseEndSignal(endedBy);
  }
  int execError = 0;
  ssize_t got;
  while ((got = ::read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);

  if (got == sizeof execError) return {ChildResult::Kind::kNotStarted, execError};
  if (WIFSIGNALED(status)) return {ChildResult::Kind::kSignalled, WTERMSIG(status)};
  return {ChildResult::Kind::kExited, WEXITSTATUS(status)};
}

bool IsExecutableFile(const std::string& path) { return IsRegularAnd(path, X_OK); }
bool IsReadableFile(const std::string& path) { return IsRegularAnd(path, R_OK); }

bool IsWritableDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace wrf

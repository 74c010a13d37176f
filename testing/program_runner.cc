// Runs a built program as a child process and collects what it printed.
#include "testing/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

// Starts a program as a child process, feeds its standard input from a string and collects what it
// writes until its output pipes close. Run does the work: it settles the user, path and
// environment, forks, serves the pipes from one poll loop and then takes the exit status. RunIn
// and RunWithConfigurationIn only fill in a ProgramRun and pass it on. The child's environment
// starts from this process's own, read through environ, with some entries dropped or replaced.
extern char** environ;

namespace wrf::testing {

std::vector<std::string> ProgramResult::Lines() const {
  std::vector<std::string> lines;
  std::string line;
  for (char c : output) {
    if (c == '\n') {
      // Only a CR right before the LF goes: "a\r\nb" gives "a" and "b", and an empty line stays as
      // an empty string.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  // A last line with no line end still counts; output that ends in LF adds no empty line after it.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

ProgramResult RunWithConfigurationIn(const std::string& directory, const std::string& program,
                                     const std::vector<std::string>& arguments, const std::string& input,
                                     bool unprivileged) {
  // The braces fill ProgramRun in its declared order: program, arguments, environment, input,
  // directory. A field put in between would shift these values.
  ProgramRun run{program, arguments, {"WRFCFG=" + directory + "/WRENFLD.CFG"}, input, directory};
  run.unprivileged = unprivileged;
  return Run(run);
}

bool ProgramResult::HasLineStartingWith(const std::string& text) const {
  for (const std::string& line : Lines())
    if (line.starts_with(text)) return true;
  return false;
}

std::string BuiltProgram(const std::string& name) {
#ifdef WRF_BIN_DIR
  return std::string(WRF_BIN_DIR) + "/" + name;
#else
  return name;
#endif
}

std::optional<UserIds> UnprivilegedUser() {
  if (::geteuid() != 0) return UserIds{::geteuid(), ::getegid()};
  const passwd* nobody = ::getpwnam("nobody");
  // A "nobody" with user id 0 would still be root, so it counts as none.
  if (nobody == nullptr || nobody->pw_uid == 0) return std::nullopt;
  return UserIds{nobody->pw_uid, nobody->pw_gid};
}

ProgramResult Run(const ProgramRun& run) {
  const std::optional<UserIds> user = run.unprivileged ? UnprivilegedUser() : std::nullopt;
  // Thrown before any pipe or child exists, so nothing has to be undone.
  if (run.unprivileged && !user) throw std::runtime_error("no unprivileged user to run as");
  // A name without a slash is looked up among the built programs. A relative path with a slash is
  // resolved by execve after the chdir, so it counts from run.directory.
  std::string path = run.program.find('/') == std::string::npos ? BuiltProgram(run.program) : run.program;
  std::vector<std::string> env;
  // Compares names up to the "=", so "XDG_STATE_HOME=" and a whole NAME=VALUE entry work alike as
  // the argument.
  auto overridden = [&](std::string_view entry) {
    std::string_view name = entry.substr(0, entry.find('='));
    for (const auto& extra : run.environment)
      if (std::string_view(extra).substr(0, extra.find('=')) == name) return true;
    return false;
  };
  for (char** e = environ; *e; ++e) {
    // The child must not find a configuration by accident; an extra entry replaces the inherited one.
    if (std::strncmp(*e, "WRFCFG=", 7) == 0 || std::strncmp(*e, "XDG_STATE_HOME=", 15) == 0 || overridden(*e)) continue;
    env.emplace_back(*e);
  }
  for (const auto& extra : run.environment) env.push_back(extra);
  // Kept files go beside the configuration unless a test names a state place:
  // no directory can be made under /dev/null, so the user's own stays untouched.
  if (!overridden("XDG_STATE_HOME=")) env.push_back("XDG_STATE_HOME=/dev/null/state");
  // Made before the fork: a child of a process with other threads may not
  // allocate, as another thread may have held the allocator's lock.
  std::vector<char*> argv{path.data()};
  for (const auto& a : run.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // Taken only once env is complete: a later push_back could move the strings and leave these
  // pointers dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Close-on-exec shuts the original pipe ends in the child, while the dup2 copies on 0, 1 and 2
  // stay open. Otherwise the child would hold the write end of its own input and never see it end.
  int in[2], out[2], err[2] = {-1, -1};
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (run.separateErrors && ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();  // no controlling terminal: /dev/tty cannot be opened
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(run.separateErrors ? err[1] : out[1], 2);
    // Groups go first, then the group id, then the user id: after setuid the process may no longer
    // change the others.
    if (user && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
      ::_exit(125);
    // Entered after the change of user, so that user's permissions decide whether the directory
    // can be reached.
    if (!run.directory.empty() && ::chdir(run.directory.c_str()) != 0) ::_exit(126);
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // While the parent held a write end, reading that pipe would never report its end.
  if (err[1] >= 0) ::close(err[1]);
  ProgramResult result;
  std::size_t inputSent = 0;
  // With no input the pipe closes at once, and the child reads end of file on its first try.
  if (run.input.empty()) {
    ::close(in[1]);
    in[1] = -1;
  }
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  if (err[0] >= 0) ::fcntl(err[0], F_SETFL, O_NONBLOCK);
  if (in[1] >= 0) ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  // Reads what is there; false once the pipe is closed.
  auto drain = [](int& fd, std::string& into) {
    char buffer[4096];
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
    if (got > 0 || (got < 0 && errno == EAGAIN)) return;
    ::close(fd);
    fd = -1;
  };
  // The output pipes' closing ends the loop, not the child's exit, so output still in a pipe is
  // read first.
  while (out[0] >= 0 || err[0] >= 0) {
    // poll skips negative descriptors, so a closed or unused pipe keeps its place in the array as
    // -1.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    // The 30 seconds start anew with each poll: they bound a silence, not the whole run.
    int n = ::poll(fds, 3, 30000);
    if (n <= 0) break;
    if (fds[0].revents) drain(out[0], result.output);
    if (fds[1].revents) drain(err[0], result.errors);
    if (in[1] >= 0 && fds[2].revents) {
      // A write may take only part of the input; inputSent marks where the next one goes on.
      // Output is read between writes, so a child that prints while it is being fed does not stall
      // on a full pipe.
      ssize_t sent = ::write(in[1], run.input.data() + inputSent, run.input.size() - inputSent);
      if (sent > 0) inputSent += static_cast<std::size_t>(sent);
      if (sent < 0 || inputSent == run.input.size()) {
        ::close(in[1]);
        in[1] = -1;
      }
    }
  }
  for (int fd : {in[1], out[0], err[0]})
    if (fd >= 0) ::close(fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

ProgramResult RunIn(const std::string& directory, const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& input) {
  ProgramRun run;
  run.program = program;
  run.arguments = arguments;
  run.input = input;
  run.directory = directory;
  return Run(run);
}

}  // namespace wrf::testing

// Work files as runs that were killed leave them, for the tests of what a later run takes up.
#include "testing/dead_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"

namespace wrf::testing {

pid_t EndedProcess() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  // The wait above has reaped the child; until then it would still hold its id as a zombie.
  return pid;
}

std::string KeptBlockOfDeadRun(const std::string& file, std::uint64_t cutAt, const std::string& block) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    files::TextWriter writer;
    std::string name;
    if (files::CreateTiedWorkFile(file, "tear", writer, &name) == files::kOk) {
      writer.Write(std::to_string(cutAt) + "\n" + block);
      // The name is sent only after a successful close, so a failure at any step reaches the
      // parent as an empty name.
      if (writer.Close() == files::kOk) (void)!::write(pipeFds[1], name.data(), name.size());
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string name;
  char chunk[512];
  // Reading ends when no write end is open, which is why the parent closes its own first.
  for (ssize_t got; (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
    name.append(chunk, static_cast<std::size_t>(got));
  ::close(pipeFds[0]);
  ::waitpid(pid, nullptr, 0);
  return name.empty() ? name : std::filesystem::absolute(name).lexically_normal().string();
}

std::string DeadRunBlockName(const std::string& file) {
  // For REPLY.MSG in /tmp/x this gives /tmp/x/.REPLY.MSG.tear; the name is only composed, not
  // looked up on disk.
  const std::filesystem::path path = std::filesystem::absolute(file);
  return (path.parent_path() / ("." + path.filename().string() + ".tear")).string();
}

}  // namespace wrf::testing

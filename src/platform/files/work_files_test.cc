// Work files: unique per run, named for their process within NAME_MAX, and found again once that process is gone.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Both names carry this same process id, so only the 16 random digits tell them apart; a name
// already taken makes the exclusive create fail, and another is drawn.
TEST(WorkFiles, TwoRunsNeverShareOne) {
  TempDir dir;
  WriteFile(dir / "msg", "a\n");
  TextWriter first, second;
  std::string firstName, secondName;
  ASSERT_EQ(CreateWorkFile("msg", "tear", first, &firstName), kOk);
  ASSERT_EQ(CreateWorkFile("msg", "tear", second, &secondName), kOk);
  EXPECT_NE(firstName, secondName);
  first.WriteLine("x");
  EXPECT_EQ(first.Close(), kOk);
  EXPECT_EQ(ReadFile(firstName), "x\n") << "a work file takes the line ends of the file it serves";
  second.Close();
}

// A process id that no process has: a child that has ended and been reaped.
pid_t EndedProcess() {
  // Until it is reaped, an ended child still answers kill(pid, 0) and would count as alive. The
  // child leaves by _exit so that it runs none of the parent's exit handlers.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(WorkFiles, NamesFitADirectoryEntryForAnyName) {
  TempDir dir;
  // A name is kept up to 201 characters: 1 + 201 + 53 for the rest is 255. So 1 and 200 stay as
  // they are, while 230 and 255 become a 19-character hash.
  for (std::size_t length : {1u, 200u, 230u, static_cast<unsigned>(NAME_MAX)}) {
    const std::string name = std::string(length, 'n');
    WriteFile(dir / name, "a\n");
    TextWriter writer;
    std::string work;
    ASSERT_EQ(CreateWorkFile(name, "tear123456789", writer, &work), kOk) << length;
    EXPECT_LE(std::filesystem::path(work).filename().string().size(), static_cast<std::size_t>(NAME_MAX)) << length;
    writer.Close();
    EXPECT_TRUE(FindStaleWorkFiles(dir / name, "tear").empty()) << length << ": this process is alive";
    std::filesystem::remove(work);
    std::filesystem::remove(dir / name);
  }
}

TEST(WorkFiles, OnlyThoseOfEndedProcessesAreStale) {
  TempDir dir;
  WriteFile(dir / "m.msg", "a\n");
  const std::string ended = std::to_string(EndedProcess());
  // The parent rather than this process, whose own id is taken as alive without asking kill.
  const std::string live = std::to_string(::getppid());
  const std::string random = "-0123456789abcdef";
  // All entries must exist before the first search, which reads the directory once and keeps the
  // list for the process.
  WriteFile(dir / (".m.msg.new-" + ended + random), "killed run");
  WriteFile(dir / (".m.msg.tear42-" + ended + random), "killed run's block");
  WriteFile(dir / (".m.msg.new-" + live + random), "a run still going");
  WriteFile(dir / ".m.msg.new-0123456789abcdef", "no process in the name");
  WriteFile(dir / (".other.new-" + ended + random), "another file's");
  std::vector<StaleWorkFile> stale = FindStaleWorkFiles(dir / "m.msg", "tear");
  ASSERT_EQ(stale.size(), 1u);
  EXPECT_EQ(stale[0].tag, "tear42");
  EXPECT_EQ(ReadFile(stale[0].path), "killed run's block");
  // The temporaries of every file in the directory, in the one reading of it.
  RemoveDeadRunTemporaries(dir / "m.msg");
  // The entry without a process stays because, once its random part is cut off, no dash is left to
  // split tag from id; tear42 stays because only the tag "new" is removed.
  EXPECT_EQ(wrf::testing::ListNames(dir.path()),
            ".m.msg.new-0123456789abcdef .m.msg.new-" + live + random + " .m.msg.tear42-" + ended + random + " m.msg");
}

}  // namespace
}  // namespace wrf::files

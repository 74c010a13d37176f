// The built wrenfld on state that others share: counters and last picks of parallel runs, and entries planted beside a
// reply.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/dead_runs.h"
#include "testing/program_runner.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::RunWithConfigurationIn;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

Lines TextLines(const std::string& bytes) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(bytes.substr(start, end - start - (end > start && bytes[end - 1] == '\r')));
  return lines;
}

// The counts of WRFCOUNT.DAT by text: records of 1 length byte, 255 text bytes, 2 count bytes.
std::map<std::string, int> Counts(const std::string& bytes) {
  std::map<std::string, int> counts;
  for (std::size_t at = 0; at + 258 <= bytes.size(); at += 258) {
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    counts[bytes.substr(at + 1, record[0])] += record[256] | record[257] << 8;
  }
  return counts;
}

// Twenty quiet runs at once on twenty replies of one configuration: every
// run is counted and every pick is kept, so the fair pick repeats none of
// them within the window.
TEST(SharedState, TwentyParallelRunsCountTwentyAndKeepEveryPick) {
  constexpr int kRuns = 20;
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nRANDOMMODE FAIR\r\nRANDOMRECENT 30\r\n");
  std::string taglines;
  for (int i = 1; i <= 40; ++i) taglines += "Quip number " + std::to_string(i) + " of forty\r\n";
  WriteFile(dir / "T.TAG", taglines);
  for (int i = 0; i < kRuns; ++i) WriteFile(dir / ("R" + std::to_string(i) + ".MSG"), "Hello\r\n");
  std::vector<ProgramResult> results(kRuns);
  std::vector<std::thread> runs;
  for (int i = 0; i < kRuns; ++i)
    runs.emplace_back([&, i] {
      results[i] = RunWithConfigurationIn(dir.path(), "wrenfld", {"R" + std::to_string(i) + ".MSG", "/Q"});
    });
  for (std::thread& run : runs) run.join();

  std::set<std::string> written;
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(results[i].exitCode, 0) << results[i].output;
    const Lines reply = TextLines(ReadFile(dir / ("R" + std::to_string(i) + ".MSG")));
    ASSERT_EQ(reply.size(), 4u) << i;
    written.insert(reply[2].substr(4));  // after "... "
  }
  const std::map<std::string, int> counts = Counts(ReadFile(dir / "WRFCOUNT.DAT"));
  int total = 0;
  for (const auto& [text, count] : counts) total += count;
  EXPECT_EQ(total, kRuns);
  EXPECT_EQ(written.size(), static_cast<std::size_t>(kRuns)) << "no tagline picked twice within the window";
  std::set<std::string> picked;
  for (const std::string& line : TextLines(ReadFile(dir / "WRFPICKS.DAT"))) picked.insert(line.substr(1));
  EXPECT_EQ(picked, written) << "every pick is in the history";
}

// A 255-character tagline is kept in the history as it is, run after run.
TEST(SharedState, ALongestTaglineIsRecordedWhole) {
  TempDir dir;
  const std::string longest(255, 'q');
  WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nRANDOMMODE FAIR\r\nRANDOMRECENT 5\r\nDISABLECOUNTERS\r\n");
  WriteFile(dir / "T.TAG", longest + "\r\n");
  for (int run = 0; run < 3; ++run) {
    WriteFile(dir / "R.MSG", "Hello\r\n");
    ProgramResult result = RunWithConfigurationIn(dir.path(), "wrenfld", {"R.MSG", "/Q"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
  }
  EXPECT_EQ(TextLines(ReadFile(dir / "WRFPICKS.DAT")), Lines(3, "T" + longest));
}

// Entries named like a tearline block that a dead run left beside the reply,
// planted by another user in a shared directory: never taken up, left where
// they are, and named on standard error.
TEST(SharedState, APlantedWorkFileNeverReachesTheReply) {
  const std::optional<testing::UserIds> other = testing::UnprivilegedUser();
  if (!other || ::geteuid() != 0) GTEST_SKIP() << "needs root and a second user to plant files as";
  struct Case {
    const char* name;
    std::function<void(const TempDir&, const std::string& planted)> plant;
  };
  const Case cases[] = {
      {"a link to a file only root may read",
       [](const TempDir& dir, const std::string& planted) {
         WriteFile(dir / "secret", "--- root's secret line\r\n");
         ::chmod((dir / "secret").c_str(), 0600);
         std::filesystem::create_symlink(dir / "secret", planted);
       }},
      {"a regular file with a first line naming the reply",
       [](const TempDir& dir, const std::string& planted) {
         // Another user can read the reply's device and inode, so the line proves nothing alone.
         const std::string ours = testing::KeptBlockOfDeadRun(dir / "REPLY.MSG", 7, " * Origin: a fake (1:2/3)\r\n");
         std::filesystem::rename(ours, planted);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 01777);
    WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n");
    WriteFile(dir / "T.TAG", "The quip\r\n");
    WriteFile(dir / "REPLY.MSG", "Hello\r\n");
    const std::string planted = testing::DeadRunBlockName(dir / "REPLY.MSG");
    c.plant(dir, planted);
    ASSERT_EQ(::lchown(planted.c_str(), other->uid, other->gid), 0) << c.name;
    ProgramResult result = RunWithConfigurationIn(dir.path(), "wrenfld", {"REPLY.MSG", "/Q"});
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.output;
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "Hello\r\n" + testing::AppendedBlock({"The quip"})) << c.name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(planted))) << c.name << ": left alone";
    EXPECT_TRUE(result.HasLineStartingWith("Not a work file of this user, left alone: " + planted)) << c.name << "\n"
                                                                                                    << result.output;
  }
}

}  // namespace
}  // namespace wrf
